#pragma once

#include <QString>
#include <QVariant>

#include "platform/db/Recordset.h"
#include "platform/libraries/FamilyLibrary.h"

namespace db {
class Connection;
}

// The drug picker.  One class serves both pickers of the family: the
// brand-name picker ("DrugPickerLib.DrugPicker") and the generic-name picker
// ("GenericDrugPickerLib.GenericDrugPicker"), chosen when it is created by
// the hospital setting that says how the pharmacy looks drugs up.
//
// Both show a real list (window "frmDrugList") with a search box and return
// only when the user has chosen or given up.
class DrugPicker : public FamilyLibrary {
public:
    enum class Mode { ByBrand, ByGeneric };
    explicit DrugPicker(Mode mode) : mode_(mode) {}

    Mode mode() const { return mode_; }
    QString libraryName() const override {
        return mode_ == Mode::ByGeneric ? QStringLiteral("GenericDrugPickerLib.GenericDrugPicker")
                                        : QStringLiteral("DrugPickerLib.DrugPicker");
    }

    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }

    // Called without arguments, the generic picker lists the generic names
    // and answers the chosen generic identifier (which the caller turns into
    // an item code); the brand picker lists the items.  "" when nothing was
    // chosen.
    QString ShowList();
    // Lists the items (code, name, description and the stock at `location`,
    // the main pharmacy when none is given) whose code or name starts with
    // `search` (letter case aside; "%" and "_" are themselves), restricted to
    // one generic when `genericCode` is given, and
    // answers the chosen item code, "" when nothing was chosen.  The second
    // argument belongs to the picker and is ignored; `location` is only read.
    QString ShowList(const QString& search, const QVariant& reserved = QVariant(),
                     const QString* location = nullptr, const QString& genericCode = QString());

    // Set by some look-ups before a showing; kept, without effect on the
    // list.
    bool DrugsOrCsr = false;

    // Rows the list shows at most, however short the search text.
    static constexpr int kListRows = 500;

    // The rows each list shows for a typed text (code or name starting with
    // it, letter case ignored), in the list's order: the generic names, and
    // the items with their stock at `location`, of one generic when
    // `genericCode` is not empty.
    static db::Recordset findGenerics(db::Connection& c, const QString& search);
    static db::Recordset findItems(db::Connection& c, const QString& search, const QString& location,
                                   const QString& genericCode = QString());

private:
    Mode mode_;
};
