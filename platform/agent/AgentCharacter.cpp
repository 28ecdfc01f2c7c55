#include "platform/agent/AgentCharacter.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <algorithm>

#include "platform/agent/AgentPictures.h"
#include "platform/base/AppError.h"

namespace agent {

namespace {

constexpr int kPictureSize = 128;
constexpr int kBalloonWidth = 190;
constexpr int kBalloonHeight = 78;

}  // namespace

// The character's own window: the picture at the bottom left, the speech
// balloon above it while the character speaks.
class CharacterWindow : public QWidget {
public:
    explicit CharacterWindow(Character& character)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), c_(character) {
        setObjectName(QStringLiteral("agent.") + character.id());
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFixedSize(kPictureSize + kBalloonWidth / 2, kPictureSize + kBalloonHeight + 12);
        setToolTip(character.picture() == Picture::Wizard ? QStringLiteral("Merlin")
                                                          : QStringLiteral("Peedy"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.drawPixmap(0, height() - kPictureSize,
                     CharacterPicture(c_.picture(), c_.animation(), kPictureSize));
        const QString text = c_.speaking();
        if (text.isEmpty()) return;
        const QRectF box(kPictureSize / 3.0, 2, kBalloonWidth - 4, kBalloonHeight - 4);
        QPainterPath balloon;
        balloon.addRoundedRect(box, 10, 10);
        QPainterPath pointer;
        pointer.moveTo(box.left() + 24, box.bottom() - 1);
        pointer.lineTo(box.left() + 12, box.bottom() + 12);
        pointer.lineTo(box.left() + 40, box.bottom() - 1);
        balloon = balloon.united(pointer);
        p.setPen(QPen(QColor(60, 60, 60), 1.2));
        p.setBrush(QColor(255, 255, 225));
        p.drawPath(balloon);
        QFont f = font();
        f.setPointSize(9);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(box.adjusted(8, 6, -8, -6), Qt::AlignCenter | Qt::TextWordWrap, text);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        event->accept();
        Q_EMIT c_.DblClick();
    }

private:
    Character& c_;
};

Character::Character(const QString& id, Picture picture)
    : id_(id), picture_(picture), window_(std::make_unique<CharacterWindow>(*this)) {
    step_.setObjectName(QStringLiteral("agent.") + id + QStringLiteral(".step"));
    QObject::connect(&step_, &ui::Timer::timeout, this, [this] { finishPlaying(); });
}

Character::~Character() = default;

QWidget* Character::window() const {
    return window_.get();
}

bool Character::isVisible() const {
    return window_->isVisible();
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
    window_->update();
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
                window_->move(position_);
                window_->show();
                break;
            case Request::Hide:
                log_ << QStringLiteral("Hide");
                window_->hide();
                break;
            case Request::Move:
                log_ << QStringLiteral("MoveTo %1,%2").arg(r.point.x()).arg(r.point.y());
                position_ = r.point;
                window_->move(position_);
                break;
            case Request::Play:
                log_ << QStringLiteral("Play ") + r.text;
                animation_ = r.text;
                playing_ = true;
                step_.setInterval(playTime(r.text));
                step_.start();
                window_->update();
                return;
            case Request::Speak:
                log_ << QStringLiteral("Speak ") + r.text;
                said_ << r.text;
                speaking_ = r.text;
                playing_ = true;
                step_.setInterval(speakTime(r.text));
                step_.start();
                window_->update();
                return;
        }
    }
    playing_ = false;
}

void Character::finishPlaying() {
    step_.stop();
    speaking_.clear();
    animation_.clear();
    window_->update();
    playing_ = false;
    playNext();
}

// ---------------------------------------------------------------------------

Agent::Agent(QObject* parent) : QObject(parent) {}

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
    auto* c = new Character(characterId, picture);
    characters_.insert(key, c);
    return c;
}

Character* Agent::Characters(const QString& characterId) const {
    return characters_.value(characterId.toLower());
}

}  // namespace agent
