#pragma once

// The report viewer control: shows a report page by page, with zoom, paging,
// printing and the side panel of report groups (the group tree).

#include <QWidget>
#include <memory>

#include "platform/reports/ReportDocument.h"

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
    // laid out when it is first shown.  Throws AppError when the report
    // cannot be built; nothing is shown then.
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
    bool groupTreeShown() const;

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
    void updateControls();
    void fillTree();
    void treeClicked(QTreeWidgetItem* item);
    void zoomChosen(int index);

    Report* report_ = nullptr;
    std::shared_ptr<PagedDocument> pages_;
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
    QScrollArea* scroll_;
    PageView* view_;
};

}  // namespace reports
