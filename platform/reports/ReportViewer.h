#pragma once

// The report viewer control: shows a report page by page, with zoom, paging,
// printing and the side panel of report groups (the group tree).

#include <QWidget>
#include <memory>

#include "platform/reports/PagedDocument.h"

class QComboBox;
class QLabel;
class QScrollArea;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace reports {

class Report;
class PageView;

class ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    // A viewer window's one control: the viewer "CRViewer1" filling
    // `window` however it is sized, in the window's designed size.
    static ReportViewer* fillWindow(QWidget* window);

    // The report to show; the viewer does not own it.
    void setReportSource(Report* report);
    Report* ReportSource() const { return report_; }

    // Reads the report's data and shows its first page; each other page is
    // laid out when it is first shown.  The page label, the paging and the
    // group tree follow when the pages are counted (until then the label
    // names the page shown, "1"); paging before that waits for the count.
    // Throws AppError when the report cannot be built; nothing is shown
    // then.  A count that fails afterwards leaves nothing shown and is
    // reported (ui::ReportError).
    void ViewReport();
    // Prints the report shown, as the runtime prints (no dialog).
    void PrintReport();

    // 1 = the page's width fills the view, 2 = the whole page, otherwise a
    // percentage.
    void Zoom(int level);
    int zoomLevel() const { return zoom_; }

    // The side panel of report groups: shown when both are true.
    void setDisplayGroupTree(bool on);
    void setEnableGroupTree(bool on);
    bool DisplayGroupTree() const { return displayTree_; }
    bool EnableGroupTree() const { return enableTree_; }
    // Waits for the pages shown to be counted (so do pageCount and
    // currentPageText).
    bool groupTreeShown() const;
    // Whether Return or Enter is the viewer's own: on a group of the tree,
    // it shows that group's page (a window that closes on the key leaves
    // it to the viewer then).
    bool takesEnter() const;

    // Paging; pages are counted from 1.
    void ShowFirstPage();
    void ShowPreviousPage();
    void ShowNextPage();
    void ShowLastPage();
    void ShowNthPage(int page);
    int currentPage() const { return page_ + 1; }
    int pageCount() const;

    // The pages shown (none until ViewReport).
    PagedDocument* pages() const { return pages_.get(); }
    // The text of the page shown.
    QString currentPageText() const;

protected:
    // The page-width and whole-page zooms follow the size of the page's
    // area, from the first showing on.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lets the pages shown go, with the call their count was to make.
    void letGo();
    // Has the count of the pages shown brought to the viewer when it comes.
    void askForCount();
    // The label, the paging and the tree brought up to the count, waited
    // for; false when there are no pages (a count that failed leaves none,
    // and is reported).
    bool takeCount();
    // Whether the tree of groups shows, as it stands.
    bool treeShown() const;
    void updateControls();
    void fillTree();
    // The group of the page shown highlighted in the tree (see updateControls).
    void treeFollowsPage();
    // A group chosen in the tree (clicked, or Return on it): its page.
    void treeClicked(QTreeWidgetItem* item);
    void zoomChosen(int index);

    Report* report_ = nullptr;
    std::shared_ptr<PagedDocument> pages_;
    bool countShown_ = false;  // the label, the paging and the tree are the count's
    quint64 showing_ = 0;      // which pages the count that comes is of
    int page_ = 0;
    int zoom_ = 1;
    bool displayTree_ = true;
    bool enableTree_ = true;

    QToolButton* first_;
    QToolButton* previous_;
    QToolButton* next_;
    QToolButton* last_;
    QToolButton* print_;
    QLabel* pageLabel_;
    QComboBox* zoomBox_;
    QSplitter* splitter_;
    QTreeWidget* tree_;
    QList<QTreeWidgetItem*> groups_;     // the tree's groups in the report's order
    QTreeWidgetItem* chosen_ = nullptr;  // the group last chosen in the tree
    QScrollArea* scroll_;
    PageView* view_;
};

}  // namespace reports
