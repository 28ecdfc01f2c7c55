/*
 * Turns key presses and focus changes into moves between a search box and its list. Box events
 * arrive through an installed event filter, while list keys come only when the window passes them
 * to listKey. Grid signals and listKey share firstRowCounter_, which decides whether Up on row 1
 * leaves the list.
 */
#include "records/SearchListKeys.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "core/mdlMainProcs.h"
#include "platform/ui/FlexGrid.h"

namespace records {

SearchListKeys::SearchListKeys(QLineEdit* search, ui::FlexGrid* list, std::function<void()> choose)
    : QObject(search->window()), search_(search), list_(list), choose_(std::move(choose)) {
    // The box must already sit in its window here, since search->window() was taken as this
    // object's parent.
    search->installEventFilter(this);
    const auto onFirstRow = [this] {
        if (list_ && list_->Row() == 1) firstRowCounter_ = 1;
    };
    connect(list, &ui::FlexGrid::GotFocus, this, onFirstRow);
    connect(list, &ui::FlexGrid::Click, this, onFirstRow);
    connect(list, &ui::FlexGrid::EnterCell, this, [this] {
        if (!list_) return;
        mdlMain::SetGridFocusColor(*list_, true);
        if (list_->Row() != 1) firstRowCounter_ = 0;
    });
    connect(list, &ui::FlexGrid::LeaveCell, this, [this] {
        if (list_) mdlMain::SetGridFocusColor(*list_, false);
    });
}

bool SearchListKeys::listKey(QKeyEvent* event) {
    if (!list_ || !search_ || list_->window()->focusWidget() != list_) return false;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (choose_) choose_();
            return true;
        case Qt::Key_Up:
        case Qt::Key_PageUp:
            if (list_->Row() != 1) return false;
            // Reaching row 1 from row 2 by Up leaves the counter at 0: the next Up makes it 1, the
            // one after moves to the box.
            if (firstRowCounter_ == 1) {
                firstRowCounter_ = 0;
                search_->setFocus();
                return true;
            }
            ++firstRowCounter_;
            return false;
        default:
            return false;
    }
}

bool SearchListKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched != search_ || !search_) return false;
    if (event->type() == QEvent::FocusIn) {
        // Deferred to the event loop, because the mouse press that gave the focus would otherwise
        // clear the selection.
        QTimer::singleShot(0, search_, [box = search_] {
            if (box) box->selectAll();
        });
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down) {
            if (list_ && list_->isEnabled()) list_->setFocus();
            return true;
        }
        // Names are typed in capitals.
        const QString text = key->text();
        // insert replaces selected text, as typing would; digits and capitals equal their upper
        // case and pass through.
        if (!text.isEmpty() && text != text.toUpper() && !(key->modifiers() & Qt::ControlModifier)) {
            search_->insert(text.toUpper());
            return true;
        }
    }
    return false;
}

}  // namespace records
