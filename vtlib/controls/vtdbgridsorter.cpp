/*
 * Keeps the three controls as guarded QObject pointers, so a deleted control reads back as null by
 * itself. The typed getters cast back and give null for an object of another type. The QObject
 * property setters cast before storing, so an object of the wrong type is stored as null.
 * Notification also clears any slot holding the component that goes.
 */
#include "vtlib/controls/vtdbgridsorter.h"

#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/scheckbox.h"
#include "vtlib/controls/vtlangcombobox.h"

namespace vt {

vcl::TAction* TVtDBGridSorter::FilterAction() const
{
    return qobject_cast<vcl::TAction*>(FFilterAction.data());
}

void TVtDBGridSorter::SetFilterAction(vcl::TAction* AValue)
{
    FFilterAction = AValue;
}

TVtLangComboBox* TVtDBGridSorter::SortCombo() const
{
    return qobject_cast<TVtLangComboBox*>(FSortCombo.data());
}

void TVtDBGridSorter::SetSortCombo(TVtLangComboBox* AValue)
{
    FSortCombo = AValue;
}

vcl::TsCheckBox* TVtDBGridSorter::DescCheck() const
{
    return qobject_cast<vcl::TsCheckBox*>(FDescCheck.data());
}

void TVtDBGridSorter::SetDescCheck(vcl::TsCheckBox* AValue)
{
    FDescCheck = AValue;
}

void TVtDBGridSorter::SetFilterActionObject(QObject* AValue)
{
    SetFilterAction(qobject_cast<vcl::TAction*>(AValue));
}

void TVtDBGridSorter::SetSortComboObject(QObject* AValue)
{
    SetSortCombo(qobject_cast<TVtLangComboBox*>(AValue));
}

void TVtDBGridSorter::SetDescCheckObject(QObject* AValue)
{
    SetDescCheck(qobject_cast<vcl::TsCheckBox*>(AValue));
}

void TVtDBGridSorter::Notification(QObject* AComponent)
{
    if (!AComponent)
        return;
    // Every slot is checked, so one object set in several slots is cleared from all of them.
    if (FFilterAction == AComponent)
        FFilterAction = nullptr;
    if (FSortCombo == AComponent)
        FSortCombo = nullptr;
    if (FDescCheck == AComponent)
        FDescCheck = nullptr;
}

}  // namespace vt
