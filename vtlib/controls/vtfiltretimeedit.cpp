/*
 * Turns the time of day into a condition on a field's time part. When a date filter is linked,
 * that date edit carries this time and this edit yields nothing. The structured form only wraps
 * the SQL text.
 */
#include "vtlib/controls/vtfiltretimeedit.h"

#include "platform/rtl/sysutils.h"
#include "vtlib/controls/filtercondition.h"
#include "vtlib/controls/vtfiltredateedit.h"

namespace vt {

TVtFiltreTimeEdit::TVtFiltreTimeEdit(QWidget* AParent) : TVtTimeEdit(AParent)
{
}

TVtFiltreTimeEdit::~TVtFiltreTimeEdit() = default;

TVtFiltreDateEdit* TVtFiltreTimeEdit::F_VtFltDateEdit() const
{
    return FVtFiltreDateEdit;
}

void TVtFiltreTimeEdit::SetF_VtFltDateEdit(TVtFiltreDateEdit* AValue)
{
    FVtFiltreDateEdit = AValue;
}

QWidget* TVtFiltreTimeEdit::F_VtFltDateEditWidget() const
{
    return FVtFiltreDateEdit;
}

void TVtFiltreTimeEdit::SetF_VtFltDateEditWidget(QWidget* AValue)
{
    FVtFiltreDateEdit = qobject_cast<TVtFiltreDateEdit*>(AValue);
}

QString TVtFiltreTimeEdit::GetTanim() const
{
    return QStringLiteral("VELTROSA TVtFiltreTimeEdit\r\nVeltrosa Yazılım\r\n22.09.2008");
}

QString TVtFiltreTimeEdit::GetFilterCode(const QString& FieldName, const QString& FiltreGrubu) const
{
    QString field = FieldFor(FieldName);
    if (!InGroup(FiltreGrubu))
        return QString();
    // A blank field is tested before it is wrapped: "#005#005" would not be blank.
    if (Trim(field).isEmpty() || FVtFiltreDateEdit)
        return QString();
    const TDateTime time = Time();
    // A time stamp field is wrapped in "#005" on both sides. A field expression that contains CAST
    // or CONVERT is taken as already converted and is left unwrapped.
    if (FFieldType == dtTimeStamp && !field.contains(QStringLiteral("CAST")) && !field.contains(QStringLiteral("CONVERT")))
        field = QStringLiteral("#005") + field + QStringLiteral("#005");
    // Null tests run before the empty-time check, so they still apply when no time was entered.
    if (FFilterType >= dftIsNull)
        return FilterNullCondition(field, FFilterType);
    // A time of exactly 1.0 means no time was entered.
    if (time == 1.0)
        return QString();
    return QStringLiteral(" AND ") + field + FilterCompareOperator(FFilterType) + u'\''
           + FilterTimeText(time, DatabaseType) + u'\'';
}

std::unique_ptr<TVtFilterServiceCriteria> TVtFiltreTimeEdit::GetFilterCodeEx(const QString& FieldName,
                                                                             const QString& FilterGroup)
{
    return SqlFilterServiceCriteria(GetFilterCode(FieldName, FilterGroup));
}

}  // namespace vt
