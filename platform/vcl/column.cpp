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

TColumn::TColumn(TDBGrid* AGrid, bool ADefault)
    : QObject(AGrid->Columns()), FGrid(AGrid), FTitle(new TColumnTitle(this)), FDefault(ADefault)
{
}

void TColumn::SetFieldName(const QString& AValue)
{
    FFieldName = AValue;
    Changed();
}

db::TField* TColumn::Field() const
{
    const db::TDataSet* ds = FGrid->Model()->DataSet();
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

int TColumn::Width() const
{
    if (FWidth)
        return *FWidth;
    const db::TField* field = Field();
    if (!field)
        return 64;
    const QFontMetrics cells(Font());
    const QFontMetrics title(FTitle->Font());
    return std::max(field->DisplayWidth() * cells.horizontalAdvance(QLatin1Char('0')) + 4,
                    title.horizontalAdvance(FTitle->Caption()) + 4);
}

void TColumn::SetWidth(int AValue)
{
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

int TColumn::Index() const
{
    return int(FGrid->Columns()->FItems.indexOf(const_cast<TColumn*>(this)));
}

void TColumn::Changed()
{
    FGrid->LayoutChanged();
}

TDBGridColumns::TDBGridColumns(TDBGrid* AGrid) : QObject(AGrid), FGrid(AGrid)
{
}

TColumn* TDBGridColumns::Add()
{
    if (State() == csDefault)
        DropAll();
    auto* column = new TColumn(FGrid, false);
    FItems.append(column);
    FGrid->LayoutChanged();
    return column;
}

TColumn* TDBGridColumns::Items(int AIndex) const
{
    return AIndex >= 0 && AIndex < FItems.size() ? FItems[AIndex] : nullptr;
}

void TDBGridColumns::Clear()
{
    DropAll();
    RebuildColumns();
    FGrid->LayoutChanged();
}

TDBGridColumnsState TDBGridColumns::State() const
{
    return !FItems.isEmpty() && !FItems.first()->IsDefault() ? csCustomized : csDefault;
}

void TDBGridColumns::RebuildColumns()
{
    if (State() != csDefault)
        return;
    DropAll();
    const db::TDataSetModel* model = FGrid->Model();
    for (int i = 0; i < model->columnCount(); ++i) {
        auto* column = new TColumn(FGrid, true);
        column->FFieldName = model->FieldAt(i)->FieldName();
        FItems.append(column);
    }
}

void TDBGridColumns::DropAll()
{
    const QList<TColumn*> items = std::exchange(FItems, {});
    qDeleteAll(items);
}

}  // namespace vt::vcl
