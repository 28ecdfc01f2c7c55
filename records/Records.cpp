#include "records/Records.h"

#include "core/mdlMain.h"
#include "platform/ui/Screens.h"
#include "records/MasterPatientInfo.h"
#include "records/clsAssessInfo.h"
#include "records/clsCashInfo.h"
#include "records/clsDrugInfo.h"
#include "records/frmListPosted.h"
#include "records/frmListPostedOP.h"
#include "reports/frmView.h"

namespace records {

void InstallReportHooks() {
    using namespace mdlMain;
    // Eight reports print the hospital header of the cash records, read
    // from the settings the first time a report asks for it.
    frmView::CashInfoHospital = [] {
        clsCashInfo& cash = *gCashInfo;
        if (!cash.hospitalInfoLoaded()) cash.GetHospitalInfo();
        return std::pair<QString, QString>(cash.HospitalName, cash.HospitalAddress);
    };
    // The drug profile prints the age and sex the in-patient posted-
    // medicines list read last, without opening the list.
    frmView::PostedListAgeSex = [] {
        const frmListPosted& list = frmListPosted::instance();
        return std::pair<QString, QString>(list.Age, list.Sex);
    };
}

namespace {

// A posted-medicines list: the patient number set (empty: the user types
// it), shown modally; nothing is read back.
template <class List>
void registerPostedList(const QString& name) {
    ui::registerScreen(name, [](const QVariantMap& properties, bool) {
        List& list = List::instance();
        list.IDNum = properties.value(QStringLiteral("IDNum")).toString();
        ui::ShowModal(list);
        return QVariantMap{};
    });
}

}  // namespace

void registerScreens() {
    registerPostedList<frmListPosted>(QStringLiteral("frmListPosted"));
    registerPostedList<frmListPostedOP>(QStringLiteral("frmListPostedOP"));
}

void ReleaseSharedRecords() {
    using namespace mdlMain;
    gAssessInfo.reset();
    gCashInfo.reset();
    gMasterPatient.reset();
    gDrugInfo.reset();
    gDrugInfoCash.reset();
}

}  // namespace records
