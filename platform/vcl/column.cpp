/*
 * TDBGridColumns keeps the grid's TColumn list in FItems and is the QObject parent of those
 * columns; each TColumn owns its TColumnTitle. A property that was never set is read through to
 * the field or the grid on each call, so it follows later changes there. Every setter ends in
 * TColumn::Changed, which clears the default flag of all columns and asks TDBGridColumns::Changed
 * to lay the grid out, either at once or at the last EndUpdate. Default columns come only from
 * RebuildColumns, built from the data set's visible fields.
 */
#include "platform/vcl/column.h"

#include "platform/db/datasetmodel.h"
#include "platform/db/fields.h"
#include "platform/vcl/dbgrid.h"

#include <QFontMetrics>

namespace vt::vcl {

TColumnTitle::TColumnTitle(TColumn* AColumn) : QObject(AColumn), FColumn(AColumn)
{
}

QString TColumnTitle::Caption() const
{
    // A set caption wins, even an empty one; then the field's DisplayLabel; then the bare
    // FieldName when the data set has no such field.
    if (FCaption)
        return *FCaption;
    if (const db::TField* field = FColumn->Field())
        return field->DisplayLabel();
    return FColumn->FieldName();
}

void TColumnTitle::SetCaption(const QString& AValue)
{
    FCaption = AValue;
    FColumn->Changed();
}

QFont TColumnTitle::Font() const
{
    return FFont ? *FFont : FColumn->Grid()->TitleFont();
}

void TColumnTitle::SetFont(const QFont& AValue)
{
    FFont = AValue;
    FColumn->Changed();
}

void TColumnTitle::SetFontColor(int AValue)
{
    FFontColor = AValue;
    FColumn->Changed();
}

TColor TColumnTitle::Color() const
{
    return FColor.value_or(FColumn->Grid()->FixedColor());
}

void TColumnTitle::SetColor(int AValue)
{
    FColor = AValue;
    FColumn->Changed();
}

void TColumnTitle::Assign(const TColumnTitle& ASource)
{
    FCaption = ASource.FCaption;
    FFont = ASource.FFont;
    FFontColor = ASource.FFontColor;
    FColor = ASource.FColor;
    FColumn->Changed();
}

TColumn::TColumn(TDBGrid* AGrid, bool ADefault)
    : QObject(AGrid->Columns()), FGrid(AGrid), FTitle(new TColumnTitle(this)), FDefault(ADefault)
{
}

TColumn::~TColumn()
{
    // Once the columns are going they no longer answer as such, and keep no list to leave.
    auto* columns = qobject_cast<TDBGridColumns*>(parent());
    // Delete and DropAll take the column out of FItems before deleting it, so only a column freed
    // on its own gets past this point.
    if (!columns || !columns->FItems.removeOne(this))
        return;
    // Without columns the grid shows its default ones again, as after Delete.
    if (columns->FItems.isEmpty())
        columns->RebuildColumns();
    columns->Changed();
}

void TColumn::SetFieldName(const QString& AValue)
{
    FFieldName = AValue;
    Changed();
}

db::TField* TColumn::Field() const
{
    const db::TDataSet* ds = FGrid->Model()->DataSet();
    // An empty FieldName gives nullptr without asking the data set.
    return ds && !FFieldName.isEmpty() ? ds->FindField(FFieldName) : nullptr;
}

QFont TColumn::Font() const
{
    return FFont ? *FFont : FGrid->font();
}

void TColumn::SetFont(const QFont& AValue)
{
    FFont = AValue;
    Changed();
}

void TColumn::SetFontColor(int AValue)
{
    FFontColor = AValue;
    Changed();
}

TColor TColumn::Color() const
{
    return FColor.value_or(FGrid->Color());
}

void TColumn::SetColor(int AValue)
{
    FColor = AValue;
    Changed();
}

TAlignment TColumn::Alignment() const
{
    if (FAlignment)
        return *FAlignment;
    const db::TField* field = Field();
    return field ? TAlignment(field->Alignment()) : taLeftJustify;
}

void TColumn::SetAlignment(int AValue)
{
    // Out-of-range values are pulled to the nearest end of the taLeftJustify to taCenter span.
    FAlignment = TAlignment(std::clamp(AValue, int(taLeftJustify), int(taCenter)));
    Changed();
}

int TColumn::Width() const
{
    if (FWidth)
        return *FWidth;
    const db::TField* field = Field();
    if (!field)
        return 64;
    const QFontMetrics cells(Font());
    const QFontMetrics title(FTitle->Font());
    // With DisplayWidth 10, a '0' 7 pixels wide and a 50-pixel caption: max(10 * 7 + 4, 50 + 4) =
    // 74.
    return std::max(field->DisplayWidth() * cells.horizontalAdvance(QLatin1Char('0')) + 4,
                    title.horizontalAdvance(FTitle->Caption()) + 4);
}

void TColumn::SetWidth(int AValue)
{
    // A negative width is stored as 0 and, once set, no longer follows the field.
    FWidth = std::max(AValue, 0);
    Changed();
}

bool TColumn::Visible() const
{
    if (FVisible)
        return *FVisible;
    const db::TField* field = Field();
    return !field || field->Visible();
}

void TColumn::SetVisible(bool AValue)
{
    FVisible = AValue;
    Changed();
}

void TColumn::SetButtonStyle(int AValue)
{
    FButtonStyle = TColumnButtonStyle(std::clamp(AValue, int(cbsAuto), int(cbsNone)));
}

int TColumn::Index() const
{
    // -1 when the column is not in the list.
    return int(FGrid->Columns()->FItems.indexOf(const_cast<TColumn*>(this)));
}

void TColumn::SetIndex(int AValue)
{
    QList<TColumn*>& items = FGrid->Columns()->FItems;
    const int from = Index();
    // With four columns, SetIndex(10) moves this column to position 3.
    const int to = std::clamp(AValue, 0, int(items.size()) - 1);
    if (from < 0 || from == to)
        return;
    items.move(from, to);
    Changed();
}

// FDefault is not copied; the layout request comes from the title's Assign at the end, which calls
// Changed.
void TColumn::Assign(const TColumn& ASource)
{
    FFieldName = ASource.FFieldName;
    FFont = ASource.FFont;
    FFontColor = ASource.FFontColor;
    FColor = ASource.FColor;
    FAlignment = ASource.FAlignment;
    FWidth = ASource.FWidth;
    FVisible = ASource.FVisible;
    FPickList = ASource.FPickList;
    FDropDownRows = ASource.FDropDownRows;
    FReadOnly = ASource.FReadOnly;
    FButtonStyle = ASource.FButtonStyle;
    FTitle->Assign(*ASource.FTitle);
}

void TColumn::Changed()
{
    // A default column that is changed keeps the change: the grid's columns become its own.
    if (FDefault) {
        // State looks only at the first column, so every flag is cleared: the set then stays
        // csCustomized and RebuildColumns no longer replaces it.
        for (TColumn* column : FGrid->Columns()->FItems)
            column->FDefault = false;
    }
    FGrid->Columns()->Changed();
}

TDBGridColumns::TDBGridColumns(TDBGrid* AGrid) : QObject(AGrid), FGrid(AGrid)
{
}

TColumn* TDBGridColumns::Add()
{
    // In the default state the field-made columns are freed before the first added one.
    if (State() == csDefault)
        DropAll();
    auto* column = new TColumn(FGrid, false);
    FItems.append(column);
    Changed();
    return column;
}

TColumn* TDBGridColumns::Items(int AIndex) const
{
    return AIndex >= 0 && AIndex < FItems.size() ? FItems[AIndex] : nullptr;
}

void TDBGridColumns::Clear()
{
    DropAll();
    // DropAll leaves the list empty, so State is csDefault and RebuildColumns refills it from the
    // fields.
    RebuildColumns();
    Changed();
}

void TDBGridColumns::Delete(int AIndex)
{
    if (AIndex < 0 || AIndex >= FItems.size())
        return;
    delete FItems.takeAt(AIndex);
    // Without columns the grid shows its default ones again, as after Clear.
    if (FItems.isEmpty())
        RebuildColumns();
    Changed();
}

TDBGridColumnsState TDBGridColumns::State() const
{
    // An empty list counts as the default state.
    return !FItems.isEmpty() && !FItems.first()->IsDefault() ? csCustomized : csDefault;
}

void TDBGridColumns::RebuildColumns()
{
    if (State() != csDefault)
        return;
    QStringList names;
    const db::TDataSet* ds = FGrid->Model()->DataSet();
    // Without an active data set the names stay empty, so any default columns are all dropped.
    if (ds && ds->Active()) {
        for (const db::TField* field : ds->Fields()) {
            if (field->Visible())
                names.append(field->FieldName());
        }
    }
    QStringList current;
    for (const TColumn* column : FItems)
        current.append(column->FFieldName);
    if (current == names)
        return;  // the same fields: the columns keep the widths the user gave them
    DropAll();
    for (const QString& name : names) {
        // FFieldName is written directly so that Changed, which would clear the default flags, is
        // not called for each new column.
        auto* column = new TColumn(FGrid, true);
        column->FFieldName = name;
        FItems.append(column);
    }
}

void TDBGridColumns::Assign(const TDBGridColumns& ASource)
{
    if (&ASource == this)
        return;
    // Each copied column's Assign reaches Changed through its title; the bracket folds those calls
    // into one layout at EndUpdate.
    BeginUpdate();
    DropAll();
    for (const TColumn* source : ASource.FItems) {
        auto* column = new TColumn(FGrid, false);
        column->Assign(*source);
        FItems.append(column);
    }
    if (FItems.isEmpty())
        RebuildColumns();
    Changed();
    EndUpdate();
}

void TDBGridColumns::BeginUpdate()
{
    ++FUpdateCount;
}

void TDBGridColumns::EndUpdate()
{
    // An unmatched EndUpdate does nothing; at the outermost one the flag is reset, and the grid is
    // laid out only if a change was deferred.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && std::exchange(FChangedInUpdate, false))
        FGrid->LayoutChanged();
}

void TDBGridColumns::Changed()
{
    if (FUpdateCount > 0) {
        FChangedInUpdate = true;
        return;
    }
    FGrid->LayoutChanged();
}

void TDBGridColumns::DropAll()
{
    // FItems is emptied before the deletes, so each column's destructor finds nothing to leave.
    const QList<TColumn*> items = std::exchange(FItems, {});
    qDeleteAll(items);
}

}  // namespace vt::vcl
