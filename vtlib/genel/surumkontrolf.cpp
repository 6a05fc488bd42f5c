/*
 * Builds and runs the version-check form. The constructor creates a title band, five caption and
 * value rows, the automatic-check options and two button bands that share one place, and Yerlesim
 * positions them. On the first show, FormShow loads the saved options and covers the form with the
 * wait panel. Timer1's tick runs SurumKontrol, which queries WebServicePage with the program code,
 * fills the rows from the reply's SURUM and DOWNLOADLINK values, and shows either the OK band or
 * the update band. ButtonGuncelleClick opens a web page, and every close writes the options back
 * to AyarDosyasi.
 */
#include "vtlib/genel/surumkontrolf.h"

#include "vtlib/genel/vtgenelcmp.h"
#include "vtlib/genel/vtsurumkontrol.h"

#include "platform/http/httpclient.h"
#include "platform/http/urlencode.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/button.h"
#include "platform/vcl/component.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/timer.h"
#include "platform/win/shellrunner.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QUrl>

namespace vt {

namespace {

using namespace Qt::StringLiterals;

constexpr int kGenislik = 378;
constexpr int kYukseklik = 389;
constexpr int kBaslik = 35;
constexpr int kBilgi = 163;
constexpr int kOtoKontrol = 122;
constexpr int kBant = 34;
// The slider's range in days. 7 is also the value used when the settings file gives none or a
// value that is not a number.
constexpr int kAralikEnAz = 7;
constexpr int kAralikEnCok = 30;

// Puts AControl on AForm as the form's component: the translation walk goes through what a form
// owns.
template <typename T>
T* Own(TSurumKontrolF* AForm, T* AControl, const char* AName)
{
    AControl->setObjectName(QString::fromLatin1(AName));
    vcl::SetOwner(AControl, AForm);
    return AControl;
}

// Changes only the text colour, through the palette, leaving the rest of the control's look as it
// is.
void Renk(QWidget* AControl, const QColor& AColor)
{
    QPalette palette = AControl->palette();
    palette.setColor(QPalette::WindowText, AColor);
    AControl->setPalette(palette);
}

// A zero size or an empty family keeps the default font's size or family; only boldness is always
// set.
QFont Kalin(int APixelSize = 0, const QString& AFamily = QString())
{
    QFont font;
    if (!AFamily.isEmpty())
        font.setFamily(AFamily);
    if (APixelSize > 0)
        font.setPixelSize(APixelSize);
    font.setBold(true);
    return font;
}

// The settings file's lines; none when it does not exist or cannot be read.
void AyarOku(const QString& AFile, TStringList& ALines)
{
    // A missing file leaves ALines as it was, so callers pass a fresh list.
    if (!QFileInfo::exists(AFile))
        return;
    try {
        ALines.LoadFromFile(AFile);
    } catch (const EFOpenError&) {
        // A partly read list is cleared, so Values then reads every key as empty. Any other
        // exception still reaches the caller.
        ALines.Clear();
    }
}

}  // namespace

// FHttp is created in the initialiser list because the body configures it before the form is used.
TSurumKontrolF::TSurumKontrolF(QObject* AOwner) : vcl::TForm(AOwner), FHttp(std::make_unique<http::THttpClient>())
{
    setObjectName(u"SurumKontrolF"_s);
    SetBorderStyle(vcl::bsSingle);
    SetBorderIcons(vcl::biSystemMenu);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(kGenislik);
    SetClientHeight(kYukseklik);

    // The title band: the component's picture stretched, the caption over it.
    Image1 = Own(this, new QLabel(this), "Image1");
    Image1->setScaledContents(true);
    Image1->setAutoFillBackground(true);
    QPalette title = Image1->palette();
    // This fill colour shows behind the caption wherever no picture covers the band.
    title.setColor(QPalette::Window, QColor(0x2f, 0x5f, 0x9a));
    Image1->setPalette(title);
    LabelBaslik = Own(this, new vcl::TsLabel(u"Sürüm Kontrol"_s, this), "LabelBaslik");
    LabelBaslik->SetAutoSize(false);
    LabelBaslik->setAlignment(Qt::AlignCenter);
    LabelBaslik->setFont(Kalin(16, u"Arial"_s));
    Renk(LabelBaslik, Qt::white);

    PanelBilgi = Own(this, new vcl::TsPanel(this), "PanelBilgi");
    PanelBilgi->SetBevelOuter(vcl::bvNone);
    struct TSatir {
        const char* Name;
        const char* Caption;
        vcl::TsLabel** Value;
        const char* ValueName;
    };
    // Each row creates a caption, a colon and a value label, and stores the value label in its
    // member. With a step of 25, the rows start at y = 12, 37, 62, 87 and 112.
    const TSatir satirlar[] = {
        {"LabelAdi", "Programın Adı", &LabelPAdi, "LabelPAdi"},
        {"LabelKodu", "Programın Kodu", &LabelPKodu, "LabelPKodu"},
        {"LabelSurum", "Programın Sürümü", &LabelPSurum, "LabelPSurum"},
        {"LabelKullanilan", "Kullanılan Sürüm", &LabelKSurum, "LabelKSurum"},
        {"LabelDurumBaslik", "Durum", &LabelDurum, "LabelDurum"},
    };
    int y = 12;
    for (const TSatir& satir : satirlar) {
        auto* caption = Own(this, new vcl::TsLabel(QString::fromUtf8(satir.Caption), PanelBilgi), satir.Name);
        caption->SetAutoSize(false);
        caption->setFont(Kalin());
        caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
        caption->setGeometry(8, y, 132, 20);
        // The colon label takes the row's name plus "Ayrac", for example "LabelAdiAyrac", so each
        // name stays unique.
        auto* colon = Own(this, new vcl::TsLabel(u":"_s, PanelBilgi), (QByteArray(satir.Name) + "Ayrac").constData());
        colon->setFont(Kalin());
        colon->move(146, y);
        auto* value = Own(this, new vcl::TsLabel(PanelBilgi), satir.ValueName);
        value->SetAutoSize(false);
        value->setFont(Kalin());
        value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Renk(value, Qt::blue);
        // 378 - 166 = 212 pixels wide, so the value ends 8 pixels before the right edge.
        value->setGeometry(158, y, kGenislik - 166, 20);
        *satir.Value = value;
        y += 25;
    }
    LabelDurum->SetWordWrap(true);
    // The status text can wrap, so its row is fixed at three lines' height instead of the 20
    // pixels of the other rows.
    LabelDurum->setFixedHeight(3 * QFontMetrics(LabelDurum->font()).lineSpacing() + 2);

    PanelOtoKontrol = Own(this, new vcl::TsPanel(this), "PanelOtoKontrol");
    PanelOtoKontrol->SetBevelOuter(vcl::bvNone);
    CheckOtoKontrol = Own(this, new vcl::TsCheckBox(u"Güncel Sürümü Otomatik Kontrol Et"_s, PanelOtoKontrol),
                          "CheckOtoKontrol");
    CheckOtoKontrol->setGeometry(12, 6, kGenislik - 24, 22);
    GroupAralik = Own(this, new QGroupBox(u"Kontrol Aralığı (Gün)"_s, PanelOtoKontrol), "GroupAralik");
    GroupAralik->setGeometry(12, 32, kGenislik - 24, 82);
    TrackBarAralik = Own(this, new QSlider(Qt::Horizontal, GroupAralik), "TrackBarAralik");
    TrackBarAralik->setRange(kAralikEnAz, kAralikEnCok);
    TrackBarAralik->setValue(kAralikEnAz);
    TrackBarAralik->setTickPosition(QSlider::TicksBelow);
    TrackBarAralik->setTickInterval(1);
    TrackBarAralik->setGeometry(12, 28, kGenislik - 110, 36);
    LabelAralik = Own(this, new vcl::TsLabel(GroupAralik), "LabelAralik");
    LabelAralik->setFont(Kalin(14));
    LabelAralik->move(kGenislik - 84, 34);
    // The interval box is visible only while automatic checking is ticked.
    connect(CheckOtoKontrol, &QCheckBox::toggled, this, [this](bool on) { GroupAralik->setHidden(!on); });
    connect(TrackBarAralik, &QSlider::valueChanged, this,
            [this](int value) { LabelAralik->SetCaption(QString::number(value)); });

    PanelTamam = Own(this, new vcl::TsPanel(this), "PanelTamam");
    PanelTamam->SetBevelOuter(vcl::bvNone);
    ButtonTamam = Own(this, new vcl::TButton(u"Tamam"_s, PanelTamam), "ButtonTamam");
    ButtonTamam->setGeometry((kGenislik - 100) / 2, 4, 100, 26);
    ButtonTamam->SetModalResult(vcl::mrOk);
    PanelGuncelle = Own(this, new vcl::TsPanel(this), "PanelGuncelle");
    PanelGuncelle->SetBevelOuter(vcl::bvNone);
    ButtonGuncelle = Own(this, new vcl::TButton(u"Güncelle"_s, PanelGuncelle), "ButtonGuncelle");
    ButtonGuncelle->setToolTip(u"Güncelleme için siteye bağlan"_s);
    // The two buttons sit at 83 and 195, around the centre at 189, with a 12-pixel gap between
    // them.
    ButtonGuncelle->setGeometry(kGenislik / 2 - 106, 4, 100, 26);
    connect(ButtonGuncelle, &QPushButton::clicked, this, [this] { ButtonGuncelleClick(); });
    ButtonKapat = Own(this, new vcl::TButton(u"Kapat"_s, PanelGuncelle), "ButtonKapat");
    ButtonKapat->setToolTip(u"Pencereyi kapat"_s);
    ButtonKapat->setGeometry(kGenislik / 2 + 6, 4, 100, 26);
    ButtonKapat->SetModalResult(vcl::mrCancel);
    // Both bands stay hidden until SurumKontrol chooses one.
    PanelTamam->hide();
    PanelGuncelle->hide();

    PanelBekle = Own(this, new vcl::TsPanel(this), "PanelBekle");
    PanelBekle->SetCaption(u"Lütfen Bekleyiniz..."_s);
    PanelBekle->setFont(Kalin(16));
    Renk(PanelBekle, Qt::red);
    PanelBekle->hide();

    Timer1 = Own(this, new vcl::TTimer(), "Timer1");
    Timer1->SetInterval(100);
    // Each tick runs a check; SurumKontrol stops the timer before doing anything else.
    Timer1->OnTimer = [this](vcl::TTimer&) { SurumKontrol(); };

    // The page is asked as the original client did: cookies kept, redirects followed.
    FHttp->SetFollowRedirects(true);

    ActionList1 = Own(this, new vcl::TActionList(), "ActionList1");
    Kapat = Own(this, new vcl::TAction(), "Kapat");
    Kapat->SetCaption(u"Kapat"_s);
    // Esc runs Kapat, which closes the form like any other close and so also saves the options.
    Kapat->SetShortCut(vcl::VK_ESCAPE);
    Kapat->OnExecute = [this](vcl::TAction&) { Close(); };
    ActionList1->AddAction(Kapat);

    // GosterimYapildi is set inside FormShow, so a later show does not reload the settings or
    // bring back the wait panel.
    OnShow = [this](vcl::TForm&) {
        if (!GosterimYapildi)
            FormShow();
    };
    // Every close saves the options, whichever way the form was closed.
    OnClose = [this](vcl::TForm&, vcl::TCloseAction&) { AyarlariKaydet(); };
    Yerlesim();
    DoCreate();
}

TSurumKontrolF::~TSurumKontrolF() = default;

void TSurumKontrolF::Yerlesim()
{
    Image1->setGeometry(0, 0, kGenislik, kBaslik);
    LabelBaslik->setGeometry(0, 0, kGenislik, kBaslik);
    PanelBilgi->setGeometry(0, kBaslik, kGenislik, kBilgi);
    int y = kBaslik + kBilgi;
    PanelOtoKontrol->setGeometry(0, y, kGenislik, kOtoKontrol);
    // The button bands move down past the options panel only while that panel is shown; otherwise
    // they sit straight under the information panel.
    if (!PanelOtoKontrol->isHidden())
        y += kOtoKontrol;
    // The two button bands take turns in one place.
    PanelTamam->setGeometry(0, y, kGenislik, kBant);
    PanelGuncelle->setGeometry(0, y, kGenislik, kBant);
}

void TSurumKontrolF::FormShow()
{
    GosterimYapildi = true;
    const QString program = VtGenel() ? VtGenel()->ProgramDizini() : QString();
    // A marker file in the program folder switches the query to the test page.
    if (!program.isEmpty() && QFileInfo::exists(program + QString::fromLatin1(genel::SurumTestIsareti)))
        WebServicePage = genel::SurumKontrolTestSayfasiAyari();

    CheckOtoKontrol->setChecked(true);
    TrackBarAralik->setValue(kAralikEnAz);
    // Without a file the defaults are ticked and 7 days. With a file, any OTOKONTROL value other
    // than exactly "True" unticks the box, and QSlider clamps an ARALIK outside 7 to 30, so 45
    // shows as 30.
    if (QFileInfo::exists(AyarDosyasi)) {
        TStringList ayar;
        AyarOku(AyarDosyasi, ayar);
        CheckOtoKontrol->setChecked(ayar.Values(u"OTOKONTROL"_s) == u"True"_s);
        bool ok = false;
        const int aralik = ayar.Values(u"ARALIK"_s).toInt(&ok);
        TrackBarAralik->setValue(ok ? aralik : kAralikEnAz);
    }
    // Set directly because setChecked with an unchanged state emits no toggled signal, so the
    // connected handler would not run.
    GroupAralik->setHidden(!CheckOtoKontrol->isChecked());
    LabelAralik->SetCaption(QString::number(TrackBarAralik->value()));

    // 389 - 34 = 355 pixels, reduced by another 122 when the options panel is hidden.
    int height = kYukseklik - kBant;
    if (PanelOtoKontrol->isHidden())
        height -= kOtoKontrol;
    SetClientHeight(height);
    Yerlesim();
    if (VtGenel())
        VtGenel()->ControlDilYukle(this);
    // The wait panel covers the whole client area and is raised above the other controls until
    // SurumKontrol hides it.
    PanelBekle->setGeometry(0, 0, kGenislik, height);
    PanelBekle->show();
    PanelBekle->raise();
}

TVtGenelCmp* TSurumKontrolF::VtGenel() const
{
    return ASurumKontrol ? ASurumKontrol->VtGenel.data() : nullptr;
}

void TSurumKontrolF::SurumKontrol()
{
    YeniSurumVar = false;
    // ProgVers loses its first character before it is shown and compared.
    ProgVers = ProgVers.mid(1);
    Timer1->SetEnabled(false);

    QString web;
    bool failed = false;
    try {
        http::THttpRequest request =
            http::THttpRequest::Get(WebServicePage + u"?prg="_s + QString::fromLatin1(http::UrlEncode(ProgKod)));
        request.Headers << qMakePair(QByteArray("Content-Type"), QByteArray("text/html"))
                        << qMakePair(QByteArray("Accept"), QByteArray("text/html, */*"));
        const http::THttpResponse response = FHttp->Execute(request);
        // A status other than success counts as a failure; the reply is still parsed, but its
        // values are then ignored.
        failed = !response.IsSuccess();
        TStringList reply;
        // Turning "<br>" into line breaks makes each KEY=value pair its own line, which Values
        // needs to find SURUM and DOWNLOADLINK.
        reply.SetText(genel::YanitMetni(response).replace(u"<br>"_s, u"\r\n"_s));
        web = reply.Values(u"SURUM"_s);
        DwnlAdres = reply.Values(u"DOWNLOADLINK"_s);
    } catch (const std::exception&) {
        failed = true;
    }
    if (failed) {
        // The timeout message appears only while the form is visible and the component exists. The
        // form closes either way.
        if (isVisible() && VtGenel())
            VtGenel()->MesajBilgi(VtGenel()->_(u"İstek zaman aşımına uğradı.^MLütfen internet bağlantınızı kontrol ediniz."_s), 1);
        Close();
        PanelBekle->hide();
        return;
    }

    LabelPAdi->SetCaption(ProgName);
    LabelPKodu->SetCaption(ProgKod);
    LabelPSurum->SetCaption(web);
    LabelKSurum->SetCaption(ProgVers);
    auto cevir = [this](const QString& AText) { return VtGenel() ? VtGenel()->_(AText) : AText; };
    // SurumYeniMi compares the web version with the one in use: a newer web version brings up the
    // update band and sets YeniSurumVar.
    if (genel::SurumYeniMi(web, ProgVers)) {
        LabelDurum->SetCaption(cevir(u"Güncelleme Yapılmalı."_s));
        PanelGuncelle->show();
        YeniSurumVar = true;
    } else {
        LabelDurum->SetCaption(cevir(u"Şu anda programın son sürümünü kullanmaktasınız."_s));
        PanelTamam->show();
    }
    // Product codes may carry the family generation digit, which the label leaves out.
    if (LabelPKodu->Caption().endsWith(u'9'))
        LabelPKodu->SetCaption(LabelPKodu->Caption().chopped(1));
    // With the update button switched off, the update band is replaced by the OK band, and any
    // extra message is added to the status after a space.
    if (!FUpdateButtonVisible && !PanelGuncelle->isHidden()) {
        PanelGuncelle->hide();
        PanelTamam->show();
        if (!FUpdateMessageText.isEmpty())
            LabelDurum->SetCaption(LabelDurum->Caption() + u' ' + FUpdateMessageText);
    }
    PanelBekle->hide();
}

void TSurumKontrolF::ButtonGuncelleClick()
{
    // Only a web address is opened: the reply must not be able to start a program or open a
    // file of this computer.
    const QUrl link(DwnlAdres.trimmed(), QUrl::StrictMode);
    const QString scheme = link.scheme().toLower();
    const bool webLink = !DwnlAdres.trimmed().isEmpty() && link.isValid() && !link.host().isEmpty()
                         && (scheme == u"http"_s || scheme == u"https"_s);
    // Otherwise the news page is opened, with HaberId and ProgVers from its third character
    // onwards, both URL-encoded into the query.
    const QString address = webLink ? DwnlAdres.trimmed()
                                    : genel::GuncelHaberSayfasiAyari()
                                          + u"?id=%1&surum=%2"_s.arg(QString::fromLatin1(http::UrlEncode(HaberId)),
                                                                     QString::fromLatin1(http::UrlEncode(ProgVers.mid(2))));
    // The chosen address goes to the shell with the OPEN verb, and the form then closes, which
    // also saves the options.
    win::ShellRunner().OpenDocument(u"OPEN"_s, address, false);
    Close();
}

void TSurumKontrolF::AyarlariKaydet()
{
    // Without a settings file name, nothing is saved.
    if (AyarDosyasi.isEmpty())
        return;
    TStringList ayar;
    // The existing lines are read first so that other keys in the file survive; only OTOKONTROL
    // and ARALIK are rewritten.
    AyarOku(AyarDosyasi, ayar);
    ayar.SetValues(u"OTOKONTROL"_s, CheckOtoKontrol->isChecked() ? u"True"_s : u"False"_s);
    ayar.SetValues(u"ARALIK"_s, QString::number(TrackBarAralik->value()));
    ayar.SaveToFile(AyarDosyasi);
}

}  // namespace vt
