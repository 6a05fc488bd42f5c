#include "vtlib/genel/vtsurumkontrol.h"

#include "vtlib/genel/surumkontrolf.h"
#include "vtlib/genel/vtgenelcmp.h"
#include "vtlib/genel/vtgenelcmp_web.h"

#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/application.h"
#include "platform/vcl/spanel.h"

#include <QLabel>

#include <QFileInfo>

#include <cmath>
#include <memory>
#include <mutex>

namespace vt {

namespace {

using namespace Qt::StringLiterals;

constexpr int kVarsayilanAralik = 7;

struct TBugunDurumu {
    std::mutex Lock;
    genel::TBugunKaynagi Kaynak;
};

TBugunDurumu& Bugun()
{
    static TBugunDurumu state;
    return state;
}

// A whole number of the settings; ADefault when the value is missing or no number.
int Sayi(const TStringList& AAyar, const QString& AName, int ADefault)
{
    bool ok = false;
    const int value = AAyar.Values(AName).trimmed().toInt(&ok);
    return ok ? value : ADefault;
}

void TarihYaz(TStringList& AAyar, TDateTime AGun)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(AGun, year, month, day);
    AAyar.SetValues(u"SONKONTROLGUN"_s, QString::number(day));
    AAyar.SetValues(u"SONKONTROLAY"_s, QString::number(month));
    AAyar.SetValues(u"SONKONTROLYIL"_s, QString::number(year));
}

void AyarYukle(const QString& AFile, TStringList& AAyar)
{
    AAyar.Clear();
    if (!QFileInfo::exists(AFile))
        return;
    try {
        AAyar.LoadFromFile(AFile);
    } catch (const EFOpenError&) {
        AAyar.Clear();
    }
}

}  // namespace

namespace genel {

QString SurumKontrolSayfasiAyari()
{
    return WebAyari("TAMRIX_SURUM_PAGE", u"SurumKontrol.Page"_s, QString::fromLatin1(SurumKontrolSayfasi));
}

QString SurumKontrolTestSayfasiAyari()
{
    return WebAyari("TAMRIX_SURUM_TEST_PAGE", u"SurumKontrol.TestPage"_s,
                    QString::fromLatin1(SurumKontrolTestSayfasi));
}

QString GuncelHaberSayfasiAyari()
{
    return WebAyari("TAMRIX_SURUM_NEWS_PAGE", u"SurumKontrol.NewsPage"_s, QString::fromLatin1(GuncelHaberSayfasi));
}

bool SurumYeniMi(const QString& AWeb, const QString& ARunning)
{
    // The part before the first "."; none without a ".".
    auto major = [](const QString& AText) {
        const qsizetype dot = AText.indexOf(u'.');
        return dot < 0 ? QString() : AText.left(dot);
    };
    auto number = [](QString AText) {
        bool ok = false;
        const int value = AText.remove(u'.').toInt(&ok);
        return ok ? value : 0;
    };
    qsizetype length = AWeb.size();
    const qsizetype webMajor = major(AWeb).size();
    const qsizetype runningMajor = major(ARunning).size();
    if (runningMajor < webMajor)
        --length;
    else if (runningMajor > webMajor)
        ++length;
    return number(ARunning.left(qMax<qsizetype>(0, length))) < number(AWeb);
}

TBugunKaynagi SetSurumBugunKaynagi(TBugunKaynagi ASource)
{
    std::lock_guard lock(Bugun().Lock);
    TBugunKaynagi before = std::move(Bugun().Kaynak);
    Bugun().Kaynak = std::move(ASource);
    return before;
}

TDateTime SurumBugun()
{
    TBugunKaynagi source;
    {
        std::lock_guard lock(Bugun().Lock);
        source = Bugun().Kaynak;
    }
    return std::floor(source ? source() : Now());
}

}  // namespace genel

TVTSurumKontrol::TVTSurumKontrol(QObject* AOwner)
    : FWebServicePage(genel::SurumKontrolSayfasiAyari()),
      FHost(u"ftp.veltrosa.example"_s),
      FUserName(u"kelmo"_s),
      FPassword(genel::WebAyari("TAMRIX_SURUM_FTP_PASSWORD", u"SurumKontrol.FtpPassword"_s, u"kelmo"_s)),
      FGetFileName(u"version.dll"_s),
      FLCompany(u"VELTROSA Yazılım"_s)
{
    setParent(AOwner);
}

TVTSurumKontrol::~TVTSurumKontrol() = default;

QString TVTSurumKontrol::AyarDosyasi() const
{
    const QString folder = VtGenel ? VtGenel->IniDizini() : QString();
    return u"%1guncellemeayar_%2.ini"_s.arg(folder, TVtGenelCmp::GetMachine());
}

bool TVTSurumKontrol::Execute(bool GizliKontrol)
{
    auto dialog = std::make_unique<TSurumKontrolF>(vcl::Application().MainForm());
    dialog->ASurumKontrol = this;
    dialog->PanelOtoKontrol->setHidden(!FOtoKontrol);
    dialog->SetCaption(FCaption);
    dialog->Image1->setPixmap(FPicture);
    dialog->ProgName = FProgName;
    dialog->ProgKod = FProgKod;
    dialog->ProgVers = FProgVers;
    dialog->DwnlAdres = FDwnlAdres;
    dialog->WebServicePage = FWebServicePage;
    dialog->AyarDosyasi = AyarDosyasi();
    dialog->FUpdateButtonVisible = FUpdateButtonVisible;
    dialog->FUpdateMessageText = FUpdateMessageText;
    if (!GizliKontrol) {
        dialog->ShowModal();
    } else {
        dialog->FormShow();
        dialog->SurumKontrol();
        if (dialog->YeniSurumVar)
            dialog->ShowModal();
    }
    FDwnlAdres = dialog->DwnlAdres;
    return dialog->YeniSurumVar;
}

void TVTSurumKontrol::OtoKontrolYap()
{
    const QString file = AyarDosyasi();
    TStringList ayar;
    if (!QFileInfo::exists(file)) {
        ayar.Add(u"OTOKONTROL=True"_s);
        ayar.Add(u"ARALIK=7"_s);
        TarihYaz(ayar, genel::SurumBugun());
        ayar.SaveToFile(file);
    }
    AyarYukle(file, ayar);
    if (ayar.Values(u"OTOKONTROL"_s) != u"True"_s)
        return;
    TDateTime son = 0;
    // A stored day that makes no date (31 February) counts as the default day, as a value that
    // is no number does.
    if (!TryEncodeDate(Sayi(ayar, u"SONKONTROLYIL"_s, 1980), Sayi(ayar, u"SONKONTROLAY"_s, 1),
                       Sayi(ayar, u"SONKONTROLGUN"_s, 1), son))
        son = EncodeDate(1980, 1, 1);
    const TDateTime bugun = genel::SurumBugun();
    if (bugun - son < Sayi(ayar, u"ARALIK"_s, kVarsayilanAralik))
        return;
    Execute(true);
    // The dialog may have stored new settings when it closed: they stay, the day is added.
    AyarYukle(file, ayar);
    TarihYaz(ayar, bugun);
    ayar.SaveToFile(file);
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_surum)
{
    using namespace vt;
    rtti::Class<TVTSurumKontrol>(r, "TVTSurumKontrol", "VTSurumKontrol")
        .Property(
            "VtGenel", [](const TVTSurumKontrol& k) { return k.VtGenel.data(); },
            [](TVTSurumKontrol& k, TVtGenelCmp* v) { k.VtGenel = v; }).AcceptsNil()
        .Method("Execute", &TVTSurumKontrol::Execute, "GizliKontrol")
        .Method("OtoKontrolYap", &TVTSurumKontrol::OtoKontrolYap)
        .Method("AyarDosyasi", &TVTSurumKontrol::AyarDosyasi);
    rtti::Class<TSurumKontrolF>(r, "TSurumKontrolF", "SurumKontrolU7");
    for (const char* name : {"TVTSurumKontrol", "TSurumKontrolF"})
        rtti::RegisterClass(rtti::FindRttiClass(QString::fromLatin1(name)));
}
