/*
 * Builds the number filter's SQL condition for its group and offers the same text through
 * IFilterService as an SQL code criterion.
 */
#include "vtlib/controls/vtfiltrecalcedit.h"

#include "platform/rtl/sysutils.h"
#include "vtlib/controls/filtercondition.h"

namespace vt {

TVtFiltreCalcEdit::TVtFiltreCalcEdit(QWidget* AParent) : vcl::TJvCalcEdit(AParent)
{
}

TVtFiltreCalcEdit::~TVtFiltreCalcEdit() = default;

QString TVtFiltreCalcEdit::GetTanim() const
{
    return QStringLiteral("VELTROSA TVtFiltreCalcEdit\r\nVeltrosa Yazılım\r\n29.06.2005");
}

QString TVtFiltreCalcEdit::FiltreKoduBul(const QString& Value) const
{
    const QString compare = FilterCompareOperator(FFilterType);
    return compare.isEmpty() ? QString() : compare + Value;
}

QString TVtFiltreCalcEdit::GetFilterCode(const QString& FieldName, const QString& FiltreGrubu) const
{
    const QString field = FieldFor(FieldName);
    if (!InGroup(FiltreGrubu) || Trim(field).isEmpty())
        return QString();
    // Types from dftIsNull on are answered before the value is read, so they give a condition even
    // when the value is 0.
    if (FFilterType >= dftIsNull)
        return FilterNullCondition(field, FFilterType);
    const double value = Value();
    // A value of 0 gives no condition, so an untouched editor leaves the filter alone.
    if (value == 0)
        return QString();
    // The condition starts with " AND " so it can be appended to other conditions.
    return QStringLiteral(" AND ") + field + FiltreKoduBul(FilterNumberText(value));
}

std::unique_ptr<TVtFilterServiceCriteria> TVtFiltreCalcEdit::GetFilterCodeEx(const QString& FieldName,
                                                                             const QString& FilterGroup)
{
    // The SQL text becomes an ftSQLCode criterion, and an empty condition gives nullptr.
    return SqlFilterServiceCriteria(GetFilterCode(FieldName, FilterGroup));
}

}  // namespace vt
