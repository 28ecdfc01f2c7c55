#pragma once

// The checks a dispensing save runs before it writes anything (the request
// screens and the take-home screen), and their messages as the pharmacists
// know them.  Each screen describes its lines as CheckedLine values.

#include <QList>
#include <QString>
#include <optional>

namespace posting {

struct CheckedLine {
    // The line takes part: it has an item code and is neither cancelled nor
    // delayed.
    bool checked = false;
    QString description;
    double issued = 0;
    double stock = 0;
    double amount = 0;  // an empty amount is 0
};

// Some line has an amount above 5000.00 (5000.00 itself is not; an empty
// amount is not large: the zero-value check refuses it).
bool HasLargeAmount(const QList<CheckedLine>& lines);
// The first line whose stock cannot fill it: its refusal, or nothing.
std::optional<QString> StockRefusal(const QList<CheckedLine>& lines);
// Some line issues nothing or has no amount.
bool HasZeroValue(const QList<CheckedLine>& lines);

inline const QString kAddDoctor = QStringLiteral("pls add requesting doctor..");
inline const QString kLargeAmounts = QStringLiteral(
    "Please verify entered Medicines. Some entries exceeded (P)5000.00. Proceed with transaction?");
inline const QString kZeroValues =
    QStringLiteral("Please check the quantity or amount of the entered items. Some entries have zero value!");
inline const QString kIncomplete = QStringLiteral("Entries has incomplete information.  Please check.");
inline const QString kInvalidPassword = QStringLiteral("Invalid Password.");
// Save or Print with no line waiting to be posted, where the screen would
// stay as it was: nothing is posted or printed.
inline const QString kNoLineToPost = QStringLiteral("There is nothing to post.");
// Print Barcode with no line waiting to be posted: no slip is printed.
inline const QString kNothingToPost =
    QStringLiteral("There is nothing to post.  The bar-code slip prints the lines as they are posted.");
// "Drug in line  2 was set to inactive." and the advice on a second line.
QString InactiveLineMessage(int line);

}  // namespace posting
