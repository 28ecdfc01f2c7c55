/*
 * Drives the announcement's character, its two timers and its check through the callbacks in
 * hands_, skipping any that is not set. silence and hideAndStop set paused_, and of the methods
 * here only checkNow clears it: resume restarts both timers but leaves the flag as it was.
 */
#include "mainwindow/DischargeAnnouncement.h"

namespace mainwindow {

namespace {

void run(const std::function<void()>& f) {
    if (f) f();
}

void run(const std::function<void(bool)>& f, bool on) {
    if (f) f(on);
}

}  // namespace

void DischargeAnnouncement::stopCheck() {
    run(hands_.noticeTimer, false);
}

void DischargeAnnouncement::silence() {
    paused_ = true;
    run(hands_.stopCharacter);
    run(hands_.hideCharacter);
    run(hands_.repeatTimer, false);
    run(hands_.noticeTimer, false);
}

void DischargeAnnouncement::hideAndStop() {
    paused_ = true;
    run(hands_.hideCharacter);
    run(hands_.repeatTimer, false);
    run(hands_.noticeTimer, false);
}

void DischargeAnnouncement::resumeCheck() {
    run(hands_.noticeTimer, true);
}

void DischargeAnnouncement::resume() {
    run(hands_.repeatTimer, true);
    run(hands_.noticeTimer, true);
}

void DischargeAnnouncement::checkNow() {
    // Cleared before the callback runs, so code reached from it already finds the announcement
    // unpaused.
    paused_ = false;
    run(hands_.check);
}

}  // namespace mainwindow
