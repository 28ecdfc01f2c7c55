#include "platform/libraries/PickListDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"

PickListDialog::PickListDialog(QString formName, QString caption, Finder search)
    : formName_(std::move(formName)), caption_(std::move(caption)), search_(std::move(search)) {}

PickListDialog::~PickListDialog() = default;

QString PickListDialog::pick() {
    Chosen.clear();
    ChosenRow.clear();
    ui::ShowModal(*this);
    return Chosen;
}

void PickListDialog::createControls(QWidget* w) {
    w->setWindowTitle(caption_);
    w->resize(ui::twips(6600), ui::twips(5400));
    auto* layout = new QVBoxLayout(w);
    auto* row = new QHBoxLayout;
    auto* lbl = new QLabel(QStringLiteral("&Search:"), w);
    txtSearch = new QLineEdit(w);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    lbl->setBuddy(txtSearch);
    row->addWidget(lbl);
    row->addWidget(txtSearch, 1);
    layout->addLayout(row);

    flexList = new QTableWidget(w);
    flexList->setObjectName(QStringLiteral("flexList"));
    flexList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flexList->setSelectionBehavior(QAbstractItemView::SelectRows);
    flexList->setSelectionMode(QAbstractItemView::SingleSelection);
    flexList->verticalHeader()->hide();
    // The columns keep their widths (see fitColumns): a last column stretched
    // to the list's edge would run past it.
    flexList->horizontalHeader()->setStretchLastSection(false);
    layout->addWidget(flexList, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cmdOK = new QPushButton(QStringLiteral("&OK"), w);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    auto* cmdCancel = new QPushButton(QStringLiteral("&Cancel"), w);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    QObject::connect(txtSearch, &QLineEdit::textEdited, w, [this](const QString& text) { fill(text); });
    QObject::connect(flexList, &QTableWidget::cellDoubleClicked, w, [this](int, int) { choose(); });
    QObject::connect(cmdOK, &QPushButton::clicked, w, [this] { choose(); });
    QObject::connect(cmdCancel, &QPushButton::clicked, w, [this] { Unload(); });
    KeyPreview = true;
}

void PickListDialog::controlsDestroyed() {
    txtSearch = nullptr;
    flexList = nullptr;
}

void PickListDialog::Form_Load() {
    Chosen.clear();
    ChosenRow.clear();
    txtSearch->setText(Search);
    // A failure to read the first list passes to the opener, which reports it.
    showRows(search_(Search));
}

void PickListDialog::fill(const QString& text) {
    try {
        showRows(search_(text));
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(formName_ + QStringLiteral(".txtSearch_Change"))
                                             : e);
    }
}

void PickListDialog::showRows(const db::Recordset& rs) {
    flexList->setRowCount(rs.recordCount());
    flexList->setColumnCount(rs.fieldCount());
    flexList->setHorizontalHeaderLabels(rs.fieldNames());
    for (int r = 0; r < rs.recordCount(); ++r)
        for (int c = 0; c < rs.fieldCount(); ++c) {
            const QVariant value = rs.value(r, c);
            auto* item = new QTableWidgetItem(ui::CellText(value, Formats.value(c)));
            // Figures stand to the right (a stock, a quantity issued), also
            // where no form is given for them; the code handed back stays
            // where codes stand.
            const bool figure = Formats.value(c).isEmpty() ? c > 0 && vb::IsNumberValue(value)
                                                           : ui::IsFigureForm(Formats.value(c));
            if (figure)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            flexList->setItem(r, c, item);
        }
    if (rs.recordCount() > 0) flexList->selectRow(0);
    fitColumns();
}

void PickListDialog::fitColumns() {
    // Measured in the font the list shows once it is up, over every row
    // (not only those the list has in view before it shows).
    window()->ensurePolished();
    flexList->horizontalHeader()->setResizeContentsPrecision(-1);
    flexList->verticalHeader()->setResizeContentsPrecision(-1);
    const int columns = flexList->columnCount();
    QHeaderView* header = flexList->horizontalHeader();
    // Measured anew: no column stays stretched from the list before.
    for (int c = 0; c < columns; ++c) header->setSectionResizeMode(c, QHeaderView::Interactive);
    flexList->resizeColumnsToContents();
    if (columns == 0) return;
    QWidget* w = window();
    int wanted = 2 * flexList->frameWidth() + flexList->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int c = 0; c < columns; ++c) wanted += flexList->columnWidth(c);
    // The list fills the window but for the layout's margins.
    const QMargins margins = w->layout() ? w->layout()->contentsMargins() : QMargins();
    const int around = margins.left() + margins.right();
    // As wide as the columns, never narrower than the window was made, and
    // no wider than the screen's room beside the window's frame.
    const QScreen* screen = w->screen();
    const int room = screen ? screen->availableGeometry().width() - 2 * ui::twips(300) : w->width();
    const int width = qBound(w->width(), wanted + around, qMax(w->width(), room));
    if (width != w->width()) {
        w->resize(width, w->height());
        // Widened while up (a search typed): it stays on the screen.
        if (screen && w->isVisible() && w->frameGeometry().right() > screen->availableGeometry().right())
            w->move(qMax(screen->availableGeometry().left(),
                         w->x() - (w->frameGeometry().right() - screen->availableGeometry().right())),
                    w->y());
    }
    int over = wanted + around - w->width();
    // The widest column of text (not the code, not the key) takes up what
    // the window has to spare or gives up what is missing.
    int widest = -1;
    for (int c = 1; c < columns - 1; ++c)
        if (widest < 0 || flexList->columnWidth(c) > flexList->columnWidth(widest)) widest = c;
    if (over < 0) {
        // A search that left narrower rows in a window widened for wider
        // ones: the list still reaches its right edge, its key column there,
        // rather than leaving a blank strip (whether its scroll bar shows or
        // not).
        header->setSectionResizeMode(widest < 0 ? columns - 1 : widest, QHeaderView::Stretch);
        return;
    }
    if (over == 0 || widest < 0) return;
    const int least = flexList->fontMetrics().averageCharWidth() * 8;
    flexList->setColumnWidth(widest, qMax(least, flexList->columnWidth(widest) - over));
    for (int r = 0; r < flexList->rowCount(); ++r)
        if (QTableWidgetItem* item = flexList->item(r, widest)) item->setToolTip(item->text());
}

void PickListDialog::choose() {
    const int row = flexList->currentRow();
    if (row < 0 || !flexList->item(row, 0)) return;
    Chosen = flexList->item(row, 0)->text();
    ChosenRow.clear();
    for (int c = 0; c < flexList->columnCount(); ++c)
        ChosenRow << (flexList->item(row, c) ? flexList->item(row, c)->text() : QString());
    Unload();
}

bool PickListDialog::Form_KeyDown(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            Unload();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            choose();
            return true;
        case Qt::Key_Down:
        case Qt::Key_Up:
            // Arrows move through the list while the search box has the focus.
            if (txtSearch->hasFocus() && flexList->rowCount() > 0) {
                const int step = event->key() == Qt::Key_Down ? 1 : -1;
                const int row = qBound(0, flexList->currentRow() + step, flexList->rowCount() - 1);
                flexList->selectRow(row);
                return true;
            }
            return false;
        default:
            return false;
    }
}
