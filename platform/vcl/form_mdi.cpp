// TForm's MDI side: the frame form's client area and the children in it.
#include "platform/rtl/exception.h"
#include "platform/vcl/application.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/form.h"
#include "platform/vcl/handleexception.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopedValueRollback>

namespace vt::vcl {

namespace {

// What an MDI child's frame in the client area holds: the form. The frame hides and shows what
// it holds as it is minimised, maximised and restored; holding the form in a widget of its own
// keeps the form's own Visible flag out of that. Closing the frame closes the form, which
// decides.
class TMDIChildHolder : public QWidget {
public:
    explicit TMDIChildHolder(TForm* form) : FForm(form)
    {
        const QSize size = form->size();
        form->setParent(this);
        form->move(0, 0);
        resize(size);
    }

    QSize sizeHint() const override { return FForm ? FForm->size() : QWidget::sizeHint(); }
    QSize minimumSizeHint() const override { return FForm ? FForm->minimumSize() : QSize(); }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (FForm)
            FForm->setGeometry(rect());
    }
    void closeEvent(QCloseEvent* event) override { event->setAccepted(!FForm || FForm->close()); }

private:
    QPointer<TForm> FForm;
};

}  // namespace

void TForm::SetFormStyle(int AValue)
{
    const auto style = TFormStyle(AValue);
    if (style == FFormStyle)
        return;
    if (FSubWindow || MDIChildCount() > 0)
        throw EInvalidOperation(QStringLiteral("Cannot change the FormStyle of an MDI form or child in use"));
    if (style == fsMDIChild && !MDIFrame())
        throw EInvalidOperation(QStringLiteral("Cannot create form. No MDI forms are currently active"));
    const TFormStyle old = FFormStyle;
    FFormStyle = style;
    if (old == fsMDIForm)
        SetMDIFrame(false);
    if (style == fsMDIForm)
        SetMDIFrame(true);
    if (style == fsMDIChild) {
        hide();
        show();
    } else {
        ApplyBorder();
    }
}

void TForm::SetMDIFrame(bool AOn)
{
    if (!AOn) {
        delete FMDIClient.data();
        return;
    }
    FMDIClient = new QMdiArea(this);
    SetAlign(FMDIClient, alClient);
    FMDIClient->show();
    // The client area watches the application's keys for its Ctrl+Tab: the forms' OnShortCut
    // goes first.
    WatchShortCuts();
    connect(FMDIClient, &QMdiArea::subWindowActivated, this,
            [this] { CallEventHandler([this] { MDIChildActivated(); }); });
}

QMdiArea* TForm::MDIClient() const
{
    return FMDIClient;
}

TForm* TForm::MDIFrame()
{
    auto* main = qobject_cast<TForm*>(Application().MainForm());
    return main && main->FFormStyle == fsMDIForm && main->FMDIClient ? main : nullptr;
}

TForm* TForm::FormOf(const QMdiSubWindow* ASubWindow)
{
    QWidget* holder = ASubWindow ? ASubWindow->widget() : nullptr;
    return holder ? holder->findChild<TForm*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void TForm::EnterMDIClient(TForm* AFrame)
{
    const bool placed = testAttribute(Qt::WA_Moved);
    const QPoint at = pos();
    auto* holder = new TMDIChildHolder(this);
    FSubWindow = AFrame->FMDIClient->addSubWindow(holder);
    // The form decides about its closing and frees the frame itself.
    FSubWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    FSubWindow->setWindowTitle(windowTitle());
    FSubWindow->installEventFilter(this);
    ApplyBorder();
    FSubWindow->resize(FSubWindow->sizeHint());
    if (placed)
        FSubWindow->move(at);
}

void TForm::SetMDIChildVisible(bool AVisible)
{
    const QScopedValueRollback own(FOwnVisibilityChange, true);
    if (!AVisible) {
        QDialog::setVisible(false);
        if (!FSubWindow)
            return;
        FSubWindow->hide();
        // The client area would keep a hidden child active: the next shown child takes over.
        QMdiArea* area = FSubWindow->mdiArea();
        if (area && area->currentSubWindow() == FSubWindow) {
            const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
            QMdiSubWindow* next = nullptr;
            for (auto it = stack.crbegin(); it != stack.crend() && !next; ++it)
                if (*it != FSubWindow && !(*it)->isHidden())
                    next = *it;
            area->setActiveSubWindow(next);
        }
        return;
    }
    if (!FSubWindow) {
        TForm* frame = MDIFrame();
        if (!frame)
            throw EInvalidOperation(QStringLiteral("Cannot create form. No MDI forms are currently active"));
        EnterMDIClient(frame);
    }
    DoCreate();
    QDialog::setVisible(true);
    FSubWindow->show();
    ApplyWindowState();
}

void TForm::ApplyMDIChildState()
{
    QMdiArea* area = FSubWindow->mdiArea();
    const Qt::WindowStates state = FSubWindow->windowState();
    switch (FWindowState) {
    case wsMinimized: {
        if (state & Qt::WindowMinimized)
            break;
        // Qt activates the child it minimises, and maximises it when the active child is
        // maximised; a child minimised in the background stays there.
        QMdiSubWindow* active = area ? area->currentSubWindow() : nullptr;
        TForm* frame = area ? qobject_cast<TForm*>(area->parentWidget()) : nullptr;
        const bool background = active && active != FSubWindow;
        const QScopedValueRollback held(frame ? frame->FActivationHeld : FActivationHeld,
                                        background || FActivationHeld);
        const bool dontMaximize = area && area->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
        if (area)
            area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
        FSubWindow->showMinimized();
        if (area)
            area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, dontMaximize);
        if (background)
            area->setActiveSubWindow(active);
        break;
    }
    case wsMaximized:
        if (!(state & Qt::WindowMaximized))
            FSubWindow->showMaximized();
        break;
    case wsNormal:
        if (state & (Qt::WindowMinimized | Qt::WindowMaximized))
            FSubWindow->showNormal();
        break;
    }
}

void TForm::CloseMDIChild(QCloseEvent* AEvent)
{
    // The frame never closes on its own: the close action says what becomes of it.
    AEvent->ignore();
    if (!CloseQuery())
        return;
    TCloseAction action = FBorderIcons & biMinimize ? caMinimize : caNone;
    if (OnClose)
        OnClose(*this, action);
    switch (action) {
    case caNone:
        break;
    case caMinimize:
        SetWindowState(wsMinimized);
        break;
    case caHide:
        hide();
        break;
    case caFree:
        Release();
        break;
    }
}

void TForm::MDIChildActivated()
{
    if (FActivationHeld || !FMDIClient)
        return;
    // Qt reports nullptr when the whole window loses the activation: the active child stays.
    QPointer<TForm> now = FormOf(FMDIClient->currentSubWindow());
    if (now == FActiveMDIChild)
        return;
    QPointer<TForm> was = FActiveMDIChild;
    FActiveMDIChild = now;
    if (was && was->OnDeactivate)
        was->OnDeactivate(*was);
    if (now && now->OnActivate)
        now->OnActivate(*now);
}

int TForm::MDIChildCount() const
{
    if (!FMDIClient)
        return 0;
    int n = 0;
    for (const QMdiSubWindow* sub : FMDIClient->subWindowList())
        n += FormOf(sub) ? 1 : 0;
    return n;
}

TForm* TForm::MDIChildren(int AIndex) const
{
    if (!FMDIClient || AIndex < 0)
        return nullptr;
    const QList<QMdiSubWindow*> stack = FMDIClient->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.crbegin(); it != stack.crend(); ++it)
        if (TForm* child = FormOf(*it); child && AIndex-- == 0)
            return child;
    return nullptr;
}

TForm* TForm::ActiveMDIChild() const
{
    return FMDIClient ? FormOf(FMDIClient->currentSubWindow()) : nullptr;
}

void TForm::Cascade()
{
    if (FMDIClient)
        FMDIClient->cascadeSubWindows();
}

void TForm::Tile()
{
    if (FMDIClient)
        FMDIClient->tileSubWindows();
}

void TForm::Next()
{
    // As Windows does it: the active child goes to the bottom and the one below it comes up,
    // so going on visits every child.
    TForm* active = MDIChildren(0);
    TForm* next = MDIChildren(1);
    if (!active || !next)
        return;
    MDIActivate(next);
    active->FSubWindow->lower();
}

void TForm::Previous()
{
    if (MDIChildCount() > 1)
        MDIActivate(MDIChildren(MDIChildCount() - 1));
}

void TForm::MDIActivate(TForm* AChild)
{
    if (!FMDIClient || !AChild || !AChild->FSubWindow || AChild->FSubWindow->mdiArea() != FMDIClient)
        return;
    if (AChild->isHidden())
        AChild->show();
    FMDIClient->setActiveSubWindow(AChild->FSubWindow);
}

void TForm::MDIRestore(TForm* AChild)
{
    if (!FMDIClient || !AChild || !AChild->FSubWindow || AChild->FSubWindow->mdiArea() != FMDIClient)
        return;
    // Activating first: the client area maximises a child it activates while the active one is.
    MDIActivate(AChild);
    AChild->SetWindowState(wsNormal);
}

}  // namespace vt::vcl
