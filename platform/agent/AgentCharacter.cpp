#include "platform/agent/AgentCharacter.h"

#include <QApplication>
#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "platform/agent/AgentPictures.h"
#include "platform/base/AppError.h"

namespace agent {

namespace {

constexpr int kPictureSize = 128;
constexpr int kBalloonWidth = 190;
constexpr int kBalloonHeight = 78;
// The balloon starts a third of the way into the picture.
constexpr int kBalloonLeft = kPictureSize / 3;

}  // namespace

// The character's own window: the picture at the bottom left, the speech
// balloon above it while the character speaks.  Shaped to what it shows,
// so no part of it is drawn as a square where no compositor runs.
class CharacterWindow : public QWidget {
public:
    CharacterWindow(Character& character, QWidget* owner)
        : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), c_(character) {
        setObjectName(QStringLiteral("agent.") + character.id());
        // Announcing never takes the keyboard from the screen being typed in.
        setAttribute(Qt::WA_ShowWithoutActivating);
        // Wide enough for the whole balloon, its outline included.
        setFixedSize(std::max(kPictureSize, kBalloonLeft + kBalloonWidth), kPictureSize + kBalloonHeight + 12);
        if (owner) owner->installEventFilter(this);
        setToolTip(character.picture() == Picture::Wizard ? QStringLiteral("Merlin")
                                                          : QStringLiteral("Peedy"));
        reshape();
    }

    // The picture of the pose being played.
    QPixmap picture() const { return CharacterPicture(c_.picture(), c_.animation(), kPictureSize); }

    // The window's shape: the figure, and the balloon while it speaks.
    void reshape() {
        const QPixmap pm = picture();
        QRegion shape = QRegion(pm.mask()).translated(0, height() - kPictureSize);
        if (!c_.speaking().isEmpty()) shape += QRegion(balloon().toFillPolygon().toPolygon());
        setMask(shape);
        update();
    }

    // Where the window stands to show its top left corner at `wanted`: inside
    // what shows of its owner (the owner's window on its screen, above its
    // status bar), so neither the figure nor its balloon is cut off or
    // covers the status bar.
    QPoint placeFor(const QPoint& wanted) const {
        const QWidget* owner = parentWidget();
        if (!owner || !owner->isVisible()) return wanted;
        QRect stage(owner->mapToGlobal(QPoint(0, 0)), owner->size());
        if (const QScreen* screen = owner->screen()) stage &= screen->availableGeometry();
        for (const QStatusBar* bar : owner->findChildren<QStatusBar*>())
            if (bar->isVisible()) stage.setBottom(std::min(stage.bottom(), bar->mapToGlobal(QPoint(0, 0)).y() - 1));
        QRect placed(wanted, size());
        if (placed.right() > stage.right()) placed.moveRight(stage.right());
        if (placed.bottom() > stage.bottom()) placed.moveBottom(stage.bottom());
        if (placed.left() < stage.left()) placed.moveLeft(stage.left());
        if (placed.top() < stage.top()) placed.moveTop(stage.top());
        return placed.topLeft();
    }

protected:
    // The owner's window shrinking, or moving, takes the character with it,
    // once the owner has laid out its controls (its status bar) anew.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && isVisible() &&
            (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
             event->type() == QEvent::WindowStateChange || event->type() == QEvent::Show))
            QTimer::singleShot(0, this, [this] { c_.placeWindow(); });
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.drawPixmap(0, height() - kPictureSize, picture());
        const QString text = c_.speaking();
        if (text.isEmpty()) return;
        p.setPen(QPen(QColor(60, 60, 60), 1.2));
        p.setBrush(QColor(255, 255, 225));
        p.drawPath(balloon());
        QFont f = font();
        f.setPointSize(9);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(balloonBox().adjusted(8, 6, -8, -6), Qt::AlignCenter | Qt::TextWordWrap, text);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        event->accept();
        dragging_ = false;
        Q_EMIT c_.DblClick();
    }
    // Dragged with the left button, the character goes where the user puts it.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
        event->accept();
        grip_ = event->globalPosition().toPoint() - pos();
        pressedAt_ = event->globalPosition().toPoint();
        dragging_ = false;
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
        event->accept();
        const QPoint at = event->globalPosition().toPoint();
        if (!dragging_ && (at - pressedAt_).manhattanLength() < QApplication::startDragDistance()) return;
        dragging_ = true;
        c_.draggedTo(at - grip_);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        dragging_ = false;
    }

private:
    static QRectF balloonBox() {
        return QRectF(kBalloonLeft + 2, 2, kBalloonWidth - 4, kBalloonHeight - 4);
    }
    static QPainterPath balloon() {
        const QRectF box = balloonBox();
        QPainterPath path;
        path.addRoundedRect(box, 10, 10);
        QPainterPath pointer;
        pointer.moveTo(box.left() + 24, box.bottom() - 1);
        pointer.lineTo(box.left() + 12, box.bottom() + 12);
        pointer.lineTo(box.left() + 40, box.bottom() - 1);
        return path.united(pointer);
    }

    Character& c_;
    QPoint grip_;
    QPoint pressedAt_;
    bool dragging_ = false;
};

Character::Character(const QString& id, Picture picture, QWidget* owner)
    : id_(id), picture_(picture), window_(new CharacterWindow(*this, owner)) {
    step_.setObjectName(QStringLiteral("agent.") + id + QStringLiteral(".step"));
    QObject::connect(&step_, &ui::Timer::timeout, this, [this] { finishPlaying(); });
}

Character::~Character() {
    delete window_.data();
}

QWidget* Character::window() const {
    return window_.data();
}

bool Character::isVisible() const {
    return window_ && window_->isVisible();
}

void Character::showWindow() {
    if (!window_) return;
    if (shown_ && !held_) {
        placeWindow();
        window_->show();
    } else {
        window_->hide();
    }
}

void Character::placeWindow() {
    if (window_) window_->move(window_->placeFor(placed_.value_or(position_)));
}

void Character::redraw() {
    if (window_) window_->reshape();
}

void Character::draggedTo(const QPoint& topLeft) {
    placed_ = topLeft;
    placeWindow();
}

void Character::setHeld(bool held) {
    held_ = held;
    showWindow();
}

int Character::playTime(const QString& animation) {
    return animation.compare(QLatin1String("announce"), Qt::CaseInsensitive) == 0 ? 1500 : 1000;
}

int Character::speakTime(const QString& text) {
    // Long enough to be read, and short enough that a whole announcement
    // is over before the next one comes (every 10 seconds).
    return 1000 + 50 * int(text.size());
}

void Character::Show() {
    enqueue({Request::Show, {}, {}});
}
void Character::Hide() {
    enqueue({Request::Hide, {}, {}});
}
void Character::MoveTo(int x, int y) {
    enqueue({Request::Move, {}, QPoint(x, y)});
}
void Character::Play(const QString& animation) {
    enqueue({Request::Play, animation, {}});
}
void Character::Speak(const QString& text) {
    enqueue({Request::Speak, text, {}});
}

void Character::StopAll() {
    queue_.clear();
    step_.stop();
    playing_ = false;
    speaking_.clear();
    animation_.clear();
    log_ << QStringLiteral("Stop");
    redraw();
}

void Character::clearLog() {
    log_.clear();
    said_.clear();
}

void Character::enqueue(Request r) {
    queue_.append(std::move(r));
    if (!playing_) playNext();
}

void Character::playNext() {
    while (!queue_.isEmpty()) {
        const Request r = queue_.takeFirst();
        switch (r.kind) {
            case Request::Show:
                log_ << QStringLiteral("Show");
                shown_ = true;
                showWindow();
                break;
            case Request::Hide:
                log_ << QStringLiteral("Hide");
                shown_ = false;
                showWindow();
                break;
            case Request::Move:
                log_ << QStringLiteral("MoveTo %1,%2").arg(r.point.x()).arg(r.point.y());
                position_ = r.point;
                // A character the user put aside stays there.
                if (!placed_) placeWindow();
                break;
            case Request::Play:
                log_ << QStringLiteral("Play ") + r.text;
                animation_ = r.text;
                playing_ = true;
                step_.setInterval(playTime(r.text));
                step_.start();
                redraw();
                return;
            case Request::Speak:
                log_ << QStringLiteral("Speak ") + r.text;
                said_ << r.text;
                speaking_ = r.text;
                playing_ = true;
                step_.setInterval(speakTime(r.text));
                step_.start();
                redraw();
                return;
        }
    }
    playing_ = false;
}

void Character::finishPlaying() {
    step_.stop();
    speaking_.clear();
    animation_.clear();
    redraw();
    playing_ = false;
    playNext();
}

// ---------------------------------------------------------------------------

Agent::Agent(QObject* parent, QWidget* owner) : QObject(parent), owner_(owner) {}

Agent::~Agent() {
    qDeleteAll(characters_);
}

Character* Agent::Load(const QString& characterId, const QString& fileName) {
    // The file name after the last separator of either kind.
    const int cut =
        int(std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\'))));
    const QString file = fileName.mid(cut + 1).toLower();
    Picture picture;
    if (file == QLatin1String("merlin.acs"))
        picture = Picture::Wizard;
    else if (file == QLatin1String("peedy.acs"))
        picture = Picture::Parrot;
    else
        throw AppError(QString(), QStringLiteral("The character file %1 cannot be loaded.").arg(fileName));
    const QString key = characterId.toLower();
    delete characters_.take(key);
    auto* c = new Character(characterId, picture, owner_);
    characters_.insert(key, c);
    return c;
}

Character* Agent::Characters(const QString& characterId) const {
    return characters_.value(characterId.toLower());
}

}  // namespace agent
