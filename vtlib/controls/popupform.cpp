#include "vtlib/controls/popupform.h"

#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/color.h"
#include "platform/vcl/handleexception.h"
#include "platform/vcl/timer.h"
#include "vtlib/controls/popupplacement.h"
#include "vtlib/controls/vtpopup.h"

#include <QApplication>
#include <QCursor>
#include <QVariantAnimation>

#include <cstdlib>

namespace vt {

namespace {

// The window that was active last, for while another program has the activation: Qt then has
// no active window, the class library's screen keeps its active form.
class TActiveFormTracker : public QObject {
public:
    static TActiveFormTracker& Instance()
    {
        static TActiveFormTracker* tracker = new TActiveFormTracker(qApp);
        return *tracker;
    }

    QWidget* Last()
    {
        Note();
        return FLast;
    }

    void Note()
    {
        if (QWidget* active = QApplication::activeWindow())
            FLast = active;
    }

private:
    explicit TActiveFormTracker(QObject* AParent) : QObject(AParent)
    {
        connect(qApp, &QApplication::focusChanged, this, [this] { Note(); });
    }

    QPointer<QWidget> FLast;
};

void ShowError(std::exception_ptr AError)
{
    try {
        std::rethrow_exception(AError);
    } catch (const std::exception& error) {
        vcl::HandleException(error);
    } catch (...) {
    }
}

}  // namespace

TPopupForm::TPopupForm(QObject* AOwner)
    : vcl::TForm(AOwner), ActionList1(new vcl::TActionList(this)), AFormClose(new vcl::TAction(this)),
      TimerClose(new vcl::TTimer(this))
{
    TActiveFormTracker::Instance().Note();
    setObjectName(QStringLiteral("PopupForm"));
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    AFormClose->setObjectName(QStringLiteral("AFormClose"));
    AFormClose->SetCaption(QStringLiteral("AFormClose"));
    AFormClose->SetShortCut(27);
    AFormClose->OnExecute = [this](vcl::TAction&) { AFormCloseExecute(); };
    ActionList1->AddAction(AFormClose);
    TimerClose->setObjectName(QStringLiteral("TimerClose"));
    TimerClose->SetEnabled(false);
    TimerClose->SetInterval(1);
    TimerClose->OnTimer = [this](vcl::TTimer&) { TimerCloseTimer(); };

    SetClientWidth(429);
    SetClientHeight(291);
    vcl::SetControlColor(this, vcl::clWhite);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    SetFormStyle(vcl::fsStayOnTop);

    OnCreate = [this](vcl::TForm&) { FormCreate(); };
    OnShow = [this](vcl::TForm&) { FormShow(); };
    OnClose = [this](vcl::TForm&, vcl::TCloseAction& Action) { FormClose(Action); };
    DoCreate();
}

TPopupForm::~TPopupForm() = default;

std::exception_ptr TPopupForm::TakeShowError()
{
    return std::exchange(FShowError, nullptr);
}

QWidget* TPopupForm::ScreenActiveForm()
{
    return TActiveFormTracker::Instance().Last();
}

QWidget* TPopupForm::ScreenActiveControl()
{
    if (QWidget* focused = QApplication::focusWidget())
        return focused;
    QWidget* form = ScreenActiveForm();
    return form ? form->focusWidget() : nullptr;
}

bool TPopupForm::IsOpenPopup() const
{
    return VtPopup && VtPopup->PopupForm() == this;
}

void TPopupForm::FormCreate()
{
    Deactivate = false;
    CloseCall = false;
}

void TPopupForm::FormShow()
{
    CloseCall = false;
    CancelState = false;
    if (!VtPopup)
        return;
    if (VtPopup->Animate())
        Slide();
    AFormClose->setEnabled(VtPopup->EscPopupClose());
    // The show runs inside Qt's event handling, which an exception must not cross: the host
    // takes it once the form is up.
    try {
        if (VtPopup->OnPopupShow)
            VtPopup->OnPopupShow(this);
    } catch (...) {
        FShowError = std::current_exception();
    }
}

void TPopupForm::Slide()
{
    const int flags = SlideFlags(VtPopup->PopupAlign);
    if (!flags)
        return;
    auto* slide = new QVariantAnimation(this);
    slide->setDuration(130);
    slide->setStartValue(0.0);
    slide->setEndValue(1.0);
    const auto reveal = [this, flags](double AProgress) {
        // An empty mask would show everything: at least one line is shown.
        QRect shown = SlideReveal(size(), flags, AProgress);
        shown.setWidth(std::max(shown.width(), 1));
        shown.setHeight(std::max(shown.height(), 1));
        setMask(shown);
    };
    reveal(0.0);
    connect(slide, &QVariantAnimation::valueChanged, this, [reveal](const QVariant& AValue) { reveal(AValue.toDouble()); });
    connect(slide, &QVariantAnimation::finished, this, [this] { clearMask(); });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void TPopupForm::FormClose(vcl::TCloseAction& Action)
{
    if (CloseCall)
        return;
    CloseCall = true;
    const QPointer<TVtPopup> host = VtPopup;
    // The control goes back even when OnPopupClose fails: a popup left open with its close
    // handling done could never be closed again.
    std::exception_ptr error;
    if (host && host->OnPopupClose) {
        try {
            host->OnPopupClose(this, Action);
        } catch (...) {
            error = std::current_exception();
        }
    }
    CancelState = false;
    if (host) {
        host->Kapatiliyor = true;
        host->FormPopupClose();
    }
    if (error)
        ShowError(error);
}

void TPopupForm::FormDeactivate()
{
    if (!IsOpenPopup() || !isVisible() || CloseCall)
        return;
    if (CanClosePopup()) {
        Deactivate = true;
        Close();
    }
}

void TPopupForm::AFormCloseExecute()
{
    CancelState = true;
    Close();
}

bool TPopupForm::event(QEvent* AEvent)
{
    const bool deactivated = AEvent->type() == QEvent::WindowDeactivate;
    const bool result = vcl::TForm::event(AEvent);
    if (AEvent->type() == QEvent::WindowActivate) {
        TActiveFormTracker::Instance().Note();
        // Active again before the close check ticked: the activation was not lost after all.
        TimerClose->SetEnabled(false);
    }
    if (!deactivated || !isVisible() || !IsOpenPopup())
        return result;
    if (QApplication::activeWindow() && QApplication::activeWindow() != this) {
        // Another form of this program took the activation: the form's deactivation, looked at
        // once the focus has moved there, and only then the close check of the lost activation
        // (the class library runs the one before the other can tick).
        QMetaObject::invokeMethod(this, [this] {
            FormDeactivate();
            if (isVisible() && IsOpenPopup())
                TimerClose->SetEnabled(true);
        }, Qt::QueuedConnection);
    } else {
        // Another program took it.
        TimerClose->SetEnabled(true);
    }
    return result;
}

void TPopupForm::TimerCloseTimer()
{
    const QPointer<TPopupForm> self(this);
    std::exception_ptr error;
    try {
        if (!Deactivate && IsOpenPopup() && CanClosePopup())
            Close();
    } catch (...) {
        error = std::current_exception();
    }
    if (self)
        TimerClose->SetEnabled(false);
    if (error)
        ShowError(error);
}

bool TPopupForm::CanClosePopup() const
{
    QWidget* form = ScreenActiveForm();
    QWidget* control = ScreenActiveControl();
    bool close = control && control->window() != this;
    if (!close && form && form != this) {
        const auto* vclForm = qobject_cast<const vcl::TForm*>(form);
        close = vclForm ? vclForm->BorderStyle() != vcl::bsNone
                        : !form->windowFlags().testFlag(Qt::FramelessWindowHint);
    }
    if (!close)
        close = form == this;
    if (VtPopup && VtPopup->NotClosePopup)
        close = false;
    if (close && MouseOnNotCloseControl())
        close = false;
    return close;
}

bool TPopupForm::MouseOnNotCloseControl() const
{
    if (!VtPopup)
        return false;
    const QPoint cursor = QCursor::pos();
    QWidget* active = ScreenActiveForm();
    for (const QPointer<QWidget>& control : VtPopup->FNotCloseControls) {
        if (!control || control->window() != active)
            continue;
        // The screen origin in the control's coordinates, made positive: the control's screen
        // position wherever that is not negative.
        const QPoint origin = control->mapFromGlobal(QPoint(0, 0));
        const int x0 = std::abs(origin.x());
        const int y0 = std::abs(origin.y());
        if (x0 <= cursor.x() && cursor.x() <= x0 + control->width() && y0 <= cursor.y() &&
            cursor.y() <= y0 + control->height())
            return true;
    }
    return false;
}

}  // namespace vt
