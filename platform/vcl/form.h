#pragma once
// Delphi's TForm over QDialog: a window with a caption, a modal result, a position taken when it
// shows, a border style, client size, key preview and the form events.
//
// Modal display works as in the class library: ShowModal clears ModalResult and runs until it is
// set to anything but mrNone (a button with a ModalResult sets it when clicked, Close and the
// window's close box set mrCancel); the form then asks OnCloseQuery and OnClose, and an OnClose
// that answers caNone keeps it open with ModalResult back at mrNone. Escape presses the visible,
// enabled button marked Cancel (nothing when there is none), Enter the focused button or else
// the one marked Default.
//
// A form created with an owner is owned by it (vcl::SetOwner) whichever window it sits over.

#include "platform/vcl/controls.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>

namespace vt::vcl {

// Delphi's TPosition: where a form goes when it shows.
enum TPosition {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
    poMainFormCenter, poOwnerFormCenter
};
// Delphi's TFormBorderStyle.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
// Delphi's TBorderIcon bits (the set TBorderIcons is their sum).
enum : int { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
// Delphi's TCloseAction: what OnClose decides.
enum TCloseAction { caNone, caHide, caFree, caMinimize };

class TForm : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
    Q_PROPERTY(int Position READ Position WRITE SetPosition)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(int BorderIcons READ BorderIcons WRITE SetBorderIcons)
    Q_PROPERTY(bool KeyPreview READ KeyPreview WRITE SetKeyPreview)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE SetClientWidth)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE SetClientHeight)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)

public:
    // A form owned by AOwner (nullptr: none), shown over AParent (nullptr: a window of its own).
    explicit TForm(QObject* AOwner = nullptr, QWidget* AParent = nullptr);
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& AValue) { setWindowTitle(AValue); }

    // Shows the form modally and returns its ModalResult; raises EInvalidOperation for a form
    // already showing.
    int ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    // Anything but mrNone ends a running ShowModal once the current event is handled.
    void SetModalResult(TModalResult AValue);
    // Closes the form: a modal form gets mrCancel; another asks OnCloseQuery and OnClose and
    // hides (caHide), frees itself later (caFree), minimises (caMinimize) or stays (caNone).
    void Close();
    // Frees the form once the events now waiting are handled.
    void Release();
    // The form is being shown by ShowModal.
    bool Modal() const { return FModal; }

    int Position() const { return FPosition; }
    void SetPosition(int AValue) { FPosition = TPosition(AValue); }
    int BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(int AValue);
    int BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(int AValue);
    // With KeyPreview the form hears OnKeyDown and OnKeyPress of every key pressed in it first.
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool AValue);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool AValue) { FShowHint = AValue; }

    // The inside of the window; Width and Height include the frame once the window has one.
    int ClientWidth() const { return width(); }
    void SetClientWidth(int AValue);
    int ClientHeight() const { return height(); }
    void SetClientHeight(int AValue);
    int Width() const;
    void SetWidth(int AValue);
    int Height() const;
    void SetHeight(int AValue);

    // Fires OnCreate once. A form class calls it at the end of its constructor, as the class
    // library fires OnCreate at the end of the form's creation; a form that did not is given
    // its OnCreate before it first shows.
    void DoCreate();

    std::function<void(TForm& Sender)> OnCreate;
    std::function<void(TForm& Sender)> OnDestroy;
    std::function<void(TForm& Sender)> OnShow;
    std::function<void(TForm& Sender)> OnHide;
    std::function<void(TForm& Sender, bool& CanClose)> OnCloseQuery;
    std::function<void(TForm& Sender, TCloseAction& Action)> OnClose;
    // Key preview: Key is the virtual-key code; setting it to 0 swallows the key.
    std::function<void(TForm& Sender, int& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;
    // Key preview: the character typed; setting it to a null character swallows it.
    std::function<void(TForm& Sender, QChar& Key)> OnKeyPress;

    void setVisible(bool AVisible) override;
    void done(int AResult) override;
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    bool CloseQuery();
    void CheckModalResult();
    void ApplyPosition();
    void ApplyBorder();
    void KeepFixedSize();
    bool PreviewKey(QKeyEvent* AEvent);

    TModalResult FModalResult = mrNone;
    TPosition FPosition = poDesigned;
    TFormBorderStyle FBorderStyle = bsSizeable;
    int FBorderIcons = biSystemMenu | biMinimize | biMaximize;
    bool FKeyPreview = false;
    bool FShowHint = false;
    bool FModal = false;
    bool FCreated = false;
    bool FCheckPosted = false;
    // The key press last previewed, to know it when it is passed on to the parents.
    const QEvent* FPreviewed = nullptr;
    quint64 FPreviewedTime = 0;
    QPointer<QWidget> FPreviewedTarget;
};

}  // namespace vt::vcl
