// The main window's controls as its form file would lay them out: the header, the search bar, the
// column headers, the bottom bar, the row area and the wait panel, with the pictures they show.

#include "installer/anaformf.h"

#include "installer/anaformf_p.h"
#include "installer/waitanimation.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/component.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/labelededit.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/sbitbtn.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/shortcut.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/sskinmanager.h"
#include "platform/vcl/timer.h"
#include "vtlib/controls/formparts_p.h"
#include "vtlib/core/settings/vtstorage.h"
#include "vtlib/genel/filesearch.h"
#include "vtlib/genel/vtabout.h"
#include "vtlib/genel/vtformheader.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace vt {

namespace {

// The window's client size; the header logo is placed from it, at 739 - 160 = 579, so the
// 150-pixel logo ends 10 pixels from the right edge.
constexpr int kClientWidth = 739;
constexpr int kClientHeight = 621;

// The row images: 0 nothing to do (a green tick), 1 an action is pending (an orange arrow).
QPixmap RowImage(int AIndex)
{
    // 24 by 24, the size ImgList_x24 is given below; the transparent fill leaves only the coloured
    // disc showing against the row.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Any index other than 0 draws the arrow.
    if (AIndex == 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2e, 0x9e, 0x4f));
        p.drawEllipse(2, 2, 20, 20);
        p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(7, 12.5), QPointF(10.5, 16), QPointF(17, 8.5)}));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf0, 0x8a, 0x1c));
        p.drawEllipse(2, 2, 20, 20);
        p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(12, 6.5), QPointF(12, 16.5));
        p.drawPolyline(QPolygonF({QPointF(7.5, 12.5), QPointF(12, 17), QPointF(16.5, 12.5)}));
    }
    return pixmap;
}

// The maker's logo at the right of the header.
QPixmap LogoPixmap()
{
    // The size Image2 is given in the header, 150 by 50, so the picture is shown unscaled.
    QPixmap pixmap(150, 50);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A closed outline from (4,10) down to (18,40), up to (32,10) and back in through (18,26),
    // filled in one colour.
    QPainterPath mark;
    mark.moveTo(4, 10);
    mark.lineTo(18, 40);
    mark.lineTo(32, 10);
    mark.lineTo(25, 10);
    mark.lineTo(18, 26);
    mark.lineTo(11, 10);
    mark.closeSubpath();
    p.fillPath(mark, QColor(0x1a, 0x5f, 0xb4));
    p.setPen(QColor(0x12, 0x31, 0x5c));
    p.setFont(Tahoma(17, true));
    // The text box starts at x 38, just right of the mark's widest point at 32, and runs to the
    // picture's right edge (38 + 112 = 150).
    p.drawText(QRect(38, 0, 112, 50), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("VELTROSA"));
    return pixmap;
}

// The widget the rows sit in: as tall as its aligned children, so that the scroll box scrolls
// over all of them.
class TRowArea : public QWidget {
public:
    explicit TRowArea(QWidget* AParent = nullptr) : QWidget(AParent) {}

protected:
    // Each widget child added gets this area as its event filter, so that its own showing, hiding
    // and resizing reach eventFilter; adding or removing a child refits at once.
    bool event(QEvent* AEvent) override
    {
        switch (AEvent->type()) {
        case QEvent::ChildAdded:
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(AEvent)->child()))
                child->installEventFilter(this);
            ScheduleFit();
            break;
        case QEvent::ChildRemoved:
            ScheduleFit();
            break;
        default:
            break;
        }
        return QWidget::event(AEvent);
    }

    // Only watches: the base result is returned, so no child's event is swallowed.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        switch (AEvent->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Resize:
            ScheduleFit();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(AWatched, AEvent);
    }

private:
    // Coalesces a burst of changes, such as many rows added in one pass, into a single queued Fit.
    // The flag is cleared before Fit runs, so a change made during the fit posts another one.
    void ScheduleFit()
    {
        if (FFitPosted)
            return;
        FFitPosted = true;
        QMetaObject::invokeMethod(this, [this] {
            FFitPosted = false;
            Fit();
        }, Qt::QueuedConnection);
    }

    // Sums the heights of the children not explicitly hidden; three 50-pixel rows and the 25-pixel
    // filler give a minimum of 175. Rows hidden by the search count nothing, so the scroll range
    // shrinks with them. Since the scroll box resizes its widget, this minimum is what makes it
    // scroll.
    void Fit()
    {
        int total = 0;
        for (QObject* o : children()) {
            auto* child = qobject_cast<QWidget*>(o);
            if (child && !child->isHidden() && !child->isWindow())
                total += child->height();
        }
        setMinimumHeight(total);
    }

    bool FFitPosted = false;
};

}  // namespace

void TAnaFormF::CreateControls()
{
    // A fixed-size window: single border, no maximise icon, centred on the screen.
    SetBorderStyle(vcl::bsSingle);
    SetBorderIcons(vcl::biSystemMenu | vcl::biMinimize);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(kClientWidth);
    SetClientHeight(kClientHeight);
    setFont(Tahoma(11));
    SetCaption(QStringLiteral("Tamrix Kurulum"));

    // Non-visual parts first: the controls below refer to some of them.
    sSkinManager1 = Owned(this, new vcl::TsSkinManager(this), "sSkinManager1");
    TimerProgramYukle = Owned(this, new vcl::TTimer(this), "TimerProgramYukle");
    TimerProgramYukle->SetEnabled(false);
    TimerProgramYukle->SetInterval(150);
    // While enabled, the timer calls TimerProgramYukleTimer every 150 milliseconds.
    TimerProgramYukle->OnTimer = [this](vcl::TTimer&) { TimerProgramYukleTimer(); };
    ASAbout1 = Owned(this, new TVTAbout(this), "ASAbout1");
    FileSearch1 = Owned(this, new TFileSearch(this), "FileSearch1");
    FileSearch1->SetAyirac(u'=');
    FileSearch1->SetLngFontName(QStringLiteral("Tahoma"));
    FileSearch1->SetLngFontCharSet(1);
    FsAyar = Owned(this, new TVtStorage(this), "FsAyar");
    const std::pair<QString, QString> defaults[] = {
        {KeyInstallType, QStringLiteral("-1")},
        {KeySurucu, QStringLiteral("C")},
        {KeyKPIP, QStringLiteral("192.168.1.100")},
        {KeyKPPort, QStringLiteral("3056")},
    };
    // Each default becomes a stored value named by its key from anaformf_p.h.
    for (const auto& [name, value] : defaults) {
        TStoredValue* item = FsAyar->StoredValues()->Add();
        item->SetName(name);
        item->SetValue(value);
    }
    ImgList_x24 = Owned(this, new vcl::TImageList(this), "ImgList_x24");
    ImgList_x24->SetWidth(24);
    ImgList_x24->SetHeight(24);
    // The order fixes the indices the rows use with SetImageIndex: 0 for the tick, 1 for the
    // arrow.
    ImgList_x24->Add(RowImage(0));
    ImgList_x24->Add(RowImage(1));

    ActAramaTemizle = Owned(this, new vcl::TAction(this), "ActAramaTemizle");
    ActAramaTemizle->SetCaption(QStringLiteral("Temizle"));
    // Ctrl+T. The action is added to the window itself, so the shortcut works while the window is
    // active, though the search bar holding its buttons stays hidden.
    ActAramaTemizle->SetShortCut(vcl::ShortCut('T', Qt::ControlModifier));
    ActAramaTemizle->OnExecute = [this](vcl::TAction&) { ActAramaTemizleExecute(); };
    addAction(ActAramaTemizle);

    PopupMenu1 = Owned(this, new QMenu(this), "PopupMenu1");
    TumunuSec = Owned(this, new vcl::TMenuItem(this), "TumunuSec");
    TumunuSec->SetCaption(QStringLiteral("Tümünü Seç"));
    // Both menu items call TumunuSecClick with themselves as Sender; their tags, 1 and 2, are what
    // sets them apart.
    vcl::SetTag(TumunuSec, 1);
    TumunuIptalEt = Owned(this, new vcl::TMenuItem(this), "TumunuIptalEt");
    TumunuIptalEt->SetCaption(QStringLiteral("Seçimleri İptal Et"));
    vcl::SetTag(TumunuIptalEt, 2);
    for (vcl::TMenuItem* item : {TumunuSec, TumunuIptalEt}) {
        item->OnClick = [this](vcl::TMenuItem& Sender) { TumunuSecClick(&Sender); };
        PopupMenu1->addAction(item);
    }

    // The header with the title and the logo.
    ASFormHeader1 = Owned(this, new TVTFormHeader(this, this), "ASFormHeader1");
    ASFormHeader1->setFixedHeight(70);
    ASFormHeader1->SetAlign(vcl::alTop);
    ASFormHeader1->SetTitle(QString());
    sLabelFX1 = Owned(this, new vcl::TsLabel(ASFormHeader1), "sLabelFX1");
    sLabelFX1->setFont(Tahoma(21, true));
    sLabelFX1->SetAutoSize(false);
    // 540 wide from x 16, the title ends at 556, left of the logo at 579.
    sLabelFX1->setGeometry(16, 19, 540, 32);
    Image2 = Owned(this, new QLabel(ASFormHeader1), "Image2");
    Image2->setPixmap(LogoPixmap());
    Image2->setGeometry(kClientWidth - 160, 10, 150, 50);
    Image2->setCursor(Qt::PointingHandCursor);
    // The logo's mouse events pass through the window's eventFilter, as a plain label has no click
    // signal.
    Image2->installEventFilter(this);

    // The search bar: hidden, as nothing shows it.
    sPanel3 = Owned(this, new vcl::TsPanel(this), "sPanel3");
    sPanel3->setFixedHeight(41);
    sPanel3->SetAlign(vcl::alTop);
    // Placed right under the 70-pixel header.
    sPanel3->setGeometry(0, 70, kClientWidth, 41);
    Arama = Owned(this, new vcl::TLabeledEdit(sPanel3), "Arama");
    Arama->SetTextHint(QStringLiteral("Hızlı arama..."));
    Arama->BoundLabel()->SetCaption(QStringLiteral("Hızlı arama..."));
    Arama->setGeometry(100, 10, 560, 21);
    connect(Arama, &QLineEdit::textChanged, this, [this] { AramaChange(); });
    // Two buttons at x 666 and 700, each 30 wide with a 4-pixel gap, both running ActAramaTemizle.
    int left = 666;
    for (const char* name : {"sSpeedButton1", "sSpeedButton2"}) {
        auto* button = Owned(this, new QToolButton(sPanel3), name);
        button->setDefaultAction(ActAramaTemizle);
        button->setGeometry(left, 9, 30, 23);
        left += 34;
    }
    sPanel3->setVisible(false);

    // The column header bar.
    auto* columns = Owned(this, new vcl::TsPanel(this), "sPanel2");
    columns->setFixedHeight(24);
    columns->SetAlign(vcl::alTop);
    // y 111 = 70 for the header + 41 for the search bar.
    columns->setGeometry(0, 111, kClientWidth, 24);
    // Column captions at x 6, 306 and 426, a little left of the row labels at 10, 320 and 440 in
    // TAppPanel.
    const std::tuple<const char*, int, const char*> captions[] = {
        {"sLabel1", 6, "Program Adı"}, {"sLabel2", 306, "Yüklü Sürüm"}, {"sLabel3", 426, "Güncel Sürüm"}};
    for (const auto& [name, x, caption] : captions) {
        auto* label = Owned(this, new vcl::TsLabel(columns), name);
        label->setFont(Tahoma(11, true));
        label->SetCaption(QString::fromUtf8(caption));
        label->move(x, 5);
    }

    // The bottom bar.
    sPanel1 = Owned(this, new vcl::TsPanel(this), "sPanel1");
    // 49 high: the 33-pixel buttons at y 8 leave 8 pixels above and below.
    sPanel1->setFixedHeight(49);
    sPanel1->SetAlign(vcl::alBottom);
    ButtonYardim = Owned(this, new vcl::TsBitBtn(QStringLiteral("Yardım"), sPanel1), "ButtonYardim");
    ButtonYardim->setGeometry(9, 8, 105, 33);
    ButtonYardim->OnClick = [this](vcl::TButton&) { ButtonYardimClick(); };
    ButtonInstallType = Owned(this, new vcl::TsBitBtn(sPanel1), "ButtonInstallType");
    ButtonInstallType->setGeometry(124, 8, 174, 33);
    ButtonInstallType->setToolTip(QStringLiteral("Kurulum tipini değiştirmek için tıklayınız"));
    ButtonInstallType->OnClick = [this](vcl::TButton&) { ButtonInstallTypeClick(); };
    CheckBoxDownload =
        Owned(this, new vcl::TsCheckBox(QStringLiteral("Sadece Dosyaları İndir"), sPanel1), "CheckBoxDownload");
    CheckBoxDownload->move(310, 15);
    CheckBoxDownload->OnClick = [this](vcl::TsCheckBox&) { CheckBoxDownloadClick(); };
    CheckBoxHizli =
        Owned(this, new vcl::TsCheckBox(QStringLiteral("Hızlı Kurulum Yap"), sPanel1), "CheckBoxHizli");
    CheckBoxHizli->move(473, 15);
    ButtonIslem = Owned(this, new vcl::TsBitBtn(QStringLiteral("İşleme Başla"), sPanel1), "ButtonIslem");
    ButtonIslem->setGeometry(595, 8, 137, 33);
    vcl::SetTag(ButtonIslem, 1);
    ButtonIslem->OnClick = [this](vcl::TButton&) { ButtonIslemClick(); };
    // Each bottom-bar control starts hidden, as do the row area and the wait panel.
    for (QWidget* control : std::initializer_list<QWidget*>{ButtonYardim, ButtonInstallType, CheckBoxDownload,
                                                            CheckBoxHizli, ButtonIslem})
        control->setVisible(false);

    // The row area.
    sScrollBox1 = Owned(this, new QScrollArea(this), "sScrollBox1");
    sScrollBox1->setFrameShape(QFrame::NoFrame);
    // The vertical bar is always shown, so the rows' width does not change when their number
    // outgrows the view.
    sScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sScrollBox1->setWidgetResizable(true);
    // Three lines a notch: the wheel moves the rows by 24 pixels, over the rows as elsewhere.
    sScrollBox1->verticalScrollBar()->setSingleStep(kWheelStep / 3);
    // Not passed to Owned: setWidget makes the scroll area its owner.
    auto* rowArea = new TRowArea;
    rowArea->setObjectName(QStringLiteral("RowArea"));
    sScrollBox1->setWidget(rowArea);
    // A right-click anywhere over the scroll box pops PopupMenu1 at the cursor; the position comes
    // in the box's coordinates and is mapped to the screen.
    sScrollBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sScrollBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APos) { PopupMenu1->popup(sScrollBox1->mapToGlobal(APos)); });
    // A blank strip at the bottom of the row area; Fit counts its 25 pixels, so the last row does
    // not end flush with the view's edge.
    auto* filler = Owned(this, new vcl::TsPanel(rowArea), "sPanel4");
    filler->setFixedHeight(25);
    filler->SetAlign(vcl::alBottom);
    filler->SetBevelOuter(vcl::bvNone);
    // Fills what the top bars and the bottom bar leave.
    vcl::SetAlign(sScrollBox1, vcl::alClient);
    sScrollBox1->setVisible(false);

    // The wait panel.
    PanelWait = Owned(this, new vcl::TsPanel(this), "PanelWait");
    // 321 by 246; the positions below are centred on the 321-pixel width.
    PanelWait->resize(321, 246);
    Image1 = Owned(this, new TWaitAnimation(PanelWait), "Image1");
    // (321 - 64) / 2 = 128 centres the 64-pixel ring.
    Image1->setGeometry((321 - 64) / 2, 34, 64, 64);
    WaitLabel = Owned(this, new vcl::TsLabel(PanelWait), "WaitLabel");
    WaitLabel->SetAutoSize(false);
    WaitLabel->setFont(Tahoma(21, true));
    WaitLabel->setAlignment(Qt::AlignCenter);
    WaitLabel->SetWordWrap(true);
    // 8 pixels in from each side: 321 - 16 = 305.
    WaitLabel->setGeometry(8, 116, 305, 40);
    WaitLabel->SetCaption(QStringLiteral("Sunucuya Bağlanıyor..."));
    SpeedButtonConnectCancel =
        Owned(this, new vcl::TsBitBtn(QStringLiteral("İptal"), PanelWait), "SpeedButtonConnectCancel");
    // (321 - 120) / 2 = 100 centres the 120-pixel button.
    SpeedButtonConnectCancel->setGeometry((321 - 120) / 2, 180, 120, 33);
    SpeedButtonConnectCancel->OnClick = [this](vcl::TButton&) { SpeedButtonConnectCancelClick(); };
    PanelWait->setVisible(false);
}

void TAnaFormF::LayWaitPanel(bool AFailed)
{
    // A failed attempt waits for nothing: the ring goes, and the failure, longer than the
    // connecting text, takes the room above the button.
    Image1->setVisible(!AFailed);
    if (AFailed) {
        // From y 16 to 172, just above the cancel button at 180, using the room the ring left.
        WaitLabel->setGeometry(8, 16, 305, 156);
        WaitLabel->SetCaption(
            TranslateText(TextCatalogueFailed));
    } else {
        // Back under the ring, which spans y 34 to 98.
        WaitLabel->setGeometry(8, 116, 305, 40);
        // The stored connecting text, not the designed caption, so a failure shown earlier does
        // not linger here.
        WaitLabel->SetCaption(FConnectingText);
    }
}

}  // namespace vt
