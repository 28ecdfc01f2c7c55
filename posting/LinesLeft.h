#pragma once

// What a screen of waiting work shows after a save that another workstation
// overtook.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

namespace posting {

// The lines of a screen of waiting work (nurse requests, take-home lines)
// after a save that another workstation overtook, so that the refusal loses
// nothing the pharmacist did: `held` are the screen's lines, `listed` the
// work as it is listed now (each line made as the screen's load makes it).
//   - a line whose work is still listed, and unchanged there, stays as the
//     pharmacist left it (quantities, dosages, items, marks, delays);
//   - a line the screen settled itself (`settledHere`: cancelled or posted
//     from this screen) stays as it is, listed or not;
//   - a line whose work is no longer listed was taken elsewhere: dropped;
//   - a line whose work is listed but changed (`unchanged` says no: more
//     was issued under it elsewhere) gives way to the listed line, what is
//     left of it;
//   - work listed now that the screen did not hold follows, in list order.
// `key` names a line's work (its request number); a line without one holds
// no work and is dropped.  The lines keep their order; the caller numbers
// them.
template <class Line>
QList<Line> LinesLeft(const QList<Line>& held, const QList<Line>& listed,
                      const std::function<QString(const Line&)>& key,
                      const std::function<bool(const Line&)>& settledHere,
                      const std::function<bool(const Line& held, const Line& listed)>& unchanged = {}) {
    QHash<QString, qsizetype> listedAt;
    for (qsizetype i = 0; i < listed.size(); ++i) listedAt.insert(key(listed.at(i)), i);
    QList<Line> out;
    QSet<QString> shown;
    for (const Line& l : held) {
        const QString k = key(l);
        if (k.isEmpty()) continue;
        const auto at = listedAt.constFind(k);
        if (settledHere(l)) {
            out << l;
        } else if (at != listedAt.cend()) {
            const Line& now = listed.at(*at);
            out << (!unchanged || unchanged(l, now) ? l : now);
        } else {
            continue;
        }
        shown.insert(k);
    }
    for (const Line& l : listed)
        if (!shown.contains(key(l))) out << l;
    return out;
}

}  // namespace posting
