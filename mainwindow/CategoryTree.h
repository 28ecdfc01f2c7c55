#pragma once

// What the main window's category tree holds and what a node leads to,
// without a widget: the nodes for a client and its options, the command
// states a node click gives, the list a node loads, the sort code, and the
// screen a double-click on the patient list opens.  frmPharma applies them.

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace mainwindow {

// One node of the tree.  The key classifies it for the rest of the window
// (see the keys below); the image names a picture of the tree's image list.
struct CategoryNode {
    QString key;
    QString text;
    QString parentKey;  // empty for the root
    QString image;
    bool operator==(const CategoryNode&) const = default;
};

// A nursing station as the station list gives it.
struct StationEntry {
    QString id;
    QString name;
};

// The refill branch is keyed "_6" like the emergency-room branch.  A tree
// that holds both (client QJ with the separate-ER option) keys the refill
// branch "_7" instead, so both keep their own lists; every classification
// below reads "_7" as the refill branch.
inline const QString kRefillKeyApart = QStringLiteral("_7");

// The nodes in the order they are added: the fixed branches that the
// client code and the separate-ER option call for, then, station by
// station in the order given, "@" + identifier under the in-patients'
// "By Station" and, for client QOJ, "*" + identifier under the unit dose's.
QList<CategoryNode> CategoryNodes(const QString& clientName, bool separateER,
                                  const QList<StationEntry>& stations);

// The enabled state of the window's commands after a node click; an empty
// value leaves that command as it is.
struct CommandStates {
    std::optional<bool> pending;              // "P&rocess Pending Requests" with toolbar button 1
    std::optional<bool> autoDispense;         // "&Automatic Dispensing" with toolbar button 2
    std::optional<bool> transcriptionMenu;    // "&Process Transcription Note"
    std::optional<bool> transcriptionButton;  // toolbar button 14 "Transcription Notes"
    std::optional<bool> assessment;           // "Process Assessment" with toolbar button 17
    std::optional<bool> revoke;               // toolbar button 18 "Revoke Assessment Request"
    bool operator==(const CommandStates&) const = default;
};
// The command states of a click on the node `key` whose parent is
// `parentKey` (empty for the root), for a user with the two stored rights.
CommandStates NodeClickStates(const QString& key, const QString& parentKey, bool canProcessRequest,
                              bool canUnitDose);

// Which loader a node's reload runs, with its arguments.
enum class Loader {
    Keep,        // nothing is loaded; the list keeps its rows
    Clear,       // a top category: the list is cleared
    List,        // LoadList(station, "", kind, sort, class)
    UnitDose,    // LoadUnitDoseList(station, kind, sort)
    ListER,      // LoadListER(station, "", kind, sort, class)
    Assessment,  // LoadListAssessment(kind, period, search)
    // LoadListTranscription(sort): the patients with transcription notes
    // open, which the cash branch's commands sell
    Transcription,
};
// What a cash, take-home or refill list does to the assessment commands
// after its load.
enum class AfterAssessment {
    Paid,    // no rows: cleared, Assessment off; rows: Assessment on, off again when column 0 is "*"
    Unpaid,  // no rows: cleared, Assessment off; rows: Assessment off
    Other,   // no rows: cleared, toolbar button 14 off; rows: nothing
};
struct ListRequest {
    Loader loader = Loader::Keep;
    QString station;
    qint16 kind = 0;
    qint16 period = 0;  // LoadListAssessment
    QString patientClass;
    AfterAssessment after = AfterAssessment::Other;
    bool operator==(const ListRequest&) const = default;
};
// The reload of the selected node (key, text) under its parent (key,
// text); parentKey is empty for the root.
ListRequest ReloadRequest(const QString& key, const QString& text, const QString& parentKey,
                          const QString& parentText);
// The search box's reload: only the two unpaid-assessment lists search;
// any other node gives Keep.
ListRequest SearchRequest(const QString& key, const QString& text, const QString& parentKey);

// The sort code of the View menu's marks: empty when neither is checked,
// 1 for "&FIFO", 2 for "&Sorted" (2 when both are).
QVariant SortCode(bool fifoChecked, bool sortedChecked);
// The sort code as the loaders take it (empty reads 0).
qint16 SortCodeNumber(const QVariant& sortCode);

// The key of the refill branch in the tree of a client and its options
// ("_6", or kRefillKeyApart beside the emergency room); empty when the
// tree has none.
QString RefillKey(const QString& clientName, bool separateER);

// What a double-click (or Enter) on the patient list runs, by the key of
// the selected node's parent.  A patient of the refill branch (`refillKey`,
// see RefillKey) has his refills dispensed on the take-home screen: the
// nurse-request screens have nothing of them.
enum class ListCommand { None, Pending, AutoDispense, Transcription, TakeHomeIP, TakeHomeOP, Refills };
ListCommand DispatchFor(const QString& parentKey, const QString& refillKey, bool canProcessRequest,
                        bool canUnitDose);

// Whether a patient identifier is an admission number (its last character
// a digit) rather than an out-patient visit number.
bool IsAdmissionNumber(const QString& patientId);

}  // namespace mainwindow
