#pragma once

#include <functional>

namespace mainwindow {

// The main window's announcement of discharge notices as the discharge
// screens pause and resume it: the character "merlin", Merlin's check
// (tmrNotice, every minute) and Merlin's repeat (tmrMerlin, every 20
// seconds).  The main window's announcer installs its hands; each step below
// does to them what the discharge screens ask, in that order, and paused()
// tells the announcer's timers that a discharge screen holds the
// announcement.  Steps without hands installed only keep that state.
class DischargeAnnouncement {
public:
    struct Hands {
        std::function<void()> stopCharacter;    // stop every queued request of "merlin"
        std::function<void()> hideCharacter;    // hide "merlin"
        std::function<void(bool)> noticeTimer;  // start (true) or stop tmrNotice
        std::function<void(bool)> repeatTimer;  // start (true) or stop tmrMerlin
        std::function<void()> check;            // Merlin's check, at once
    };
    void install(Hands hands) { hands_ = std::move(hands); }

    // The discharge notices are about to be shown: the check stops.
    void stopCheck();
    // The notice list loads: Merlin's queue stopped, Merlin hidden, the
    // repeat and the check stopped.
    void silence();
    // The clearance screen has loaded: Merlin hidden, the repeat and the
    // check stopped.
    void hideAndStop();
    // The notice list closed: the check runs again.
    void resumeCheck();
    // The clearance screen closed: the repeat and the check run again.
    void resume();
    // The screens are done: Merlin's check runs at once and decides by the
    // count whether Merlin announces again.
    void checkNow();

    // True from the notice list's loading until the check after the screens.
    bool paused() const { return paused_; }

private:
    Hands hands_;
    bool paused_ = false;
};

}  // namespace mainwindow
