#pragma once

// How the assessment screen differs by client and by the hospital's option
// flags: which areas it shows, how its discount types are captioned, and
// which discount type it starts with.  A plain description the screen's
// loading and clearing carry out.

#include <QString>
#include <optional>

namespace assessment {

// The discount types of the option form, as their buttons.
enum class DiscountOption { None, SeniorCitizen, Employee, Cash, Manufacturer, Cards, Others };

struct CashEntrySettings {
    QString clientName;
    bool validateCardNumber = false;     // discount cards in use
    bool preNumberAssessment = false;    // assessment numbers typed by hand
    bool pharmaOptDiscountType = false;  // discount types as option buttons
    bool isTeskari = false;              // the foundation sponsors patients
    int defaultDiscount = 0;             // the opening option of the option form
};

struct CashEntryVariant {
    bool cardArea = false;     // the card box, its holder and type
    bool preNumbered = false;  // the Assessment # box and the F1 menu
    // The discount types as option buttons (else the Discount check box
    // with its class and percent).
    bool optionForm = false;
    // Client XEF's option form: "Others" on the Cards button, the frame
    // narrowed, no separate Others type.
    bool xefOptions = false;
    // The other clients' option form: the Others type with its percent list
    // and Apply button.
    bool manualOthers = false;
    // Client QIV: "GSIS Member" and "GSIS Dependent" on the Employee and
    // Manufacturer buttons, no Cards type, the SC and GSIS numbers cleared
    // with the screen.
    bool gsisTypes = false;
    bool dialysisBox = false;
    QString dialysisCaption;
    bool teskariBox = false;
    bool checkerArea = true;
    // Client TURZO's first assessment: Discount ticked, cash class, 10.00.
    bool cashClassAtOpening = false;
    // The type chosen when the screen opens (option form only).
    std::optional<DiscountOption> openingOption;
    // The type every clearing of the screen returns to.
    DiscountOption clearedOption = DiscountOption::Cash;
};

CashEntryVariant CashEntryVariantFor(const CashEntrySettings& settings);

// The class client TURZO's first assessment starts with, and its percent.
inline const QString kCashDiscountClass = QStringLiteral("CZ-CASH DISCOUNT");
inline const QString kOpeningCashPercent = QStringLiteral("10.00");

}  // namespace assessment
