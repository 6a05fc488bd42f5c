/*
 * Builds the combo's filter condition for the helper component, in one of two modes chosen by
 * F_SQLCode. In the first, the selected item's text is compared with a field through the shared
 * text-filter builder. In the second, the SQL line stored at the selected index of FValues is
 * used. Both the string form and the structured form check the filter group first.
 */
#include "vtlib/controls/vtfiltrecombobox.h"

#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "vtlib/controls/filtercondition.h"
#include "vtlib/controls/vttimeedit.h"

namespace vt {

TVtFiltreComboBox::TVtFiltreComboBox(QWidget* AParent)
    : vcl::TsComboBox(AParent), FValues(std::make_unique<TStringList>())
{
}

TVtFiltreComboBox::~TVtFiltreComboBox() = default;

QStringList TVtFiltreComboBox::ValuesStrings() const
{
    return FValues->ToStringList();
}

void TVtFiltreComboBox::SetValues(const QStringList& AValue)
{
    FValues->Assign(AValue);
}

QString TVtFiltreComboBox::GetTanim() const
{
    return QStringLiteral("VELTROSA TVtFiltreCombo\r\nVeltrosa Yazılım\r\n29.06.2005");
}

QString TVtFiltreComboBox::GetFilterCode(const QString& FieldName, const QString& FiltreGrubu) const
{
    if (!InGroup(FiltreGrubu))
        return QString();
    if (FSQLCode) {
        const int index = ItemIndex();
        // No selection (-1), an index past the end of Values or a blank line gives no condition,
        // so Values may be shorter than the item list.
        if (index >= 0 && index < FValues->Count() && !Trim(FValues->Strings(index)).isEmpty())
            return QStringLiteral(" AND ") + FValues->Strings(index);
        return QString();
    }
    // The field type is fixed to FtString, so even numeric items are compared as text.
    return BuildEditFilterCondition(FieldFor(FieldName), Text(), QString(FAyirac), FUpperType, FFilterType, FtString);
}

std::unique_ptr<TVtFilterServiceCriteria> TVtFiltreComboBox::GetFilterCodeEx(const QString& FieldName,
                                                                             const QString& FilterGroup)
{
    if (!InGroup(FilterGroup))
        return nullptr;
    if (FSQLCode) {
        if (ItemIndex() < 0)
            return nullptr;
        return BuildFilterServiceCriteria(QString(), FValues->Strings(ItemIndex()), QString(), ftSQLCode);
    }
    return BuildFilterServiceCriteria(FieldFor(FieldName), Text(), QString(FAyirac), FFilterType);
}

}  // namespace vt
