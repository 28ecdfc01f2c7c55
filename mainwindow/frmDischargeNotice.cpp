/*
 * Lists the pharmacy's discharge notices with a cleared or open picture and hands the chosen
 * admission back to the opener. The result travels in IDNum and Valid: loading resets both, Select
 * fills them after checking for pending requests, and Close or the window's close box empties
 * them. The opener has to look at Valid, because a refused choice leaves its number in IDNum. The
 * announcement is silenced before the notices are read, and its check resumes on unloading.
 * Printing hands a date and a report number to the shared report view.
 */
#include "mainwindow/frmDischargeNotice.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTreeWidget>

#include "core/mdlMain.h"
#include "mainwindow/DischargeAnnouncement.h"
#include "mainwindow/WorkQueues.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"
#include "reports/frmView.h"

using namespace mdlMain;

namespace {

// The list's columns: heading and width in twips (0: the list's default).
struct NoticeColumn {
    const char* heading;
    // loadNotices puts kDefaultColumnWidth in place of 0. The widths come to 3000 + 3 x 1440 +
    // 2100 = 9420 twips, inside the list's 9840.
    int width;
};
// Column 3 carries the notice's discharge nurse, under the heading the
// clearance screen gives the same value.
constexpr NoticeColumn kColumns[] = {
    {"Patient", 3000}, {"Room", 0}, {"Adm. #", 0}, {"Discharge Nurse", 0}, {"Notice Time", 2100}};
constexpr int kDefaultColumnWidth = 1440;
// Rows are written and the choice is read back through this index, so it must stay the position of
// "Adm. #" in kColumns, counted from 0.
constexpr int kAdmissionColumn = 2;

// Puts the given procedure's name on a failure that carries no source; one named earlier, as in
// CheckPending, keeps its own.
void report(const AppError& e, const char* procedure) {
    ui::ReportError(e.source().isEmpty()
                        ? e.withSource(QStringLiteral("frmDischargeNotice.") + QLatin1String(procedure))
                        : e);
}

}  // namespace

// Draws the picture afresh on each call: a green disc with a tick, or an amber one with an
// exclamation mark. A key other than these two gives an empty icon.
QIcon frmDischargeNotice::StatusImage(const QString& key) {
    const bool cleared = key == QLatin1String("clear");
    if (!cleared && key != QLatin1String("open")) return QIcon();
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 55, 80), 1));
    p.setBrush(cleared ? QColor(60, 170, 80) : QColor(230, 160, 40));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (cleared) {
        QPainterPath tick;
        tick.moveTo(4.5, 8.5);
        tick.lineTo(7, 11);
        tick.lineTo(11.5, 5.5);
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    } else {
        p.drawLine(QPointF(8, 4.5), QPointF(8, 8.5));
        // A single point under the round pen of width 2 makes the dot of the exclamation mark.
        p.drawPoint(QPointF(8, 11.5));
    }
    // Painting has to end before the pixmap is copied into the icon.
    p.end();
    return QIcon(pm);
}

void frmDischargeNotice::createControls(QWidget* w) {
    w->setWindowTitle(QStringLiteral("Discharge Notice"));
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(ui::twips(10080), ui::twips(5580));

    lvwRequest = ui::makeControl<QTreeWidget>(w, QStringLiteral("lvwRequest"), 120, 120, 9840, 4500);
    lvwRequest->setRootIsDecorated(false);
    lvwRequest->setUniformRowHeights(true);
    lvwRequest->setAllColumnsShowFocus(true);
    lvwRequest->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwRequest->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwRequest->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwRequest->setIconSize(QSize(16, 16));
    lvwRequest->header()->setStretchLastSection(false);

    auto* legend = ui::makeControl<QLabel>(w, QStringLiteral("lblLegend"), 120, 4800, 800, 300);
    legend->setText(QStringLiteral("Legend:"));
    imgCleared = ui::makeControl<QLabel>(w, QStringLiteral("imgCleared"), 960, 4800, 300, 300);
    auto* cleared = ui::makeControl<QLabel>(w, QStringLiteral("lblCleared"), 1320, 4800, 1000, 300);
    cleared->setText(QStringLiteral("Cleared"));
    imgNotCleared = ui::makeControl<QLabel>(w, QStringLiteral("imgNotCleared"), 2400, 4800, 300, 300);
    auto* notCleared = ui::makeControl<QLabel>(w, QStringLiteral("lblNotCleared"), 2760, 4800, 1200, 300);
    notCleared->setText(QStringLiteral("Not Cleared"));

    cmdSelect = ui::makeControl<QPushButton>(w, QStringLiteral("cmdSelect"), 5880, 4740, 1215, 420);
    cmdSelect->setText(QStringLiteral("&Select"));
    cmdClose = ui::makeControl<QPushButton>(w, QStringLiteral("cmdClose"), 7200, 4740, 1215, 420);
    cmdClose->setText(QStringLiteral("&Close"));
    cmdPrint = ui::makeControl<QPushButton>(w, QStringLiteral("cmdPrint"), 8640, 4740, 1215, 420);
    cmdPrint->setText(QStringLiteral("&Print"));
    for (QPushButton* b : {cmdSelect, cmdClose, cmdPrint}) b->setAutoDefault(false);

    QObject::connect(cmdSelect, &QPushButton::clicked, w, [this] { cmdSelect_Click(); });
    QObject::connect(cmdClose, &QPushButton::clicked, w, [this] { cmdClose_Click(); });
    QObject::connect(cmdPrint, &QPushButton::clicked, w, [this] { cmdPrint_Click(); });
    QObject::connect(lvwRequest, &QTreeWidget::itemDoubleClicked, w, [this] { cmdSelect_Click(); });
}

void frmDischargeNotice::controlsDestroyed() {
    lvwRequest = nullptr;
    imgCleared = imgNotCleared = nullptr;
    cmdSelect = cmdClose = cmdPrint = nullptr;
}

void frmDischargeNotice::Form_Load() {
    if (Announcement) Announcement->silence();
    // The object outlives its window, as the opener reads these values after the closing, so the
    // last choice must be wiped before a new one.
    IDNum.clear();
    Valid = false;
    try {
        ui::Hourglass hourglass;
        loadNotices();
    } catch (const AppError& e) {
        // The list stays empty; the pharmacist may close it or try a print.
        report(e, "Form_Load");
    }
    // The legend uses the same pictures as the rows, and is set outside the try so that it appears
    // even when the notices cannot be read.
    imgCleared->setPixmap(StatusImage(QStringLiteral("clear")).pixmap(16, 16));
    imgNotCleared->setPixmap(StatusImage(QStringLiteral("open")).pixmap(16, 16));
}

void frmDischargeNotice::loadNotices() {
    // Read first: if this throws, the list has not been touched yet.
    db::Recordset rs = mainwindow::LoadDischargeNotices(Db());
    lvwRequest->clear();
    QStringList headings;
    for (const NoticeColumn& c : kColumns) headings << QLatin1String(c.heading);
    lvwRequest->setColumnCount(int(headings.size()));
    lvwRequest->setHeaderLabels(headings);
    for (int c = 0; c < int(headings.size()); ++c)
        lvwRequest->setColumnWidth(
            c, ui::twips(kColumns[c].width > 0 ? kColumns[c].width : kDefaultColumnWidth));

    const QIcon open = StatusImage(QStringLiteral("open"));
    const QIcon clear = StatusImage(QStringLiteral("clear"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // Built with the list as parent, which appends the row and makes the list its owner.
        auto* item = new QTreeWidgetItem(lvwRequest);
        item->setText(0, vb::NullText(rs.field(QStringLiteral("PatientName"))));
        item->setText(1, vb::NullText(rs.field(QStringLiteral("RoomID"))));
        item->setText(kAdmissionColumn, vb::NullText(rs.field(QStringLiteral("IDNum"))));
        item->setText(3, vb::NullText(rs.field(QStringLiteral("DischargeNurse"))));
        item->setText(4, mainwindow::GeneralDate(rs.field(QStringLiteral("NoticeDate"))));
        item->setIcon(0, rs.isNull(QStringLiteral("ClearDate")) ? open : clear);
    }
}

bool frmDischargeNotice::CheckPending(const QString& admission) {
    return db::sourced(QStringLiteral("frmDischargeNotice.CheckPending"),
                       [&] { return mainwindow::HasPendingRequests(Db(), admission); });
}

// Runs for the button and for a double click. Cleared notices may be chosen too; only pending
// requests or a failed check refuse, and then the list stays open.
void frmDischargeNotice::cmdSelect_Click() {
    const QList<QTreeWidgetItem*> selected = lvwRequest->selectedItems();
    if (selected.isEmpty()) return;
    IDNum = selected.first()->text(kAdmissionColumn);
    bool pending = false;
    try {
        pending = CheckPending(IDNum);
    } catch (const AppError& e) {
        report(e, "cmdSelect_Click");
        Valid = false;
        return;
    }
    if (pending) {
        ui::MsgBox(QStringLiteral("Sorry, but you cannot clear patient with pending requests.\n"
                                  "Please process the request/s first."),
                   ui::vbInformation, QStringLiteral("With Pending"));
        Valid = false;
        return;
    }
    // Set before Unload, since the opener reads it afterwards. Form_QueryUnload wipes the choice
    // only for the close box, so it survives this closing.
    Valid = true;
    Unload();
}

void frmDischargeNotice::cmdClose_Click() {
    IDNum.clear();
    Valid = false;
    Unload();
}

void frmDischargeNotice::cmdPrint_Click() {
    frmView& view = frmView::instance();
    // The server's day, not the workstation's, with the time set to midnight.
    view.ReportDate = QDateTime(Db().serverNow().date(), QTime(0, 0));
    view.WhatReport = 17;
    ShowReportWindow(true);
}

void frmDischargeNotice::Form_QueryUnload(bool&, int unloadMode) {
    // The close box chooses nothing, as Close does.
    if (unloadMode == ui::vbFormControlMenu) {
        IDNum.clear();
        Valid = false;
    }
}

// Runs after a choice as well as after a plain close. Only the check is resumed here, while
// frmClearPatient calls resume() when it closes.
void frmDischargeNotice::Form_Unload(bool&) {
    // However the list closes, the check of the notices runs again.
    if (Announcement) Announcement->resumeCheck();
}
