/*
 * Turns the chosen date, which a linked time filter's time can complete, into an SQL condition for
 * the helper component. The structured form only wraps that SQL text. A linked time edit whose
 * time is 1.0 counts as absent, so then only the day is compared.
 */
#include "vtlib/controls/vtfiltredateedit.h"

#include "platform/rtl/sysutils.h"
#include "vtlib/controls/filtercondition.h"
#include "vtlib/controls/vtfiltretimeedit.h"

namespace vt {

TVtFiltreDateEdit::TVtFiltreDateEdit(QWidget* AParent) : vcl::TsDateEdit(AParent)
{
}

TVtFiltreDateEdit::~TVtFiltreDateEdit() = default;

TVtFiltreTimeEdit* TVtFiltreDateEdit::F_VtFltTimeEdit() const
{
    return FVtFiltreTimeEdit;
}

void TVtFiltreDateEdit::SetF_VtFltTimeEdit(TVtFiltreTimeEdit* AValue)
{
    FVtFiltreTimeEdit = AValue;
}

QWidget* TVtFiltreDateEdit::F_VtFltTimeEditWidget() const
{
    return FVtFiltreTimeEdit;
}

void TVtFiltreDateEdit::SetF_VtFltTimeEditWidget(QWidget* AValue)
{
    FVtFiltreTimeEdit = qobject_cast<TVtFiltreTimeEdit*>(AValue);
}

QString TVtFiltreDateEdit::GetTanim() const
{
    return QStringLiteral("VELTROSA TVtFiltreDateEdit\r\nVeltrosa Yazılım\r\n29.06.2005");
}

QString TVtFiltreDateEdit::GetFilterCode(const QString& FieldName, const QString& FiltreGrubu) const
{
    QString field = FieldFor(FieldName);
    if (!InGroup(FiltreGrubu) || Trim(field).isEmpty())
        return QString();
    const bool withTime = FVtFiltreTimeEdit && FVtFiltreTimeEdit->Time() != 1.0;
    // Without a time, a time stamp field is cut to midnight so that equality with a date matches
    // any moment of that day. DatabaseType 0 does this with two casts and 1 with the
    // day-difference idiom; any other kind leaves the field as it is.
    if (!withTime && FFieldType == dtTimeStamp) {
        if (DatabaseType == 0)
            field = QStringLiteral("CAST(CAST(%1 AS DATE) AS TIMESTAMP)").arg(field);
        else if (DatabaseType == 1)
            field = QStringLiteral("DATEADD(DAY,DATEDIFF(DAY,0,%1),0)").arg(field);
    }
    // Null tests come before the date check, so they apply even when the date is empty.
    if (FFilterType >= dftIsNull)
        return FilterNullCondition(field, FFilterType);
    const TDateTime date = Date();
    if (date <= 0)
        return QString();
    const QString compare = FilterCompareOperator(FFilterType);
    if (!withTime)
        return QStringLiteral(" AND ") + field + compare + u'\'' + FilterDateText(date) + u'\'';
    const QString literal = FilterDateText(date) + u' ' + FilterTimeText(FVtFiltreTimeEdit->Time(), DatabaseType);
    // With a time, the literal joins the date text, a blank and the time text, all inside one pair
    // of quotes.
    return QStringLiteral(" AND %1 %2").arg(field, compare + u'\'' + literal + u'\'');
}

std::unique_ptr<TVtFilterServiceCriteria> TVtFiltreDateEdit::GetFilterCodeEx(const QString& FieldName,
                                                                             const QString& FilterGroup)
{
    return SqlFilterServiceCriteria(GetFilterCode(FieldName, FilterGroup));
}

}  // namespace vt
