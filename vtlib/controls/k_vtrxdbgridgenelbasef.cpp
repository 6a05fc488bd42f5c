/*
 * Builds the grid tools form that the data grids share: the grids' popup menu, a glyph list drawn
 * at start, a popup helper, and three hidden pieces, namely a memo panel, a date and time box, and
 * a summary-type list. Only one form exists at a time. NeedVtGridToolsForm makes it on first need
 * through the class set by SetVtGridToolsFormClass, or as this base class when none is set;
 * VtGridToolsForm returns it without making one. Picking a summary type writes it to the footer
 * edit in VtFooterCalcEdit, closes the popup and recalculates the footer.
 */
#include "vtlib/controls/k_vtrxdbgridgenelbasef.h"

#include "platform/rtl/ownerkept.h"
#include "platform/vcl/button.h"
#include "platform/vcl/component.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/sdbdateedit.h"
#include "platform/vcl/sdbmemo.h"
#include "platform/vcl/sgroupbox.h"
#include "platform/vcl/slistbox.h"
#include "platform/vcl/spanel.h"
#include "vtlib/controls/vtdbtimeedit.h"
#include "vtlib/controls/vtfootercalcedit.h"
#include "vtlib/controls/vtpopup.h"
#include "vtlib/controls/vtsummaryfooter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace vt {

namespace {

// A QPointer, so once the form is freed it reads nullptr and the next NeedVtGridToolsForm builds a
// new one.
QPointer<TK_VtRxDBGridGenelBaseF>& SharedForm()
{
    static QPointer<TK_VtRxDBGridGenelBaseF> form;
    return form;
}

// Empty until SetVtGridToolsFormClass is called.
TVtGridToolsFormClass& FormClass()
{
    static TVtGridToolsFormClass formClass;
    return formClass;
}

// Names a component and makes the form its owner; used for every part, including those whose Qt
// parent is a panel or group box inside the form.
template <class T>
T* Named(QObject* AForm, T* AComponent, const char* AName)
{
    AComponent->setObjectName(QLatin1String(AName));
    vcl::SetOwner(AComponent, AForm);
    return AComponent;
}

}  // namespace

TK_VtRxDBGridGenelBaseF::TK_VtRxDBGridGenelBaseF(QObject* AOwner) : vcl::TForm(AOwner)
{
    setObjectName(QStringLiteral("K_VtRxDBGridGenelF"));

    PopupGrid = Named(this, new vcl::TPopupMenu(this), "PopupGrid");
    // The grids' menu is the shared form's own: the grids and the popup owner hand it out.
    KeepForOwner(PopupGrid);
    AlanAl1 = Named(this, new vcl::TMenuItem(this), "AlanAl1");
    AlanAl1->SetCaption(QStringLiteral("****** Alan Al ******"));
    // A developer's aid: the popup owner shows it where the developer's file lies.
    AlanAl1->setVisible(false);
    PopupGrid->Items()->Add(AlanAl1);

    ImageList16 = Named(this, new vcl::TImageList(this), "ImageList16");
    MakeGlyphs();
    VtPopup1 = Named(this, new TVtPopup(this), "VtPopup1");

    PanelBLOB = Named(this, new vcl::TsPanel(this), "PanelBLOB");
    PanelBLOB->SetBevelOuter(vcl::bvNone);
    PanelBLOB->setGeometry(0, 0, 420, 260);
    PanelBLOB->hide();
    BtnOK = Named(this, new vcl::TButton(PanelBLOB), "BtnOK");
    BtnOK->SetCaption(QStringLiteral("Tamam"));
    BtnOK->SetModalResult(vcl::mrOk);
    // The OK button ends a modal host with mrOk; it is at least 75 pixels wide, wider when its
    // caption needs it.
    BtnOK->resize(std::max(75, BtnOK->sizeHint().width()), BtnOK->sizeHint().height());
    vcl::SetAlign(BtnOK, vcl::alBottom);
    MemoBLOB = Named(this, new vcl::TsDBMemo(PanelBLOB), "MemoBLOB");
    MemoBLOB->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    vcl::SetAlign(MemoBLOB, vcl::alClient);

    GroupDATE = Named(this, new vcl::TsGroupBox(this), "GroupDATE");
    GroupDATE->hide();
    sDBDateEdit1 = Named(this, new vcl::TsDBDateEdit(GroupDATE), "sDBDateEdit1");
    VtDBTimeEdit1 = Named(this, new TVtDBTimeEdit(GroupDATE), "VtDBTimeEdit1");
    sButton1 = Named(this, new vcl::TButton(GroupDATE), "sButton1");
    sButton1->SetCaption(QStringLiteral("Tamam"));
    sButton1->SetModalResult(vcl::mrOk);
    // Ten characters of day.month.year and five of hours:minutes, the button below them.
    const QFontMetrics metrics(sDBDateEdit1->font());
    // For a font 13 high whose date text spans 60 and time text 30 pixels: top 23, date width 97,
    // time width 46, so the group is 30 + 97 + 46 = 173 wide, with 10-pixel margins at both sides
    // and between the edits.
    const int top = metrics.height() + 10;
    const int dateWidth = metrics.horizontalAdvance(QStringLiteral("00.00.0000")) + 21 + 16;
    const int timeWidth = metrics.horizontalAdvance(QStringLiteral("00:00")) + 16;
    const int editHeight = sDBDateEdit1->sizeHint().height();
    sDBDateEdit1->setGeometry(10, top, dateWidth, editHeight);
    VtDBTimeEdit1->setGeometry(20 + dateWidth, top, timeWidth, editHeight);
    const int width = 30 + dateWidth + timeWidth;
    const QSize button(std::max(75, sButton1->sizeHint().width()), sButton1->sizeHint().height());
    // The button is right-aligned to the 10-pixel margin, 8 below the edits, and the group ends 10
    // below the button.
    sButton1->setGeometry(width - 10 - button.width(), top + editHeight + 8, button.width(), button.height());
    GroupDATE->resize(width, sButton1->geometry().bottom() + 10);

    PanelSummaryType = Named(this, new vcl::TsPanel(this), "PanelSummaryType");
    PanelSummaryType->SetBevelOuter(vcl::bvNone);
    PanelSummaryType->hide();
    SummaryTypeList = Named(this, new vcl::TsListBox(PanelSummaryType), "SummaryTypeList");
    SummaryTypeList->SetItems({QStringLiteral("Hiçbiri"), QStringLiteral("Toplamı"), QStringLiteral("Ortalaması"),
                               QStringLiteral("Kayıt Sayısı"), QStringLiteral("Maksimum"), QStringLiteral("Minimum")});
    SummaryTypeList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SummaryTypeList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel fits all six items without scrolling: widest item plus frame plus 12 across, row
    // height times count plus frame down; with widest 80, frame 2 a side and rows 16 that is 96 x
    // 100.
    const int widest = SummaryTypeList->sizeHintForColumn(0);
    const int frame = 2 * SummaryTypeList->frameWidth();
    PanelSummaryType->resize(widest + frame + 12, SummaryTypeList->sizeHintForRow(0) * SummaryTypeList->count() + frame);
    vcl::SetAlign(SummaryTypeList, vcl::alClient);
    SummaryTypeList->OnClick = [this](vcl::TsListBox&) { SummaryTypeListClick(); };
}

TK_VtRxDBGridGenelBaseF::~TK_VtRxDBGridGenelBaseF() = default;

void TK_VtRxDBGridGenelBaseF::MakeGlyphs()
{
    // Sum, average, count, largest, smallest and none, drawn rather than loaded: a Greek sigma,
    // a barred x, a number sign, a bar over an up arrow, a bar under a down arrow, a dash.
    for (int index = 0; index < 6; ++index) {
        // Each glyph gets a fresh transparent 16 x 16 pixmap, and the order of adding fixes its
        // index in the list, 0 to 5 in the order the comment above names them.
        QPixmap glyph(16, 16);
        glyph.fill(Qt::transparent);
        QPainter p(&glyph);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink(0x20, 0x40, 0x80);
        p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        switch (index) {
        case 0:
            p.drawPolyline(QPolygonF({QPointF(12, 3), QPointF(4, 3), QPointF(9, 8), QPointF(4, 13), QPointF(12, 13)}));
            break;
        case 1:
            p.drawLine(QPointF(4, 3.5), QPointF(12, 3.5));
            p.drawLine(QPointF(4.5, 6.5), QPointF(11.5, 13.5));
            p.drawLine(QPointF(11.5, 6.5), QPointF(4.5, 13.5));
            break;
        case 2:
            p.drawLine(QPointF(6.5, 2.5), QPointF(5, 13.5));
            p.drawLine(QPointF(11, 2.5), QPointF(9.5, 13.5));
            p.drawLine(QPointF(3, 6), QPointF(13, 6));
            p.drawLine(QPointF(2.5, 10), QPointF(12.5, 10));
            break;
        case 3:
            p.drawLine(QPointF(3, 2.5), QPointF(13, 2.5));
            p.drawLine(QPointF(8, 5), QPointF(8, 14));
            p.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(8, 5), QPointF(11.5, 8.5)}));
            break;
        case 4:
            p.drawLine(QPointF(3, 13.5), QPointF(13, 13.5));
            p.drawLine(QPointF(8, 2), QPointF(8, 11));
            p.drawPolyline(QPolygonF({QPointF(4.5, 7.5), QPointF(8, 11), QPointF(11.5, 7.5)}));
            break;
        default:
            p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
            break;
        }
        // The painter is ended before the pixmap goes into the list, so the list gets the finished
        // drawing.
        p.end();
        ImageList16->Add(glyph);
    }
}

// Ignores its arguments and does nothing in this base form.
void TK_VtRxDBGridGenelBaseF::ColVisibleFormAc(TVTRXDBGrid*, int, int) {}

void TK_VtRxDBGridGenelBaseF::SummaryTypeListClick()
{
    // The clicked row is the math type itself: row 0 (Hiçbiri) gives 0, row 2 (Ortalaması) gives
    // 2.
    const int row = SummaryTypeList->ItemIndex();
    TVtFooterCalcEdit* box = VtFooterCalcEdit;
    // Nothing happens when no footer edit is linked or no row is selected (a negative index).
    if (!box || row < 0)
        return;
    box->SetMathType(row);
    // The popup closes before the footer recalculates, and an edit without a footer only gets its
    // new type.
    VtPopup1->FormPopupClose();
    if (TVtSummaryFooter* footer = box->Footer())
        footer->Calc();
}

void SetVtGridToolsFormClass(TVtGridToolsFormClass AClass)
{
    FormClass() = std::move(AClass);
}

TK_VtRxDBGridGenelBaseF* VtGridToolsForm()
{
    return SharedForm();
}

TK_VtRxDBGridGenelBaseF* NeedVtGridToolsForm(QObject* AOwner)
{
    // Made only when none exists: the registered class's maker gets AOwner, otherwise the base
    // form does; a later AOwner is ignored while the first form lives.
    if (!SharedForm())
        SharedForm() = FormClass() ? FormClass()(AOwner) : new TK_VtRxDBGridGenelBaseF(AOwner);
    return SharedForm();
}

}  // namespace vt
