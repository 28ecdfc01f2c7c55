#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace ui {

class Form;

// How a window is being closed, as Form_QueryUnload is told.
enum UnloadMode { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2, vbAppTaskManager = 3 };

// The top-level widget of a loaded Form.  It forwards closing, activation and
// previewed keys to its Form; everything else is ordinary Qt.  Enter pressed
// on a push button that has the focus presses it, as Space does, unless the
// window's key preview took the key.  Esc that reaches a modal window (no
// control and no key preview took it) closes the window as its close box
// does: every dialog and picker can be left with Esc.
class FormWindow : public QWidget {
    Q_OBJECT
public:
    explicit FormWindow(Form& form);
    Form& form() const { return form_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    // Esc that no control of a modal window took closes it, as its close
    // box does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    Form& form_;
};

// A window as the program has always had them.  The Form object lives for
// the whole session and keeps its public properties; loading builds its
// controls in their design state and runs Form_Load, unloading destroys the
// controls (but not the object).  Openers set properties, show the window
// modally with ShowModal, and read the properties back.
//
// Activation: Form_Activate runs when the window is shown and again each
// time a modal window over it closes, never when the user merely switches to
// it from another program.
class Form : public QObject {
    Q_OBJECT
public:
    Form();
    ~Form() override;

    // The objectName of the window (the class name: "frmShift").
    virtual QString formName() const = 0;

    bool isLoaded() const { return window_ != nullptr; }
    // Loads when needed: builds the controls and runs Form_Load.
    void Load();
    // Runs Form_QueryUnload and Form_Unload; false when either cancelled.
    bool Unload(UnloadMode mode = vbFormCode);
    // Shows the window modeless (loading it first).
    void Show();
    // Hides the window; a modal showing returns.
    void Hide();
    bool isVisible() const;

    // The window while loaded, nullptr otherwise.
    QWidget* window() const { return window_; }
    // A control of the loaded window by its objectName (nullptr when absent).
    template <class T = QWidget>
    T* control(const QString& name) const {
        return window_ ? window_->findChild<T*>(name) : nullptr;
    }

    // Window caption.
    QString Caption() const;
    void setCaption(const QString& caption);

    // Size and position in twips, as the window's design gives them.
    void setClientSizeTwips(int widthTwips, int heightTwips);
    void setHeightTwips(int heightTwips);
    int heightTwips() const;

    // Runs the window's Form_Activate (used by ShowModal).
    void activate();

    // Key preview: when true the window sees keys before its controls.
    bool KeyPreview = false;
    // Every key the window receives first passes here (key preview or not),
    // once; keyDone() when it is let go.
    bool previewKey(QKeyEvent* event);
    void keyDone();
    // Whether an unload was tried while `event` was being handled.
    bool triedToUnloadOn(const QKeyEvent* event) const;

protected:
    // Builds the controls on `window` in their design state.
    virtual void createControls(QWidget* window) = 0;
    // Called after the controls were destroyed by an unload, so pointers to
    // them can be cleared.
    virtual void controlsDestroyed() {}

    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_QueryUnload(bool& cancel, int unloadMode) {}
    virtual void Form_Unload(bool& cancel) {}
    // Previewed keys (KeyPreview true): return true when handled.
    virtual bool Form_KeyDown(QKeyEvent* event) { return false; }

    // Pending height set before loading (a property set by openers loads
    // the window, as on the old platform).
    int designHeightTwips_ = 0;

private:
    friend class FormWindow;
    friend void ShowModal(Form& form);
    bool queryClose(int mode);
    void destroyWindow();

    QPointer<FormWindow> window_;
    bool unloading_ = false;
    // The key the window saw last and the unloads tried by then.
    const QKeyEvent* keySeen_ = nullptr;
    int unloadAttempts_ = 0;
    int unloadsAtKey_ = 0;
    // The last modal showing placed the window on its opener (a later one
    // does again: the opener may have moved).
    bool centredOnOpener_ = false;
    QString pendingCaption_;
};

// Each window exists once for the session and is created on first use.
// Tests reset them all with resetAllInstances().  A window built on a shared
// kind of window (the charge-entry screens on posting::EntryForm) names that
// kind as Base.
template <class T, class Base = Form>
class SingleForm : public Base {
public:
    using Base::Base;
    static T& instance() {
        T*& p = slot();
        if (!p) {
            p = new T();
            registerReset([] {
                T*& q = slot();
                delete q;
                q = nullptr;
            });
        }
        return *p;
    }

private:
    static T*& slot() {
        static T* p = nullptr;
        return p;
    }

protected:
    static void registerReset(std::function<void()> reset);
};

void registerFormReset(std::function<void()> reset);
// Destroys every single-instance window (tests call this between cases).
void resetAllInstances();

template <class T, class Base>
void SingleForm<T, Base>::registerReset(std::function<void()> reset) {
    registerFormReset(std::move(reset));
}

// Shows `form` modally over whatever is open and returns when it is hidden or
// unloaded; then activates the window beneath it.  Every modal showing of the
// program goes through here.
void ShowModal(Form& form);

// The window at the top of the stack of shown windows (the modal one if any).
Form* activeForm();

// Test seam: called (from the event loop, after the window is shown) for
// every modal showing, so a test can fill the window and close it.
using ModalHandler = std::function<void(Form&)>;
void setModalHandler(ModalHandler handler);

// Moves `window` so that it is centred on `owner`, kept on the owner's
// screen (made to fit it first, as fitToScreen does).
void centreOn(QWidget* window, const QWidget* owner);

// Makes a window that is larger than its screen's free room fit it: its
// lists and frames give up a strip of room where no other control lies, and
// the controls beyond move in.  Form::Show and ShowModal run it before a
// window shows.
void fitToScreen(QWidget* window);

// While the session is locked no window of the program but the lock screen
// may show a patient's data: true lays a blank cover over every shown
// window of a Form other than `except`, false takes the covers away.  The
// windows stay shown as they were (a screen shown modally goes on where it
// stood, its controls and focus untouched); taking the covers away raises
// them again in the order they were shown, over anything shown meanwhile.
void CoverWindows(bool covered, const QWidget* except);

// Waits until `window`, just shown, is on the screen and drawn: for a
// window shown before work that keeps the event loop waiting (the splash
// during start-up), which would otherwise be mapped and taken down again
// without ever being drawn.  Waits a second at most; what the user types or
// clicks meanwhile waits for the program.
void paintBeforeWork(QWidget* window);

// Converts twips (1/1440 inch) to pixels at 15 twips to a pixel.
constexpr int twips(int value) {
    return (value + (value >= 0 ? 7 : -7)) / 15;
}
QRect twipsRect(int left, int top, int width, int height);
void placeTwips(QWidget* widget, int left, int top, int width, int height);

// A control of a window's design: its kind, its name and its place in twips.
template <class W>
W* makeControl(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    auto* w = new W(parent);
    w->setObjectName(name);
    placeTwips(w, left, top, width, height);
    return w;
}
// A caption label, and a frame with its title, of a window's design.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                  int height = 255);
QGroupBox* makeFrame(QWidget* parent, const QString& name, const QString& title, int left, int top, int width,
                     int height);
// The small "..." button beside a box that looks up what was typed in it.
QPushButton* makeLookupButton(QWidget* parent, const QString& name, int left, int top);

}  // namespace ui
