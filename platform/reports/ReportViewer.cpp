#include "platform/reports/ReportViewer.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "platform/base/AppError.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"

#include "platform/reports/Report.h"

namespace reports {

// One page of the report, drawn at the viewer's zoom.
class PageView : public QWidget {
public:
    explicit PageView(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("pageView")); }

    void show(PagedDocument* pages, int page, double pixelsPerPoint) {
        pages_ = pages;
        page_ = page;
        scale_ = pixelsPerPoint;
        if (pages_ && !pages_->pageSizePoints().isEmpty())
            setFixedSize((pages_->pageSizePoints() * scale_).toSize() + QSize(2 * kBorder, 2 * kBorder));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        if (!pages_) return;
        const Page* page = nullptr;
        try {
            page = &pages_->page(page_);
        } catch (...) {
            // A count that failed: the viewer takes the pages down and
            // says so when it hears of it.
            return;
        }
        const QSizeF size = pages_->pageSizePoints();
        const QRectF target(kBorder, kBorder, size.width() * scale_, size.height() * scale_);
        p.fillRect(target, Qt::white);
        paintPage(p, *page, size, target);
    }

private:
    static constexpr int kBorder = 8;
    PagedDocument* pages_ = nullptr;
    int page_ = 0;
    double scale_ = 1.0;
};

namespace {
QToolButton* button(QWidget* parent, const QString& name, const QString& text, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    return b;
}
}  // namespace

ReportViewer::ReportViewer(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 0);
    print_ = button(this, QStringLiteral("cmdPrintReport"), QStringLiteral("Print"),
                    QStringLiteral("Print Report"));
    first_ = button(this, QStringLiteral("cmdFirstPage"), QStringLiteral("|<"), QStringLiteral("First Page"));
    previous_ =
        button(this, QStringLiteral("cmdPreviousPage"), QStringLiteral("<"), QStringLiteral("Previous Page"));
    next_ = button(this, QStringLiteral("cmdNextPage"), QStringLiteral(">"), QStringLiteral("Next Page"));
    last_ = button(this, QStringLiteral("cmdLastPage"), QStringLiteral(">|"), QStringLiteral("Last Page"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("lblPage"));
    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("cboZoom"));
    zoomBox_->addItem(QStringLiteral("Page Width"), 1);
    zoomBox_->addItem(QStringLiteral("Whole Page"), 2);
    for (int z : {50, 75, 100, 150, 200}) zoomBox_->addItem(QStringLiteral("%1%").arg(z), z);
    for (QWidget* w :
         std::initializer_list<QWidget*>{print_, first_, previous_, pageLabel_, next_, last_, zoomBox_})
        bar->addWidget(w);
    bar->addStretch();
    layout->addLayout(bar);

    splitter_ = new QSplitter(this);
    tree_ = new QTreeWidget(splitter_);
    tree_->setObjectName(QStringLiteral("tvwGroupTree"));
    tree_->setHeaderHidden(true);
    tree_->installEventFilter(this);
    scroll_ = new QScrollArea(splitter_);
    scroll_->setObjectName(QStringLiteral("scrPage"));
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    view_ = new PageView(scroll_);
    scroll_->setWidget(view_);
    scroll_->installEventFilter(this);
    splitter_->addWidget(tree_);
    splitter_->addWidget(scroll_);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({160, 600});
    layout->addWidget(splitter_, 1);

    connect(print_, &QToolButton::clicked, this, [this] { PrintReport(); });
    connect(first_, &QToolButton::clicked, this, [this] { ShowFirstPage(); });
    connect(previous_, &QToolButton::clicked, this, [this] { ShowPreviousPage(); });
    connect(next_, &QToolButton::clicked, this, [this] { ShowNextPage(); });
    connect(last_, &QToolButton::clicked, this, [this] { ShowLastPage(); });
    connect(zoomBox_, &QComboBox::activated, this, [this](int i) { zoomChosen(i); });
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { treeClicked(item); });
    updateControls();
}

ReportViewer* ReportViewer::fillWindow(QWidget* window) {
    window->setWindowTitle(QStringLiteral("Form1"));
    window->resize(ui::twips(13500), ui::twips(9750));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* viewer = new ReportViewer(window);
    viewer->setObjectName(QStringLiteral("CRViewer1"));
    layout->addWidget(viewer);
    return viewer;
}

ReportViewer::~ReportViewer() {
    letGo();
}

void ReportViewer::letGo() {
    if (pages_) pages_->whenCounted(this, {});
    pages_.reset();
    countShown_ = false;
    ++showing_;
    page_ = 0;
}

void ReportViewer::setReportSource(Report* report) {
    report_ = report;
    // A viewer that shows nothing yet has nothing to take down: its
    // controls stand as they are until the report is viewed.
    if (!pages_) return;
    letGo();
    fillTree();
    updateControls();
}

void ReportViewer::ViewReport() {
    letGo();
    // A report that cannot be built leaves nothing of what was shown
    // before: the page view must not draw pages that are gone, nor the
    // tree name them.
    std::exception_ptr failed;
    try {
        if (report_) pages_ = report_->pages();
        if (pages_) askForCount();
    } catch (...) {
        failed = std::current_exception();
        letGo();
    }
    fillTree();
    updateControls();
    if (failed) std::rethrow_exception(failed);
}

void ReportViewer::askForCount() {
    const quint64 showing = showing_;
    // The call comes on the count's thread; the viewer answers it on its
    // own, when these pages are still the ones shown.  It is taken back
    // before the pages are let go, so it never names a viewer that is gone.
    const bool coming = pages_->whenCounted(this, [this, showing] {
        QMetaObject::invokeMethod(
            this,
            [this, showing] {
                if (showing == showing_) takeCount();
            },
            Qt::QueuedConnection);
    });
    if (coming) return;
    // Counted already (a page alone, or a count quicker than the page):
    // shown at once, and a failure is the viewing's.
    pages_->waitForCount();
    countShown_ = true;
}

bool ReportViewer::takeCount() {
    if (!pages_) return false;
    if (countShown_) return true;
    try {
        pages_->waitForCount();
    } catch (...) {
        AppError error{QString(), QString()};
        try {
            throw;
        } catch (const AppError& e) {
            error = e;
        } catch (const std::exception& e) {
            error = AppError(QString(), QString::fromLocal8Bit(e.what()));
        }
        letGo();
        fillTree();
        updateControls();
        ui::ReportError(error.source().isEmpty() ? error.withSource(QStringLiteral("ReportViewer.ViewReport"))
                                                 : error);
        return false;
    }
    countShown_ = true;
    fillTree();
    updateControls();
    return true;
}

void ReportViewer::PrintReport() {
    if (!report_) return;
    report_->PrintOut();
}

void ReportViewer::Zoom(int level) {
    zoom_ = level == 1 || level == 2 ? level : std::clamp(level, 10, 400);
    const int i = zoomBox_->findData(zoom_);
    if (i >= 0) zoomBox_->setCurrentIndex(i);
    updateControls();
}

void ReportViewer::zoomChosen(int index) {
    Zoom(zoomBox_->itemData(index).toInt());
}

// The page's area gets its size only when the window is laid out for its
// showing, after the report was built; the fitting zooms are worked out
// again then, and whenever it changes.
bool ReportViewer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_ && event->type() == QEvent::Resize && (zoom_ == 1 || zoom_ == 2)) updateControls();
    if (watched == tree_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && tree_->currentItem()) {
            treeClicked(tree_->currentItem());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool ReportViewer::takesEnter() const {
    return tree_->isVisible() && tree_->hasFocus() && tree_->currentItem();
}

void ReportViewer::setDisplayGroupTree(bool on) {
    displayTree_ = on;
    updateControls();
}

void ReportViewer::setEnableGroupTree(bool on) {
    enableTree_ = on;
    updateControls();
}

bool ReportViewer::groupTreeShown() const {
    const_cast<ReportViewer*>(this)->takeCount();
    return treeShown();
}

bool ReportViewer::treeShown() const {
    return displayTree_ && enableTree_ && tree_->topLevelItemCount() > 0;
}

int ReportViewer::pageCount() const {
    return const_cast<ReportViewer*>(this)->takeCount() ? pages_->pageCount() : 0;
}

void ReportViewer::ShowFirstPage() {
    ShowNthPage(1);
}
void ReportViewer::ShowPreviousPage() {
    ShowNthPage(currentPage() - 1);
}
void ReportViewer::ShowNextPage() {
    ShowNthPage(currentPage() + 1);
}
void ReportViewer::ShowLastPage() {
    ShowNthPage(pageCount());
}

void ReportViewer::ShowNthPage(int page) {
    // A page asked for before the pages are counted waits for the count.
    if (!takeCount()) return;
    page_ = std::clamp(page, 1, pageCount()) - 1;
    updateControls();
}

QString ReportViewer::currentPageText() const {
    if (!const_cast<ReportViewer*>(this)->takeCount()) return QString();
    return pages_->page(page_).text();
}

void ReportViewer::fillTree() {
    // Clearing resets the tree's model and view even when it holds nothing.
    groups_.clear();
    chosen_ = nullptr;
    if (tree_->topLevelItemCount() > 0) tree_->clear();
    if (!pages_ || !countShown_) return;
    // The groups are put together first and handed to the tree at once: a
    // long report's hundreds of groups, added one by one, would each be
    // announced to the tree's view.
    QList<QTreeWidgetItem*> top, parents;
    for (const GroupTreeEntry& e : pages_->groupTree()) {
        while (parents.size() > e.level) parents.removeLast();
        auto* item = new QTreeWidgetItem;
        item->setText(0, e.label);
        item->setData(0, Qt::UserRole, e.page);
        if (parents.isEmpty())
            top << item;
        else
            parents.last()->addChild(item);
        parents.append(item);
        groups_ << item;
    }
    tree_->addTopLevelItems(top);
}

// The groups start on pages in the report's order.  One rule, however the
// page was reached (a group chosen, the paging buttons, a page asked for):
// the group highlighted is the one last chosen in the tree while the page
// shown is its page (another group may start on that page before it), else
// the first group that starts on the page, or else the group that goes on
// from the pages before.
void ReportViewer::treeFollowsPage() {
    const auto pageOf = [](const QTreeWidgetItem* item) { return item->data(0, Qt::UserRole).toInt(); };
    const auto from =
        std::lower_bound(groups_.begin(), groups_.end(), page_,
                         [&](const QTreeWidgetItem* item, int page) { return pageOf(item) < page; });
    QTreeWidgetItem* group = nullptr;
    if (chosen_ && pageOf(chosen_) == page_)
        group = chosen_;
    else if (from != groups_.end() && pageOf(*from) == page_)
        group = *from;
    else if (from != groups_.begin())
        group = *(from - 1);
    if (!group) {
        tree_->setCurrentItem(nullptr);
        tree_->clearSelection();
        return;
    }
    tree_->setCurrentItem(group);
    tree_->scrollToItem(group);
}

void ReportViewer::treeClicked(QTreeWidgetItem* item) {
    if (!item) return;
    chosen_ = item;
    ShowNthPage(item->data(0, Qt::UserRole).toInt() + 1);
}

void ReportViewer::updateControls() {
    // Pages still being counted are more than one, the first shown.
    const bool counting = pages_ && !countShown_;
    const int pages = pages_ && countShown_ ? pages_->pageCount() : 0;
    if (counting)
        pageLabel_->setText(QStringLiteral("1"));
    else
        pageLabel_->setText(pages ? QStringLiteral("%1 of %2").arg(page_ + 1).arg(pages) : QString());
    first_->setEnabled(pages && page_ > 0);
    previous_->setEnabled(pages && page_ > 0);
    next_->setEnabled(counting || (pages && page_ < pages - 1));
    last_->setEnabled(counting || (pages && page_ < pages - 1));
    print_->setEnabled(report_ && pages_);
    tree_->setVisible(treeShown());
    // However the page was reached (the paging buttons, a group clicked),
    // the tree highlights the group shown.
    treeFollowsPage();

    double scale = logicalDpiY() / 72.0;
    if (pages_ && !pages_->pageSizePoints().isEmpty()) {
        const QSizeF page = pages_->pageSizePoints();
        // The room without scroll bars, less the vertical one that a page at
        // its width needs: the page neither shrinks nor grows when the bar
        // comes and goes.
        QSize room = scroll_->maximumViewportSize() - QSize(24, 24);
        if (zoom_ == 1) room.rwidth() -= scroll_->verticalScrollBar()->sizeHint().width();
        if (zoom_ == 1)
            scale = std::max(room.width(), 100) / page.width();
        else if (zoom_ == 2)
            scale = std::min(std::max(room.width(), 100) / page.width(),
                             std::max(room.height(), 100) / page.height());
        else
            scale *= zoom_ / 100.0;
    }
    view_->show(pages_.get(), page_, scale);
}

}  // namespace reports
