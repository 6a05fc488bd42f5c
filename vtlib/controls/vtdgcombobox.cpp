/*
 * Runs the data grid's in-cell combo box keys. Tab posts the exit message and then a Return to
 * itself, so the choice is written before the Return sends Tab on to the grid. Up and Down go to
 * the grid, unless Alt is held or the list is open, in which case the combo box moves within its
 * list.
 */
#include "vtlib/controls/vtdgcombobox.h"

#include "vtlib/controls/vtdgeditor_p.h"
#include "vtlib/controls/vtrxdbgrid.h"

#include "platform/vcl/handleexception.h"

#include <QAbstractItemView>

namespace vt {

TVtDGComboBox::TVtDGComboBox(QWidget* AParent) : TVtDBComboBox(AParent) {}

TVtDGComboBox::~TVtDGComboBox() = default;

void TVtDGComboBox::showPopup()
{
    if (OnDropDown)
        vcl::CallEventHandler([this] { OnDropDown(*this); });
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
    // Qt's Tab is caught here before it can move the focus, and the exit message the editor posts
    // to itself goes to CMExit.
    if (dgeditor::EditorEvent(AEvent, [this](QKeyEvent* AKey) { keyPressEvent(AKey); }, [this] { CMExit(); }))
        return true;
    return TVtDBComboBox::event(AEvent);
}

}  // namespace vt
