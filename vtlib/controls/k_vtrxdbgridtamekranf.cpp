/*
 * Builds the full-screen view and ties it to one source grid. The constructor lays out the grid,
 * the bottom panel and the hidden Esc button, then stretches the form over the primary screen.
 * SetGrid copies the source grid's data source, columns and handlers, works out the settings key
 * and file, and loads the stored interval and font size. The destructor writes those values back
 * through the same string list, so nothing is saved until SetGrid has made that list. The spin
 * edit drives Timer1, whose ticks reopen the source grid's data set, and the zoom buttons go
 * through SetFontSize.
 */
#include "vtlib/controls/k_vtrxdbgridtamekranf.h"

#include "platform/db/customquery.h"
#include "platform/db/datasource.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/button.h"
#include "platform/vcl/color.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "platform/vcl/handleexception.h"
#include "platform/vcl/sbitbtn.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/sspinedit.h"
#include "platform/vcl/timer.h"
#include "vtlib/controls/formparts_p.h"
#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/controls/vtsummaryfooter.h"

#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace vt {

namespace {

const QString kFileName = QStringLiteral("GridFullScreen.Ini");
const QString kInterval = QStringLiteral("_Interval");
const QString kFontSize = QStringLiteral("_FontSize");

// pointSize() returns -1 when a font was sized in pixels, as this form's 11-pixel font is, so the
// size QFontInfo resolves is used instead.
int PointSize(const QFont& AFont)
{
    return AFont.pointSize() > 0 ? AFont.pointSize() : QFontInfo(AFont).pointSize();
}

enum class TPicture { Close, Shrink, Enlarge };

// The buttons' 32-pixel pictures: a red cross, and a magnifier with a minus or a plus.
QPixmap Picture(TPicture AKind)
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter canvas(&picture);
    canvas.setRenderHint(QPainter::Antialiasing);
    if (AKind == TPicture::Close) {
        canvas.setPen(QPen(QColor(0xc0, 0x20, 0x20), 5, Qt::SolidLine, Qt::RoundCap));
        canvas.drawLine(7, 7, 25, 25);
        canvas.drawLine(25, 7, 7, 25);
        return picture;
    }
    canvas.setPen(QPen(QColor(0x40, 0x40, 0x40), 4, Qt::SolidLine, Qt::RoundCap));
    canvas.drawLine(19, 19, 28, 28);
    canvas.setPen(QPen(QColor(0x20, 0x50, 0x90), 3));
    canvas.setBrush(QColor(0xe8, 0xf0, 0xff));
    canvas.drawEllipse(QRect(3, 3, 19, 19));
    canvas.setPen(QPen(QColor(0x20, 0x50, 0x90), 3, Qt::SolidLine, Qt::FlatCap));
    canvas.drawLine(8, 12, 17, 12);
    if (AKind == TPicture::Enlarge)
        canvas.drawLine(12, 8, 12, 17);
    return picture;
}

}  // namespace

TK_VtRXDBGridTamEkranF::TK_VtRXDBGridTamEkranF(QObject* AOwner) : vcl::TForm(AOwner)
{
    setObjectName(QStringLiteral("K_VtRXDBGridTamEkranF"));
    SetBorderStyle(vcl::bsNone);
    vcl::SetControlColor(this, vcl::clBtnFace);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    // Laid out at 800 x 600; the anchors and alignments follow the screen's size.
    SetClientWidth(800);
    SetClientHeight(600);

    Panel1 = Owned(this, new vcl::TsPanel(this), "Panel1");
    Panel1->SetBevelOuter(vcl::bvNone);
    Panel1->setGeometry(0, 555, 800, 45);
    Panel1->SetAlign(vcl::alBottom);
    Label1 = Owned(this, new vcl::TsLabel(QStringLiteral("Otomatik Yenileme Süresi (dakika)"), Panel1), "Label1");
    Label1->move(10, 15);
    sSpinEdit1 = Owned(this, new vcl::TsSpinEdit(Panel1), "sSpinEdit1");
    sSpinEdit1->SetMinValue(0);
    sSpinEdit1->SetMaxValue(30);
    sSpinEdit1->SetValue(0);
    sSpinEdit1->setGeometry(Label1->x() + Label1->sizeHint().width() + 8, 11, 56, 22);

    // Each button is 55 wide in a 58-pixel slot counted from the right edge of the 800-pixel
    // layout: Enlarge at 626, Shrink at 684 and Close at 742. The top-right anchors keep them at
    // that edge when the form grows to the screen.
    const auto button = [this](const char* AName, TPicture APicture, int ALeft) {
        auto* result = Owned(this, new vcl::TsBitBtn(Panel1), AName);
        result->setFlat(true);
        result->SetGlyph(Picture(APicture));
        result->setIconSize(QSize(32, 32));
        result->setGeometry(ALeft, 3, 55, 39);
        vcl::SetAnchors(result, vcl::AnchorSet({vcl::akTop, vcl::akRight}));
        return result;
    };
    BtnBuyut = button("BtnBuyut", TPicture::Enlarge, 800 - 3 * 58);
    BtnKucult = button("BtnKucult", TPicture::Shrink, 800 - 2 * 58);
    BtnKapat = button("BtnKapat", TPicture::Close, 800 - 58);

    // Out of sight: it only gives Esc something to press.
    Button1 = Owned(this, new vcl::TButton(QStringLiteral("Button1"), this), "Button1");
    Button1->setGeometry(-200, -200, 75, 25);
    Button1->SetCancel(true);
    Button1->SetModalResult(vcl::mrCancel);

    VTRXDBGrid1 = Owned(this, new TVTRXDBGrid(this), "VTRXDBGrid1");
    VTRXDBGrid1->setGeometry(0, 0, 800, 555);
    VTRXDBGrid1->SetAlign(vcl::alClient);

    Timer1 = Owned(this, new vcl::TTimer(), "Timer1");
    Timer1->SetEnabled(false);

    BtnBuyut->OnClick = [this](vcl::TButton&) { BuyutClick(); };
    BtnKucult->OnClick = [this](vcl::TButton&) { KucultClick(); };
    BtnKapat->OnClick = [this](vcl::TButton&) { Close(); };
    sSpinEdit1->OnChange = [this](QObject*) { sSpinEdit1Change(); };
    // An error from a refresh is shown through HandleException instead of leaving the timer
    // handler.
    Timer1->OnTimer = [this](vcl::TTimer&) {
        try {
            Timer1Timer();
        } catch (const std::exception& error) {
            vcl::HandleException(error);
        }
    };

    // The footer of the view's grid keeps its settings under the form of the grid it shows.
    if (!TVtSummaryFooter::SettingsFormHook)
        TVtSummaryFooter::SettingsFormHook = [](const TVTRXDBGrid& AGrid) -> QWidget* {
            // The hook is installed once for the process. It answers the source grid's form only
            // when the grid asked about is a view's own VTRXDBGrid1 and that view has a source
            // grid; otherwise it answers nullptr.
            const auto* view = qobject_cast<const TK_VtRXDBGridTamEkranF*>(vcl::GetParentForm(&AGrid));
            return view && view->VTRXDBGrid1 == &AGrid && view->Grid() ? vcl::GetParentForm(view->Grid()) : nullptr;
        };

    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                            : QRect(0, 0, 800, 600);
    SetBounds(0, 0, screen.width(), screen.height());
    DoCreate();
}

TK_VtRXDBGridTamEkranF::~TK_VtRXDBGridTamEkranF()
{
    // FList exists only after SetGrid, so a view never given a grid writes nothing; without a file
    // name the values are set in the list but not saved.
    if (!FList)
        return;
    FList->SetValues(FKey + kInterval, QString::number(sSpinEdit1->Value()));
    FList->SetValues(FKey + kFontSize, QString::number(FFontSize));
    if (FFileName.isEmpty())
        return;
    try {
        FList->SaveToFile(FFileName, TEncoding::Default());
    } catch (const std::exception&) {
        // The view is going and has no one to tell; the next one starts from the defaults.
    }
}

void TK_VtRXDBGridTamEkranF::SetGrid(vcl::TDBGrid* aGrid, QObject* aVtGenel)
{
    // Both links are stored before the null check, so a null aGrid clears them; Timer1Timer then
    // finds no grid and does nothing.
    FGrid = aGrid;
    FVtGenel.SetComponent(aVtGenel);
    if (!aGrid)
        return;
    if (auto* source = qobject_cast<vcl::TJvDBGrid*>(aGrid))
        VTRXDBGrid1->OnGetCellParams = source->OnGetCellParams;
    VTRXDBGrid1->SetDataSource(aGrid->DataSource());
    VTRXDBGrid1->Columns()->Assign(*aGrid->Columns());
    VTRXDBGrid1->SetTitleButtons(true);
    VTRXDBGrid1->OnTitleClick = aGrid->OnTitleClick;
    // The view has no popup menu and cannot be edited; the summary footer is shared only when the
    // source is itself a TVTRXDBGrid.
    VTRXDBGrid1->SetPopupMenu(nullptr);
    VTRXDBGrid1->SetReadOnly(true);
    VTRXDBGrid1->SetVtGenel1(aVtGenel);
    if (auto* source = qobject_cast<TVTRXDBGrid*>(aGrid))
        VTRXDBGrid1->SetVt_SummaryFooter(source->Vt_SummaryFooter());

    // A grid named Grid1 on a form of class TFormStock gives the key TFormStock_Grid1, which is
    // read as TFormStock_Grid1_Interval and TFormStock_Grid1_FontSize.
    FKey = vcl::ClassName(vcl::GetParentForm(aGrid)) + u'_' + aGrid->objectName();
    IVtGenel* genel = FVtGenel.OrDefault();
    FFileName = genel ? genel->GridDizini() + kFileName : QString();
    // The list is made even when there is no file to read, so the destructor always has a list to
    // write into once SetGrid has run.
    FList = std::make_unique<TStringList>();
    // With no file the spin edit keeps 0 and the timer stays off.
    if (FFileName.isEmpty() || !QFileInfo(FFileName).isFile())
        return;
    try {
        FList->LoadFromFile(FFileName);
    } catch (const EFOpenError&) {
        // Unreadable counts as missing.
        FList->Clear();
        return;
    }
    // A missing or non-numeric interval reads as 0, which leaves the refresh off.
    sSpinEdit1->SetValue(StrToIntDef(FList->Values(FKey + kInterval), 0));
    // Sizes below 1 come from views closed before the font was ever zoomed: no size was chosen.
    const int size = StrToIntDef(FList->Values(FKey + kFontSize), FirstColumnFontSize());
    if (size >= 1)
        SetFontSize(size);
    // Called directly so that the timer takes the loaded interval.
    sSpinEdit1Change();
}

int TK_VtRXDBGridTamEkranF::FirstColumnFontSize() const
{
    // A column's default font is its grid's.
    return VTRXDBGrid1->Columns()->Count() > 0 ? PointSize(VTRXDBGrid1->font()) : 12;
}

void TK_VtRXDBGridTamEkranF::SetFontSize(int AValue)
{
    vcl::TDBGridColumns* columns = VTRXDBGrid1->Columns();
    columns->BeginUpdate();
    FFontSize = AValue;
    QFont gridFont = VTRXDBGrid1->font();
    gridFont.setPointSize(AValue);
    VTRXDBGrid1->setFont(gridFont);
    // Each column's own font is resized along with the grid's, and the rest of each font is kept.
    for (int i = 0; i < columns->Count(); ++i) {
        vcl::TColumn* column = columns->Items(i);
        QFont font = column->Font();
        font.setPointSize(AValue);
        column->SetFont(font);
    }
    columns->EndUpdate();
}

void TK_VtRXDBGridTamEkranF::BuyutClick()
{
    // The size goes up by one point from the current size, so 10 becomes 11; with no columns the
    // button does nothing.
    if (VTRXDBGrid1->Columns()->Count() > 0)
        SetFontSize(FirstColumnFontSize() + 1);
}

void TK_VtRXDBGridTamEkranF::KucultClick()
{
    // Shrinking stops at 1, so at size 1 the size is simply set to 1 again.
    if (VTRXDBGrid1->Columns()->Count() > 0)
        SetFontSize(std::max(FirstColumnFontSize() - 1, 1));
}

void TK_VtRXDBGridTamEkranF::sSpinEdit1Change()
{
    // Minutes become milliseconds: 5 gives 300000 and the maximum of 30 gives 1800000; at 0 the
    // timer is disabled.
    Timer1->SetInterval(sSpinEdit1->Value() * 60000);
    Timer1->SetEnabled(sSpinEdit1->Value() > 0);
}

void TK_VtRXDBGridTamEkranF::Timer1Timer()
{
    // The source grid's data source is the one the view's grid also uses. Once the source grid is
    // freed, the QPointer is null and each tick does nothing.
    db::TDataSet* dataSet = FGrid && FGrid->DataSource() ? FGrid->DataSource()->DataSet() : nullptr;
    if (!dataSet || !dataSet->Active())
        return;
    // A record being edited, or changes waiting to be applied, would be lost by fetching again.
    if (dataSet->State() == db::dsEdit || dataSet->State() == db::dsInsert || dataSet->UpdatesPending())
        return;
    auto* query = qobject_cast<db::TCustomQuery*>(dataSet);
    if (!query) {
        // A memory table has nothing to fetch from: closing it would lose its records.
        dataSet->Refresh();
        return;
    }
    // The parameter values are copied out before Close and assigned back before Open, so the query
    // runs again with the same values.
    db::TParams params;
    params.Assign(query->Params());
    query->Close();
    query->Params().Assign(params);
    query->Open();
}

}  // namespace vt
