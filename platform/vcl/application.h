#pragma once
// The class library's application and screen objects over QApplication: the title, the main
// form, the active form and control, processing messages, ending the program, the work area,
// numbered cursors, and calls posted onto the main thread.

#include "platform/vcl/shortcut.h"

#include <QCursor>
#include <QObject>
#include <QRect>
#include <QString>
#include <functional>

class QWidget;

namespace vt::vcl {

// Delphi's TWMKey as shortcut handlers see it: the virtual-key code and the modifiers held.
struct TWMKey {
    int CharCode = 0;
    Qt::KeyboardModifiers Shift;
};

// Delphi's cursor numbers the program uses.
enum : int { crDefault = 0, crHourGlass = -11 };

class TApplication {
public:
    // The process-wide object; the QApplication must exist.
    static TApplication& Instance();

    // The title message boxes and task bar show; the executable's base name until set.
    QString Title() const;
    void SetTitle(const QString& AValue);
    // The running executable.
    QString ExeName() const;
    // The main form; nullptr until one is set.
    QWidget* MainForm() const;
    void SetMainForm(QWidget* AForm);
    // Handles the window messages (events) waiting, then returns.
    void ProcessMessages();
    // Ends the main loop after the current message.
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // The object that owns what is created "owned by the application".
    QObject* AsOwner() const;

    // The form the user works in: the modal window when one is up, else the active window.
    QWidget* ActiveForm() const;
    // The control that has the focus, or nullptr (Screen.ActiveControl).
    QWidget* ActiveControl() const;
    // The primary screen's area without task bars, or the area SetWorkArea gave.
    QRect WorkArea() const;
    // Makes WorkArea answer AValue (an empty rectangle: the screen's again), so that placement
    // against the screen's edges can be checked with exact numbers.
    void SetWorkArea(const QRect& AValue) { FWorkArea = AValue; }

    // How many modal windows are open now (a modal form's ShowModal, a message box).
    int ModalLevel() const;

    // Offered every key pressed in a form that its OnShortCut did not take, before the main
    // form's OnShortCut, also while a modal window is up. Handled swallows the key.
    std::function<void(TWMKey& Msg, bool& Handled)> OnShortCut;

    // Screen.Cursors: the cursor registered under a number (crDefault and crHourGlass are known).
    QCursor Cursors(int AIndex) const;
    void SetCursors(int AIndex, const QCursor& ACursor);
    // Screen.Cursor: the cursor shown over every window; crDefault gives each window its own back.
    int Cursor() const { return FCursor; }
    void SetCursor(int AIndex);

private:
    TApplication() = default;
    QString FTitle;
    QRect FWorkArea;
    bool FTerminated = false;
    int FCursor = crDefault;
};

// Delphi's Application.
TApplication& Application();

// Runs ACall later on AContext's thread, when its event loop gets to it; nothing when AContext is
// gone by then. Any thread may post.
void PostCall(QObject* AContext, std::function<void()> ACall);

}  // namespace vt::vcl
