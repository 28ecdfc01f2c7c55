#pragma once

// Captions as the windows were designed for them.
//
// Every window's layout is measured in twips for the 8-point sans-serif
// font of the desktop the program was written on.  Linux's default font is
// wider, and cut captions short ("Hospital N").  The program therefore
// uses Liberation Sans, which has the metrics of that desktop's Arial, at
// the pixel size the layouts were drawn for; the package fonts-liberation2
// brings it (scripts/deps.sh installs it).
//
// When a window is loaded its captions are fitted once more:
// - a label whose caption holds an access key ("&Admission No.") gets the
//   control that follows it in the tab order as its buddy, so the key gives
//   that control the focus and the "&" is never drawn;
// - a caption still wider than its control widens the control into the room
//   beside it, where nothing else stands; a label that has no such room
//   draws its caption elided ("Patient/Business N…") with the whole caption
//   as its tool tip.  A label's text() stays what the window set.

#include <QFont>
#include <QString>

class QWidget;

namespace ui {

// The program's font: Liberation Sans at the size the layouts hold.
QFont programFont();
// Makes it the application's font (the program and its tests call it once,
// right after creating the application object).
void useProgramFont();

// `font` made `points` points larger (smaller when negative), whether it
// was set in points or, as the program's font is, in pixels.
QFont grownFont(const QFont& font, double points);

// A caption as drawn: "&&" becomes "&", a single "&" (the access key's mark)
// disappears.
QString shownCaption(const QString& caption);

// Fits the captions of `window`'s controls and gives access-keyed labels
// their buddies, as described above.  Form::Load runs it on every window.
void fitCaptions(QWidget* window);

}  // namespace ui
