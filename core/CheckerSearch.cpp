/*
 * Finds a checker from a typed code through the shared dispenser look-up, falling back on the pick
 * list when the code finds nobody.
 */
#include "core/CheckerSearch.h"

#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/DispenserLookup.h"
#include "platform/libraries/DispenserPicker.h"

namespace mdlMain {

std::optional<CheckerChoice> FindChecker(const QString& typedCode) {
    if (!gDispensers || !gDispenserList)
        throw AppError(QString(), QStringLiteral("The dispenser look-up is not available."));
    const QString typed = vb::Trim(typedCode);
    if (gDispensers->Search(typed))
        return CheckerChoice{gDispensers->Code, gDispensers->DispenserName, false};
    const QString code = gDispenserList->ShowList(typed);
    // The list yields only a code, so a second search loads the picked dispenser's stored code and
    // name into gDispensers, where the result is read.
    if (code.isEmpty() || !gDispensers->Search(vb::Trim(code))) return std::nullopt;
    return CheckerChoice{QStringLiteral(" ") + gDispensers->Code,
                         QStringLiteral(" ") + gDispensers->DispenserName, true};
}

}  // namespace mdlMain
