/*
 * Runs the data grid's in-cell date editor: its keys hand the cell back to the grid, and CMExit
 * writes the date into the bound field. Tab posts the exit message and then a Return, so the date
 * is written before the grid moves on.
 */
#include "vtlib/controls/vtdgdateedit.h"

#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/vcl/shortcut.h"
#include "vtlib/controls/vtdgeditor_p.h"
#include "vtlib/controls/vtrxdbgrid.h"

#include <cmath>

namespace vt {

TVtDGDateEdit::TVtDGDateEdit(QWidget* AParent) : vcl::TsDBDateEdit(AParent) {}

TVtDGDateEdit::~TVtDGDateEdit() = default;

void TVtDGDateEdit::KeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    switch (Key) {
    case vcl::VK_TAB:
        dgeditor::PostTabSteps(this, true);
        Key = 0;
        return;
    case vcl::VK_UP:
    case vcl::VK_DOWN:
        if (Shift & Qt::AltModifier)
            break;  // Alt+Down opens the calendar
        CheckValidDate();
        dgeditor::KeyToGrid(Grid(), vcl::QtKeyOf(Key), Shift);
        Key = 0;
        return;
    case vcl::VK_RETURN:
        // With the calendar open, Return goes to the date edit itself instead of the grid.
        if (DroppedDown())
            break;
        CheckValidDate();
        dgeditor::KeyToGrid(Grid(), Qt::Key_Tab);
        Key = 0;
        return;
    default:
        break;
    }
    vcl::TsDBDateEdit::KeyDown(Key, Shift);
}

void TVtDGDateEdit::CMExit()
{
    db::TDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
    db::TField* field = Field();
    if (!ds || !field || (ds->State() != db::dsEdit && ds->State() != db::dsInsert))
        return;
    try {
        CheckValidDate();
        const TDateTime date = Date();
        if (date == 0) {
            field->Clear();
            return;
        }
        // A date-time field keeps its time of day: the editor only shows the day.
        const TDateTime old = field->IsNull() ? 0 : field->AsDateTime();
        // For an old value of 45123.75 this is 0.75; for -3.5 it is 0.5, since a negative value's
        // day is its integer part and its time counts away from zero.
        const double timeOfDay = std::fabs(old - std::trunc(old));
        // The field is written only when the day changed or the field was empty, so keeping the
        // same day leaves it untouched; a new day of 45130 with 0.75 becomes 45130.75, and -10
        // with 0.5 becomes -10.5.
        if (std::trunc(old) != date || field->IsNull())
            field->SetAsDateTime(date < 0 ? date - timeOfDay : date + timeOfDay);
    } catch (const std::exception& error) {
        // Any standard exception from the check or the write goes to ExitFailed instead of leaving
        // this method.
        ExitFailed(error);
    }
}

bool TVtDGDateEdit::event(QEvent* AEvent)
{
    if (dgeditor::EditorEvent(AEvent, [this](QKeyEvent* AKey) { keyPressEvent(AKey); }, [this] { CMExit(); }))
        return true;
    return vcl::TsDBDateEdit::event(AEvent);
}

}  // namespace vt
