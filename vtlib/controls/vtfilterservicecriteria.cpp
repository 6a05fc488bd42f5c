/*
 * Turns a filter edit's text or SQL condition into a TVtFilterServiceCriteria. OperatorOf maps the
 * filter type to a comparison, BuildFilterServiceCriteria splits the text into values, and
 * SqlFilterServiceCriteria wraps a ready condition as SQL code.
 */
#include "vtlib/controls/vtfilterservicecriteria.h"

#include "platform/rtl/sysutils.h"

#include <QRegularExpression>

namespace vt {

namespace {

TVtFilterServiceCompOperator OperatorOf(TFilterType AFilterType)
{
    switch (AFilterType) {
    case ftEsit:
        return afcoEqual;
    case ftKucuk:
        return afcoLess;
    case ftBuyuk:
        return afcoGreater;
    case ftEsitDegil:
        return afcoNotEqual;
    case ftKucukEsit:
        return afcoLessAndEqual;
    case ftBuyukEsit:
        return afcoGreaterAndEqual;
    case ftLike1:
        return afcoLike1;
    case ftNotLike1:
        return afcoNotLike1;
    case ftLike2:
        return afcoLike2;
    case ftNotLike2:
        return afcoNotLike2;
    case ftIsNull:
        return afcoIsNull;
    case ftIsNotNull:
        return afcoIsNotNull;
    case ftEmpty:
        return afcoEmpty;
    case ftSQLCode:
        break;
    }
    // ftSQLCode, and any value not listed above, falls through to afcoSQLCode.
    return afcoSQLCode;
}

}  // namespace

std::unique_ptr<TVtFilterServiceCriteria> BuildFilterServiceCriteria(const QString& AFieldName, const QString& AText,
                                                                     const QString& AAyirac, TFilterType AFilterType)
{
    if (Trim(AFieldName).isEmpty() && AFilterType != ftSQLCode)
        return nullptr;
    QStringList values;
    // Null checks ignore AText, so they return a criterion with no values.
    const bool noValues = AFilterType == ftIsNull || AFilterType == ftIsNotNull;
    if (!noValues) {
        QString text = AText;
        // For AText "A;B;;C" with AAyirac ";", the text becomes four lines and the values are A, B
        // and C; the blank line is dropped.
        if (!AAyirac.isEmpty())
            text.replace(AAyirac, QStringLiteral("\n"));
        // The lines of a string list's text: CR LF, CR and LF each end one.
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        for (const QString& line : text.split(lineBreak))
            if (!Trim(line).isEmpty())
                values.append(line);
    }
    if (values.isEmpty() && !noValues)
        return nullptr;
    auto result = std::make_unique<TVtFilterServiceCriteria>();
    result->FieldName = AFieldName;
    result->CompOperator = OperatorOf(AFilterType);
    result->Values = values;
    return result;
}

std::unique_ptr<TVtFilterServiceCriteria> SqlFilterServiceCriteria(const QString& ACondition)
{
    if (Trim(ACondition).isEmpty())
        return nullptr;
    // The first four characters are dropped, so " AND X>1" becomes " X>1", and the field name is
    // left empty as ftSQLCode allows.
    return BuildFilterServiceCriteria(QString(), ACondition.mid(4), QString(), ftSQLCode);
}

}  // namespace vt
