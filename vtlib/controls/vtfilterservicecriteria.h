#pragma once
// A filter as a structured criterion instead of SQL text: the field, the comparison and the
// values. The filter edits offer it through IFilterService.

#include "vtlib/controls/vtfiltretypes.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace vt {

class TVtFilterServiceCriteria {
public:
    QString FieldName;
    TVtFilterServiceCompOperator CompOperator = afcoEqual;
    QStringList Values;
};

// What a filter edit answers besides its SQL condition. The caller owns the criterion.
class IFilterService {
public:
    virtual ~IFilterService() = default;
    // The edit's filter for the group as a criterion; nullptr when the group differs or the edit
    // holds nothing to filter by. An empty FieldName means the edit's own field.
    virtual std::unique_ptr<TVtFilterServiceCriteria> GetFilterCodeEx(const QString& FieldName,
                                                                      const QString& FilterGroup) = 0;
};

// The criterion of a text: AText split into lines at every AAyirac (an empty separator splits only
// at line breaks), each line that is not blank a value as written; ftIsNull and ftIsNotNull take
// no values. nullptr when the trimmed field name is blank (unless AFilterType is ftSQLCode), and
// when there are no values for an operator other than ftIsNull and ftIsNotNull.
std::unique_ptr<TVtFilterServiceCriteria> BuildFilterServiceCriteria(const QString& AFieldName, const QString& AText,
                                                                     const QString& AAyirac, TFilterType AFilterType);

// The criterion of a date, time or number edit's condition ACondition: nullptr for a blank one,
// else the condition without its leading " AND" as ftSQLCode text.
std::unique_ptr<TVtFilterServiceCriteria> SqlFilterServiceCriteria(const QString& ACondition);

}  // namespace vt

#define VT_IFilterService_iid "{3841D802-C5BD-4B4E-8B74-DAA0D20D11DE}"
Q_DECLARE_INTERFACE(vt::IFilterService, VT_IFilterService_iid)
