/*
 * Decides whether a patient may be charged by running billing facts through a fixed chain of early
 * returns, so a later fact is not asked for once a verdict is reached. Both chains share
 * askOrRefuse for the cases where the pharmacy switch turns a refusal into a question.
 */
#include "posting/PatientChecks.h"

namespace posting {

namespace {

const QString kMessage = QStringLiteral("MESSAGE");

// A fact whose function was not supplied counts as no: a missing switch means refusal without a
// question, and a missing late-charges fact refuses too.
bool holds(const Ask& ask) {
    return ask && ask();
}

// The pharmacy switch lets the pharmacist go on with a patient who would be
// refused; his Yes puts the look-up in e-cart mode.
CheckVerdict askOrRefuse(const Ask& eCartSwitch, const CheckDialogs& d, const QString& question,
                         const Notice& refusal, CheckVerdict refused) {
    // `refused` is the verdict only when the switch is off. A No to the question gives plain
    // Refused, so for a closed out-patient bill the screen keeps its patient instead of being
    // cleared.
    if (holds(eCartSwitch)) return d.ask(question) ? CheckVerdict::AcceptedECart : CheckVerdict::Refused;
    d.tell(refusal);
    return refused;
}

QString withAdmission(const QString& name, const QString& admission) {
    return name + QStringLiteral(" ( with Admission # ") + admission + QStringLiteral(" ) ");
}

}  // namespace

QString CashBasisQuestion(const QString& patientName, const QString& admissionNumber) {
    return withAdmission(patientName, admissionNumber) +
           QStringLiteral("is for cash basis only. Would you like to proceed?");
}

QString CashBasisRefusal(const QString& patientName, const QString& admissionNumber) {
    return withAdmission(patientName, admissionNumber) +
           QStringLiteral("is for cash basis only. Please verify with the billing section.");
}

CheckVerdict CheckVisit(const VisitFacts& f, const CheckDialogs& d) {
    // The order spares look-ups: an open account answers first, and a visit on the patient's own
    // account is accepted without asking whether it was registered today.
    if (holds(f.openForCharging) || f.ownAccount || holds(f.admittedToday)) return CheckVerdict::Accepted;
    if (!holds(f.lateCharges))
        return askOrRefuse(f.eCartSwitch, d, kLateChargesQuestion,
                           {kLateChargesRefusal, ui::vbInformation, kMessage}, CheckVerdict::Refused);
    // The supervisor comes before the switch, so an approval gives Accepted and not the
    // emergency-cart verdict that a Yes would give.
    if (d.supervisorApproves()) return CheckVerdict::Accepted;
    return askOrRefuse(f.eCartSwitch, d, kClosedBillQuestion,
                       {kClosedBillRefusal, ui::vbInformation, kMessage}, CheckVerdict::RefusedClear);
}

CheckVerdict CheckAdmission(const AdmissionFacts& f, const CheckDialogs& d) {
    if (holds(f.billedToday)) {
        d.tell({kBilledTodayRefusal, ui::vbInformation, kMessage});
        return CheckVerdict::Refused;
    }
    if (!holds(f.lateChargesAllowed)) {
        d.tell({kLateChargesRefusal, ui::vbInformation, kMessage});
        return CheckVerdict::Refused;
    }
    if (f.billed) {
        // An approved billed patient skips the clearance and cash checks.
        if (d.supervisorApproves()) return CheckVerdict::Accepted;
        return askOrRefuse(f.eCartSwitch, d, kClosedBillQuestion,
                           {kClosedBillRefusal, ui::vbInformation, kMessage}, CheckVerdict::Refused);
    }
    if (holds(f.cleared)) {
        d.tell({kClearedRefusal, ui::vbInformation, kMessage});
        return CheckVerdict::Refused;
    }
    // Reached only by patients whose bill is not closed and who are not cleared.
    if (!holds(f.chargeAllowed))
        return askOrRefuse(
            f.eCartSwitch, d, CashBasisQuestion(f.patientName, f.admissionNumber),
            {CashBasisRefusal(f.patientName, f.admissionNumber), ui::vbCritical, QStringLiteral("WARNING")},
            CheckVerdict::RefusedCashBasis);
    return CheckVerdict::Accepted;
}

}  // namespace posting
