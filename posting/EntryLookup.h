#pragma once

// The header look-ups of the charge screens: the requesting doctor.  Each
// look-up works on the screen's own controls, handed over once per call.
// Database and library failures pass on to the screen, which reports them
// under its handler's name.

#include <QString>
#include <functional>

class QLineEdit;

namespace posting {

// The doctor's code box, what shows the doctor's name, and what takes the
// focus after a doctor was found (the screen's grid).
struct DoctorControls {
    QLineEdit* txtDocCode = nullptr;
    std::function<void(const QString& doctorName)> showDoctor;
    std::function<void()> focusGrid;
};
// cmdDocCode_Click: the typed code (blanks around it aside) when the doctor
// library knows it, otherwise the doctor picker's choice; the code found
// replaces the typed text and the name is shown.  "Doctor's code is not
// found." when the code is unknown; nothing when the picker was closed
// without a choice (or the screen with it).
void DoctorLookup(const DoctorControls& c);

inline const QString kDoctorNotFound = QStringLiteral("Doctor's code is not found.");

}  // namespace posting
