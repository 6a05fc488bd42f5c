/*
 * Shows script log lines in a window made on first use and reused while it stays open. A memory
 * table holds one row per line with its number, time, type and message. A grid lists the rows, and
 * a read-only memo below a splitter shows the message of the current row. The free AddLogScr
 * creates and shows the window when none is open and appends through the method of the same name.
 * FormClose and FormDestroy clear the shared window pointer, so the next line opens a new window.
 */
#include "vtlib/script/f_logscrf.h"

#include "vtlib/controls/vtalphacontrol.h"
#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/controls/vtsplitter.h"
#include "vtlib/genel/vtgenelcmp.h"

#include "platform/db/datasource.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/memtable.h"
#include "platform/rtl/datetime.h"
#include "platform/vcl/color.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/sdbmemo.h"
#include "platform/vcl/sgroupbox.h"
#include "platform/vcl/spanel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>

namespace vt {

namespace {

// One value for both the data rows and the header, so both are the same height.
constexpr int kRowHeight = 17;

// The one pointer the free functions share; null while no window is open.
TF_LogScrF*& OpenWindow()
{
    static TF_LogScrF* window = nullptr;
    return window;
}

// Names the component, makes the form its owner through SetOwner, and returns it typed.
template <class T>
T* Owned(QObject* AForm, T* AComponent, const char* AName)
{
    AComponent->setObjectName(QLatin1String(AName));
    vcl::SetOwner(AComponent, AForm);
    return AComponent;
}

QFont Font(const char* AFamily, int APixels)
{
    QFont font(QString::fromLatin1(AFamily));
    font.setPixelSize(APixels);
    font.setBold(true);
    return font;
}

// The button's picture: a written page that an eraser wipes.
QPixmap ClearIcon()
{
    // 16 by 16 and transparent, so only the drawn shapes show on the button.
    QPixmap icon(16, 16);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 0.5, 10, 13));
    p.setPen(QColor(0x90, 0xA0, 0xC0));
    for (int y : {4, 7, 10})
        p.drawLine(QPointF(3.5, y + 0.5), QPointF(9.5, y + 0.5));
    QPainterPath eraser;
    eraser.moveTo(8, 13);
    eraser.lineTo(13, 8);
    eraser.lineTo(15.5, 10.5);
    eraser.lineTo(10.5, 15.5);
    eraser.closeSubpath();
    p.setPen(QColor(0x90, 0x20, 0x20));
    p.setBrush(QColor(0xE0, 0x40, 0x40));
    p.drawPath(eraser);
    return icon;
}

// The dataset takes the field through unique_ptr; the pointer returned is cast back to F so
// type-specific setters can follow.
template <class F>
F* AddField(db::TDataSet* ADataSet, const char* AName)
{
    auto field = std::make_unique<F>();
    field->SetFieldName(QLatin1String(AName));
    return static_cast<F*>(ADataSet->AddField(std::move(field)));
}

}  // namespace

TF_LogScrF::TF_LogScrF(QObject* AOwner) : vcl::TForm(AOwner)
{
    setObjectName(QStringLiteral("F_LogScrF"));
    SetCaption(QStringLiteral("Script Log"));
    SetPosition(vcl::poScreenCenter);
    vcl::SetControlColor(this, vcl::clWhite);
    setFont(Font("Tahoma", 11));
    SetClientWidth(709);
    SetClientHeight(545);

    Log_M = Owned(this, new db::TADMemTable(this), "Log_M");
    AddField<db::TLargeintField>(Log_M, "BLKODU");
    AddField<db::TStringField>(Log_M, "LOG_TYPE")->SetSize(500);
    // The whole date and time is kept; the grid shows the time of day.
    AddField<db::TDateTimeField>(Log_M, "LOG_TIME")->SetDisplayFormat(QStringLiteral("hh:nn:ss"));
    AddField<db::TMemoField>(Log_M, "LOG_MSG");
    // Each appended row gets its time and number before the caller fills type and message.
    Log_M->AfterInsert = [this](db::TDataSet& DataSet) { Log_MAfterInsert(DataSet); };
    Log_S = Owned(this, new db::TDataSource(this), "Log_S");
    Log_S->SetDataSet(Log_M);

    sPanel1 = Owned(this, new vcl::TsPanel(this), "sPanel1");
    sPanel1->SetBevelOuter(vcl::bvNone);
    sPanel1->SetAlign(vcl::alClient);

    BtnCRSTFYT = Owned(this, new TsBitBtnVT(sPanel1), "BtnCRSTFYT");
    BtnCRSTFYT->SetCaption(QStringLiteral("Temizle"));
    BtnCRSTFYT->setFont(Font("Arial", 13));
    BtnCRSTFYT->setCursor(Qt::PointingHandCursor);
    BtnCRSTFYT->SetGlyph(ClearIcon());
    BtnCRSTFYT->SetSkinSection(QStringLiteral("BUTTON"));
    BtnCRSTFYT->setFixedHeight(45);
    vcl::SetAlign(BtnCRSTFYT, vcl::alBottom);
    BtnCRSTFYT->OnClick = [this](vcl::TButton&) { BtnCRSTFYTClick(); };

    sGroupBox1 = Owned(this, new vcl::TsGroupBox(sPanel1), "sGroupBox1");
    sGroupBox1->setTitle(QStringLiteral("Log Mesajı"));
    sGroupBox1->resize(sGroupBox1->width(), 192);
    // 545 client height minus the 45-pixel button minus the 192-pixel box puts its top at 308,
    // above the button among the bottom-aligned controls.
    sGroupBox1->move(0, 545 - 45 - 192);
    vcl::SetAlign(sGroupBox1, vcl::alBottom);
    auto* groupLayout = new QHBoxLayout(sGroupBox1);
    groupLayout->setContentsMargins(6, 4, 6, 6);

    sDBMemo1 = Owned(this, new vcl::TsDBMemo(sGroupBox1), "sDBMemo1");
    sDBMemo1->setFrameShape(QFrame::NoFrame);
    sDBMemo1->SetReadOnly(true);
    sDBMemo1->SetWordWrap(false);
    sDBMemo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sDBMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sDBMemo1->SetDataSource(Log_S);
    sDBMemo1->SetDataField(QStringLiteral("LOG_MSG"));
    groupLayout->addWidget(sDBMemo1);

    VtSplitter1 = Owned(this, new TVtSplitter(sPanel1), "VtSplitter1");
    VtSplitter1->resize(VtSplitter1->width(), 7);
    // At 301, 7 pixels above the group box, so it lies between the grid and the box.
    VtSplitter1->move(0, 545 - 45 - 192 - 7);
    vcl::SetAlign(VtSplitter1, vcl::alBottom);
    VtSplitter1->setCursor(Qt::SizeVerCursor);

    VTRXDBGrid1 = Owned(this, new TVTRXDBGrid(sPanel1), "VTRXDBGrid1");
    VTRXDBGrid1->SetAlign(vcl::alClient);
    VTRXDBGrid1->SetDataSource(Log_S);
    // The log is read, not edited: no row appended by the cursor keys, none deleted.
    VTRXDBGrid1->SetOptions(VTRXDBGrid1->Options() & ~vcl::dgEditing);
    // Auto-append is turned off as well as editing, so moving past the last row adds nothing.
    VTRXDBGrid1->SetAutoAppend(false);
    VTRXDBGrid1->SetTitleFont(Font("Tahoma", 11));
    VTRXDBGrid1->SetRowsHeight(kRowHeight);
    VTRXDBGrid1->horizontalHeader()->setFixedHeight(kRowHeight);
    struct TColumnDef {
        const char* Field;
        const char* Title;
        int Width;
    };
    // Width 0 marks the number column: it keeps its default width, is left-aligned and is not set
    // read-only; the other two get their width and are made read-only.
    for (const TColumnDef& d : {TColumnDef{"BLKODU", "Sıra No", 0}, TColumnDef{"LOG_TIME", "Loglama Zamanı", 139},
                                TColumnDef{"LOG_TYPE", "Log Türü", 398}}) {
        vcl::TColumn* column = VTRXDBGrid1->Columns()->Add();
        column->SetFieldName(QLatin1String(d.Field));
        column->Title()->SetCaption(QString::fromUtf8(d.Title));
        if (d.Width > 0) {
            column->SetWidth(d.Width);
            column->SetReadOnly(true);
        } else {
            column->SetAlignment(vcl::taLeftJustify);
        }
    }

    // Handlers are set before DoCreate so that it can reach FormCreate.
    OnDestroy = [this](vcl::TForm&) { FormDestroy(); };
    OnClose = [this](vcl::TForm&, vcl::TCloseAction& Action) { FormClose(Action); };
    OnCreate = [this](vcl::TForm&) { FormCreate(); };
    DoCreate();
}

TF_LogScrF::~TF_LogScrF()
{
    // The base form calls OnDestroy only after this part is gone: the window lets go of itself here.
    OnDestroy = nullptr;
    FormDestroy();
}

void TF_LogScrF::FormCreate()
{
    // The table is opened here, before any AddLogScr can append to it.
    Log_M->CreateDataSet();
    // With no default component the grid is left without one.
    if (TVtGenelCmp* genel = DefaultGenelCmp())
        VTRXDBGrid1->SetVtGenel1(genel);
}

void TF_LogScrF::FormClose(vcl::TCloseAction& Action)
{
    // caFree makes the form delete itself after closing.
    Action = vcl::caFree;
    // The window goes once the events now waiting are handled; a line written before that
    // opens the next window already.
    FormDestroy();
}

void TF_LogScrF::FormDestroy()
{
    // Clears the pointer only when it is this window, so a closing older window does not forget a
    // newer one.
    if (OpenWindow() == this)
        OpenWindow() = nullptr;
}

void TF_LogScrF::AddLogScr(const QString& ALogType, const QString& ALogMsg)
{
    // Bookmark, count and position are taken before Append moves the cursor.
    const db::TBookmark mark = Log_M->GetBookmark();
    const int count = Log_M->RecordCount();
    const int recNo = Log_M->RecNo();
    Log_M->Append();
    Log_M->FieldByName(QStringLiteral("LOG_TYPE"))->SetAsString(ALogType);
    Log_M->FieldByName(QStringLiteral("LOG_MSG"))->SetAsString(ALogMsg);
    Log_M->Post();
    // A reader on the last row follows the new line: with 5 rows and RecNo 5 the cursor goes to
    // row 6; on row 2 it returns to row 2.
    if (recNo == count)
        Log_M->Last();
    else
        Log_M->GotoBookmark(mark);
}

void TF_LogScrF::Log_MAfterInsert(db::TDataSet& DataSet)
{
    DataSet.FieldByName(QStringLiteral("LOG_TIME"))->SetAsDateTime(Now());
    // The number is one past RecordCount as it stands during the insert; after the table is
    // emptied the numbering starts again from there.
    DataSet.FieldByName(QStringLiteral("BLKODU"))->SetAsLargeInt(DataSet.RecordCount() + 1);
}

void TF_LogScrF::BtnCRSTFYTClick()
{
    // Empties the table, but the window stays open and in use.
    Log_M->EmptyTable();
}

TF_LogScrF* F_LogScrF()
{
    // Null when no window is open; nothing is created here.
    return OpenWindow();
}

void AddLogScr(const QString& ALogType, const QString& ALogMsg)
{
    // The window is made and shown only when none is open, so all lines go to one window until it
    // closes.
    if (!OpenWindow()) {
        OpenWindow() = new TF_LogScrF;
        OpenWindow()->show();
    }
    OpenWindow()->AddLogScr(ALogType, ALogMsg);
}

}  // namespace vt
