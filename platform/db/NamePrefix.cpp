#include "platform/db/NamePrefix.h"

namespace db::name_prefix {

QString condition(const Dialect& dialect, const QString& column) {
    const QString key = sortKey(dialect, column);
    return QStringLiteral("%1 >= upper(?) AND %1 < upper(?)").arg(key);
}

Params values(const QString& typed) {
    // Every name that starts with the text sorts from the text itself up to
    // the text followed by the last character there is.
    // (A null text would bind as Null and find nothing: it is the empty one.)
    const QString text = typed.isNull() ? QStringLiteral("") : typed;
    return {text, text + QString::fromUcs4(U"\U0010FFFF")};
}

QString sortKey(const Dialect& dialect, const QString& column) {
    return dialect.inByteOrder(QStringLiteral("upper(%1)").arg(column));
}

}  // namespace db::name_prefix
