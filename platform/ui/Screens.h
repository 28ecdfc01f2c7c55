#pragma once

// The screens one area opens in another, by name.
//
// The main window opens some sixty screens of later areas (the request,
// charge, return, assessment and report screens).  It cannot link them
// all, and many of them come later than the window does; so every screen
// library registers an opener for each of its screens here, by the
// screen's name ("frmCommEntry"), and the main window opens them by that
// name.  A screen nobody registered is not part of the program yet: the
// commands that open it stand disabled.
//
// An opener does what the old openers did around a modal showing: it sets
// the screen's public properties from `properties` (by their names in the
// old code: "PatientID", "ReportType", and "chkShift.Enabled" for a
// control's state the opener prepares), shows the screen (modally, or
// beside the main window when `modeless`), and answers the result
// properties the opener reads afterwards ("CancelledForm", "Valid",
// "IDNum", ...).
//
// How a screen library takes part:
//   void registerScreens() {            // called once as the program starts
//       ui::registerScreen(QStringLiteral("frmEntry"), [](const QVariantMap& p, bool) {
//           ui::ShowModal(frmEntry::instance());
//           return QVariantMap{};
//       });
//   }
// and RunPharmacy (app/Program.cpp) calls the library's registerScreens()
// once.

#include <QString>
#include <QVariantMap>
#include <functional>

namespace ui {

using ScreenOpener = std::function<QVariantMap(const QVariantMap& properties, bool modeless)>;

// Registers (or replaces) the opener of a screen.
void registerScreen(const QString& name, ScreenOpener open);
void unregisterScreen(const QString& name);
// Every registered name (tests).
QStringList registeredScreens();

// Whether the screen is registered.
bool isScreenAvailable(const QString& name);

// Opens the screen and answers its result properties.  A screen that is
// not registered is an error of the caller (AppError).
QVariantMap openScreen(const QString& name, const QVariantMap& properties = {}, bool modeless = false);

}  // namespace ui
