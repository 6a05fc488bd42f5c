#include "platform/vcl/form.h"

#include "platform/rtl/destroyerrorscope.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/inuse.h"
#include "platform/vcl/application.h"
#include "platform/vcl/component.h"
#include "platform/vcl/handleexception.h"
#include "platform/vcl/mainmenu.h"
#include "platform/vcl/shortcut.h"
#include "platform/vcl/sizeconstraints.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>

namespace vt::vcl {

namespace {

bool Sizeable(TFormBorderStyle style)
{
    return style == bsSizeable || style == bsSizeToolWin;
}

}  // namespace

TForm::TForm(QObject* AOwner, QWidget* AParent) : QDialog(AParent)
{
    if (AOwner)
        SetOwner(this, AOwner);
    ApplyBorder();
    WatchShortCuts();
}

TForm::~TForm()
{
    if (FKeyPreview && qApp)
        qApp->removeEventFilter(this);
    // The client area goes with the widget's children, after this part of the form is gone: it must
    // not report its last activation change back here.
    if (FMDIClient)
        FMDIClient->disconnect(this);
    // What OnDestroy raises cannot leave a destructor: it goes to whoever freed the form (a
    // script's Free, the application's error box) and the form goes all the same. A handler that
    // frees the form, or what would take it along, does not destroy it a second time.
    if (OnDestroy) {
        const TInUse dying(static_cast<const QObject*>(this), TInUse::ikDestructor);
        TDestroyErrorScope::Run([this] { OnDestroy(*this); });
    }
    // An MDI child freed by itself leaves an empty frame in the client area.
    if (FSubWindow)
        FSubWindow->deleteLater();
}

void TForm::DoCreate()
{
    if (FCreated)
        return;
    FCreated = true;
    if (OnCreate)
        OnCreate(*this);
}

int TForm::ShowModal()
{
    if (isVisible() || FModal || FFormStyle == fsMDIChild)
        throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
    FModalResult = mrNone;
    FModal = true;
    const QPointer<TForm> alive(this);
    {
        // The form may go while it is up (freed from one of its buttons): it is not kept for the
        // caller, else the loop would wait for it for ever.
        const TInUse::TLift open(static_cast<const QObject*>(this));
        QDialog::exec();
    }
    if (!alive)
        return mrCancel;
    FModal = false;
    return FModalResult;
}

void TForm::SetModalResult(TModalResult AValue)
{
    FModalResult = AValue;
    if (!FModal || AValue == mrNone || FCheckPosted)
        return;
    // As the class library's modal loop does: the result is looked at once the event that set
    // it is handled, so the rest of a click handler still runs with the form up.
    FCheckPosted = true;
    QMetaObject::invokeMethod(this, [this] {
        FCheckPosted = false;
        CheckModalResult();
    }, Qt::QueuedConnection);
}

void TForm::CheckModalResult()
{
    if (!FModal || FModalResult == mrNone)
        return;
    if (!CloseQuery()) {
        FModalResult = mrNone;
        return;
    }
    TCloseAction action = caHide;
    if (OnClose)
        OnClose(*this, action);
    if (action == caNone) {
        FModalResult = mrNone;
        return;
    }
    QDialog::done(FModalResult);
    if (action == caFree)
        Release();
}

bool TForm::CloseQuery()
{
    // The frame closes only when every child agrees.
    for (int i = 0; i < MDIChildCount(); ++i)
        if (TForm* child = MDIChildren(i); child && !child->CloseQuery())
            return false;
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(*this, canClose);
    return canClose;
}

void TForm::Close()
{
    if (FModal)
        SetModalResult(mrCancel);
    else
        QWidget::close();
}

void TForm::Release()
{
    if (FSubWindow)
        FSubWindow->deleteLater();
    deleteLater();
}

void TForm::done(int AResult)
{
    if (FModal)
        SetModalResult(AResult == QDialog::Rejected ? mrCancel : AResult);
    else
        QDialog::done(AResult);
}

void TForm::accept()
{
    if (FModal)
        SetModalResult(mrOk);
    else
        Close();
}

void TForm::reject()
{
    Close();
}

void TForm::closeEvent(QCloseEvent* AEvent)
{
    // The window stays until the handlers agree: what they raise keeps it and goes to the error
    // box, for Qt's close must not be left half done.
    AEvent->ignore();
    CallEventHandler([this, AEvent] { AnswerClose(AEvent); });
}

void TForm::AnswerClose(QCloseEvent* AEvent)
{
    if (FFormStyle == fsMDIChild) {
        CloseMDIChild(AEvent);
        return;
    }
    if (FModal) {
        AEvent->ignore();
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery()) {
        AEvent->ignore();
        return;
    }
    TCloseAction action = caHide;
    if (OnClose)
        OnClose(*this, action);
    switch (action) {
    case caNone:
        AEvent->ignore();
        return;
    case caMinimize:
        AEvent->ignore();
        showMinimized();
        return;
    case caFree:
        Release();
        break;
    case caHide:
        break;
    }
    AEvent->accept();
    if (Application().MainForm() == this)
        Application().Terminate();
}

void TForm::setVisible(bool AVisible)
{
    if (FFormStyle == fsMDIChild) {
        SetMDIChildVisible(AVisible);
        return;
    }
    const bool showing = AVisible && !isVisible();
    if (showing) {
        DoCreate();
        ApplyPosition();
        ApplyWindowState();
    }
    QDialog::setVisible(AVisible);
    if (showing)
        KeepFixedSize();
}

void TForm::ShowNoActivate()
{
    if (FFormStyle == fsMDIChild && !isVisible()) {
        TForm* frame = MDIFrame();
        QPointer<TForm> active = frame ? frame->ActiveMDIChild() : nullptr;
        if (frame)
            frame->FActivationHeld = true;
        show();
        if (frame) {
            if (frame->FMDIClient)
                frame->FMDIClient->setActiveSubWindow(active ? active->FSubWindow.data() : nullptr);
            frame->FActivationHeld = false;
        }
        return;
    }
    const bool was = testAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_ShowWithoutActivating);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, was);
}

void TForm::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    // A child's frame shows and hides it as it is minimised, maximised and restored: only what
    // the form's code did is the form's own showing.
    if (FFormStyle == fsMDIChild && !FOwnVisibilityChange)
        return;
    if (!AEvent->spontaneous() && OnShow)
        OnShow(*this);
}

void TForm::hideEvent(QHideEvent* AEvent)
{
    QDialog::hideEvent(AEvent);
    if (FFormStyle == fsMDIChild && !FOwnVisibilityChange)
        return;
    if (!AEvent->spontaneous() && OnHide)
        OnHide(*this);
}

bool TForm::event(QEvent* AEvent)
{
    const QEvent::Type type = AEvent->type();
    // An MDI child hears of its activation from its frame's client area.
    if ((type == QEvent::WindowActivate || type == QEvent::WindowDeactivate) && isWindow()) {
        const bool active = type == QEvent::WindowActivate;
        if (active != FActive) {
            FActive = active;
            const auto& handler = active ? OnActivate : OnDeactivate;
            if (handler)
                CallEventHandler([this, &handler] { handler(*this); });
        }
    }
    return QDialog::event(AEvent);
}

void TForm::changeEvent(QEvent* AEvent)
{
    QDialog::changeEvent(AEvent);
    if (AEvent->type() == QEvent::WindowTitleChange && FSubWindow)
        FSubWindow->setWindowTitle(windowTitle());
    if (AEvent->type() == QEvent::WindowStateChange)
        KeepNormalBounds();
}

void TForm::moveEvent(QMoveEvent* AEvent)
{
    QDialog::moveEvent(AEvent);
    KeepNormalBounds();
}

void TForm::resizeEvent(QResizeEvent* AEvent)
{
    QDialog::resizeEvent(AEvent);
    if (FMenu && FMenu->Bar())
        FMenu->Bar()->setGeometry(0, 0, width(), MenuHeight());
    KeepNormalBounds();
}

void TForm::ApplyPosition()
{
    if (FFormStyle == fsMDIChild)
        return;  // the client area places its children
    const QRect area = Application().WorkArea();
    auto centreOn = [this, &area](const QRect& around) {
        QRect g(QPoint(), size());
        g.moveCenter(around.center());
        if (area.isValid()) {
            g.moveRight(std::min(g.right(), area.right()));
            g.moveBottom(std::min(g.bottom(), area.bottom()));
            g.moveLeft(std::max(g.left(), area.left()));
            g.moveTop(std::max(g.top(), area.top()));
        }
        move(g.topLeft());
    };
    auto centreOnForm = [&](QWidget* form) {
        if (form && form != this && form->isVisible())
            centreOn(form->frameGeometry());
        else
            centreOn(area);
    };
    switch (FPosition) {
    case poDesigned:
        move(pos());  // where it was put, not where Qt would centre a dialog
        break;
    case poScreenCenter:
    case poDesktopCenter:
        centreOn(area);
        break;
    case poMainFormCenter:
        centreOnForm(Application().MainForm());
        break;
    case poOwnerFormCenter: {
        QWidget* form = GetParentForm(Owner(this));
        centreOnForm(form ? form : Application().MainForm());
        break;
    }
    default:
        break;
    }
}

void TForm::SetBorderStyle(int AValue)
{
    FBorderStyle = TFormBorderStyle(AValue);
    ApplyBorder();
}

void TForm::SetBorderIcons(int AValue)
{
    FBorderIcons = AValue;
    ApplyBorder();
}

void TForm::ApplyBorder()
{
    Qt::WindowFlags flags;
    switch (FBorderStyle) {
    case bsNone:
        flags = Qt::Dialog | Qt::FramelessWindowHint;
        break;
    case bsDialog:
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (FBorderIcons & biSystemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        break;
    case bsToolWindow:
    case bsSizeToolWin:
        flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (FBorderIcons & biSystemMenu)
            flags |= Qt::WindowCloseButtonHint;
        break;
    case bsSingle:
    case bsSizeable:
        flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (FBorderIcons & biSystemMenu) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (FBorderIcons & biMinimize)
                flags |= Qt::WindowMinimizeButtonHint;
            if (FBorderIcons & biMaximize)
                flags |= Qt::WindowMaximizeButtonHint;
        }
        break;
    }
    if ((FBorderIcons & biHelp) && (FBorderIcons & biSystemMenu))
        flags |= Qt::WindowContextHelpButtonHint;
    if (FFormStyle == fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    CreateParams(flags);
    if (FSubWindow) {
        // A child's border and icons are those of its frame in the client area.
        flags &= ~Qt::WindowType_Mask;
        FSubWindow->setWindowFlags(flags | Qt::SubWindow);
        KeepFixedSize();
        return;
    }
    if (FFormStyle == fsMDIChild)
        return;
    if (flags != windowFlags()) {
        const bool shown = isVisible();
        setWindowFlags(flags);
        if (shown)
            show();
    }
    KeepFixedSize();
}

void TForm::KeepFixedSize()
{
    // The user cannot size a shown top-level form without a sizeable border; code can, through
    // the setters. Otherwise the constraints bound it.
    if (isVisible() && isWindow() && !Sizeable(FBorderStyle)) {
        setFixedSize(size());
        return;
    }
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (const TSizeConstraints* constraints = FindConstraints(this))
        constraints->Apply(QSize(Width() - width(), Height() - height()));
}

TSizeConstraints* TForm::Constraints()
{
    if (TSizeConstraints* own = FindConstraints(this))
        return own;
    auto* made = new TSizeConstraints(this);
    connect(made, &TSizeConstraints::changed, this, &TForm::KeepFixedSize);
    return made;
}

int TForm::MenuHeight() const
{
    return FMenu && FMenu->Bar() ? FMenu->Bar()->sizeHint().height() : 0;
}

TMainMenu* TForm::Menu() const
{
    return FMenu;
}

void TForm::SetMenu(TMainMenu* AValue)
{
    if (AValue == FMenu)
        return;
    if (FMenu)
        FMenu->ShowIn(nullptr);
    FMenu = AValue;
    if (QMenuBar* bar = AValue ? AValue->ShowIn(this) : nullptr)
        bar->setGeometry(0, 0, width(), MenuHeight());
    // The bar stands where the class library's non-client menu stands: above the client area,
    // which aligned controls dock in.
    QMargins margins = contentsMargins();
    margins.setTop(MenuHeight());
    setContentsMargins(margins);
    Realign(this);
}

int TForm::ClientWidth() const
{
    return contentsRect().width();
}

int TForm::ClientHeight() const
{
    return contentsRect().height();
}

void TForm::SetClientWidth(int AValue)
{
    SetWidth(Width() + AValue - ClientWidth());
}

void TForm::SetClientHeight(int AValue)
{
    SetHeight(Height() + AValue - ClientHeight());
}

QRect TForm::FrameBounds() const
{
    if (FSubWindow)
        return FSubWindow->geometry();
    if (isWindow())
        return frameGeometry();
    return geometry();
}

void TForm::SetFrameBounds(const QRect& ABounds)
{
    if (FSubWindow) {
        FSubWindow->setGeometry(ABounds);
        return;
    }
    const QSize frame = frameGeometry().size() - size();
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (ABounds.topLeft() != pos())
        move(ABounds.topLeft());
    const QSize inside(std::max(ABounds.width() - frame.width(), 0), std::max(ABounds.height() - frame.height(), 0));
    if (inside != size())
        resize(inside);
    KeepFixedSize();
}

int TForm::Width() const
{
    return FrameBounds().width();
}

void TForm::SetWidth(int AValue)
{
    QRect r = FrameBounds();
    r.setWidth(AValue);
    SetFrameBounds(r);
}

int TForm::Height() const
{
    return FrameBounds().height();
}

void TForm::SetHeight(int AValue)
{
    QRect r = FrameBounds();
    r.setHeight(AValue);
    SetFrameBounds(r);
}

int TForm::Left() const
{
    return FrameBounds().left();
}

void TForm::SetLeft(int AValue)
{
    QRect r = FrameBounds();
    r.moveLeft(AValue);
    SetFrameBounds(r);
}

int TForm::Top() const
{
    return FrameBounds().top();
}

void TForm::SetTop(int AValue)
{
    QRect r = FrameBounds();
    r.moveTop(AValue);
    SetFrameBounds(r);
}

void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    SetFrameBounds(QRect(ALeft, ATop, AWidth, AHeight));
}

QRect TForm::NormalBounds() const
{
    if (WindowState() == wsNormal)
        return FrameBounds();
    // A window Qt has shown in another state knows its normal geometry, without the frame.
    if (isWindow() && normalGeometry().isValid()) {
        const QRect frame = frameGeometry();
        const QRect inside = geometry();
        return normalGeometry().adjusted(frame.left() - inside.left(), frame.top() - inside.top(),
                                         frame.right() - inside.right(), frame.bottom() - inside.bottom());
    }
    return FNormalBounds.isValid() ? FNormalBounds : FrameBounds();
}

void TForm::KeepNormalBounds()
{
    if (WindowState() == wsNormal)
        FNormalBounds = FrameBounds();
}

int TForm::WindowState() const
{
    Qt::WindowStates state;
    if (FSubWindow)
        state = FSubWindow->windowState();
    else if (FFormStyle == fsMDIChild)
        return FWindowState;
    else
        state = windowState();
    if (state & Qt::WindowMinimized)
        return wsMinimized;
    if (state & Qt::WindowMaximized)
        return wsMaximized;
    return wsNormal;
}

void TForm::SetWindowState(int AValue)
{
    FWindowState = TWindowState(AValue);
    if (FSubWindow ? FSubWindow->isVisible() : FFormStyle != fsMDIChild)
        ApplyWindowState();
}

void TForm::ApplyWindowState()
{
    if (FSubWindow) {
        ApplyMDIChildState();
        return;
    }
    Qt::WindowStates state = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (FWindowState == wsMinimized)
        state |= Qt::WindowMinimized;
    else if (FWindowState == wsMaximized)
        state |= Qt::WindowMaximized;
    if (state != windowState())
        setWindowState(state);
}

}  // namespace vt::vcl
