#pragma once

// What an owner's command of pharmacy-db may change, looked at before and
// after it: the settings file, the data folder's files (SQLite), every row
// of every table of the schema and, on PostgreSQL, the rights given on the
// database, its schemas and tables.  Two snapshots compare equal when the
// command changed nothing of it.

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringList>
#include <memory>

#include "hospitaldb/Schema.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"

namespace installation {

struct Snapshot {
    QString settingsFile;  // its text and mode; "none" when there is none
    QMap<QString, QString>
        dataFiles;                  // SQLite: each file's bytes (hashed) and mode, by its path in the folder
    QMap<QString, QString> tables;  // each table of the schema (but those left out): its rows
    QString rights;                 // PostgreSQL: who may do what, on what
    QString version;                // the schema version on file
    bool operator==(const Snapshot&) const = default;
};

// A file's bytes (hashed) and mode; "none" when it cannot be read.
inline QString fileState(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("none");
    return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex()) +
           QStringLiteral(" mode %1").arg(int(f.permissions()), 0, 16);
}

// The state of the place `settings` names, with its settings file `ini`.
// `leftOut`: tables whose rows are not compared (and then no file either,
// since those rows change them).
inline Snapshot snapshot(const QString& ini, const db::ConnectionSettings& settings,
                         const QStringList& leftOut = {}) {
    Snapshot s;
    s.settingsFile = QFileInfo(ini).isFile() ? fileState(ini) : QStringLiteral("none");
    const bool sqlite = settings.backend == db::Backend::SQLite;
    if (sqlite && leftOut.isEmpty()) {
        // What one program notes of the files for the others, and the
        // record of whose turn it is to save, are no data.
        QDirIterator it(settings.dataFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (!file.endsWith(QLatin1String("pharmacy.db-checked")) &&
                !file.endsWith(QLatin1String("pharmacy.db-turns")))
                s.dataFiles[QDir(settings.dataFolder).relativeFilePath(file)] = fileState(file);
        }
    }
    std::unique_ptr<db::Connection> c;
    try {
        if (!sqlite || QFile::exists(settings.dataFolder + QStringLiteral("/pharmacy.db")))
            c = db::Connection::open(settings);
    } catch (const AppError&) {
    }
    if (!c) return s;
    if (!sqlite) {
        QStringList rights;
        c->forEach(
            QStringLiteral("SELECT 'database ' || COALESCE(datacl::text, '') FROM pg_database WHERE "
                           "datname = current_database() UNION ALL SELECT 'schema ' || nspname || ' ' || "
                           "COALESCE(nspacl::text, '') FROM pg_namespace UNION ALL SELECT 'table ' || "
                           "n.nspname || '.' || c.relname || ' ' || COALESCE(c.relacl::text, '') FROM "
                           "pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname NOT "
                           "LIKE 'pg\\_%' AND n.nspname <> 'information_schema' UNION ALL SELECT "
                           "'default ' || defaclacl::text FROM pg_default_acl ORDER BY 1"),
            {}, [&](const db::Row& r) { rights << r.text(0); });
        s.rights = rights.join(QLatin1Char('\n'));
        // No hospital's schemas: no rows to compare.
        if (c->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_namespace WHERE nspname = 'inventory'"))
                .toInt() == 0)
            return s;
    }
    try {
        s.version = c->scalar(QStringLiteral("SELECT version FROM Inventory.pharmacy_schema")).toString();
    } catch (const AppError& e) {
        s.version = QStringLiteral("<%1>").arg(e.description());
    }
    for (const hospitaldb::Table& t : hospitaldb::Schema::instance().tables()) {
        if (leftOut.contains(t.qualifiedName())) continue;
        QStringList rows;
        try {
            const db::Recordset rs = c->query(QStringLiteral("SELECT * FROM ") + t.qualifiedName());
            for (int r = 0; r < rs.recordCount(); ++r) {
                QStringList values;
                for (int i = 0; i < rs.fieldCount(); ++i) values << rs.value(r, i).toString();
                rows << values.join(QChar(0x1f));
            }
        } catch (const AppError& e) {
            rows << QStringLiteral("<%1>").arg(e.description());
        }
        rows.sort();
        s.tables[t.qualifiedName()] = rows.join(QLatin1Char('\n'));
    }
    return s;
}

// What differs between two snapshots, in a few words: the tables, files
// and parts that changed.
inline QString differences(const Snapshot& a, const Snapshot& b) {
    QStringList what;
    if (a.settingsFile != b.settingsFile) what << QStringLiteral("the settings file");
    for (const QString& f : a.dataFiles.keys() + b.dataFiles.keys())
        if (a.dataFiles.value(f) != b.dataFiles.value(f) && !what.contains(f)) what << f;
    for (const QString& t : a.tables.keys() + b.tables.keys())
        if (a.tables.value(t) != b.tables.value(t) && !what.contains(t)) what << t;
    if (a.rights != b.rights) what << QStringLiteral("the rights");
    if (a.version != b.version) what << QStringLiteral("the schema version");
    return what.join(QStringLiteral(", "));
}

}  // namespace installation
