#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QString>

namespace records {

// One image of the prompts' picture buttons: a picture that answers a
// click and tells when the mouse comes over it.  The prompts keep two at the
// same place for each button, the normal picture and the highlighted one,
// exactly one of them visible.
class PictureButton : public QLabel {
    Q_OBJECT
public:
    PictureButton(QWidget* parent, const QString& objectName, const QPixmap& picture);

Q_SIGNALS:
    void clicked();
    void hovered();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
};

// The picture of a button with its text: the normal form, or the
// highlighted one that marks the button under the mouse or the keyboard's
// choice.
QPixmap buttonPicture(const QString& text, bool highlighted, const QColor& textColor, const QSize& size);

// The two images of one button, index 0 the normal picture, index 1 the
// highlighted one, placed one over the other.
struct PicturePair {
    PictureButton* image[2] = {nullptr, nullptr};
    void create(QWidget* parent, const QString& name, const QString& text, const QColor& textColor, int left,
                int top, int width, int height);
    // Shows the highlighted picture (true) or the normal one.
    void mark(bool highlighted);
    bool marked() const { return image[1] && image[1]->isVisible(); }
    void clear() { image[0] = image[1] = nullptr; }
};

}  // namespace records
