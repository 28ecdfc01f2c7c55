/*
 * Derives the cash entry screen's per-client differences from the settings alone: client names are
 * matched exactly, case included, and a field no branch sets keeps its CashEntryVariant default.
 */
#include "assessment/CashEntryVariant.h"

namespace assessment {

CashEntryVariant CashEntryVariantFor(const CashEntrySettings& s) {
    const QString& client = s.clientName;
    const bool xef = client == QLatin1String("XEF");
    const bool qiv = client == QLatin1String("QIV");
    const bool zunt = client == QLatin1String("ZUNT");
    CashEntryVariant v;
    v.cardArea = s.validateCardNumber;
    v.preNumbered = s.preNumberAssessment;
    v.optionForm = xef || s.pharmaOptDiscountType;
    v.xefOptions = xef;
    // With the option form on, exactly one of xefOptions and manualOthers is true; XEF wins even
    // when pharmaOptDiscountType is set.
    v.manualOthers = v.optionForm && !xef;
    v.gsisTypes = qiv;
    if (client == QLatin1String("WYLO")) {
        v.dialysisBox = true;
        v.dialysisCaption = QStringLiteral("Dialysis Patient / Senior Citizen");
    } else if (client == QLatin1String("BEKU")) {
        v.dialysisBox = true;
        v.dialysisCaption = QStringLiteral("In-Patient Price");
    }
    v.teskariBox = s.isTeskari;
    v.checkerArea = client != QLatin1String("ZOKWEB");
    v.cashClassAtOpening = client == QLatin1String("TURZO");
    if (s.pharmaOptDiscountType) {
        // ZUNT is tested first, so its defaultDiscount is ignored; for others, unlisted values
        // such as 1 or 7 open on Cash.
        if (zunt)
            v.openingOption = DiscountOption::None;
        else if (s.defaultDiscount == 0)
            v.openingOption = DiscountOption::None;
        else if (s.defaultDiscount == 2)
            v.openingOption = DiscountOption::Employee;
        else if (s.defaultDiscount == 3)
            v.openingOption = DiscountOption::SeniorCitizen;
        else
            v.openingOption = DiscountOption::Cash;
    }
    // Independent of openingOption: QIV with defaultDiscount 2 can open on Employee yet clears to
    // None.
    v.clearedOption = qiv || zunt ? DiscountOption::None : DiscountOption::Cash;
    return v;
}

}  // namespace assessment
