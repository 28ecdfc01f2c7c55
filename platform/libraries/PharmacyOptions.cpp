/*
 * Keeps two options in an INI file beside the connection settings, with a copy in memory that the
 * getters read. Load replaces that copy from the file, and Save writes the file before touching
 * it.
 */
#include "platform/libraries/PharmacyOptions.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "platform/base/AppError.h"
#include "platform/db/ConnectionSettings.h"

namespace {
const QString kRefresh = QStringLiteral("options/RefreshRate");
const QString kDiscount = QStringLiteral("options/SCDiscount");

// A missing, non-numeric or out-of-range entry gives the fallback; without the range test 40000
// would wrap to -25536.
qint16 readShort(const QSettings& ini, const QString& key, qint16 fallback) {
    bool ok = false;
    const int v = ini.value(key).toInt(&ok);
    return ok && v >= -32768 && v <= 32767 ? qint16(v) : fallback;
}
}  // namespace

QString PharmacyOptions::storePath() {
    return QFileInfo(db::ConnectionSettings::defaultPath())
        .absoluteDir()
        .absoluteFilePath(QStringLiteral("options.ini"));
}

bool PharmacyOptions::Load() {
    const QString path = storePath();
    if (!QFileInfo::exists(path)) {
        // Set again here because an earlier Load or Save may have left other values.
        refreshRate_ = kDefaultRefreshRate;
        scDiscount_ = kDefaultSCDiscount;
        return false;
    }
    QSettings ini(path, QSettings::IniFormat);
    refreshRate_ = readShort(ini, kRefresh, kDefaultRefreshRate);
    scDiscount_ = readShort(ini, kDiscount, kDefaultSCDiscount);
    return true;
}

void PharmacyOptions::Save(qint16& refreshRate, qint16& scDiscount) {
    const QString path = storePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings ini(path, QSettings::IniFormat);
    ini.setValue(kRefresh, int(refreshRate));
    ini.setValue(kDiscount, int(scDiscount));
    // Writes now, so that status() can report a failure before Save returns.
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw AppError(
            QStringLiteral("PharmacyOptions.Save"),
            QStringLiteral("The options could not be written to %1.").arg(QDir::toNativeSeparators(path)));
    // Reached only after a good write; a failed Save keeps the old values in memory.
    refreshRate_ = refreshRate;
    scDiscount_ = scDiscount;
}
