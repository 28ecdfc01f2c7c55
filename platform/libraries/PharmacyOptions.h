#pragma once

#include "platform/libraries/FamilyLibrary.h"

// The options object: the workstation's two local options, the refresh time
// of the communication-file list (minutes) and the senior-citizen discount
// percentage.  They belong to the workstation, not to the hospital, so they
// are kept in a settings file of the workstation: "options.ini" in the
// folder of the program's settings file.
class PharmacyOptions : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("PharmacyOptions"); }

    // Takes the connection string by reference, as the family's early-bound
    // classes do (it is not changed).
    bool Connect(QString& connectionString) { return connectTo(connectionString); }

    // Reads the two options; a workstation that never saved them has the
    // defaults (5 minutes, 20 %).  True when the options file was there.
    bool Load();
    qint16 SCDiscount() const { return scDiscount_; }
    qint16 RefreshRate() const { return refreshRate_; }
    // Stores both options (refresh time first, as the callers pass them).
    void Save(qint16& refreshRate, qint16& scDiscount);

    static constexpr qint16 kDefaultRefreshRate = 5;
    static constexpr qint16 kDefaultSCDiscount = 20;

    // Where the options are kept.
    static QString storePath();

private:
    qint16 refreshRate_ = kDefaultRefreshRate;
    qint16 scDiscount_ = kDefaultSCDiscount;
};
