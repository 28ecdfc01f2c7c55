#pragma once

// The announcement characters: a small window of their own, without a frame,
// with the character's picture and, while it speaks, a speech balloon.  The
// main window has two: the wizard Merlin, who announces discharge notices,
// and the parrot Peedy, who announces pending requests.  The pictures are
// drawn by the program.
//
// The window is shaped to the figure (and the balloon while it speaks), so
// what lies around the figure is the desktop behind it, also where no
// compositor draws see-through windows.  It belongs to the window that owns
// the character: it stays above its owner only, so the screens opened from
// the owner come above it and it covers none of their controls.  The user
// may drag it out of the way; it then stays where it was put.  Wherever it
// is moved or put, it stands inside what shows of its owner's window, above
// the owner's status bar, and moves back inside when that window shrinks.
//
// What the program asks of a character (show, hide, move, play an
// animation, speak) is queued and played one request after the other;
// the caller never waits.  Showing, hiding and moving take no time; an
// animation and a sentence take a moment, counted on ui::Timer (so a test
// steps them on its timeline).  Every request played is logged, and every
// sentence spoken, for tests to read.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "platform/ui/Timer.h"

namespace agent {

class CharacterWindow;

enum class Picture { Wizard, Parrot };

class Character : public QObject {
    Q_OBJECT
public:
    // `owner`: the window the character belongs to (none: a window of its
    // own, as tests use it).
    Character(const QString& id, Picture picture, QWidget* owner = nullptr);
    ~Character() override;

    QString id() const { return id_; }
    Picture picture() const { return picture_; }

    // ---- Requests, queued.
    void Show();
    void Hide();
    // Top-left corner of the character's window, in screen pixels.
    void MoveTo(int x, int y);
    // "announce", "idle1_1", or any other name (a short gesture).
    void Play(const QString& animation);
    void Speak(const QString& text);
    // Drops every queued request and ends the one playing.
    void StopAll();

    // While held (the session is locked) the character stays out of sight;
    // its requests play on, and on release it shows again if it was shown.
    void setHeld(bool held);
    bool isHeld() const { return held_; }

    // ---- What the character is doing.
    // On screen (shown, and not held).
    bool isVisible() const;
    // Where the program last moved it; the window stands there unless the
    // user dragged it elsewhere.
    QPoint position() const { return position_; }
    QString speaking() const { return speaking_; }
    QString animation() const { return animation_; }
    int queuedRequests() const { return int(queue_.size()); }

    // ---- What it did: every request as it was played ("Show", "Hide",
    // "MoveTo 760,600", "Play announce", "Speak <text>", and "Stop" for
    // StopAll), and the sentences spoken.
    QStringList log() const { return log_; }
    QStringList said() const { return said_; }
    void clearLog();

    // The character's window (tests double-click it); nullptr once its
    // owner's window is gone.
    QWidget* window() const;

    // How long a request plays, in milliseconds.
    static int playTime(const QString& animation);
    static int speakTime(const QString& text);

Q_SIGNALS:
    // The user double-clicked the character.
    void DblClick();

private:
    struct Request {
        enum Kind { Show, Hide, Move, Play, Speak } kind;
        QString text;
        QPoint point;
    };
    friend class CharacterWindow;
    void enqueue(Request r);
    void playNext();
    void finishPlaying();
    // The window follows what is shown, where, and what it says.
    void showWindow();
    // Puts the window where it was moved or dragged, inside what shows of
    // its owner.
    void placeWindow();
    void redraw();
    void draggedTo(const QPoint& topLeft);

    QString id_;
    Picture picture_;
    QList<Request> queue_;
    bool playing_ = false;
    QPoint position_;
    QString speaking_;
    QString animation_;
    QStringList log_;
    QStringList said_;
    ui::Timer step_;
    bool shown_ = false;
    bool held_ = false;
    // Where the user dropped the character, once dragged.
    std::optional<QPoint> placed_;
    // Owned by the owner window when there is one, else by the character.
    QPointer<CharacterWindow> window_;
};

// The agent control of a window: the characters it has loaded, by their
// identifiers (compared without regard to case, "PEEDY" is "peedy").
class Agent : public QObject {
    Q_OBJECT
public:
    // `owner`: the window the characters belong to.
    explicit Agent(QObject* parent = nullptr, QWidget* owner = nullptr);
    ~Agent() override;

    // Loads a character from its file.  The program draws its characters
    // itself; the file's name says which one: "merlin.acs" the wizard,
    // "peedy.acs" the parrot (a path may be joined with "\" or "/").  Any
    // other file is an error (AppError).
    Character* Load(const QString& characterId, const QString& fileName);
    // The loaded character, nullptr when none has that identifier.
    Character* Characters(const QString& characterId) const;

private:
    QPointer<QWidget> owner_;
    QHash<QString, Character*> characters_;
};

}  // namespace agent
