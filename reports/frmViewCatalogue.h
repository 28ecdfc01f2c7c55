#pragma once

// The catalogue of the report window: for each report number, its caption,
// its report file, the parameter fields it fills and with what, and the
// steps beyond the common frame.  Each area adds the rows of its reports in
// frmViewCatalogue.cpp.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class frmView;

namespace frmViewCatalogue {

// How a parameter field's name in the report file is compared with the
// entry's names.
enum class NameMatch {
    TrimUpper,    // blanks around it removed and capitalised (the usual rule)
    Upper,        // capitalised, blanks kept
    AsTheyStand,  // exactly as the file has it
};

// The name a field is compared by under `rule`.
QString comparedName(const QString& fieldName, NameMatch rule);

// A value read from the window (or the session) when the window loads.
using Value = std::function<QVariant(const frmView&)>;

struct Param {
    Param(QString name, Value value, std::function<bool()> when = {})
        : name(std::move(name)), value(std::move(value)), when(std::move(when)) {}
    QString name;
    Value value;
    // Whether the entry fills the field for this client (null: always).
    std::function<bool()> when;
};

struct Entry {
    int number = 0;
    QString caption;                              // empty: the window keeps its caption
    std::function<QString(const frmView&)> file;  // "\Name.rpt", joined to gReportPath
    QList<Param> params;
    bool hospitalFields = true;  // HOSPITALNAME and HOSPITALADDRESS
    NameMatch match = NameMatch::TrimUpper;
    bool groupTreeOff = false;
    QString database = QStringLiteral("Inventory");  // where the tables are pointed
    bool headerTexts = false;                        // the report's two header texts
    QStringList exportClients;                       // offered the export besides QJ
    // The parameter that holds the number of the document or patient the
    // report is of (a credit memo's number, an admission); a print of the
    // report is named by it.  Empty for reports of a day or a period.
    QString numberField;
};

// The entry of report `number`, or nullptr when it has none.
const Entry* find(int number);

// Every entry, by number.
QList<int> numbers();

}  // namespace frmViewCatalogue
