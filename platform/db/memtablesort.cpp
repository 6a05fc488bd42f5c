// The memory table's sort by field names.

#include "platform/db/dberror.h"
#include "platform/db/memtable.h"

#include <QRegularExpression>

namespace vt::db {

namespace {

// -1, 0 or 1 for two stored values of one field; null first.
int CompareStored(const QVariant& a, const QVariant& b, bool caseInsensitive)
{
    // Nulls sort first: a null against a value gives 0-1 = -1, a value against a null gives 1-0 =
    // 1, and two nulls give 0.
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    // Text on either side makes both compare as text, so the number 10 against the text "9" orders
    // as "10" against "9".
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    // Values Qt cannot order (Unordered) count as equal, which leaves the next field to decide.
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    return 0;
}

}  // namespace

void TMemTable::SortOnFields(const QString& fieldNames, bool caseInsensitive, bool descending)
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    QList<int> columns;
    for (const QString& name : fieldNames.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        const TField* field = FieldByName(name.trimmed());
        if (field->FieldKind() != fkData)
            throw EDatabaseError(QStringLiteral("Field '%1' is not a data field").arg(field->FieldName()));
        // FieldNo counts from 1, while the row columns count from 0.
        columns.append(field->FieldNo() - 1);
    }
    SortRows(columns, [caseInsensitive, descending](const QVariantList& a, const QVariantList& b) {
        // The first unequal field decides; fully equal keys return false, which keeps the ordering
        // strict as the sort needs.
        for (int k = 0; k < a.size() && k < b.size(); ++k) {
            const int order = CompareStored(a.at(k), b.at(k), caseInsensitive);
            if (order != 0)
                return descending ? order > 0 : order < 0;
        }
        return false;
    });
}

}  // namespace vt::db
