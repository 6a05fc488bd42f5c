/*
 * Keeps a strip of value boxes under a data grid's qualifying numeric columns and fills them with
 * totals taken over the grid's data set. ChainDataSet puts Hook objects in five of the data set's
 * After events; each hook calls the handler it replaced, then Handler, which clears FCalculated
 * (except on close) and runs Calc. Unchain puts the handlers back and keeps the chain whole when
 * several footers share one data set. SetPositionRefresh makes one box per field and lays them out
 * through PlaceBox. Calc walks the records once, feeding each box its field's values.
 */
#include "vtlib/controls/vtsummaryfooter.h"

#include "platform/db/datasource.h"
#include "platform/db/fieldclasses.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "vtlib/controls/vt_summaryfootercollection.h"
#include "vtlib/controls/vtfootercalcedit.h"
#include "vtlib/controls/vtgridwalk_p.h"
#include "vtlib/controls/vtrxdbgrid.h"

#include <QScopedValueRollback>
#include <QSet>

#include <vector>

namespace vt {

namespace {

// Footer height in pixels, set once in the constructor; PlaceBox caps each box's height at the
// footer's current height.
constexpr int kHeight = 25;

// The data set's events the footer takes over, by the index of its saved handlers.
db::TDataSetNotifyEvent& Slot(db::TDataSet& ADataSet, int AIndex)
{
    // Index 4 and any other index both reach AfterClose, matching kAfterClose, so FSaved[0..4]
    // line up with the events in this order.
    switch (AIndex) {
    case 0: return ADataSet.AfterOpen;
    case 1: return ADataSet.AfterPost;
    case 2: return ADataSet.AfterDelete;
    case 3: return ADataSet.AfterRefresh;
    default: return ADataSet.AfterClose;
    }
}

constexpr int kAfterClose = 4;

// Shows the boxes' results when it ends, whatever ended the calculation.
class TShowResults {
public:
    // Holds a reference to the footer's box list, not a copy; the object lives only inside Calc,
    // within the footer's lifetime.
    TShowResults(const db::TDataSet* ADataSet, const QList<QPointer<TVtFooterCalcEdit>>& ABoxes)
        : FDataSet(ADataSet), FBoxes(ABoxes)
    {
    }
    ~TShowResults()
    {
        // No box is asked to show its result when the data set is gone or has no records.
        if (!FDataSet || FDataSet->RecordCount() <= 0)
            return;
        for (TVtFooterCalcEdit* box : FBoxes)
            if (box)
                box->ShowResult();
    }

private:
    const db::TDataSet* FDataSet;
    const QList<QPointer<TVtFooterCalcEdit>>& FBoxes;
};

}  // namespace

std::function<QWidget*(const TVTRXDBGrid& AGrid)> TVtSummaryFooter::SettingsFormHook;

// A named functor rather than a lambda, so Unchain can recognise footer entries with
// std::function::target and read which footer put each one there.
template <int N>
struct TVtSummaryFooter::Hook {
    TVtSummaryFooter* Footer;
    void operator()(db::TDataSet& ADataSet) const { Footer->Handler<N>(ADataSet); }
};

TVtSummaryFooter::TVtSummaryFooter(QWidget* AGrid) : vcl::TsPanel(AGrid)
{
    setObjectName(QStringLiteral("VtSummaryFooter"));
    SetBevelOuter(vcl::bvNone);
    SetBevelInner(vcl::bvNone);
    SetColor(QColor(0xE6, 0xE6, 0xE6));
    setAutoFillBackground(true);
    resize(width(), kHeight);
}

// Unchaining first means the data set stops calling Handler before the boxes it would update are
// deleted.
TVtSummaryFooter::~TVtSummaryFooter()
{
    Unchain();
    qDeleteAll(std::exchange(FBoxes, {}));
}

TVTRXDBGrid* TVtSummaryFooter::Grid() const
{
    return qobject_cast<TVTRXDBGrid*>(parentWidget());
}

db::TDataSet* TVtSummaryFooter::DataSet() const
{
    return FDataSet;
}

TVtFooterCalcEdit* TVtSummaryFooter::Items(int AIndex) const
{
    // Out-of-range indexes and boxes already deleted (the QPointer cleared) both give nullptr.
    return AIndex >= 0 && AIndex < FBoxes.size() ? FBoxes[AIndex].data() : nullptr;
}

TVtFooterCalcEdit* TVtSummaryFooter::BoxOf(const db::TField* AField) const
{
    // Boxes are keyed by field pointer, so two columns over the same field share one box; a null
    // AField matches nothing.
    for (TVtFooterCalcEdit* box : FBoxes)
        if (box && AField && box->Field() == AField)
            return box;
    return nullptr;
}

QWidget* TVtSummaryFooter::SettingsForm(const TVTRXDBGrid& AGrid)
{
    // A hook that is unset or returns nullptr falls back to the grid's parent form, and failing
    // that to its top-level window.
    if (SettingsFormHook)
        if (QWidget* form = SettingsFormHook(AGrid))
            return form;
    QWidget* form = vcl::GetParentForm(&AGrid);
    return form ? form : AGrid.window();
}

template <int N>
void TVtSummaryFooter::Handler(db::TDataSet& ADataSet)
{
    // The handler found in the slot runs first, so the data set's own reaction is finished before
    // the totals are taken.
    if (FSaved[N])
        FSaved[N](ADataSet);
    if (N != kAfterClose)
        FCalculated = false;
    Calc();
}

void TVtSummaryFooter::ChainDataSet()
{
    Unchain();
    TVTRXDBGrid* grid = Grid();
    // No grid, data source or data set leaves the footer unchained, because Unchain has already
    // run.
    db::TDataSet* ds = grid && grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
    if (!ds)
        return;
    FDataSet = ds;
    // Expands to five assignments, N = 0..4. Each slot's current handler moves into FSaved[N], and
    // the slot gets Hook<N> for this footer. A second footer that chains into the same set
    // therefore saves the first footer's hook.
    [&]<int... N>(std::integer_sequence<int, N...>) {
        ((FSaved[N] = std::exchange(Slot(*ds, N), Hook<N>{this})), ...);
    }(std::make_integer_sequence<int, 5>());
}

void TVtSummaryFooter::Unchain()
{
    if (!FDataSet)
        return;
    // A footer chained in after this one keeps this one's saved handler in its place, so that
    // the chain stays whole whichever goes first.
    const auto unchain = [this]<int N>(std::integral_constant<int, N>) {
        // Starts at the data set's slot and follows saved handlers. Example: footer A chains, then
        // B. When A unchains, the slot holds B's hook, so the walk moves to B's FSaved[N], finds
        // A's own hook there and puts A's saved handler in its place. The walk stops at any slot
        // that holds something other than a footer hook.
        db::TDataSetNotifyEvent* slot = &Slot(*FDataSet, N);
        while (const auto* hook = slot->template target<Hook<N>>()) {
            if (hook->Footer == this) {
                *slot = std::move(FSaved[N]);
                break;
            }
            slot = &hook->Footer->FSaved[N];
        }
        FSaved[N] = nullptr;
    };
    [&]<int... N>(std::integer_sequence<int, N...>) {
        (unchain(std::integral_constant<int, N>()), ...);
    }(std::make_integer_sequence<int, 5>());
    FDataSet = nullptr;
}

bool TVtSummaryFooter::Qualifies(const db::TField* AField) const
{
    const TVTRXDBGrid* grid = Grid();
    // A field qualifies only if it is numeric and the grid either enables the footer for every
    // column or lists the field's upper-cased name in Vt_SummaryFooterMT.
    if (!grid || !dynamic_cast<const db::TNumericField*>(AField))
        return false;
    return grid->Vt_SummaryFooterEnabled() || grid->Vt_SummaryFooterMT()->FindItem(AField->FieldName().toUpper());
}

void TVtSummaryFooter::SetPositionRefresh()
{
    TVTRXDBGrid* grid = Grid();
    if (!grid)
        return;
    // Records the boxes placed in this pass so the loop below can hide the rest, which are kept
    // rather than freed.
    QSet<TVtFooterCalcEdit*> placed;
    vcl::TDBGridColumns* columns = grid->Columns();
    for (int i = 0; i < columns->Count(); ++i) {
        db::TField* field = columns->Items(i)->Field();
        if (!field || !Qualifies(field))
            continue;
        TVtFooterCalcEdit* box = BoxOf(field);
        // A new box starts hidden; PlaceBox shows it only when its column has width and is in
        // view. The button follows the grid-wide switch.
        if (!box) {
            box = new TVtFooterCalcEdit(this);
            vcl::SetOwner(box, this);
            box->hide();
            box->SetField(field);
            box->SetShowButton(grid->Vt_SummaryFooterEnabled());
            FBoxes.append(box);
        }
        PlaceBox(box, i);
        placed.insert(box);
    }
    // A box whose column went, or whose field its data set dropped, shows nothing.
    for (TVtFooterCalcEdit* box : FBoxes)
        if (box && !placed.contains(box))
            box->hide();
}

void TVtSummaryFooter::PlaceBox(TVtFooterCalcEdit* ABox, int AColumn)
{
    const TVTRXDBGrid* grid = Grid();
    // Grid columns: the indicator is column 0; hidden columns are 0 wide and take no room.
    const int offset = grid->IndicatorOffset();
    const auto width = [grid, offset](int AIndex) { return grid->ColWidths(AIndex + offset); };
    if (width(AColumn) <= 0) {
        ABox->hide();
        return;
    }
    const int fixed = grid->FixedCols();
    const int first = grid->LeftCol() - offset;  // the first scrolling column shown
    // Worked example: an indicator 12 wide (offset 1), no fixed columns and LeftCol 3, so first is
    // 2. Column 4 starts at 12 + width(2) + width(3), and columns 0 and 1 are hidden as scrolled
    // out.
    int left = offset ? grid->ColWidths(0) : 0;
    if (AColumn < fixed) {
        for (int j = 0; j < AColumn; ++j)
            left += width(j);
    } else if (AColumn < first) {
        ABox->hide();  // scrolled out of view to the left
        return;
    } else {
        for (int j = 0; j < fixed; ++j)
            left += width(j);
        for (int j = first; j < AColumn; ++j)
            left += width(j);
    }
    // Making the box one pixel narrower than its column leaves a gap between neighbours; the
    // height is the box's preferred height, capped at the footer's.
    ABox->setGeometry(left, 0, width(AColumn) - 1, std::min(ABox->sizeHint().height(), height()));
    ABox->show();
}

void TVtSummaryFooter::CloseDataSet()
{
    // The boxes are freed, not hidden, so SetPositionRefresh must run again to make boxes for the
    // next fields.
    FRecordCount = 0;
    qDeleteAll(std::exchange(FBoxes, {}));
}

void TVtSummaryFooter::Calc()
{
    // Giving the controls back after the walk reaches the grid's data-change step, which may ask
    // for the sums again: not while they are being made.
    if (FCalculating)
        return;
    // The rollback clears the flag on every exit, including an exception thrown from the walk.
    const QScopedValueRollback calculating(FCalculating, true);
    db::TDataSet* ds = FDataSet;
    const TVTRXDBGrid* grid = Grid();
    // Declared before any early return, so every path past the guard ends by showing results.
    // Locals are destroyed in reverse order: the walk below ends first, then the results are
    // shown, then FCalculating is cleared.
    const TShowResults show(ds, FBoxes);
    if (!ds || !grid || !grid->Vt_SummaryFooter())
        return;
    // Recorded for ControlsWereDisabled; the walk is skipped while the data set's controls are
    // disabled.
    FControlsDisabled = ds->ControlsDisabled();
    if (FControlsDisabled)
        return;
    const bool any = std::any_of(FBoxes.cbegin(), FBoxes.cend(),
                                 [](const TVtFooterCalcEdit* box) { return box && box->MathType() != mtnone; });
    if (!any)
        return;
    // The shortcut holds only when the count matches the last completed walk and no Handler has
    // cleared FCalculated since. For example, an edit that is posted keeps the count, but
    // AfterPost clears FCalculated.
    const int count = ds->RecordCount();
    if (count == FRecordCount && FCalculated)
        return;
    // Moving the cursor would post or drop the record being edited: the sums wait for it.
    if (ds->State() == db::dsEdit || ds->State() == db::dsInsert)
        return;
    struct TTarget {
        TVtFooterCalcEdit* Box;
        db::TField* Field;
    };
    std::vector<TTarget> targets;
    for (TVtFooterCalcEdit* box : FBoxes) {
        if (!box)
            continue;
        // Every box is reset, including one with mtnone, so a data set with no records leaves all
        // boxes at their reset values.
        box->ResetValues();
        if (db::TField* field = box->Field())
            targets.push_back({box, field});
    }
    // Zeroed before the walk, so a walk cut short by an exception never leaves a count that
    // matches the data set.
    FRecordCount = 0;
    if (count <= 0)
        return;
    const TGridDataSetWalk walk(*ds, true);
    for (ds->First(); !ds->Eof(); ds->Next()) {
        for (const TTarget& target : targets) {
            const bool null = target.Field->IsNull();
            // A null value is passed as 0.0 with the null flag set, and AddValue decides how to
            // treat it.
            target.Box->AddValue(null ? 0.0 : target.Field->AsFloat(), null);
        }
    }
    FRecordCount = count;
    FCalculated = true;
}

}  // namespace vt
