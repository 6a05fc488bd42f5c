// The function library's routines on grids, queries and fields.
#include "vtlib/script/scriptlibrary_p.h"

#include "vtlib/core/data/vtadquery.h"
#include "vtlib/genel/vtgenelcmp.h"

#include "platform/db/dbrtti.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/fields.h"
#include "platform/rtti/rttitypes.h"
#include "platform/vcl/column.h"
#include "platform/vcl/dbgrid.h"

#include <memory>

namespace vt::scriptlib {

namespace {

// Every grid routine goes through this checked cast: a null pointer or an object that is not a
// TDBGrid raises EInvalidCast instead of reaching the grid's members.
vcl::TDBGrid* Grid(QObject* AGrid)
{
    auto* grid = qobject_cast<vcl::TDBGrid*>(AGrid);
    if (!grid)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    return grid;
}

}  // namespace

QObject* GridColumnAdd(QObject* AGrid, const QString& AFieldName, const QString& ACaption, int AWidth)
{
    // The column is appended after the grid's existing ones, so repeated calls keep adding; it is
    // handed back as a QObject for the script to adjust further.
    vcl::TColumn* column = Grid(AGrid)->Columns()->Add();
    column->SetFieldName(AFieldName);
    column->Title()->SetCaption(ACaption);
    column->SetWidth(AWidth);
    return column;
}

void GridColumnsCreate(QObject* AGrid, const QStringList& AFieldNames, const QStringList& ACaptions,
                       const QList<int>& AWidths)
{
    vcl::TDBGrid* grid = Grid(AGrid);
    // Captions and widths are read at the field's position: arrays of other lengths would be
    // read past their end, so they are refused before the grid loses its columns.
    if (ACaptions.size() != AFieldNames.size() || AWidths.size() != AFieldNames.size())
        throw EArgumentException(QStringLiteral("GridColumnsCreate: %1 field names, %2 captions and %3 widths")
                                     .arg(AFieldNames.size())
                                     .arg(ACaptions.size())
                                     .arg(AWidths.size()));
    // The catch closes the update bracket when an add throws, then rethrows, so a failed call
    // cannot leave the column collection stuck in update mode.
    grid->Columns()->BeginUpdate();
    try {
        grid->Columns()->Clear();
        // Each call goes back through Grid's cast; an empty AFieldNames leaves the grid with no
        // columns at all.
        for (qsizetype i = 0; i < AFieldNames.size(); ++i)
            GridColumnAdd(grid, AFieldNames[i], ACaptions[i], AWidths[i]);
    } catch (...) {
        grid->Columns()->EndUpdate();
        throw;
    }
    grid->Columns()->EndUpdate();
}

void ExecSQL(TVtGenelCmp& AGenel, db::TADConnection* AConnection, const QString& ASql)
{
    // The unique_ptr frees the query on every exit, including when ExecSQL throws, in which case
    // nothing is committed.
    std::unique_ptr<TVtAdQuery> query(AGenel.QueryCreate(AConnection, QString(), false, nullptr));
    query->SQL().SetText(ASql);
    query->ExecSQL();
    // With a null connection the statement still runs, but there is no commit.
    if (AConnection)
        AConnection->Commit();
}

db::TField* CreateField(db::TDataSet* ADataSet, const QString& AFieldTypeName, const QString& AFieldName, int ASize,
                        bool ACalcField)
{
    // The type is resolved before ADataSet is checked, so an unknown type name reports
    // EClassNotFound even when no data set is given; a field already made is freed by the
    // unique_ptr if the data set check then throws.
    const db::TFieldClass fieldClass = TVtGenelCmp::StrToFieldClass(AFieldTypeName);
    std::unique_ptr<db::TField> field = db::CreateField(fieldClass);
    if (!field)
        throw rtti::EClassNotFound(QStringLiteral("Class %1 not found").arg(AFieldTypeName.trimmed()));
    if (!ADataSet)
        throw EArgumentException(QStringLiteral("CreateField needs a data set"));
    field->SetFieldName(AFieldName);
    // Numeric fields keep their own size, so ASize is ignored for them.
    if (!field->InheritsFrom(QStringLiteral("TNumericField")))
        field->SetSize(ASize);
    if (ACalcField)
        field->SetFieldKind(db::fkCalculated);
    // The field moves into the data set, which owns it from here; the pointer returned belongs to
    // the data set.
    return ADataSet->AddField(std::move(field));
}

void FieldHassAyarla1(db::TDataSet* ADataSet, const QStringList& AFields, const QString& ADisplayFormat,
                      const QString& AEditFormat)
{
    if (!ADataSet)
        return;
    for (const QString& name : AFields) {
        db::TField* field = ADataSet->FindField(name);
        // Unknown names and fields without a DisplayFormat are skipped whole, so such a field gets
        // no EditFormat either.
        if (!field || !field->HasProperty(QStringLiteral("DisplayFormat")))
            continue;
        field->SetPropValue(QStringLiteral("DisplayFormat"), Variant(ADisplayFormat));
        field->SetPropValue(QStringLiteral("EditFormat"), Variant(AEditFormat));
    }
}

}  // namespace vt::scriptlib
