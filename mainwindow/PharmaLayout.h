#pragma once

// The main window's layout in twips, without a widget: where each pane and
// control goes when the window is resized (FitControls) and when the
// splitter between the panes has been dragged (SizeControls).  frmPharma
// places its controls by these results.

#include <QList>
#include <QRect>
#include <QString>
#include <optional>

namespace mainwindow {

// One control's new rectangle: left, top, width, height in twips, within
// the window (panes) or within its frame (tree, grid, location labels).
struct Placement {
    QString control;
    QRect rect;
    bool operator==(const Placement&) const = default;
};

// The fixed measures of the layout.
inline constexpr int kSplitterWidth = 75;          // imgSplitter
inline constexpr int kDesignCategoryWidth = 4755;  // fraCategory at design time

struct FitInput {
    int scaleWidth = 0;   // the window's inner width
    int scaleHeight = 0;  // the window's inner height
    int toolbarHeight = 0;
    int statusBarHeight = 0;
    int categoryLeft = 10;
    int categoryWidth = kDesignCategoryWidth;  // the split position
    int splitterWidth = kSplitterWidth;
};
// The resize layout, in the order the controls are placed.  Placing stops
// at the first control whose width or height would be negative (a
// minimised or very small window): the controls before it move, the rest
// keep their places.
QList<Placement> FitControls(const FitInput& in);

struct SizeInput {
    int barLeft = 0;  // where the drag left the bar
    int barWidth = kSplitterWidth;
    int windowWidth = 0;  // the window's outer width
    int scaleWidth = 0;
    QRect category;  // fraCategory as it stands
    QRect list;      // fraList as it stands
};
struct SizeResult {
    int barLeft = 0;                  // the bar after clamping
    QList<Placement> placements;      // as FitControls, stopping the same way
    std::optional<int> columnUnit;    // the grid's column unit, once the grid was placed
    std::optional<int> splitterLeft;  // imgSplitter's new left (its other measures stay)
};
// The layout after a splitter drag: the border goes to the bar, kept
// between a quarter and a half of the window's width, and the grid's
// columns are laid out again.
SizeResult SizeControls(const SizeInput& in);

// The widths of the patient list's nine columns for a unit: 0, 1, 3 and 6
// one unit, 2 three units, the others hidden.
QList<int> ListColumnWidths(int unit);
// The unit of a grid width: a sixth, to the nearest whole twip.
int ListColumnUnit(int gridWidth);

}  // namespace mainwindow
