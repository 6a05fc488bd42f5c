#include "vtlib/controls/vtdgcheckbox.h"

#include "vtlib/controls/vtdgeditor_p.h"
#include "vtlib/controls/vtrxdbgrid.h"

namespace vt {

TVtDGCheckBox::TVtDGCheckBox(QWidget* AParent) : vcl::TsDBCheckBox(AParent)
{
    SetValueChecked(QStringLiteral("True"));
    SetValueUnchecked(QStringLiteral("False"));
    // The class library's check box clicks whenever its state changes, by hand or by the field.
    connect(this, &QCheckBox::stateChanged, this, [this] { StateCaption(); });
}

TVtDGCheckBox::~TVtDGCheckBox()
{
    // The base box may still change its state while it lets go of its field.
    disconnect(this, &QCheckBox::stateChanged, this, nullptr);
}

void TVtDGCheckBox::StateCaption()
{
    if (!FCaption2.contains(u';'))
        return;
    SetCaption(checkState() == Qt::Checked ? FCaption2.section(u';', 0, 0) : FCaption2.section(u';', 1));
}

void TVtDGCheckBox::keyPressEvent(QKeyEvent* AEvent)
{
    switch (AEvent->key()) {
    case Qt::Key_Tab:
        dgeditor::PostTabSteps(this, false);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        dgeditor::KeyToGrid(Grid(), AEvent->key(), AEvent->modifiers());
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        dgeditor::KeyToGrid(Grid(), Qt::Key_Tab);
        break;
    default:
        vcl::TsDBCheckBox::keyPressEvent(AEvent);
        return;
    }
    AEvent->accept();
}

bool TVtDGCheckBox::event(QEvent* AEvent)
{
    if (dgeditor::EditorEvent(AEvent, [this](QKeyEvent* AKey) { keyPressEvent(AKey); }, [this] { CMExit(); }))
        return true;
    return vcl::TsDBCheckBox::event(AEvent);
}

}  // namespace vt
