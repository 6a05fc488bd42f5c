/*
 * A read-only edit under a grid column that shows one aggregate of a field (sum, average, count,
 * maximum or minimum); its button opens the grid tools popup to choose the operation. ShowResult
 * turns the accumulators Toplam, Sayisi, Max and Min into the shown text for the current
 * operation, and ResetValues zeroes them. SetField binds the field, the data link and the per-grid
 * settings file. The operation in use is written back to that file when the edit is destroyed, if
 * it differs from the remembered one.
 */
#include "vtlib/controls/vtfootercalcedit.h"

#include "platform/db/datasource.h"
#include "platform/db/fieldclasses.h"
#include "platform/rtl/inifiles.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/slistbox.h"
#include "vtlib/controls/ivtgenel.h"
#include "vtlib/controls/k_vtrxdbgridgenelbasef.h"
#include "vtlib/controls/vt_summaryfootercollection.h"
#include "vtlib/controls/vtpopup.h"
#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/controls/vtrxdbgrid_p.h"
#include "vtlib/controls/vtsummaryfooter.h"

#include <QDir>
#include <QIcon>
#include <QToolButton>

namespace vt {

namespace {

// The glyph of each operation in the tools form's ImageList16.
int GlyphIndex(TMathType AType)
{
    // The indices follow the order of the operations in the image list; mtnone and any other value
    // use glyph 5.
    switch (AType) {
    case mttoplami: return 0;
    case mtortlamasi: return 1;
    case mtsayisi: return 2;
    case mtmax: return 3;
    case mtmin: return 4;
    default: return 5;
    }
}

QString DisplayFormatOf(const db::TField* AField)
{
    // Only numeric fields carry a display format; other fields and null give an empty format.
    const auto* numeric = dynamic_cast<const db::TNumericField*>(AField);
    return numeric ? numeric->DisplayFormat() : QString();
}

const QString kSection;  // the operation lives in the section with the empty name
const QString kMathType = QStringLiteral("MathType");

}  // namespace

TVtFooterCalcEdit::TVtFooterCalcEdit(QWidget* AParent)
    : vcl::TsComboEdit(AParent), FDataLink(std::make_unique<db::TFieldDataLink>())
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setReadOnly(true);
    setFrame(true);
    QFont own = font();
    own.setPointSize(8);
    own.setBold(false);
    own.setItalic(false);
    own.setUnderline(false);
    own.setStrikeOut(false);
    setFont(own);
    Button()->setText(QString());
    Button()->setCursor(Qt::PointingHandCursor);
    // Data changes of the field reach FieldDataChange, which rewrites the text only when the
    // display format has changed.
    FDataLink->OnDataChange = [this](db::TFieldDataLink&) { FieldDataChange(); };
}

TVtFooterCalcEdit::~TVtFooterCalcEdit()
{
    try {
        // Writes only when a field was bound and the operation differs from the remembered one, so
        // an unchanged choice leaves the file untouched.
        if (FIniFile && !FFieldName.isEmpty() && FMathType != FRemembered) {
            FIniFile->WriteInteger(kSection, kMathType, int(FMathType));
            FIniFile->UpdateFile();
        }
    } catch (const std::exception&) {
        // A box that goes cannot report; the operation is chosen again next time.
    }
    // The data link is unbound here, before the link itself is destroyed after this body.
    FDataLink->SetDataSource(nullptr);
}

TVtSummaryFooter* TVtFooterCalcEdit::Footer() const
{
    // The footer is found as the parent widget; with any other parent, Grid returns nullptr and
    // the settings, hint and popup steps are skipped.
    return qobject_cast<TVtSummaryFooter*>(parentWidget());
}

TVTRXDBGrid* TVtFooterCalcEdit::Grid() const
{
    const TVtSummaryFooter* footer = Footer();
    return footer ? footer->Grid() : nullptr;
}

db::TField* TVtFooterCalcEdit::Field() const
{
    // The field goes with its data set's default fields: only one still in it is answered.
    if (!FField || !FDataSet || FDataSet->FindField(FFieldName) != FField)
        return nullptr;
    return FField;
}

void TVtFooterCalcEdit::SetMathType(int AValue)
{
    // A value above mtmin becomes mtmin and one below mtnone becomes mtnone. The icon is cleared
    // when the tools form or its bitmap is missing.
    FMathType = TMathType(std::clamp(AValue, int(mtnone), int(mtmin)));
    TK_VtRxDBGridGenelBaseF* form = VtGridToolsForm();
    const QPixmap glyph = form ? form->ImageList16->GetBitmap(GlyphIndex(FMathType)) : QPixmap();
    Button()->setIcon(glyph.isNull() ? QIcon() : QIcon(glyph));
}

void TVtFooterCalcEdit::SetField(db::TField* AValue)
{
    FField = AValue;
    // The data set and name are kept so that Field() can later check the field is still the one
    // its data set finds under that name.
    FDataSet = AValue ? AValue->DataSet() : nullptr;
    FFieldName = AValue ? AValue->FieldName() : QString();
    FDisplayFormat = DisplayFormatOf(AValue);
    TVTRXDBGrid* grid = Grid();
    // The data link is bound only when the grid has a data source. The settings are read either
    // way, and the first matching column's title becomes the button tooltip.
    if (FDataSet && grid && grid->DataSource()) {
        FDataLink->SetDataSource(grid->DataSource());
        FDataLink->SetFieldName(FFieldName);
    }
    ReadSettings();
    if (grid) {
        for (int i = 0; i < grid->Columns()->Count(); ++i) {
            const vcl::TColumn* column = grid->Columns()->Items(i);
            if (column->FieldName() == FFieldName) {
                SetButtonHint(column->Title()->Caption());
                break;
            }
        }
    }
}

void TVtFooterCalcEdit::ReadSettings()
{
    TVTRXDBGrid* grid = Grid();
    IVtGenel* genel = DefaultVtGenel();
    // The name joins the settings form's class name, the grid name and the field name; for class
    // TFormX, grid Grid1 and field TUTAR it is TFormX_Grid1_TUTAR. A name that PlainFileNamePart
    // rejects gets no file.
    const QString name = grid ? vcl::ClassName(TVtSummaryFooter::SettingsForm(*grid)) + u'_' + grid->objectName() +
                                    u'_' + FFieldName
                              : QString();
    // The file is opened once per edit; later calls reuse it even after the field changes.
    if (!FIniFile && genel && grid && gridimpl::PlainFileNamePart(name)) {
        const QString folder = genel->IniDizini() + QStringLiteral("Grid_SummaryFooter/");
        QDir().mkpath(folder);
        FIniFile = std::make_unique<TIniFile>(folder + name + QStringLiteral(".ini"));
    }
    // -1 means no operation is stored.
    const int stored = FIniFile ? FIniFile->ReadInteger(kSection, kMathType, -1) : -1;
    TMathType design = mtnone;
    if (grid) {
        // The design-time names are kept in upper case: the field's name is matched so.
        for (int i = 0; i < grid->Vt_SummaryFooterMT()->Count(); ++i) {
            const TVt_SummaryFooterCollectionItem* item = grid->Vt_SummaryFooterMT()->Items(i);
            if (item->FieldName() == FFieldName.toUpper()) {
                design = item->MathType();
                break;
            }
        }
    }
    TMathType type = design;
    FRemembered = mtnone;
    // A design-time operation always wins and is also what counts as remembered. A stored
    // operation is used only when the design has none, and remembered is then mtnone. For example,
    // design mtnone with stored mtmax shows mtmax, and the destructor rewrites the file unless the
    // operation is set back to mtnone.
    if (stored == -1 || design != mtnone)
        FRemembered = design;
    else
        type = TMathType(std::clamp(stored, int(mtnone), int(mtmin)));
    SetMathType(type);
}

QString TVtFooterCalcEdit::SettingsFileName() const
{
    return FIniFile ? FIniFile->FileName() : QString();
}

QString TVtFooterCalcEdit::ButtonHint() const
{
    return Button()->toolTip();
}

void TVtFooterCalcEdit::SetButtonHint(const QString& AValue)
{
    Button()->setToolTip(AValue);
}

void TVtFooterCalcEdit::SetValue(double AValue)
{
    // Without a bound field the box stays blank and FValue keeps its old value.
    if (FFieldName.isEmpty())
        return;
    FValue = AValue;
    setText(FormatFloat(FDisplayFormat, AValue));
}

void TVtFooterCalcEdit::ResetValues()
{
    clear();
    Toplam = 0;
    Sayisi = 0;
    Max = 0;
    Min = 0;
    MinSet = false;
    MaxSet = false;
    FValue = 0;
}

void TVtFooterCalcEdit::ShowResult()
{
    MinSet = false;
    MaxSet = false;
    switch (FMathType) {
    case mtnone: SetValue(0); break;
    case mttoplami: SetValue(Toplam); break;
    case mtortlamasi:
        // With nothing counted, the average leaves the text as it was and no division happens;
        // Toplam 12 with Sayisi 4 shows 3.
        if (Sayisi > 0)
            SetValue(Toplam / Sayisi);
        break;
    case mtsayisi: SetValue(Sayisi); break;
    case mtmax: SetValue(Max); break;
    case mtmin: SetValue(Min); break;
    }
}

void TVtFooterCalcEdit::FieldDataChange()
{
    const db::TField* field = Field();
    if (!field)
        return;
    const QString format = DisplayFormatOf(field);
    // Only a changed format leads to a rewrite, so ordinary value changes in the data set do not
    // touch the text; FValue is then shown again in the new format.
    if (format == FDisplayFormat)
        return;
    FDisplayFormat = format;
    SetValue(FValue);
}

void TVtFooterCalcEdit::ButtonClick()
{
    TVTRXDBGrid* grid = Grid();
    TK_VtRxDBGridGenelBaseF* form = VtGridToolsForm();
    // Nothing opens unless the grid has the summary footer enabled and the tools form exists.
    if (!grid || !grid->Vt_SummaryFooterEnabled() || !form)
        return;
    // The shared tools form is pointed at this grid and this edit, and its list preselects the
    // current operation before the popup opens below the edit.
    form->GccVtRxDbGrid = grid;
    form->VtFooterCalcEdit = this;
    form->SummaryTypeList->SetItemIndex(int(FMathType));
    form->VtPopup1->ShowPopup(form->PanelSummaryType, this, vcl::alBottom);
}

}  // namespace vt
