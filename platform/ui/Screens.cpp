/*
 * Keeps one program-wide table from screen name to opener; openScreen looks a name up there, runs
 * its opener and hands back the result.
 */
#include "platform/ui/Screens.h"

#include <QHash>
#include <QStringList>

#include "platform/base/AppError.h"

namespace ui {

namespace {

// Built on the first call, so even a registration made during static initialisation finds it
// ready.
QHash<QString, ScreenOpener>& screens() {
    static QHash<QString, ScreenOpener> s;
    return s;
}

}  // namespace

void registerScreen(const QString& name, ScreenOpener open) {
    screens().insert(name, std::move(open));
}

void unregisterScreen(const QString& name) {
    screens().remove(name);
}

QStringList registeredScreens() {
    QStringList names = screens().keys();
    // QHash gives its keys in no fixed order; sorting makes the list repeatable.
    names.sort();
    return names;
}

bool isScreenAvailable(const QString& name) {
    const auto it = screens().constFind(name);
    // A name registered with an empty function counts as unavailable, so openScreen throws its
    // AppError rather than calling it.
    return it != screens().constEnd() && *it;
}

QVariantMap openScreen(const QString& name, const QVariantMap& properties, bool modeless) {
    if (!isScreenAvailable(name))
        throw AppError(QString(), QStringLiteral("The screen %1 is not part of this program.").arg(name));
    // A copy: the opener may register screens itself.
    const ScreenOpener open = screens().value(name);
    return open(properties, modeless);
}

}  // namespace ui
