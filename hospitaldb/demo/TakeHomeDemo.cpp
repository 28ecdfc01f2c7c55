#include <QByteArray>
#include <QDateTime>
#include <QtEndian>
#include <cmath>

#include "hospitaldb/demo/Demo.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

namespace {

// A small picture of a hand-written stroke as a 24-bit BMP file, the form
// the hospital's signature pads store: white paper, dark ink.
QByteArray signaturePicture(double wave, double slant) {
    const int width = 160, height = 48;
    const int stride = (width * 3 + 3) / 4 * 4;
    QByteArray bmp(54 + stride * height, '\0');
    uchar* d = reinterpret_cast<uchar*>(bmp.data());
    d[0] = 'B';
    d[1] = 'M';
    qToLittleEndian<quint32>(quint32(bmp.size()), d + 2);
    qToLittleEndian<quint32>(54, d + 10);
    qToLittleEndian<quint32>(40, d + 14);
    qToLittleEndian<qint32>(width, d + 18);
    qToLittleEndian<qint32>(height, d + 22);
    qToLittleEndian<quint16>(1, d + 26);
    qToLittleEndian<quint16>(24, d + 28);
    qToLittleEndian<quint32>(quint32(stride * height), d + 34);
    qToLittleEndian<qint32>(2835, d + 38);
    qToLittleEndian<qint32>(2835, d + 42);
    for (int y = 0; y < height; ++y) {
        uchar* row = d + 54 + y * stride;
        for (int x = 0; x < width; ++x) {
            // BMP rows run from the bottom up.
            const double ink = height / 2.0 + slant * (x - width / 2.0) / width +
                               height / 4.0 * std::sin(x / wave) * std::exp(-x / (3.0 * width));
            const bool dark = x > 8 && x < width - 8 && std::abs((height - 1 - y) - ink) < 1.6;
            const uchar v = dark ? 30 : 255;
            row[x * 3] = dark ? 90 : v;  // a little blue in the ink
            row[x * 3 + 1] = v;
            row[x * 3 + 2] = v;
        }
    }
    return bmp;
}

QDateTime at(const QDateTime& now, int daysBack, int hour, int minute) {
    return QDateTime(now.date().addDays(-daysBack), QTime(hour, minute));
}

}  // namespace

// The take-home medicines of a patient discharged two days ago
// (26001004, Dr. Ocampo), waiting today: amlodipine and metformin, whose
// boxes carry bar codes, and co-trimoxazole (item 20501), whose box has
// none; Dr. Ocampo's signature for the prescription (Dr. Lim has none on
// file).
void fillTakeHome(db::Connection& c, const Options&) {
    const QDateTime now = c.serverNow();
    const QString homeSql = QStringLiteral(
        "INSERT INTO Station.tbNurseHomeMeds (RequestNum, IdNum, ItemID, DosageID, Quantity, Amount, "
        "Remarks, RequestDate, RequestedBy, DoctorID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    c.execute(homeSql, {"H2600021", "26001004", "AMLO5", "OD", 30.0, 255.00, "Take-home, 1 month",
                        at(now, 0, 7, 50), "N305", "D0045"});
    c.execute(homeSql, {"H2600022", "26001004", "METF500", "BID", 60.0, 300.00, "Take-home, 1 month",
                        at(now, 0, 7, 52), "N305", "D0045"});
    c.execute(homeSql, {"H2600023", "26001004", "20501", "BID", 14.0, 133.00, "Take-home, 7 days",
                        at(now, 0, 7, 55), "N305", "D0045"});

    // What a prescription carries of the doctor besides the licence.
    c.execute(
        QStringLiteral("UPDATE Build_File.tbCoDoctor SET PTRNo = ?, TIN = ?, S2No = ? WHERE DoctorID = ?"),
        {QStringLiteral("8841207"), QStringLiteral("123-456-789"), QStringLiteral("S2-0931"),
         QStringLiteral("D0045")});
    c.execute(
        QStringLiteral(
            "INSERT INTO Build_File.tbdbimage (IDKey, FieldName, DbImage) VALUES (?, 'Doctor Sign', ?)"),
        {QStringLiteral("D0045"), signaturePicture(9.0, 10.0)});
}

}  // namespace hospitaldb::demo
