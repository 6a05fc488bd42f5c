#include "installer/anaformf.h"

#include "installer/appanel.h"
#include "installer/installer_p.h"
#include "installer/installerlist.h"
#include "installer/k_kontrolpanelbilgif.h"
#include "installer/k_kurulumtipf.h"
#include "installer/yardimf.h"
#include "installer/yardimpopup.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/application.h"
#include "platform/vcl/component.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/labelededit.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/messagebox.h"
#include "platform/vcl/sbitbtn.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/shortcut.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/sskinmanager.h"
#include "platform/vcl/timer.h"
#include "platform/win/process.h"
#include "vtlib/core/product/appinfolist.h"
#include "vtlib/core/settings/caches.h"
#include "vtlib/core/log/logger.h"
#include "vtlib/core/product/tamrixapp.h"
#include "vtlib/core/product/utils_install.h"
#include "vtlib/core/helpers/utils_ui.h"
#include "vtlib/core/base/versiyonrec.h"
#include "vtlib/core/settings/vtstorage.h"
#include "vtlib/genel/filesearch.h"
#include "vtlib/genel/vtabout.h"
#include "vtlib/genel/vtformheader.h"
#include "vtlib/genel/vtgenelcmp.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>

namespace vt {

namespace {

constexpr int kClientWidth = 739;
constexpr int kClientHeight = 621;
constexpr int kWheelStep = 24;

// The maker's pages the window opens.
const QString SiteAddress = QStringLiteral("https://www.veltrosa.example/");
const QString InstallGuideTr =
    QStringLiteral("https://destek.veltrosa.example/tr/makale/tamrix-programlari-nasil-indirilir-ve-kurulur");
const QString InstallGuideEn =
    QStringLiteral("https://destek.veltrosa.example/en/article/how-to-download-and-install-tamrix-programs");
const QString KnowledgeBaseTr = QStringLiteral("https://destek.veltrosa.example/tr/");
const QString KnowledgeBaseEn = QStringLiteral("https://destek.veltrosa.example/en/");
const QString UpgradeGuideTr =
    QStringLiteral("https://destek.veltrosa.example/tr/makale/tamrix-8-den-tamrix-9-a-yukseltme");

const QString KeyInstallType = QStringLiteral("INSTALLTYPE");
const QString KeySurucu = QStringLiteral("SURUCU");
const QString KeyKPIP = QStringLiteral("KPIP");
const QString KeyKPPort = QStringLiteral("KPGUNCELLEMEPORT");

// Puts AControl on the window as one of its components: the translation walk goes through what
// the window owns.
template <typename T>
T* Own(TAnaFormF* AForm, T* AControl, const char* AName)
{
    AControl->setObjectName(QString::fromLatin1(AName));
    vcl::SetOwner(AControl, AForm);
    return AControl;
}

QFont Tahoma(int APixelSize, bool ABold = false)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(APixelSize);
    font.setBold(ABold);
    return font;
}

// The row images: 0 nothing to do (a green tick), 1 an action is pending (an orange arrow).
QPixmap RowImage(int AIndex)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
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
    QPixmap pixmap(150, 50);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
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
    p.drawText(QRect(38, 0, 112, 50), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("VELTROSA"));
    return pixmap;
}

// The wait animation's still: a ring of dots fading round.
QPixmap WaitPixmap()
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(32, 32);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 12; ++i) {
        QColor dot(0x1a, 0x5f, 0xb4);
        dot.setAlpha(40 + i * 18);
        p.setBrush(dot);
        p.drawEllipse(QPointF(0, -22), 4.5, 4.5);
        p.rotate(30);
    }
    return pixmap;
}

// The widget the rows sit in: as tall as its aligned children, so that the scroll box scrolls
// over all of them.
class TRowArea : public QWidget {
public:
    explicit TRowArea(QWidget* AParent = nullptr) : QWidget(AParent) {}

protected:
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

QPointer<TAnaFormF> GMainForm;

}  // namespace

TAnaFormF* AnaFormF()
{
    return GMainForm.data();
}

void SetAnaFormF(TAnaFormF* AForm)
{
    GMainForm = AForm;
    SetInstallerWindow(AForm);
}

TAnaFormF::TAnaFormF(QObject* AOwner) : vcl::TForm(AOwner)
{
    setObjectName(QStringLiteral("AnaFormF"));
    CreateControls();
    // The first window is the main window the rows, the run and the dialogs talk to.
    if (!AnaFormF())
        SetAnaFormF(this);
    OnCloseQuery = [this](vcl::TForm&, bool& ACanClose) { ACanClose = FormCloseQuery(); };
    FormCreate();
}

void TAnaFormF::CreateControls()
{
    SetBorderStyle(vcl::bsSingle);
    SetBorderIcons(vcl::biSystemMenu | vcl::biMinimize);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(kClientWidth);
    SetClientHeight(kClientHeight);
    setFont(Tahoma(11));
    SetCaption(QStringLiteral("Tamrix Kurulum"));

    // Non-visual parts first: the controls below refer to some of them.
    sSkinManager1 = Own(this, new vcl::TsSkinManager(this), "sSkinManager1");
    TimerProgramYukle = Own(this, new vcl::TTimer(this), "TimerProgramYukle");
    TimerProgramYukle->SetEnabled(false);
    TimerProgramYukle->SetInterval(150);
    TimerProgramYukle->OnTimer = [this](vcl::TTimer&) { TimerProgramYukleTimer(); };
    ASAbout1 = Own(this, new TVTAbout(this), "ASAbout1");
    FileSearch1 = Own(this, new TFileSearch(this), "FileSearch1");
    FileSearch1->SetAyirac(u'=');
    FileSearch1->SetLngFontName(QStringLiteral("Tahoma"));
    FileSearch1->SetLngFontCharSet(1);
    FsAyar = Own(this, new TVtStorage(this), "FsAyar");
    const std::pair<QString, QString> defaults[] = {
        {KeyInstallType, QStringLiteral("-1")},
        {KeySurucu, QStringLiteral("C")},
        {KeyKPIP, QStringLiteral("192.168.1.100")},
        {KeyKPPort, QStringLiteral("3056")},
    };
    for (const auto& [name, value] : defaults) {
        TStoredValue* item = FsAyar->StoredValues()->Add();
        item->SetName(name);
        item->SetValue(value);
    }
    ImgList_x24 = Own(this, new vcl::TImageList(this), "ImgList_x24");
    ImgList_x24->SetWidth(24);
    ImgList_x24->SetHeight(24);
    ImgList_x24->Add(RowImage(0));
    ImgList_x24->Add(RowImage(1));

    ActAramaTemizle = Own(this, new vcl::TAction(this), "ActAramaTemizle");
    ActAramaTemizle->SetCaption(QStringLiteral("Temizle"));
    ActAramaTemizle->SetShortCut(vcl::ShortCut('T', Qt::ControlModifier));
    ActAramaTemizle->OnExecute = [this](vcl::TAction&) { ActAramaTemizleExecute(); };
    addAction(ActAramaTemizle);

    PopupMenu1 = Own(this, new QMenu(this), "PopupMenu1");
    TumunuSec = Own(this, new vcl::TMenuItem(this), "TumunuSec");
    TumunuSec->SetCaption(QStringLiteral("Tümünü Seç"));
    vcl::SetTag(TumunuSec, 1);
    TumunuIptalEt = Own(this, new vcl::TMenuItem(this), "TumunuIptalEt");
    TumunuIptalEt->SetCaption(QStringLiteral("Seçimleri İptal Et"));
    vcl::SetTag(TumunuIptalEt, 2);
    for (vcl::TMenuItem* item : {TumunuSec, TumunuIptalEt}) {
        item->OnClick = [this](vcl::TMenuItem& Sender) { TumunuSecClick(&Sender); };
        PopupMenu1->addAction(item);
    }

    // The header with the title and the logo.
    ASFormHeader1 = Own(this, new TVTFormHeader(this, this), "ASFormHeader1");
    ASFormHeader1->setFixedHeight(70);
    ASFormHeader1->SetAlign(vcl::alTop);
    ASFormHeader1->SetTitle(QString());
    sLabelFX1 = Own(this, new vcl::TsLabel(ASFormHeader1), "sLabelFX1");
    sLabelFX1->setFont(Tahoma(21, true));
    sLabelFX1->SetAutoSize(false);
    sLabelFX1->setGeometry(16, 19, 540, 32);
    Image2 = Own(this, new QLabel(ASFormHeader1), "Image2");
    Image2->setPixmap(LogoPixmap());
    Image2->setGeometry(kClientWidth - 160, 10, 150, 50);
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->installEventFilter(this);

    // The search bar: hidden, as nothing shows it.
    sPanel3 = Own(this, new vcl::TsPanel(this), "sPanel3");
    sPanel3->setFixedHeight(41);
    sPanel3->SetAlign(vcl::alTop);
    sPanel3->setGeometry(0, 70, kClientWidth, 41);
    Arama = Own(this, new vcl::TLabeledEdit(sPanel3), "Arama");
    Arama->SetTextHint(QStringLiteral("Hızlı arama..."));
    Arama->BoundLabel()->SetCaption(QStringLiteral("Hızlı arama..."));
    Arama->setGeometry(100, 10, 560, 21);
    connect(Arama, &QLineEdit::textChanged, this, [this] { AramaChange(); });
    int left = 666;
    for (const char* name : {"sSpeedButton1", "sSpeedButton2"}) {
        auto* button = Own(this, new QToolButton(sPanel3), name);
        button->setDefaultAction(ActAramaTemizle);
        button->setGeometry(left, 9, 30, 23);
        left += 34;
    }
    sPanel3->setVisible(false);

    // The column header bar.
    auto* columns = Own(this, new vcl::TsPanel(this), "sPanel2");
    columns->setFixedHeight(24);
    columns->SetAlign(vcl::alTop);
    columns->setGeometry(0, 111, kClientWidth, 24);
    const std::tuple<const char*, int, const char*> captions[] = {
        {"sLabel1", 6, "Program Adı"}, {"sLabel2", 306, "Yüklü Sürüm"}, {"sLabel3", 426, "Güncel Sürüm"}};
    for (const auto& [name, x, caption] : captions) {
        auto* label = Own(this, new vcl::TsLabel(columns), name);
        label->setFont(Tahoma(11, true));
        label->SetCaption(QString::fromUtf8(caption));
        label->move(x, 5);
    }

    // The bottom bar.
    sPanel1 = Own(this, new vcl::TsPanel(this), "sPanel1");
    sPanel1->setFixedHeight(49);
    sPanel1->SetAlign(vcl::alBottom);
    ButtonYardim = Own(this, new vcl::TsBitBtn(QStringLiteral("Yardım"), sPanel1), "ButtonYardim");
    ButtonYardim->setGeometry(9, 8, 105, 33);
    ButtonYardim->OnClick = [this](vcl::TButton&) { ButtonYardimClick(); };
    ButtonInstallType = Own(this, new vcl::TsBitBtn(sPanel1), "ButtonInstallType");
    ButtonInstallType->setGeometry(124, 8, 174, 33);
    ButtonInstallType->setToolTip(QStringLiteral("Kurulum tipini değiştirmek için tıklayınız"));
    ButtonInstallType->OnClick = [this](vcl::TButton&) { ButtonInstallTypeClick(); };
    CheckBoxDownload =
        Own(this, new vcl::TsCheckBox(QStringLiteral("Sadece Dosyaları İndir"), sPanel1), "CheckBoxDownload");
    CheckBoxDownload->move(310, 15);
    CheckBoxDownload->OnClick = [this](vcl::TsCheckBox&) { CheckBoxDownloadClick(); };
    CheckBoxHizli = Own(this, new vcl::TsCheckBox(QStringLiteral("Hızlı Kurulum Yap"), sPanel1), "CheckBoxHizli");
    CheckBoxHizli->move(473, 15);
    ButtonIslem = Own(this, new vcl::TsBitBtn(QStringLiteral("İşleme Başla"), sPanel1), "ButtonIslem");
    ButtonIslem->setGeometry(595, 8, 137, 33);
    vcl::SetTag(ButtonIslem, 1);
    ButtonIslem->OnClick = [this](vcl::TButton&) { ButtonIslemClick(); };
    for (QWidget* control : std::initializer_list<QWidget*>{ButtonYardim, ButtonInstallType, CheckBoxDownload,
                                                            CheckBoxHizli, ButtonIslem})
        control->setVisible(false);

    // The row area.
    sScrollBox1 = Own(this, new QScrollArea(this), "sScrollBox1");
    sScrollBox1->setFrameShape(QFrame::NoFrame);
    sScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sScrollBox1->setWidgetResizable(true);
    // Three lines a notch: the wheel moves the rows by 24 pixels, over the rows as elsewhere.
    sScrollBox1->verticalScrollBar()->setSingleStep(kWheelStep / 3);
    auto* rowArea = new TRowArea;
    rowArea->setObjectName(QStringLiteral("RowArea"));
    sScrollBox1->setWidget(rowArea);
    sScrollBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sScrollBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APos) { PopupMenu1->popup(sScrollBox1->mapToGlobal(APos)); });
    auto* filler = Own(this, new vcl::TsPanel(rowArea), "sPanel4");
    filler->setFixedHeight(25);
    filler->SetAlign(vcl::alBottom);
    filler->SetBevelOuter(vcl::bvNone);
    vcl::SetAlign(sScrollBox1, vcl::alClient);
    sScrollBox1->setVisible(false);

    // The wait panel.
    PanelWait = Own(this, new vcl::TsPanel(this), "PanelWait");
    PanelWait->resize(321, 246);
    auto* animation = Own(this, new QLabel(PanelWait), "Image1");
    animation->setPixmap(WaitPixmap());
    animation->setGeometry((321 - 64) / 2, 34, 64, 64);
    WaitLabel = Own(this, new vcl::TsLabel(PanelWait), "WaitLabel");
    WaitLabel->SetAutoSize(false);
    WaitLabel->setFont(Tahoma(21, true));
    WaitLabel->setAlignment(Qt::AlignCenter);
    WaitLabel->setGeometry(8, 116, 305, 40);
    WaitLabel->SetCaption(QStringLiteral("Sunucuya Bağlanıyor..."));
    SpeedButtonConnectCancel =
        Own(this, new vcl::TsBitBtn(QStringLiteral("İptal"), PanelWait), "SpeedButtonConnectCancel");
    SpeedButtonConnectCancel->setGeometry((321 - 120) / 2, 180, 120, 33);
    SpeedButtonConnectCancel->OnClick = [this](vcl::TButton&) { SpeedButtonConnectCancelClick(); };
    PanelWait->setVisible(false);
}

TAnaFormF::~TAnaFormF()
{
    // DoDestroy: the rows go with the window while the list still refers to them.
    if (TInstallerList* list = InstallerList())
        list->_Clear();
    if (AnaFormF() == this)
        SetAnaFormF(nullptr);
}

// --- settings --------------------------------------------------------------------------------

TRunSettings TAnaFormF::WindowRunSettings() const
{
    TRunSettings settings;
    settings.InstallType = InstallType();
    settings.Surucu = Surucu();
    settings.HizliKurulum = CheckBoxHizli && CheckBoxHizli->Checked();
    return settings;
}

TInstallType TAnaFormF::InstallType() const
{
    bool ok = false;
    const int value = FsAyar->StoredValue(KeyInstallType).ToString().trimmed().toInt(&ok);
    if (!ok)
        return itNone;
    switch (value) {
    case itServer:
    case itClient:
    case itServerClient:
        return TInstallType(value);
    default:
        return itNone;
    }
}

void TAnaFormF::SetInstallType(TInstallType AValue)
{
    switch (AValue) {
    case itNone:
    case itServer:
    case itClient:
    case itServerClient:
        FsAyar->SetStoredValue(KeyInstallType, QString::number(int(AValue)));
        break;
    }
    UpdateInstallTypeCaption();
}

QString TAnaFormF::Surucu() const
{
    return FsAyar->StoredValue(KeySurucu).ToString();
}

QString TAnaFormF::KPAdres() const
{
    return QStringLiteral("http://") + FsAyar->StoredValue(KeyKPIP).ToString() + u':'
           + FsAyar->StoredValue(KeyKPPort).ToString();
}

void TAnaFormF::UpdateInstallTypeCaption()
{
    ButtonInstallType->SetCaption(InstallTypeName(InstallType()) + u' ' + TranslateText(QStringLiteral("Kurulumu")));
}

bool TAnaFormF::SaveSettings()
{
    try {
        FsAyar->SaveValues();
        return true;
    } catch (const std::exception& e) {
        const QString message = ExceptionMessage(e);
        TVtLogger::Instance()->Error(QStringLiteral("Ayarlar kaydedilemedi: ") + message);
        vcl::MessageBox(message, vcl::Application().Title(), vcl::MB_OK | vcl::MB_ICONERROR);
        return false;
    }
}

QWidget* TAnaFormF::RowArea() const
{
    return sScrollBox1->widget();
}

// --- creation --------------------------------------------------------------------------------

void TAnaFormF::FormCreate()
{
    // 1.-2. The family's updater beside the control-panel program: its hash, and its start.
    TAppInfoList* products = InstallerList() ? static_cast<TAppInfoList*>(InstallerList()) : GlobalAppList();
    const QDir kpFolder(products->_KP() ? products->_KP()->AppFolder() : QString());
    auto storeHash = [&kpFolder](const QStringList& ANames, const QString& AKey) -> QString {
        for (const QString& name : ANames) {
            const QString file = kpFolder.filePath(name);
            if (QFileInfo(file).isFile()) {
                try {
                    RuntimeCache()->AddOrSet(AKey, TUtils::MD5File(file));
                } catch (const std::exception&) {
                    // An unreadable file has no hash; the start goes on as without one.
                }
                return file;
            }
        }
        return QString();
    };
    if (!kpFolder.path().isEmpty()) {
        storeHash({QStringLiteral("yonetici.exe"), QStringLiteral("yonetici9.exe")}, QStringLiteral("QVB_HASH"));
        const QString updater =
            storeHash({QStringLiteral("surumci.exe"), QStringLiteral("surumci9.exe")}, QStringLiteral("QWB_HASH"));
        if (!updater.isEmpty()) {
            try {
                win::RunDetached(updater, {}, kpFolder.path());
            } catch (...) {
                // The updater is the family's own program; not starting it is no error here.
            }
        }
    }

    // 3.
    TVtLogger* log = TVtLogger::Instance();
    log->Debug(QStringLiteral("QVA_HASH :") + SystemInfoValue(3).ToString());
    log->Debug(QStringLiteral("QWB_HASH :") + RuntimeCache()->Get(QStringLiteral("QWB_HASH")).ToString());
    log->Debug(QStringLiteral("QVB_HASH :") + RuntimeCache()->Get(QStringLiteral("QVB_HASH")).ToString());

    // 4. The skin, when it is there.
    if (!sSkinManager1->Active() && QFileInfo::exists(QStringLiteral("QVA.asz"))) {
        sSkinManager1->SetSkinDirectory(FolderPath(0));
        sSkinManager1->SetSkinName(QStringLiteral("QVA.asz"));
        sSkinManager1->SetActive(true);
    }

    // 5. The program folder and the language file.
    SetProgramFolder(IncludeTrailingPathDelimiter(FolderPath(0)));
    const QString language = ProgramFolder() + QStringLiteral("language.lng");
    if (QFileInfo::exists(language)) {
        FileSearch1->SetFilename(language);
        FileSearch1->SetCaseSensitive(true);
        FileSearch1->DilDosyasiYukle(this, false);
        SetIsTurkishUI(false);
    }

    // 6.
    FVtGenel = new TVtGenelCmp(this);
    FVtGenel->setObjectName(QStringLiteral("VtGenel"));
    FVtGenel->SetFileSearch(FileSearch1);

    // 7.
    FsAyar->SetFileName(ProgramFolder() + QStringLiteral("settings.ini"));
    UpdateInstallTypeCaption();

    // 8.
    CenterControl(PanelWait, this);
    if (TAppInfo* self = SelfAppInfo()) {
        SetCaption(self->VersionFull());
        sLabelFX1->SetCaption(self->NameApp());
    }

    // 9.
    TimerProgramYukle->SetEnabled(true);
}

// --- the start timer -------------------------------------------------------------------------

int TAnaFormF::ShowInstallTypeDialog(QString& ADrive)
{
    std::unique_ptr<TK_KurulumTipF> dialog(new TK_KurulumTipF(this));
    dialog->ShowModal();
    ADrive = dialog->SelectedDrive;
    return dialog->InstallRes;
}

bool TAnaFormF::ShowKontrolPanelDialog()
{
    std::unique_ptr<TK_KontrolPanelBilgiF> dialog(new TK_KontrolPanelBilgiF(this));
    return dialog->ShowModal() == vcl::mrOk;
}

bool TAnaFormF::InstallTypeLoop()
{
    for (;;) {
        QString drive;
        const int res = ShowInstallTypeDialog(drive);
        if (res == 0)
            return false;
        SetInstallType(TInstallType(res));
        FsAyar->SetStoredValue(KeySurucu, drive);
        if (res != itClient || ShowKontrolPanelDialog())
            break;
    }
    SaveSettings();
    return true;
}

void TAnaFormF::TimerProgramYukleTimer()
{
    TimerProgramYukle->SetEnabled(false);
    // The catalogue load keeps the event loop running: a second shot meanwhile does nothing.
    if (FCatalogueBusy)
        return;
    FCatalogueBusy = true;
    const QPointer<TAnaFormF> alive(this);
    const auto done = qScopeGuard([alive] {
        if (alive)
            alive->FCatalogueBusy = false;
    });

    bool askType = InstallType() == itNone;
    for (;;) {
        if (askType && !InstallTypeLoop()) {
            if (alive)
                Close();
            return;
        }
        if (!alive)
            return;
        ShowWaitPanel(true, QString());
        const bool loaded = LoadCatalogue();
        if (!alive)
            return;
        if (loaded) {
            StartWebKontrol();
            return;
        }
        vcl::MessageBox(TranslateText(QStringLiteral("Sunucu bağlantısı yapılamadı lütfen daha sonra tekrar deneyiniz.")),
                        vcl::Application().Title(), vcl::MB_OK);
        if (!alive || InstallType() != itClient)
            return;
        askType = true;
    }
}

bool TAnaFormF::LoadCatalogue()
{
    TInstallerList* list = InstallerList();
    if (!list)
        return false;
    if (InstallType() == itClient && !KPAdres().isEmpty())
        return list->LoadKPVersiyon(KPAdres());
    return list->LoadWebLastVersiyon();
}

void TAnaFormF::StartWebKontrol()
{
    if (TInstallerList* list = InstallerList())
        list->LoadPanel(RowArea());
    ShowWaitPanel(false, QString());
    UpdateInstallTypeCaption();
    ButtonInstallType->setVisible(true);
    ButtonInstallType->update();
}

void TAnaFormF::ShowWaitPanel(bool AShow, const QString& ACaption)
{
    if (!ACaption.isEmpty())
        WaitLabel->SetCaption(ACaption);
    PanelWait->setVisible(AShow);
    SpeedButtonConnectCancel->setVisible(AShow);
    for (QWidget* control : std::initializer_list<QWidget*>{ButtonIslem, CheckBoxHizli, CheckBoxDownload,
                                                            ButtonYardim, sScrollBox1})
        control->setVisible(!AShow);
    if (AShow) {
        PanelWait->raise();
        if (!FGenislikArttirildi) {
            SetClientWidth(ClientWidth() + 1);
            FGenislikArttirildi = true;
        }
    } else if (FGenislikArttirildi) {
        SetClientWidth(ClientWidth() - 1);
        FGenislikArttirildi = false;
    }
}

// --- the bottom bar --------------------------------------------------------------------------

void TAnaFormF::StartEvent(bool IsStart)
{
    ButtonInstallType->setEnabled(!IsStart);
    CheckBoxDownload->setEnabled(!IsStart);
    if (IsStart) {
        ButtonIslem->SetCaption(TranslateText(QStringLiteral("İptal Et")));
        vcl::SetTag(ButtonIslem, 2);
    } else {
        ButtonIslem->SetCaption(TranslateText(QStringLiteral("İşleme Başla")));
        vcl::SetTag(ButtonIslem, 1);
        ButtonIslem->setEnabled(true);
        ShowWaitPanel(false, QString());
    }
}

void TAnaFormF::ButtonIslemClick()
{
    TInstallerList* list = InstallerList();
    if (FCatalogueBusy || !list)
        return;
    // While a run goes on the button only cancels, whatever its tag says by then.
    if (FRunning || vcl::Tag(ButtonIslem) == 2) {
        list->Iptal = true;
        ButtonIslem->setEnabled(false);
        SpeedButtonConnectCancel->setVisible(false);
        return;
    }
    if (vcl::Tag(ButtonIslem) != 1)
        return;
    FRunning = true;
    const QPointer<TAnaFormF> alive(this);
    const auto done = qScopeGuard([alive] {
        if (alive)
            alive->FRunning = false;
    });
    list->StartInstall();
}

void TAnaFormF::ButtonInstallTypeClick()
{
    if (FCatalogueBusy || FRunning)
        return;
    QString drive;
    const int res = ShowInstallTypeDialog(drive);
    if (res == 0)
        return;
    if (res == itClient && !ShowKontrolPanelDialog())
        return;
    SetInstallType(TInstallType(res));
    FsAyar->SetStoredValue(KeySurucu, drive);
    SaveSettings();
    TimerProgramYukle->SetEnabled(true);
}

void TAnaFormF::CheckBoxDownloadClick()
{
    if (TInstallerList* list = InstallerList())
        list->SetIndirmeModu(CheckBoxDownload->Checked());
}

void TAnaFormF::TumunuSecClick(vcl::TMenuItem* Sender)
{
    TInstallerList* list = InstallerList();
    if (!list || !Sender)
        return;
    const bool tick = vcl::Tag(Sender) == 1;
    for (TAppInfo* app : list->List()) {
        TAppPanel* row = TInstallerList::Row(app);
        if (row && installer::IsShown(row->CheckProcess) && installer::IsOn(row->CheckProcess))
            row->CheckProcess->SetChecked(tick);
    }
}

void TAnaFormF::AramaChange()
{
    if (TInstallerList* list = InstallerList())
        list->Arama(Arama->Text());
}

void TAnaFormF::ActAramaTemizleExecute()
{
    {
        const QSignalBlocker quiet(Arama);
        Arama->SetText(QString());
    }
    if (TInstallerList* list = InstallerList())
        list->Arama(QString());
}

// --- help, logo, closing ---------------------------------------------------------------------

void TAnaFormF::OpenAddress(const QString& AURL)
{
    TVtGenelCmp::WebTo(AURL);
}

void TAnaFormF::Image2Click()
{
    OpenAddress(SiteAddress);
}

void TAnaFormF::ButtonYardimClick()
{
    int durum = -1;
    {
        std::unique_ptr<TYardimPopup> menu(new TYardimPopup(this));
        menu->ButtonTam7Upgrade->setVisible(IsTurkishUI());
        menu->ShowModal();
        durum = menu->Durum;
    }
    switch (durum) {
    case 1:
        TYardimF::_Show();
        break;
    case 2:
        OpenAddress(IsTurkishUI() ? InstallGuideTr : InstallGuideEn);
        break;
    case 4:
        OpenAddress(IsTurkishUI() ? KnowledgeBaseTr : KnowledgeBaseEn);
        break;
    case 5:
        ASAbout1->SetCaption(Caption());
        if (TAppInfo* self = SelfAppInfo()) {
            ASAbout1->SetProgramName(self->NameApp());
            ASAbout1->SetProgramVersion(VersiyonStr(*self->vRelease()));
        }
        ASAbout1->SetVtGenel(DefaultGenelCmp());
        ASAbout1->Execute();
        break;
    case 6:
        OpenAddress(UpgradeGuideTr);
        break;
    default:
        break;
    }
}

bool TAnaFormF::FormCloseQuery()
{
    if (TInstallerList* list = InstallerList())
        list->Iptal = true;
    return true;
}

void TAnaFormF::SpeedButtonConnectCancelClick()
{
    Close();
}

void TAnaFormF::wheelEvent(QWheelEvent* AEvent)
{
    const int delta = AEvent->angleDelta().y();
    if (delta != 0) {
        QScrollBar* bar = sScrollBox1->verticalScrollBar();
        bar->setValue(bar->value() + (delta < 0 ? kWheelStep : -kWheelStep));
    }
    AEvent->ignore();
}

bool TAnaFormF::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == Image2 && AEvent->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton
        && Image2->rect().contains(static_cast<QMouseEvent*>(AEvent)->position().toPoint())) {
        Image2Click();
        return true;
    }
    return vcl::TForm::eventFilter(AWatched, AEvent);
}

void TAnaFormF::closeEvent(QCloseEvent* AEvent)
{
    vcl::TForm::closeEvent(AEvent);
}

}  // namespace vt
