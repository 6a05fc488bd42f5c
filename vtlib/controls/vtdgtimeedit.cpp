/*
 * Runs the data grid's in-cell time editor: Tab posts the exit message and then a Return, so the
 * time is written before the Return sends Tab on to the grid.
 */
#include "vtlib/controls/vtdgtimeedit.h"

#include "platform/vcl/shortcut.h"
#include "vtlib/controls/vtdgeditor_p.h"
#include "vtlib/controls/vtrxdbgrid.h"

namespace vt {

TVtDGTimeEdit::TVtDGTimeEdit(QWidget* AParent) : TVtDBTimeEdit(AParent) {}

TVtDGTimeEdit::~TVtDGTimeEdit() = default;

void TVtDGTimeEdit::KeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    switch (Key) {
    case vcl::VK_TAB:
        dgeditor::PostTabSteps(this, true);
        Key = 0;
        return;
    case vcl::VK_UP:
    case vcl::VK_DOWN:
        // Unlike the date editor, Alt is passed on with the key, and nothing is checked before the
        // grid takes it.
        dgeditor::KeyToGrid(Grid(), vcl::QtKeyOf(Key), Shift);
        Key = 0;
        return;
    case vcl::VK_RETURN:
        dgeditor::KeyToGrid(Grid(), Qt::Key_Tab);
        Key = 0;
        return;
    default:
        break;
    }
    TVtDBTimeEdit::KeyDown(Key, Shift);
}

bool TVtDGTimeEdit::event(QEvent* AEvent)
{
    if (dgeditor::EditorEvent(AEvent, [this](QKeyEvent* AKey) { keyPressEvent(AKey); }, [this] { CMExit(); }))
        return true;
    return TVtDBTimeEdit::event(AEvent);
}

}  // namespace vt
