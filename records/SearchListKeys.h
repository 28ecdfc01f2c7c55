#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QLineEdit;
namespace ui {
class FlexGrid;
}

namespace records {

// The keys of a list window with a search box over its list (the patient
// list, the employees' list).  The box selects its text when it gets the
// focus, takes letters in capitals and hands Down to the list.  On the
// list, Enter chooses the row, and Up or PgUp on the first row returns to
// the box: at once after a click into that row, at the second press after
// arriving there with the arrow key.  Entering and leaving a cell set the
// list's selection colours.
//
// Lives and dies with the box's window.
class SearchListKeys : public QObject {
public:
    SearchListKeys(QLineEdit* search, ui::FlexGrid* list, std::function<void()> choose);

    // A key of the window's key preview; true when it was the list's (the
    // list has the focus).
    bool listKey(QKeyEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QLineEdit> search_;
    QPointer<ui::FlexGrid> list_;
    std::function<void()> choose_;
    qint16 firstRowCounter_ = 0;
};

}  // namespace records
