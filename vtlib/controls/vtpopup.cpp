#include "vtlib/controls/vtpopup.h"

#include "platform/rtl/exception.h"
#include "platform/vcl/component.h"
#include "platform/vcl/dbgrid.h"
#include "vtlib/controls/popupform.h"
#include "vtlib/controls/popupplacement.h"
#include "vtlib/core/log/logger.h"

#include <QApplication>
#include <QHeaderView>
#include <QWindow>

namespace vt {

namespace {

// The first control of AForm that takes the focus by Tab, or nullptr.
QWidget* FirstFocusable(QWidget* AForm)
{
    for (QWidget* w = AForm->nextInFocusChain(); w && w != AForm; w = w->nextInFocusChain())
        if (AForm->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(AForm))
            return w;
    return nullptr;
}

}  // namespace

TVtPopup::TVtPopup(QObject* AOwner)
{
    if (AOwner)
        vcl::SetOwner(this, AOwner);
}

TVtPopup::~TVtPopup()
{
    if (!FPopupWindow)
        return;
    TPopupForm* form = FPopupWindow;
    FPopupWindow = nullptr;
    form->VtPopup = nullptr;
    RestoreControlState();
    // The form may be inside its own close handling (an OnPopupClose that frees the host): it
    // goes once that is over, not with the host.
    vcl::SetOwner(form, nullptr);
    form->hide();
    form->deleteLater();
}

TPopupForm* TVtPopup::PopupForm() const
{
    return FPopupWindow;
}

void TVtPopup::SaveControlState(QWidget* AControl, QWidget* AForm)
{
    FPopupControl = AControl;
    FLoan.Lend(AControl, AForm);
    vcl::SetAlign(AControl, vcl::alClient);
}

void TVtPopup::RestoreControlState()
{
    FLoan.GiveBack();
    FPopupControl = nullptr;
}

void TVtPopup::ShowPopup(QWidget* APopupControl, QPoint APoint)
{
    try {
        if (TPopupForm* open = FPopupWindow) {
            open->Close();
            if (FPopupWindow == open)  // the close was refused: the control goes back all the same
                FormPopupClose();
        }
        if (!APopupControl)
            return;
        auto* form = new TPopupForm(this);
        FPopupWindow = form;
        form->VtPopup = this;
        form->SetBorderStyle(vcl::bsNone);
        form->SetFormStyle(vcl::fsStayOnTop);
        form->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        // A window made while a modal form runs takes input in the class library (the modal loop
        // disabled only the windows that were there before it); here the modal form would block
        // the popup unless the popup is a window of its own.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->windowHandle()) {
            form->winId();
            form->windowHandle()->setTransientParent(modal->windowHandle());
        }
        form->SetBounds(APoint.x(), APoint.y(), APopupControl->width(), APopupControl->height());
        SaveControlState(APopupControl, form);
        if (OnPopupCreate)
            OnPopupCreate(form);
        Kapatiliyor = false;
        APopupControl->show();
        form->show();
        if (const std::exception_ptr error = form->TakeShowError())
            std::rethrow_exception(error);
        if (SetFocus && FPopupWindow == form) {
            form->activateWindow();
            if (QWidget* first = FirstFocusable(form))
                first->setFocus(Qt::ActiveWindowFocusReason);
            else
                form->setFocus(Qt::ActiveWindowFocusReason);
        }
        const bool notClose = NotClosePopup;
        NotClosePopup = true;
        try {
            if (OnPopupActive)
                OnPopupActive(form);
        } catch (...) {
            NotClosePopup = notClose;
            throw;
        }
        NotClosePopup = notClose;
    } catch (const std::exception& error) {
        // Nothing is shown to the user; the control is given back, and the failure logged.
        FormPopupClose();
        if (!dynamic_cast<const EAbort*>(&error)) {
            const auto* own = dynamic_cast<const Exception*>(&error);
            TVtLogger::Instance()->Error(QStringLiteral("TVtPopup.ShowPopup: %1")
                                             .arg(own ? own->Message() : QString::fromLocal8Bit(error.what())));
        }
    } catch (...) {
        FormPopupClose();
    }
}

void TVtPopup::ShowPopup(QWidget* APopupControl, QWidget* APositionControl, vcl::TAlign AAlign)
{
    if (!APopupControl || !APositionControl)
        return;
    FPositionControl = APositionControl;
    const QPoint p = ControlPositionAyarla(APopupControl, APositionControl, AAlign);
    PopupAlign = AAlign;
    ShowPopup(APopupControl, PositionTasmaAyarla(p, APopupControl));
}

void TVtPopup::ShowPopup(QWidget* APopupControl, vcl::TDBGrid* ADbGrid, bool AHucreKonum)
{
    if (!APopupControl || !ADbGrid)
        return;
    const QPoint origin = ADbGrid->viewport()->mapToGlobal(QPoint(0, 0));
    const QModelIndex current = ADbGrid->currentIndex();
    const QRect cell = current.isValid() ? ADbGrid->visualRect(current) : QRect();
    ControlPositionAyarla(APopupControl, ADbGrid, vcl::alBottom);
    int rowOffset = 0;
    if (AHucreKonum) {
        // The first data row's height (the class library's grid counts its title row as row 0).
        const bool hasRows = ADbGrid->model() && ADbGrid->model()->rowCount() > 0;
        rowOffset = hasRows ? ADbGrid->rowHeight(0) : ADbGrid->verticalHeader()->defaultSectionSize();
    }
    ShowPopup(APopupControl, GridCellPosition(origin, cell, APopupControl->size(), rowOffset,
                                              TPopupScreens::Current().Primary.height()));
}

QPoint TVtPopup::ControlPositionAyarla(QWidget* APopupControl, QWidget* APositionControl, vcl::TAlign AAlign)
{
    return ControlPosition(APositionControl->mapToGlobal(QPoint(0, 0)), APositionControl->size(),
                           APopupControl->size(), AAlign, TPopupScreens::Current().Primary, ControlPositionAlign);
}

QPoint TVtPopup::PositionTasmaAyarla(QPoint P, QWidget* APopupControl)
{
    return PositionOnScreen(P, APopupControl->size(), TPopupScreens::Current());
}

void TVtPopup::NotCloseControls(const QList<QWidget*>& AControls)
{
    if (AControls.isEmpty())
        return;
    FNotCloseControls.clear();
    for (QWidget* control : AControls)
        FNotCloseControls.append(control);
}

void TVtPopup::FormPopupClose()
{
    NotClosePopup = false;
    RestoreControlState();
    if (TPopupForm* form = FPopupWindow) {
        FPopupWindow = nullptr;
        form->hide();
        form->deleteLater();
    }
    FNotCloseControls.clear();
}

}  // namespace vt
