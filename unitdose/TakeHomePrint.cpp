/*
 * Fetches an admission's prescription lines for printing and, as a separate step, writes the
 * issued quantities into its open nurse requests.
 */
#include "unitdose/TakeHomePrint.h"

#include "core/mdlMain.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"

namespace takehome {

using mdlMain::Db;

QList<PrescriptionLine> PrescriptionLines(const QString& admissionNumber, const QString& doctorCode,
                                          bool refills) {
    return records::PrescriptionLines(admissionNumber, doctorCode,
                                      refills ? records::PrescriptionKind::Refills
                                              : records::PrescriptionKind::TakeHome);
}

void UpdateRequestQuantities(const QString& admissionNumber, const TakeHomeLines& lines) {
    db::Connection& c = Db();
    for (const TakeHomeLine& l : lines.lines()) {
        // Without a figure there is nothing to set, and without a code no item to match.
        if (l.cancelled || !l.issued || vb::Trim(l.code).isEmpty()) continue;
        // COALESCE makes a null status count as blank, hence open; requests with a status keep
        // their quantity.
        c.execute(
            QStringLiteral("UPDATE Station.tbNurseCommunicationFile SET Quantity = ? WHERE IDNum = ? AND "
                           "ItemID = ? AND COALESCE(TRIM(RecordStatus), '') = ''"),
            {*l.issued, vb::Trim(admissionNumber), vb::Trim(l.code)});
    }
}

}  // namespace takehome
