/*
 * Turns window measures into an ordered list of rectangles and touches no control itself. Both
 * layouts go through place, whose false result ends the run, so the caller gets whatever was
 * appended up to then. A resize computes the frames from the window's inner size, while a drag
 * takes their tops and heights as they stand and changes only the widths and the list's left.
 */
#include "mainwindow/PharmaLayout.h"

#include <cmath>

#include "platform/base/VbValues.h"

namespace mainwindow {

namespace {

// Adds a placement unless its size is negative; false stops the layout.
bool place(QList<Placement>& out, const char* control, int left, int top, int width, int height) {
    if (width < 0 || height < 0) return false;
    out.append({QString::fromLatin1(control), QRect(left, top, width, height)});
    return true;
}

}  // namespace

QList<int> ListColumnWidths(int unit) {
    return {unit, unit, 3 * unit, unit, 0, 0, unit, 0, 0};
}

int ListColumnUnit(int gridWidth) {
    return int(vb::Round(gridWidth / 6.0));
}

QList<Placement> FitControls(const FitInput& in) {
    QList<Placement> out;
    const int catLeft = in.categoryLeft;
    const int catTop = in.toolbarHeight;
    const int catWidth = in.categoryWidth;
    const int catHeight = in.scaleHeight - in.toolbarHeight - in.statusBarHeight - 100;
    if (!place(out, "fraCategory", catLeft, catTop, catWidth, catHeight)) return out;
    if (!place(out, "treCategory", 50, 250, catWidth - 100, catHeight - 300)) return out;
    // With the default measures and a scaleWidth of 15000 the list starts at 10 + 4755 + 75 - 20 =
    // 4820 and is 15000 - 4755 - 75 = 10170 wide, so it ends at 14990. The 20 twips make it
    // overlap the splitter's right edge.
    const int listLeft = catLeft + catWidth + in.splitterWidth - 20;
    const int listWidth = in.scaleWidth - catWidth - 75;
    const int listHeight = catHeight;
    if (!place(out, "fraList", listLeft, catTop, listWidth, listHeight)) return out;
    if (!place(out, "flexMSHList", 50, 250, listWidth - 120, listHeight - 1500)) return out;
    if (!place(out, "lblLocation", 50, listHeight - 1100, listWidth - 120, listHeight - 1500)) return out;
    if (!place(out, "lblLocationBack", 50, listHeight - 1050, listWidth - 120, listHeight - 1500)) return out;
    place(out, "imgSplitter", catLeft + catWidth, catTop + 100, in.splitterWidth, catHeight - 100);
    return out;
}

SizeResult SizeControls(const SizeInput& in) {
    SizeResult r;
    // The category pane is never narrower than a quarter of the window nor
    // wider than a half.
    double bar = in.barLeft;
    // In a window 12000 wide, a bar dropped at 2000 goes to 3000 and one dropped at 7000 goes to
    // 6000.
    if (in.windowWidth / 4.0 > bar) bar = in.windowWidth / 4.0;
    if (in.windowWidth / 2.0 < bar) bar = in.windowWidth / 2.0;
    r.barLeft = int(std::lround(bar));
    const int catWidth = r.barLeft;
    const QRect& cat = in.category;
    if (!place(r.placements, "fraCategory", cat.left(), cat.top(), catWidth, cat.height())) return r;
    if (!place(r.placements, "treCategory", 50, 250, catWidth - 100, cat.height() - 300)) return r;
    const int listWidth = in.scaleWidth - catWidth - 75;
    if (!place(r.placements, "fraList", r.barLeft + in.barWidth, in.list.top(), listWidth, in.list.height()))
        return r;
    const int gridWidth = listWidth - 120;
    if (!place(r.placements, "flexMSHList", 50, 250, gridWidth, in.list.height() - 1500)) return r;
    // Reached only once the grid has been placed: an earlier return leaves both optionals empty
    // although barLeft is already set.
    r.columnUnit = ListColumnUnit(gridWidth);
    r.splitterLeft = r.barLeft;
    return r;
}

}  // namespace mainwindow
