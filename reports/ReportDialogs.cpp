/*
 * Finds a report dialog by name in a fixed table and opens it with the report type and control
 * states the caller gives. Each table entry wraps a form class behind functions, so open() treats
 * the dialogs alike without knowing their classes. registerScreens() hands the same names to the
 * screen registry, whose handlers lead back into open().
 */
#include "reports/ReportDialogs.h"

#include <QWidget>
#include <functional>

#include "platform/ui/Screens.h"

#include "reports/frmDispReport.h"
#include "reports/frmEmployeeReport.h"
#include "reports/frmPostedDrugs.h"
#include "reports/frmReportDateRange.h"
#include "reports/frmReports.h"
#include "reports/frmReportsRange.h"
#include "reports/frmStationDate.h"
#include "reports/frmVerification.h"

namespace reportdialogs {

namespace {

struct Dialog {
    QString name;
    std::function<ui::Form&()> form;
    // Sets the dialog's ReportType; none for the dialogs without one.
    std::function<void(qint16)> setReportType;
};

template <class T>
Dialog dialog(const char* name) {
    Dialog d;
    d.name = QString::fromLatin1(name);
    d.form = []() -> ui::Form& { return T::instance(); };
    // Decided at compile time for each form class: without a reachable ReportType member the
    // setter stays empty, and open() tests for that before calling it.
    if constexpr (requires(T t) { t.ReportType; })
        d.setReportType = [](qint16 type) { T::instance().ReportType = type; };
    return d;
}

// Built on first use and kept until the program ends, so open() may hold a pointer to an entry.
// Building it creates no form, since instance() runs only inside the stored functions.
const QList<Dialog>& dialogs() {
    static const QList<Dialog> list = {
        dialog<frmReports>("frmReports"),
        dialog<frmReportsRange>("frmReportsRange"),
        dialog<frmReportDateRange>("frmReportDateRange"),
        dialog<frmPostedDrugs>("frmPostedDrugs"),
        dialog<frmDispReport>("frmDispReport"),
        dialog<frmVerification>("frmVerification"),
        dialog<frmStationDate>("frmStationDate"),
        dialog<frmEmployeeReport>("frmEmployeeReport"),
    };
    return list;
}

}  // namespace

QStringList dialogNames() {
    QStringList names;
    for (const Dialog& d : dialogs()) names << d.name;
    return names;
}

bool open(const QString& name, const QVariantMap& properties, bool modeless) {
    const Dialog* d = nullptr;
    for (const Dialog& each : dialogs())
        if (each.name == name) d = &each;
    if (!d) return false;
    // If the dialog is loaded and Unload() answers false, it stays as it is and the answer is
    // still true.
    ui::Form& form = d->form();
    // Opened again while it stands beside the main window: it starts anew
    // with the new type.
    if (form.isLoaded() && !form.Unload(ui::vbFormCode)) return true;
    // Set before Load(), so that the dialog's loading can already read the type.
    if (d->setReportType && properties.contains(QStringLiteral("ReportType")))
        d->setReportType(qint16(properties.value(QStringLiteral("ReportType")).toInt()));
    form.Load();
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it) {
        // "chkShift.Enabled" splits into control "chkShift" and property "Enabled"; "ReportType"
        // has no dot, gives an empty property and is passed over below.
        const QString control = it.key().section(QLatin1Char('.'), 0, 0);
        const QString property = it.key().section(QLatin1Char('.'), 1);
        QWidget* widget = property.isEmpty() ? nullptr : form.control<QWidget>(control);
        if (!widget) continue;
        if (property == QLatin1String("Enabled"))
            widget->setEnabled(it.value().toBool());
        else if (property == QLatin1String("Visible"))
            widget->setVisible(it.value().toBool());
    }
    if (modeless)
        form.Show();
    else
        ui::ShowModal(form);
    return true;
}

void registerScreens() {
    for (const Dialog& d : dialogs()) {
        const QString name = d.name;
        ui::registerScreen(name, [name](const QVariantMap& properties, bool modeless) {
            open(name, properties, modeless);
            return QVariantMap{};
        });
    }
}

}  // namespace reportdialogs
