#pragma once
// TVTSurumKontrol, the component of the web version check: it carries the program's identity and
// the settings of the check, runs the check through the dialog TSurumKontrolF (shown, or silent
// with the dialog only when a newer version exists), and repeats a silent check every few days,
// remembering the day of the last one in a small settings file per computer.

#include "platform/rtl/datetime.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <functional>

namespace vt {

class TVtGenelCmp;

namespace genel {

// Built-in addresses; settings take their place where given (see the functions below).
inline constexpr char SurumKontrolSayfasi[] = "http://www.veltrosa.example/surumkontrol.php";
inline constexpr char SurumKontrolTestSayfasi[] = "http://test.veltrosa.example/surumkontrol.php";
inline constexpr char GuncelHaberSayfasi[] = "http://www.veltrosa.example/programlar/guncelhaber.php";
// The file in the program folder that points the check at the test server.
inline constexpr char SurumTestIsareti[] = "surumtest.txt";

// The version-check page: TAMRIX_SURUM_PAGE, else the setting "SurumKontrol.Page", else
// SurumKontrolSayfasi.
QString SurumKontrolSayfasiAyari();
// The test server's page, asked when SurumTestIsareti is in the program folder:
// TAMRIX_SURUM_TEST_PAGE, else "SurumKontrol.TestPage", else SurumKontrolTestSayfasi.
QString SurumKontrolTestSayfasiAyari();
// The update-news page: TAMRIX_SURUM_NEWS_PAGE, else "SurumKontrol.NewsPage", else
// GuncelHaberSayfasi.
QString GuncelHaberSayfasiAyari();

// Whether the web version AWeb ("26.02.07") is newer than the running version ARunning (its text
// without the leading "s"): both are read as integers of their digits without the dots, the
// running one cut to AWeb's length (one more or one less when its part before the first "." is
// longer or shorter than AWeb's), so anything beyond, a beta mark or a fourth group, takes no
// part; a text that is no number counts as 0.
bool SurumYeniMi(const QString& AWeb, const QString& ARunning);

// Tells today's date to the automatic check; tests put a source of their own in place.
using TBugunKaynagi = std::function<TDateTime()>;
// Replaces the source (an empty function: the clock) and returns the one before.
TBugunKaynagi SetSurumBugunKaynagi(TBugunKaynagi ASource);
// Today, by the source in place: the date part only.
TDateTime SurumBugun();

}  // namespace genel

class TVTSurumKontrol : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QPixmap Picture READ Picture WRITE SetPicture)
    Q_PROPERTY(QString ProgName READ ProgName WRITE SetProgName)
    Q_PROPERTY(QString ProgKod READ ProgKod WRITE SetProgKod)
    Q_PROPERTY(QString ProgVers READ ProgVers WRITE SetProgVers)
    Q_PROPERTY(QString DwnlAdres READ DwnlAdres WRITE SetDwnlAdres)
    Q_PROPERTY(QString WebServicePage READ WebServicePage WRITE SetWebServicePage)
    Q_PROPERTY(bool OtoKontrol READ OtoKontrol WRITE SetOtoKontrol)
    Q_PROPERTY(bool UpdateButtonVisible READ UpdateButtonVisible WRITE SetUpdateButtonVisible)
    Q_PROPERTY(QString UpdateMessageText READ UpdateMessageText WRITE SetUpdateMessageText)
    Q_PROPERTY(QString Abuout READ Abuout WRITE SetAbuout)
    Q_PROPERTY(QString Host READ Host WRITE SetHost)
    Q_PROPERTY(QString UserName READ UserName WRITE SetUserName)
    Q_PROPERTY(QString Password READ Password WRITE SetPassword STORED false)
    Q_PROPERTY(int Port READ Port WRITE SetPort)
    Q_PROPERTY(QString GetFileName READ GetFileName WRITE SetGetFileName)
    Q_PROPERTY(QString SaveFileName READ SaveFileName WRITE SetSaveFileName)
    Q_PROPERTY(QString LCompany READ LCompany WRITE SetLCompany)

public:
    // A component owned by AOwner (nullptr: none), with the defaults of its properties.
    explicit TVTSurumKontrol(QObject* AOwner = nullptr);
    ~TVTSurumKontrol() override;

    // The dialog's caption.
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& AValue) { FCaption = AValue; }
    // The image behind the dialog's title; the component keeps a copy.
    QPixmap Picture() const { return FPicture; }
    void SetPicture(const QPixmap& AValue) { FPicture = AValue; }
    // The program's display name, its product code (sent to the server) and its running version
    // text, which begins with "s".
    QString ProgName() const { return FProgName; }
    void SetProgName(const QString& AValue) { FProgName = AValue; }
    QString ProgKod() const { return FProgKod; }
    void SetProgKod(const QString& AValue) { FProgKod = AValue; }
    QString ProgVers() const { return FProgVers; }
    void SetProgVers(const QString& AValue) { FProgVers = AValue; }
    // The download address; a check fills it from the server's reply.
    QString DwnlAdres() const { return FDwnlAdres; }
    void SetDwnlAdres(const QString& AValue) { FDwnlAdres = AValue; }
    // The page asked; genel::SurumKontrolSayfasiAyari() by default.
    QString WebServicePage() const { return FWebServicePage; }
    void SetWebServicePage(const QString& AValue) { FWebServicePage = AValue; }
    // Shows the automatic-check settings in the dialog.
    bool OtoKontrol() const { return FOtoKontrol; }
    void SetOtoKontrol(bool AValue) { FOtoKontrol = AValue; }
    // Offers the update button when a newer version exists; without it the state line gets
    // UpdateMessageText after a blank.
    bool UpdateButtonVisible() const { return FUpdateButtonVisible; }
    void SetUpdateButtonVisible(bool AValue) { FUpdateButtonVisible = AValue; }
    QString UpdateMessageText() const { return FUpdateMessageText; }
    void SetUpdateMessageText(const QString& AValue) { FUpdateMessageText = AValue; }
    // The component's version; writes are ignored.
    QString Abuout() const { return QStringLiteral("s1.05"); }
    void SetAbuout(const QString&) {}
    // The maker's file server, kept for the forms that set them; the check reads none of them.
    // The password's built-in value comes from a setting first (TAMRIX_SURUM_FTP_PASSWORD, else
    // "SurumKontrol.FtpPassword"); it is never logged.
    QString Host() const { return FHost; }
    void SetHost(const QString& AValue) { FHost = AValue; }
    QString UserName() const { return FUserName; }
    void SetUserName(const QString& AValue) { FUserName = AValue; }
    QString Password() const { return FPassword; }
    void SetPassword(const QString& AValue) { FPassword = AValue; }
    int Port() const { return FPort; }
    void SetPort(int AValue) { FPort = AValue; }
    QString GetFileName() const { return FGetFileName; }
    void SetGetFileName(const QString& AValue) { FGetFileName = AValue; }
    QString SaveFileName() const { return FSaveFileName; }
    void SetSaveFileName(const QString& AValue) { FSaveFileName = AValue; }
    QString LCompany() const { return FLCompany; }
    void SetLCompany(const QString& AValue) { FLCompany = AValue; }

    // Runs a check and returns whether a newer version exists. Shown (GizliKontrol false): the
    // dialog shows, checks 100 ms later behind its wait panel, and stays until closed. Silent:
    // the check runs at once and the dialog shows only when a newer version was found.
    bool Execute(bool GizliKontrol);
    // The automatic check: makes the settings file when missing (checking on, 7 days, today as
    // the last check); when it is on and at least its interval has passed since the last check,
    // runs a silent check and stores today as the day of the last one, whatever the check found.
    void OtoKontrolYap();
    // IniDizini of VtGenel, "guncellemeayar_", the computer's name and ".ini".
    QString AyarDosyasi() const;

    // The helper component: the settings folder, the computer's name, the translation and the
    // message box come from it. It must be set before a check.
    QPointer<TVtGenelCmp> VtGenel;

private:
    QString FCaption;
    QPixmap FPicture;
    QString FProgName;
    QString FProgKod;
    QString FProgVers;
    QString FDwnlAdres;
    QString FWebServicePage;
    bool FOtoKontrol = false;
    bool FUpdateButtonVisible = true;
    QString FUpdateMessageText;
    QString FHost;
    QString FUserName;
    QString FPassword;
    int FPort = 21;
    QString FGetFileName;
    QString FSaveFileName;
    QString FLCompany;
};

}  // namespace vt
