#pragma once

// The main window's menus, toolbar and their states as data: the menu
// structure with each entry's caption and state when the window is
// created, the toolbar's buttons, what loading changes for a client and
// its options, and which entries and buttons each of a user's rights opens.
// What each entry runs is PharmaCommands.h.

#include <QList>
#include <QString>
#include <QVariant>

namespace mainwindow {

enum MenuFlag : unsigned {
    Hidden = 1u << 0,     // invisible when the window is created
    Disabled = 1u << 1,   // disabled when the window is created
    Checked = 1u << 2,    // a check mark when the window is created
    Checkable = 1u << 3,  // carries a check mark
    Popup = 1u << 4,      // a top-level menu shown only as a pop-up
};

// One menu entry.  Top-level menus have no parent; a parent entry is a
// submenu.  A caption "-" is a separator.
struct MenuEntryDef {
    const char* name;
    const char* caption;
    const char* parent;  // nullptr for a top-level menu
    unsigned flags;
    const char* shortcut;  // "Ctrl+P", or nullptr
};
// In the order they stand, parents before their entries.
const QList<MenuEntryDef>& MenuEntries();
const MenuEntryDef* findMenuEntry(const QString& name);
// Whether the entry (or a parent of its) is a menu that holds other entries.
bool isParentEntry(const QString& name);

// One button of the toolbar tbrPharma, by its index from 1 (separators
// counted).  The four drop-down buttons offer the in-patient (1) and
// out-patient (2) entry of their command.
struct ToolbarButtonDef {
    int index;
    const char* key;
    const char* toolTip;
    bool separator;
    const char* dropDownIn;  // nullptr unless a drop-down button
    const char* dropDownOut;
    // The menu entries whose commands the button runs: its one entry, or
    // the in-patient and out-patient entries of a drop-down button; none
    // for a button that does nothing.
    const char* command;
    const char* commandOut;
};
const QList<ToolbarButtonDef>& ToolbarButtons();
// The objectName of a toolbar button: "tbrPharma(4)".
QString toolbarButtonName(int index);

// A change to a control that the window's loading makes.
struct ControlChange {
    enum Property { Visible, Enabled, Checked, Caption, Running };
    QString control;
    Property property;
    QVariant value;
    bool operator==(const ControlChange&) const = default;
};
// What loading changes, in order, for the client code and the option
// flags.  Controls are named by objectName (toolbar buttons as
// toolbarButtonName gives); the pending indicators and their timers are
// named too, for the window to apply once it has them.
QList<ControlChange> LoadAdjustments(const QString& clientName, bool companyMarkup, bool showColorAntibiotic,
                                     bool separateER, bool packageRequest);

// What each of a user's nine rights opens: the menu entry it enables (a
// parent entry takes its whole submenu) and the toolbar buttons.
struct RightGate {
    const char* column;
    const char* menuEntry;
    QList<int> toolbarButtons;
};
const QList<RightGate>& RightGates();

}  // namespace mainwindow
