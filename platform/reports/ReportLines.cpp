#include "platform/reports/ReportLines.h"

namespace reports {

QFont styledFont(const ReportDefinition& def, double size, bool bold, bool italic) {
    QFont f(def.fontFamily);
    f.setPointSizeF(size);
    f.setBold(bold);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: the printed text must read back letter for letter.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

int lineCount(const MadeLines& made) {
    return made.rows;
}

}  // namespace reports
