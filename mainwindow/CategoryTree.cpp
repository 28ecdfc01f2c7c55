/*
 * Builds the nodes of the category tree and translates a selected node back into what the window
 * should do: which commands to enable, which list to load, what a double-click opens. The
 * functions share no state; what ties them together is the keys and texts that CategoryNodes
 * writes and the others compare literally. A branch added, renamed or moved there therefore has to
 * be followed through the click, reload, search and dispatch functions. RefillKey supplies the one
 * branch key that depends on the options, so the tree and DispatchFor can agree on it.
 */
#include "mainwindow/CategoryTree.h"

#include "platform/base/VbValues.h"

namespace mainwindow {

namespace {

// The categories whose lists serve nurse requests: in-patients,
// out-patients, take-home medicines, the emergency room or the refills.
bool isRequestCategory(const QString& key) {
    // Whole keys are compared, so "_1.2", the parent of a station, is not caught here;
    // NodeClickStates covers that level by the first two characters.
    return key == QLatin1String("_1") || key == QLatin1String("_2") || key == QLatin1String("_5") ||
           key == QLatin1String("_6") || key == kRefillKeyApart;
}

}  // namespace

// Each parent is appended before its children, so a tree filled in list order finds the parent
// already there. Keep this when inserting a branch.
QList<CategoryNode> CategoryNodes(const QString& clientName, bool separateER,
                                  const QList<StationEntry>& stations) {
    const bool unitDose = clientName == QLatin1String("QOJ");
    const bool takeHome = clientName == QLatin1String("QJ");
    const QString patient = QStringLiteral("Patient");
    const QString allPatients = QStringLiteral("AllPatients");
    QList<CategoryNode> nodes;
    auto add = [&](const char* key, const char* text, const char* parent, const QString& image) {
        nodes.append(
            {QString::fromLatin1(key), QString::fromLatin1(text), QString::fromLatin1(parent), image});
    };
    add("_0", "Communication File", "", QStringLiteral("CommOn"));
    add("_1", "In-Patient", "_0", allPatients);
    add("_2", "Out-Patient", "_0", allPatients);
    if (separateER) {
        add("_6", "E.R. Patient", "_0", allPatients);
        add("_6.1", "All", "_6", patient);
    }
    if (unitDose) {
        add("_3", "Unit-Dose", "_0", QStringLiteral("UnitDose"));
        add("_3.1", "All", "_3", patient);
        add("_3.2", "By Station", "_3", QStringLiteral("AllStations"));
    }
    add("_4", "Cash", "_0", allPatients);
    // ReloadRequest compares the texts "All", "By Station", "Current" and "Previous" as well as
    // the keys, so rewording one of them here stops its list from loading.
    add("_1.1", "All", "_1", patient);
    add("_1.2", "By Station", "_1", QStringLiteral("AllStations"));
    add("_2.1", "All", "_2", patient);
    add("_4.1", "Paid Assessments", "_4", QStringLiteral("Peso"));
    add("_4.2", "Unpaid Assessments", "_4", QStringLiteral("PesoCancelled"));
    add("_4.3", "Revoked Assessments", "_4", QStringLiteral("TrashEmpty"));
    add("_4.1.1", "Current", "_4.1", patient);
    add("_4.1.2", "Previous", "_4.1", patient);
    add("_4.2.1", "Current", "_4.2", patient);
    add("_4.2.2", "Previous", "_4.2", patient);
    add("_4.3.1", "Current", "_4.3", patient);
    add("_4.3.2", "Previous", "_4.3", patient);
    // The patients whose transcription notes wait to be sold, whether or
    // not any other list holds them.
    add("_4.4", "Transcription Notes", "_4", patient);
    if (takeHome) {
        add("_5", "Take-Home-Meds", "_0", allPatients);
        add("_5.1", "In-Patient", "_5", patient);
        add("_5.1.1", "Current", "_5.1", patient);
        add("_5.2", "Out-Patient", "_5", patient);
        add("_5.2.1", "Current", "_5.2", patient);
        add("_5.2.2", "Previous", "_5.2", patient);
        // The emergency room already holds "_6" when its option is on.
        const QString refill = RefillKey(clientName, separateER);
        // With the emergency room apart, the keys are "_7", "_7.1" and "_7.2"; without it "_6",
        // "_6.1" and "_6.2". A fixed "_6.1" would clash with the emergency room's "All".
        nodes.append({refill, QStringLiteral("Refill"), QStringLiteral("_0"), allPatients});
        nodes.append({refill + QStringLiteral(".1"), QStringLiteral("Current"), refill, patient});
        nodes.append({refill + QStringLiteral(".2"), QStringLiteral("Previous"), refill, patient});
    }
    const QString station = QStringLiteral("Station");
    for (const StationEntry& s : stations) {
        // The mark keeps the keys unique when a station appears in both branches: 12 gives "@12"
        // and "*12". ReloadRequest cuts off exactly one character to get the identifier back.
        nodes.append({QStringLiteral("@") + s.id, s.name, QStringLiteral("_1.2"), station});
        if (unitDose) nodes.append({QStringLiteral("*") + s.id, s.name, QStringLiteral("_3.2"), station});
    }
    return nodes;
}

// The parent's key alone decides. The chain handles nodes directly under a branch, the prefix test
// at the end the level below: station "@12" under "_1.2" matches nothing in the chain and gets its
// pending state from the prefix "_1".
CommandStates NodeClickStates(const QString& key, const QString& parentKey, bool canProcessRequest,
                              bool canUnitDose) {
    CommandStates s;
    if (parentKey.isEmpty()) {
        // The root.
        s.pending = s.autoDispense = s.transcriptionMenu = s.transcriptionButton = s.assessment = s.revoke =
            false;
        return s;
    }
    // These four get a value on every click below the root; transcriptionButton and revoke are set
    // only where a branch says so, and stay empty otherwise.
    s.pending = false;
    s.autoDispense = false;
    s.transcriptionMenu = false;
    s.assessment = false;
    if (isRequestCategory(parentKey)) {
        s.pending = canProcessRequest;
        s.transcriptionButton = false;
        s.revoke = false;
    } else if (parentKey == QLatin1String("_3")) {
        s.autoDispense = canUnitDose;
        s.transcriptionButton = false;
        s.revoke = false;
    } else if (parentKey == QLatin1String("_4")) {
        s.transcriptionMenu = s.transcriptionButton = true;
        s.revoke = false;
    } else if (parentKey == QLatin1String("_4.1")) {
        s.assessment = true;
        s.revoke = false;
    } else if (parentKey == QLatin1String("_4.2")) {
        s.revoke = true;
    } else if (parentKey == QLatin1String("_4.3")) {
        s.revoke = false;
    }
    // The station nodes one level deeper take their category's commands.
    const QString category = parentKey.left(2);
    // Two characters are enough only while branch numbers have one digit: "_10" would be read as
    // "_1".
    if (category == QLatin1String("_1")) {
        s.pending = canProcessRequest;
        s.autoDispense = false;
    } else if (category == QLatin1String("_3")) {
        s.pending = false;
        s.autoDispense = canUnitDose;
    }
    Q_UNUSED(key);
    return s;
}

ListRequest ReloadRequest(const QString& key, const QString& text, const QString& parentKey,
                          const QString& parentText) {
    ListRequest r;
    if (key == QLatin1String("_0") || parentKey == QLatin1String("_0")) {
        r.loader = Loader::Clear;
        return r;
    }
    if (key == QLatin1String("_4.4")) {
        r.loader = Loader::Transcription;
        return r;
    }
    if (text == QLatin1String("All")) {
        // The braces follow the field order of ListRequest: loader, station, kind, period, class.
        // Kind runs opposite ways: List takes 2 for all patients and 1 for one station, UnitDose 1
        // for all and 2 for one station.
        if (parentKey == QLatin1String("_1")) return {Loader::List, QString(), 2, 0, QStringLiteral("I")};
        if (parentKey == QLatin1String("_2")) return {Loader::List, QString(), 2, 0, QStringLiteral("O")};
        if (parentKey == QLatin1String("_6")) return {Loader::ListER, QString(), 2, 0, QStringLiteral("O")};
        if (parentKey == QLatin1String("_3")) return {Loader::UnitDose, QString(), 1, 0, QString()};
        return r;
    }
    if (parentText == QLatin1String("By Station")) {
        // Trimmed first, so that mid(1) removes the mark and not a leading blank: " @12" gives
        // "12".
        const QString station = vb::Trim(key).mid(1);
        if (parentKey == QLatin1String("_1.2")) return {Loader::List, station, 1, 0, QStringLiteral("I")};
        if (parentKey == QLatin1String("_3.2")) return {Loader::UnitDose, station, 2, 0, QString()};
        return r;
    }
    if (text != QLatin1String("Current") && text != QLatin1String("Previous")) return r;
    struct Leaf {
        const char* key;
        qint16 kind, period;
        AfterAssessment after;
    };
    // The revoked lists share kind 2 with the unpaid ones and differ by period, 3 and 4 instead of
    // 1 and 2. The "_6" and "_7" rows carry equal values, so refills load alike under either key;
    // the emergency room's "_6.1" has the text "All" and has returned above.
    static const Leaf leaves[] = {
        {"_4.1.1", 1, 1, AfterAssessment::Paid},   {"_4.1.2", 1, 2, AfterAssessment::Paid},
        {"_4.2.1", 2, 1, AfterAssessment::Unpaid}, {"_4.2.2", 2, 2, AfterAssessment::Unpaid},
        {"_4.3.1", 2, 3, AfterAssessment::Other},  {"_4.3.2", 2, 4, AfterAssessment::Other},
        {"_5.1.1", 5, 1, AfterAssessment::Other},  {"_5.2.1", 5, 3, AfterAssessment::Other},
        {"_5.2.2", 5, 4, AfterAssessment::Other},  {"_6.1", 6, 1, AfterAssessment::Other},
        {"_6.2", 6, 2, AfterAssessment::Other},    {"_7.1", 6, 1, AfterAssessment::Other},
        {"_7.2", 6, 2, AfterAssessment::Other},
    };
    for (const Leaf& l : leaves)
        if (key == QLatin1String(l.key)) {
            r.loader = Loader::Assessment;
            r.kind = l.kind;
            r.period = l.period;
            r.after = l.after;
            return r;
        }
    return r;
}

ListRequest SearchRequest(const QString& key, const QString& text, const QString& parentKey) {
    ListRequest r;
    if (parentKey != QLatin1String("_4.2")) return r;
    if ((text == QLatin1String("Current") && key == QLatin1String("_4.2.1")) ||
        (text == QLatin1String("Previous") && key == QLatin1String("_4.2.2"))) {
        // These values must stay equal to the "_4.2.1" and "_4.2.2" rows in ReloadRequest, or a
        // search would load another list than the selected one.
        r.loader = Loader::Assessment;
        r.kind = 2;
        r.period = key == QLatin1String("_4.2.1") ? 1 : 2;
        r.after = AfterAssessment::Unpaid;
    }
    return r;
}

QVariant SortCode(bool fifoChecked, bool sortedChecked) {
    QVariant code;
    if (fifoChecked) code = 1;
    if (sortedChecked) code = 2;
    return code;
}

qint16 SortCodeNumber(const QVariant& sortCode) {
    return sortCode.isNull() ? qint16(0) : qint16(sortCode.toInt());
}

QString RefillKey(const QString& clientName, bool separateER) {
    if (clientName != QLatin1String("QJ")) return QString();
    return separateER ? kRefillKeyApart : QStringLiteral("_6");
}

// A missing right does not return at once: control leaves the chain for the prefix test, which
// asks for the same right again or does not match, and so ends in None.
ListCommand DispatchFor(const QString& parentKey, const QString& refillKey, bool canProcessRequest,
                        bool canUnitDose) {
    // Has to precede the "_6" test: for QJ without the emergency room "_6" means Refills, with it
    // "_6" means Pending and "_7" Refills. The empty check keeps the root, whose parent key is
    // empty, from matching in a tree without refills.
    if (!refillKey.isEmpty() && parentKey == refillKey) {
        if (canProcessRequest) return ListCommand::Refills;
    } else if (parentKey == QLatin1String("_1") || parentKey == QLatin1String("_2") ||
               parentKey == QLatin1String("_6") || parentKey == kRefillKeyApart) {
        if (canProcessRequest) return ListCommand::Pending;
    } else if (parentKey == QLatin1String("_3")) {
        if (canUnitDose) return ListCommand::AutoDispense;
    } else if (parentKey == QLatin1String("_4")) {
        return ListCommand::Transcription;
    } else if (parentKey == QLatin1String("_5.1")) {
        if (canProcessRequest) return ListCommand::TakeHomeIP;
    } else if (parentKey == QLatin1String("_5.2")) {
        if (canProcessRequest) return ListCommand::TakeHomeOP;
    }
    // Lists one level deeper, such as the stations under "_3.2".
    const QString category = parentKey.left(2);
    if (category == QLatin1String("_1") && canProcessRequest) return ListCommand::Pending;
    if (category == QLatin1String("_3") && canUnitDose) return ListCommand::AutoDispense;
    return ListCommand::None;
}

bool IsAdmissionNumber(const QString& patientId) {
    // back() must not be called on an empty string, hence the order. A trailing blank gives false:
    // "1234" passes, "1234 " does not.
    return !patientId.isEmpty() && patientId.back().isDigit();
}

}  // namespace mainwindow
