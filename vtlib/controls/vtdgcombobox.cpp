#include "vtlib/controls/vtdgcombobox.h"

#include "vtlib/controls/vtdgeditor_p.h"
#include "vtlib/controls/vtrxdbgrid.h"

#include <QAbstractItemView>

namespace vt {

TVtDGComboBox::TVtDGComboBox(QWidget* AParent) : TVtDBComboBox(AParent) {}

TVtDGComboBox::~TVtDGComboBox() = default;

TVTRXDBGrid* TVtDGComboBox::Grid() const
{
    return qobject_cast<TVTRXDBGrid*>(FGrid.data());
}

void TVtDGComboBox::SetGrid(TVTRXDBGrid* AValue)
{
    FGrid = AValue;
}

void TVtDGComboBox::showPopup()
{
    if (OnDropDown)
        OnDropDown(*this);
    TVtDBComboBox::showPopup();
}

void TVtDGComboBox::keyPressEvent(QKeyEvent* AEvent)
{
    const bool dropped = view() && view()->isVisible();
    switch (AEvent->key()) {
    case Qt::Key_Tab:
        dgeditor::PostTabSteps(this, true);
        AEvent->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if ((AEvent->modifiers() & Qt::AltModifier) || dropped)
            break;
        dgeditor::KeyToGrid(Grid(), AEvent->key(), AEvent->modifiers());
        AEvent->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        dgeditor::KeyToGrid(Grid(), Qt::Key_Tab);
        AEvent->accept();
        return;
    default:
        break;
    }
    TVtDBComboBox::keyPressEvent(AEvent);
}

bool TVtDGComboBox::event(QEvent* AEvent)
{
    if (dgeditor::IsTabKey(AEvent)) {
        QKeyEvent tab = dgeditor::TabKeyOf(AEvent);
        keyPressEvent(&tab);
        return true;
    }
    if (vcl::TWindowMessageEvent* message = vcl::TWindowMessageEvent::From(AEvent);
        message && message->Msg() == vcl::CM_EXIT) {
        CMExit();
        return true;
    }
    return TVtDBComboBox::event(AEvent);
}

}  // namespace vt
