#pragma once

// Stand-ins for the screens of later areas that the main window opens by
// name: each records the properties it was opened with and answers the
// result properties the test gave it.  Registered before the window loads,
// they make the window's commands runnable; dropped at the end of the case.

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QVariantMap>
#include <functional>

#include "mainwindow/PharmaCommands.h"
#include "platform/ui/Screens.h"

namespace standins {

// Every screen of another area the main window opens: those of its command
// table and those of the dispatch.
inline QStringList mainWindowScreens() {
    QSet<QString> names;
    for (const mainwindow::Command& c : mainwindow::Commands())
        for (const QString& s : c.needs) names.insert(s);
    for (const char* s : {"frmCommEntry", "frmCommEntryOP", "frmCommEntryPres", "frmUDEntry", "frmEntryCash"})
        names.insert(QString::fromLatin1(s));
    QStringList out(names.begin(), names.end());
    out.sort();
    return out;
}

struct Opening {
    QString screen;
    QVariantMap properties;
    bool modeless = false;
};

class Screens {
public:
    // Stands in for `names` (every screen of the main window when empty);
    // screens the program registered already stay themselves unless
    // `replace`.
    explicit Screens(const QStringList& names = {}, bool replace = false) {
        for (const QString& name : names.isEmpty() ? mainWindowScreens() : names) {
            if (!replace && ui::isScreenAvailable(name)) continue;
            ui::registerScreen(name, [this, name](const QVariantMap& p, bool modeless) {
                opened.append({name, p, modeless});
                if (const auto hands = during.value(name)) hands(p);
                return answers.value(name);
            });
            mine << name;
        }
    }
    ~Screens() {
        for (const QString& name : std::as_const(mine)) ui::unregisterScreen(name);
    }
    Screens(const Screens&) = delete;
    Screens& operator=(const Screens&) = delete;

    // What the screen answers when it closes.
    void answer(const QString& screen, const QVariantMap& result) { answers.insert(screen, result); }
    // What happens while the screen is open (the user's work there).
    void whileOpen(const QString& screen, std::function<void(const QVariantMap&)> hands) {
        during.insert(screen, std::move(hands));
    }
    QStringList names() const {
        QStringList out;
        for (const Opening& o : opened) out << o.screen;
        return out;
    }

    QList<Opening> opened;

private:
    QStringList mine;
    QHash<QString, QVariantMap> answers;
    QHash<QString, std::function<void(const QVariantMap&)>> during;
};

}  // namespace standins
