#include "platform/ui/Screens.h"

#include <QHash>
#include <QStringList>

#include "platform/base/AppError.h"

namespace ui {

namespace {

struct Registration {
    ScreenOpener open;
    ScreenAvailability available;
};

QHash<QString, Registration>& screens() {
    static QHash<QString, Registration> s;
    return s;
}

}  // namespace

void registerScreen(const QString& name, ScreenOpener open, ScreenAvailability available) {
    screens().insert(name, {std::move(open), std::move(available)});
}

void unregisterScreen(const QString& name) {
    screens().remove(name);
}

QStringList registeredScreens() {
    QStringList names = screens().keys();
    names.sort();
    return names;
}

bool isScreenAvailable(const QString& name, const QVariantMap& properties) {
    const auto it = screens().constFind(name);
    if (it == screens().constEnd() || !it->open) return false;
    return !it->available || it->available(properties);
}

QVariantMap openScreen(const QString& name, const QVariantMap& properties, bool modeless) {
    if (!isScreenAvailable(name, properties))
        throw AppError(QString(), QStringLiteral("The screen %1 is not part of this program.").arg(name));
    // A copy: the opener may register screens itself.
    const ScreenOpener open = screens().value(name).open;
    return open(properties, modeless);
}

}  // namespace ui
