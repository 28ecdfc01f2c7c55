#pragma once

// A charge slip as Print/Save printed it against its reprint from the
// posted-medicines list.

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include "records/PostedSlipReprint.h"
#include "tests/support/Printouts.h"

namespace testsupport {

// The slip printed by Print/Save against its reprint from the posted list:
// each of `labels` ("Station:", "Issued by:", "Account:") filled on the
// slip and read the same on the reprint, and the reprint carries the slip's
// number and every amount charged.  Empty when they agree, else what
// differs.
inline QString reprintDiffers(const QString& spool, bool inPatient, const QString& patient, const QString& slip,
                              const QString& printedSlip, const QList<double>& amounts,
                              const QStringList& labels) {
    for (const QString& pdf : spooledPdfs(spool)) QFile::remove(QDir(spool).filePath(pdf));
    records::PostedListSelection list;
    list.findText = QLatin1Char(' ') + patient;
    list.refNumCell = slip;
    if (inPatient)
        records::ReprintInPatientChargeSlip(list, patient, slip);
    else
        records::ReprintOutPatientChargeSlip(list, patient, slip);
    const QStringList pdfs = spooledPdfs(spool);
    if (pdfs.size() != 1) return QStringLiteral("%1 reprints").arg(pdfs.size());
    const QString again = pdfText(QDir(spool).filePath(pdfs.first()));
    QStringList faults;
    for (const QString& label : labels) {
        const QString first = slipField(printedSlip, label);
        if (first.isEmpty() || first == QLatin1String("<none>"))
            faults << label + QStringLiteral(" empty on the slip");
        if (slipField(again, label) != first)
            faults << label + QStringLiteral(" [") + first + QStringLiteral("] / [") + slipField(again, label) +
                          QLatin1Char(']');
    }
    if (!again.contains(slip)) faults << slip + QStringLiteral(" not on the reprint");
    const QStringList missing = missingAmounts(again, amounts);
    if (!missing.isEmpty()) faults << QStringLiteral("not reprinted: ") + missing.join(QStringLiteral(", "));
    if (!faults.isEmpty()) faults << QStringLiteral("reprint:\n") + again;
    return faults.join(QStringLiteral("; "));
}


}  // namespace testsupport
