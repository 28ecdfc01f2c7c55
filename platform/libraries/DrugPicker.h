#pragma once

#include "platform/libraries/FamilyLibrary.h"

// The drug picker.  One class serves both pickers of the family: the
// brand-name picker ("DrugPickerLib.DrugPicker") and the generic-name picker
// ("GenericDrugPickerLib.GenericDrugPicker"), chosen when it is created by
// the hospital setting that says how the pharmacy looks drugs up.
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

private:
    Mode mode_;
};
