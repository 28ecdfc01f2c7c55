#pragma once

#include <QString>
#include <optional>

namespace mdlMain {

// The checker (the member of the pharmacy staff who checks the items) by the
// code typed, as the shift dialog and the assessment screen find one: the
// dispenser of that code, else the one picked from the list of dispensers
// matching it.  Found by the code: the code as stored and the name; picked
// from the list: both with one leading blank, as a picked checker has always
// been shown.  Nothing when neither finds one.  Throws AppError when the
// dispenser libraries are not available.
struct CheckerChoice {
    QString code;
    QString name;
    bool picked = false;
};
std::optional<CheckerChoice> FindChecker(const QString& typedCode);

}  // namespace mdlMain
