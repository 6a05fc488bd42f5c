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
//
// MDI. A form becomes the program's MDI frame with FormStyle fsMDIForm: it gets an MDI client
// area (a QMdiArea docked alClient, so tool bars and status bars aligned to its edges stay
// around it). A form becomes an MDI child in one way only: FormStyle fsMDIChild while the
// application's main form (Application().MainForm()) is an fsMDIForm; setting it shows the form
// as a window of that area at once, and setting it with no such main form raises
// EInvalidOperation "Cannot create form. No MDI forms are currently active". Showing a hidden
// fsMDIChild form puts it back into the area. An MDI child is never a window of its own:
// Left, Top, Width and Height are those of its frame inside the client area, WindowState
// minimises and maximises it there, its caption is the frame's title and its border icons the
// frame's buttons. Closing it asks OnCloseQuery and OnClose, whose action starts as caMinimize
// (caNone without a minimise icon), as in the class library; caFree frees it, caHide hides it.
// OnActivate and OnDeactivate of a child follow the client area's active child. The frame's
// MDIChildren lists its children in MDI order: the active (topmost) one first, then down the
// stacking order; closing the frame asks every child's OnCloseQuery before its own. A frame
// with children and a child inside a client area keep their FormStyle: changing it raises
// EInvalidOperation.

#include "platform/vcl/controls.h"
#include "platform/vcl/shortcut.h"

#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>

class QMdiArea;
class QMdiSubWindow;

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
// Delphi's TFormStyle.
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
// Delphi's TWindowState.
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

class TMainMenu;
class TSizeConstraints;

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
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int FormStyle READ FormStyle WRITE SetFormStyle)
    Q_PROPERTY(int WindowState READ WindowState WRITE SetWindowState)

public:
    // A form owned by AOwner (nullptr: none), shown over AParent (nullptr: a window of its own).
    explicit TForm(QObject* AOwner = nullptr, QWidget* AParent = nullptr);
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& AValue) { setWindowTitle(AValue); }

    // Shows the form modally and returns its ModalResult; raises EInvalidOperation for a form
    // already showing and for an MDI child.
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

    // The inside of the window below its menu bar; Left, Top, Width and Height are the window's
    // frame once it has one (an MDI child's frame in the client area).
    int ClientWidth() const;
    void SetClientWidth(int AValue);
    int ClientHeight() const;
    void SetClientHeight(int AValue);
    int Width() const;
    void SetWidth(int AValue);
    int Height() const;
    void SetHeight(int AValue);
    int Left() const;
    void SetLeft(int AValue);
    int Top() const;
    void SetTop(int AValue);
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    // The frame's bounds in the normal state: while minimised or maximised, those it goes back to.
    QRect NormalBounds() const;
    // The smallest and largest Width and Height the form takes (0: no limit).
    TSizeConstraints* Constraints();

    int FormStyle() const { return FFormStyle; }
    // See MDI above; fsStayOnTop keeps the window over the others.
    void SetFormStyle(int AValue);
    // wsNormal, wsMinimized or wsMaximized; a hidden form takes the state when it shows.
    int WindowState() const;
    void SetWindowState(int AValue);
    // Shows the form without taking the activation from the active window (an MDI child leaves
    // the active child active). Top-level windows depend on the window system for this: Qt's
    // offscreen platform activates every window it shows.
    void ShowNoActivate();

    // The main menu shown in a bar along the top of the form; the client area starts below it.
    TMainMenu* Menu() const;
    void SetMenu(TMainMenu* AValue);

    // MDI frame (fsMDIForm): the client area, nullptr on any other form.
    QMdiArea* MDIClient() const;
    int MDIChildCount() const;
    // The child at AIndex in MDI order (see above); nullptr outside the list.
    TForm* MDIChildren(int AIndex) const;
    // The active child, also while another program has the focus; nullptr when there is none.
    TForm* ActiveMDIChild() const;
    // Arranges the children overlapping from the top left (maximised ones become normal).
    void Cascade();
    // Arranges the children side by side to fill the client area.
    void Tile();
    // Activates the next or the previous child in MDI order.
    void Next();
    void Previous();
    // Makes AChild the active child (showing it when hidden); what WM_MDIACTIVATE asks.
    void MDIActivate(TForm* AChild);
    // Gives a minimised or maximised AChild its normal state and activates it (WM_MDIRESTORE).
    void MDIRestore(TForm* AChild);

    // Fires OnCreate once. A form class calls it at the end of its constructor, as the class
    // library fires OnCreate at the end of the form's creation; a form that did not is given
    // its OnCreate before it first shows.
    void DoCreate();

    std::function<void(TForm& Sender)> OnCreate;
    std::function<void(TForm& Sender)> OnDestroy;
    std::function<void(TForm& Sender)> OnShow;
    std::function<void(TForm& Sender)> OnHide;
    // The form became the active window (an MDI child: the active child), or stopped being it.
    std::function<void(TForm& Sender)> OnActivate;
    std::function<void(TForm& Sender)> OnDeactivate;
    std::function<void(TForm& Sender, bool& CanClose)> OnCloseQuery;
    std::function<void(TForm& Sender, TCloseAction& Action)> OnClose;
    // Key preview: Key is the virtual-key code; setting it to 0 swallows the key.
    std::function<void(TForm& Sender, int& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;
    // Key preview: the character typed; setting it to a null character swallows it.
    std::function<void(TForm& Sender, QChar& Key)> OnKeyPress;
    // Every key pressed in the form is offered here first, before the menus' shortcuts, the MDI
    // client area's Ctrl+Tab, key preview and the focused control; keys pressed in another form
    // come here after that form's OnShortCut while this is the main form (an MDI frame hears its
    // children's keys) and no modal window is up. Handled swallows the key.
    std::function<void(TForm& Sender, TShortCut Key, bool& Handled)> OnShortCut;

    void setVisible(bool AVisible) override;
    void done(int AResult) override;
    void accept() override;
    void reject() override;

protected:
    // The class library's CreateParams: the window flags the border style and icons give, which a
    // form class may change (taking the title bar off, say) before they are applied.
    virtual void CreateParams(Qt::WindowFlags& AFlags) {}
    // Applies the window flags again, through CreateParams (the class library's RecreateWnd).
    void RecreateWnd() { ApplyBorder(); }

    bool event(QEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    void moveEvent(QMoveEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    bool CloseQuery();
    void CheckModalResult();
    // What closing the window does: the close query, OnClose and its action.
    void AnswerClose(QCloseEvent* AEvent);
    void ApplyPosition();
    void ApplyBorder();
    void ApplyWindowState();
    void KeepFixedSize();
    bool PreviewKey(QKeyEvent* AEvent);
    static void WatchShortCuts();
    void CloseMDIChild(QCloseEvent* AEvent);
    QRect FrameBounds() const;
    void SetFrameBounds(const QRect& ABounds);
    void KeepNormalBounds();
    int MenuHeight() const;
    // MDI: the frame form's side.
    void SetMDIFrame(bool AOn);
    void MDIChildActivated();
    // MDI: the child's side.
    static TForm* MDIFrame();
    void SetMDIChildVisible(bool AVisible);
    void ApplyMDIChildState();
    void EnterMDIClient(TForm* AFrame);
    static TForm* FormOf(const QMdiSubWindow* ASubWindow);

    TModalResult FModalResult = mrNone;
    TPosition FPosition = poDesigned;
    TFormBorderStyle FBorderStyle = bsSizeable;
    int FBorderIcons = biSystemMenu | biMinimize | biMaximize;
    bool FKeyPreview = false;
    bool FShowHint = false;
    bool FModal = false;
    bool FCreated = false;
    bool FCheckPosted = false;
    TFormStyle FFormStyle = fsNormal;
    TWindowState FWindowState = wsNormal;
    QRect FNormalBounds;
    QPointer<TMainMenu> FMenu;
    QPointer<QMdiArea> FMDIClient;          // fsMDIForm
    QPointer<TForm> FActiveMDIChild;        // fsMDIForm: the child last told it is active
    bool FActivationHeld = false;           // fsMDIForm: a child is shown without activation
    QPointer<QMdiSubWindow> FSubWindow;     // fsMDIChild inside a client area
    bool FOwnVisibilityChange = false;      // fsMDIChild: the form is shown or hidden by its code
    bool FActive = false;
    // The key press last previewed, to know it when it is passed on to the parents.
    const QEvent* FPreviewed = nullptr;
    quint64 FPreviewedTime = 0;
    QPointer<QWidget> FPreviewedTarget;
};

}  // namespace vt::vcl
