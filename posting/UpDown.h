#pragma once

#include <QWidget>

class QToolButton;

namespace posting {

// The up-down spinner beside a quantity: two arrow buttons that raise
// UpClick and DownClick.  It keeps no value of its own and never takes the
// focus, so the editor beside it keeps the typed text and the keyboard.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

Q_SIGNALS:
    void UpClick();
    void DownClick();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace posting
