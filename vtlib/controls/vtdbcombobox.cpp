/*
 * Once loaded, the combo takes over showing its field. Changes on the base's data link go to
 * RefreshData, which matches the field's display text against Values or the captions and remembers
 * the value and its colour. When no item matches, paintEvent draws that value itself. Edits go
 * back to the field through StoreSelection, called from Change and from KeyPress. A WM_SETREDRAW
 * message sets FSetChange, which decides whether SetItemIndex takes effect.
 */
#include "vtlib/controls/vtdbcombobox.h"

#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/windowmessage.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace vt {

TVtDBComboBox::TVtDBComboBox(QWidget* AParent)
    : vcl::TsDBComboBox(AParent), FValues(std::make_unique<TStringList>())
{
}

TVtDBComboBox::~TVtDBComboBox()
{
    // Cleared first so that no change of the list can reach RefreshData once the combo is being
    // destroyed.
    FValues->OnChange = nullptr;
}

void TVtDBComboBox::Loaded()
{
    // At design time FDataLink stays null, so DataChange keeps to the base's handling.
    if (vcl::ComponentState(this) & vcl::csDesigning)
        return;
    FDataLink = DataLink();
    // Any later assignment to Values matches the field's value again against the new list.
    FValues->OnChange = [this](TStringList*) { RefreshData(); };
    RefreshData();
}

QStringList TVtDBComboBox::ValuesStrings() const
{
    return FValues->ToStringList();
}

void TVtDBComboBox::SetValues(const QStringList& AValue)
{
    FValues->Assign(AValue);
}

void TVtDBComboBox::SetEnableValues(bool AValue)
{
    FEnableValues = AValue;
    if (AValue)
        SetStyle(vcl::csDropDownList);
}

void TVtDBComboBox::SetOutItemColor(int AValue)
{
    FOutItemColor = AValue;
    update();
}

void TVtDBComboBox::SetOutItemControl(bool AValue)
{
    FOutItemControl = AValue;
    update();
}

bool TVtDBComboBox::ItemState() const
{
    // A blank or whitespace-only value counts as no item, even when an item is chosen.
    return currentIndex() >= 0 && !FValue.trimmed().isEmpty();
}

void TVtDBComboBox::SetItemIndex(int AValue)
{
    // While FSetChange is false the call is dropped and the chosen item stays as it was.
    if (FSetChange)
        vcl::TsDBComboBox::SetItemIndex(AValue);
}

void TVtDBComboBox::DataChange()
{
    if (FDataLink)
        RefreshData();
    else
        vcl::TsDBComboBox::DataChange();
}

void TVtDBComboBox::RefreshData()
{
    // While the list is open the user is choosing, and showing the field now would move the
    // selection under them.
    if (view() && view()->isVisible())
        return;
    if (db::TField* field = FDataLink ? FDataLink->Field() : nullptr; field && FDataLink->DataSet() &&
                                                                        FDataLink->DataSet()->Active()) {
        ShowValue(field->DisplayText());
        return;
    }
    // With no active field, design time shows the object's name, a loaded combo hands on the
    // link's pending update and keeps FValue, and before Loaded an empty value is shown.
    if (vcl::ComponentState(this) & vcl::csDesigning)
        ShowValue(objectName());
    else if (FDataLink)
        FDataLink->UpdateRecord();
    else
        ShowValue(QString());
}

void TVtDBComboBox::ShowValue(const QString& AValue)
{
    if (Style() == vcl::csDropDownList) {
        const QStringList list = FEnableValues ? FValues->ToStringList() : Items();
        int index = -1;
        // The first case-insensitive match wins: with Values "A" and "b" and the value "B", the
        // index is 1.
        for (int i = 0; i < list.size() && index < 0; ++i)
            if (list[i].compare(AValue, Qt::CaseInsensitive) == 0)
                index = i;
        if (index < 0 && AValue.isEmpty())
            index = int(list.indexOf(QString()));
        // A match in Values past the item count, when there are more values than captions, selects
        // nothing.
        SetItemIndex(index < count() ? index : -1);
    } else if (currentText() != AValue) {
        setEditText(AValue);  // the same text set again would lose the selection being typed over
    }
    FValue = AValue;
    // The colour is reset to OutItemColor each time, before the handler may change it.
    FColor = FOutItemColor;
    if (OutValueControl)
        OutValueControl(FValue, FColor);
    // As after the mouse left it: no hot look stays on the control.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(this, &leave);
    update();
}

void TVtDBComboBox::StoreSelection()
{
    db::TField* field = Field();
    db::TDataSet* dataSet = DataLink()->DataSet();
    // The field is written only when it is writable and its data set is in edit or insert state;
    // otherwise the change stays in the control.
    if (!field || field->ReadOnly() || !dataSet ||
        (dataSet->State() != db::dsEdit && dataSet->State() != db::dsInsert))
        return;
    QString text = currentText();
    const bool list = Style() == vcl::csDropDownList;
    // With EnableValues the item's stored value goes into the field, not its caption. An index
    // past that list keeps the shown text.
    if (list && currentIndex() >= 0) {
        const QStringList values = FEnableValues ? FValues->ToStringList() : Items();
        if (currentIndex() < values.size())
            text = values[currentIndex()];
    }
    field->SetAsString(text);
    // For a list style FValue stays the last value shown; for an edit style it follows the typing.
    if (!list)
        FValue = text;
}

void TVtDBComboBox::Change()
{
    vcl::TsDBComboBox::Change();
    StoreSelection();
}

void TVtDBComboBox::KeyPress(QChar& Key)
{
    vcl::TsDBComboBox::KeyPress(Key);
    // List styles store only through Change; edit styles also store on each key press.
    if (Style() != vcl::csDropDownList)
        StoreSelection();
}

void TVtDBComboBox::CMExit()
{
    if (vcl::Owner(this) && DataSource() && FDataLink)
        vcl::TsDBComboBox::CMExit();
}

bool TVtDBComboBox::event(QEvent* AEvent)
{
    if (vcl::TWindowMessageEvent* message = vcl::TWindowMessageEvent::From(AEvent);
        message && message->Msg() == vcl::WM_SETREDRAW) {
        // LockRedraw has switched the drawing already; the chosen item follows it.
        FSetChange = message->WParam() == 1;
        // The message is consumed here and never reaches the base.
        return true;
    }
    return vcl::TsDBComboBox::event(AEvent);
}

void TVtDBComboBox::paintEvent(QPaintEvent* AEvent)
{
    const bool droppedDown = view() && view()->isVisible();
    // The base paints whenever the list is open, an item matches, out-of-list control is off, or
    // the combo is editable.
    if (droppedDown || ItemState() || !FOutItemControl || isEditable()) {
        vcl::TsDBComboBox::paintEvent(AEvent);
        return;
    }
    // Closed with no item standing for the value: the value itself, in its colour.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The caption and icon are cleared so that only the frame and button are drawn under the
    // value.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.setFont(font());
    // FColor comes from ShowValue, possibly changed by the OutValueControl handler.
    painter.setPen(vcl::ColorToQColor(FColor, &palette()));
    painter.drawText(field.adjusted(2, 0, -2, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs | Qt::TextDontClip,
                     FValue);
}

}  // namespace vt
