/*
 * Describes each program of the product family from a built-in table, tracks its release, minimum,
 * installed and offered versions, and downloads and unpacks its update packages. News is the only
 * factory. It looks a code up in the process-wide list and settles its spelling against the
 * catalogue. It then builds the entry (a TAppQVB for QVB), hands ownership to the list, and only
 * then runs AfterConstruction, which clears the offered versions and calls Refresh. All text and
 * version accessors go through Text and Versiyon by index, so derived names build on one another.
 * Update downloads through a replaceable hook copied under a mutex, then unpacks over AppFolder,
 * keeping a ".old" copy of the running executable to put back if unpacking fails.
 */
#include "vtlib/core/product/appinfo.h"

#include "platform/rtl/files.h"
#include "vtlib/core/product/appinfolist.h"
#include "vtlib/core/log/logger.h"
#include "vtlib/core/product/tamrixapp.h"
#include "vtlib/core/net/utils_download.h"
#include "vtlib/core/product/utils_install.h"
#include "vtlib/core/helpers/utils_version.h"
#include "vtlib/core/helpers/utils_zip.h"

#include <QDir>
#include <QObject>
#include <QUuid>

#include <mutex>

namespace vt {

namespace {

// The version-resource field that Refresh reads to get the installed version.
const QString ProductVersionName = QStringLiteral("ProductVersion");

// The family's programs. Folder names, executable base names and titles are ours; the versions
// are the catalogue's. QVB's folder also holds the updater (QWB), QVD and QVN share one folder,
// and so do QVK and QYNMT.
const QList<TProductRow> Rows = {
    {"QVA", "Kurulum", "kurulum", "26.02.07", "26.02.01", "", "Kurulum"},
    {"QVB", "Yonetici", "yonetici", "26.03.01", "26.02.01", "Control Panel", "Yönetim Paneli"},
    {"QVC", "Muhasebe", "muhasebe", "26.04.04", "26.02.01", "", "Muhasebe"},
    {"QVD", "Restoran", "restoran", "26.05.02", "26.02.01", "", "Restoran"},
    {"QVE", "Otel", "otel", "26.02.02", "26.02.01", "Hotel", "Otel"},
    {"QVF", "PersonelTakip", "PersonelTakip", "26.03.03", "26.02.01", "", "Personel Takip"},
    {"QVG", "Stok", "stok", "26.03.02", "26.02.01", "", "Stok Yönetimi"},
    {"QVH", "SatisNoktasi", "satisnoktasi", "26.03.04", "26.02.01", "Point of Sale", "Satış Noktası"},
    {"QVJ", "InsanKaynaklari", "insankaynaklari", "26.03.08", "26.02.01", "Human Resources",
     "İnsan Kaynakları"},
    {"QVK", "EFatura", "efatura", "26.04.07", "26.02.01", "E-Invoice", "E-Fatura"},
    {"QVL", "Ortak", "", "26.03.01", "26.02.01", "", "Ortak Bileşenler"},
    {"QVM", "Uretim", "uretim", "26.03.03", "26.02.01", "", "Üretim Planlama"},
    {"QVN", "Restoran", "mutfak", "26.02.03", "26.02.01", "", "Mutfak Ekranı"},
    {"QVP", "Bordro", "bordro", "26.02.02", "26.02.01", "Payroll", "Bordro"},
    {"QVQ", "CariHesap", "carihesap", "26.02.02", "26.02.01", "Current Accounts", "Cari Hesap"},
    {"QVR", "MobilSatis", "mobilsatis", "26.02.12", "26.02.01", "Mobile Sales", "Mobil Satış"},
    {"QVS", "Depo", "depo", "26.03.02", "26.02.01", "", "Depo Yönetimi"},
    {"QVT", "ServisTakip", "servistakip", "26.02.01", "26.02.01", "", "Servis Takip"},
    {"QVU", "SabitKiymet", "sabitkiymet", "26.03.06", "26.02.01", "", "Sabit Kıymet"},
    {"QVW", "KasaBanka", "kasabanka", "26.02.01", "26.02.01", "", "Kasa ve Banka"},
    {"QVX", "Musteri", "MusteriIliskileri", "26.03.02", "26.02.01", "", "Müşteri İlişkileri"},
    {"QVY", "Sadakat", "sadakat", "26.03.12", "26.02.01", "", "Üye Sadakat"},
    {"QVZ", "Randevu", "randevu", "26.02.01", "26.02.01", "", "Randevu Takip"},
    {"QWA", "Terazi", "Terazi", "26.02.01", "26.02.01", "", "Terazi Bağlantısı"},
    {"QWB", "Yonetici", "surumci", "26.02.04", "26.02.01", "", "Sürüm Güncelleyici"},
    {"QYNMT", "EFatura", "efaturaaktarim", "1.02.16", "1.02.12", "", "E-Fatura Aktarım"},
};

// Guards only Downloader; DownloadPackage copies the hook under it, so a replacement made
// mid-download never changes the function already running.
std::mutex DownloaderLock;
// Empty until SetUpdateDownloader installs a hook; empty means the default download.
TUpdateDownloader Downloader;

// The hook is called outside the lock, so a long download never holds DownloaderLock; without a
// hook it falls back to TUtils::DownloadFile with its third argument true.
bool DownloadPackage(const QString& AURL, const QString& AFileName)
{
    TUpdateDownloader downloader;
    {
        std::lock_guard lock(DownloaderLock);
        downloader = Downloader;
    }
    if (downloader)
        return downloader(AURL, AFileName);
    return TUtils::DownloadFile(AURL, AFileName, true);
}

// A name that stays inside the folder it is put in.
bool IsPlainFileName(const QString& AName)
{
    // Rejects empty names, "." and "..", either path separator and NUL; "a/b" or "..\x" fail, so
    // Update cannot place a package outside its Updates folder.
    return !AName.isEmpty() && AName != u"." && AName != u".." && !AName.contains(u'/')
           && !AName.contains(u'\\') && !AName.contains(QChar(0));
}

// Writes a version record's fields under their own member names, for ToJson.
json::TJson VersiyonToJson(const TVersiyonRec& V)
{
    json::TJson o = json::TJson::Object();
    o.SetMember("FURL", V.FURL);
    o.SetMember("FVersiyonInt", V.FVersiyonInt);
    o.SetMember("Major", V.Major);
    o.SetMember("Minor", V.Minor);
    o.SetMember("Release", V.Release);
    o.SetMember("Beta", V.Beta);
    return o;
}

// Maps Update's result codes to the suffix logged after NameFull; each text starts with a space.
// Any code other than 0, 1, -1, -2 and -3 takes the unpack-failure text, which covers -4.
QString UpdateResultText(int AResult)
{
    switch (AResult) {
    case 0:
        return QStringLiteral(" Program Yüklü Değil");
    case 1:
        return QStringLiteral(" Son versiyon");
    case -1:
        return QStringLiteral(" Download Linki bulunamadı");
    case -2:
        return QStringLiteral(" Dosya indirme başarısız");
    case -3:
        return QStringLiteral(" Dosya indirme hata oluştu");
    default:
        return QStringLiteral(" Bozuk Zip Dosyası (açılamadı)");
    }
}

}  // namespace

// The same table FillFromTable searches, exposed read-only.
const QList<TProductRow>& ProductTable()
{
    return Rows;
}

TAppInfo* TAppInfo::News(const QString& ACode, quint8 ATamrixVersion)
{
    // A longer code is cut to three letters first, so "QVB9" is looked up as "QVB".
    const QString cut = ACode.left(3);
    TAppInfoList* list = GlobalAppList();
    // An existing entry wins whatever generation is asked for, so the generation of the first
    // request for a code holds for the whole process.
    if (TAppInfo* found = list->Find(cut))
        return found;
    // A code in small letters means the same product: an entry under it would match no table
    // row and no later Find.
    QString code;
    // Gives the catalogue's own spelling of the code: "qvc" becomes "QVC".
    for (const QString& known : CatalogueCodes()) {
        if (known.compare(cut, Qt::CaseInsensitive) == 0) {
            code = known;
            break;
        }
    }
    // A code outside the catalogue adds nothing to the list.
    if (code.isEmpty())
        return nullptr;
    // Only a request in other letter case can differ from the catalogue spelling, and that
    // spelling may already be listed.
    if (code != cut) {
        if (TAppInfo* found = list->Find(code))
            return found;
    }
    // QVB gets the subclass so that TAppInfoList::_KP's static_cast holds.
    std::unique_ptr<TAppInfo> entry(code == u"QVB" ? new TAppQVB(code, ATamrixVersion)
                                                   : new TAppInfo(code, ATamrixVersion));
    TAppInfo* const raw = entry.get();
    // Ownership passes to the list before AfterConstruction, so Refresh already runs with the
    // entry findable; raw stays valid because the list keeps the object until it is freed.
    list->AdoptNew(std::move(entry));
    raw->AfterConstruction();
    return raw;
}

TAppInfo::TAppInfo(const QString& ACode, quint8 ATamrixVersion)
    : FTamrixVersion(ATamrixVersion)
{
    // FillFromTable's result is not checked: a code with no row leaves the names empty and the
    // table versions as constructed.
    FillFromTable(ACode);
}

TAppInfo::~TAppInfo()
{
    detail::ForgetSelfAppInfo(this);
}

bool TAppInfo::FillFromTable(const QString& ACode)
{
    // Linear search with an exact, case-sensitive match; the first matching row wins.
    for (const TProductRow& row : Rows) {
        if (ACode != QLatin1String(row.Code))
            continue;
        __Code = ACode.toUpper();
        __FolderName = QString::fromUtf8(row.FolderName);
        __NameOrg = QString::fromUtf8(row.NameOrg);
        __NameEng = QString::fromUtf8(row.NameEng);
        ParseVersiyon(FvMin, QLatin1String(row.Minimum));
        ParseVersiyon(FvRelease, QLatin1String(row.Release));
        __ExeName = QString::fromUtf8(row.ExeName);
        // The product without executable stays without one in every generation.
        if (FTamrixVersion != 9 && !__ExeName.isEmpty())
            __ExeName += QString::number(FTamrixVersion);
        return true;
    }
    return false;
}

void TAppInfo::AfterConstruction()
{
    // Release and minimum come from the table and are kept; calling this again, as SetIsSelf does,
    // drops web and control-panel offers loaded earlier.
    ClearVersiyon(FvWeb);
    ClearVersiyon(FvKP);
    ClearVersiyon(FvInstalled);
    Refresh();
}

bool TAppInfo::Refresh()
{
    // The product without an executable can only be found through its uninstall registry entry,
    // and then only for QVL; the result is false even when a version was read.
    if (__ExeName.isEmpty()) {
        ClearVersiyon(FvInstalled);
        if (__Code == u"QVL") {
            const QString version = TUtils::ExeVersionRegistry(QLatin1String(QVLInstallerName));
            if (!version.isEmpty())
                ParseVersiyon(FvInstalled, version);
        }
        return false;
    }
    // True only when the parsed version is above 0, so an executable without a version resource
    // counts as not refreshed.
    if (IsInstall()) {
        ClearVersiyon(FvInstalled);
        ParseVersiyon(FvInstalled, TUtils::ExeVersion(ExeFile(), ProductVersionName));
        return FvInstalled.FVersiyonInt > 0;
    }
    // The installer also recognises programs of the older generations it upgrades.
    const TAppInfo* self = SelfAppInfo();
    // Only when the running program is the installer. For a generation-9 entry "muhasebe" it tries
    // muhasebe9, muhasebe8 and muhasebe7 in AppFolder with FExeExt, and the first file found
    // supplies FvInstalled. If none exists, the flag ends false and FvInstalled keeps what it
    // held. The result stays false either way.
    if (self && self->__Code == u"QVA") {
        for (int n : {9, 8, 7}) {
            const QString file = AppFolder() + __ExeName + QString::number(n) + FExeExt;
            FIsInstallOldVersion = FileExists(file);
            if (FIsInstallOldVersion) {
                ParseVersiyon(FvInstalled, TUtils::ExeVersion(file, ProductVersionName));
                break;
            }
        }
    }
    return false;
}

bool TAppInfo::IsInstall() const
{
    if (__Code == u"QVL")
        return !TUtils::ExeVersionRegistry(QLatin1String(QVLInstallerName)).isEmpty();
    // The running program counts as installed even when ExeFile is not where AppFolder says.
    return FIsSelf || FileExists(ExeFile());
}

bool TAppInfo::IsCode(const QString& aCode) const
{
    // Compares the whole stored code, so "qvb" matches but "QVB9" does not.
    return aCode.compare(__Code, Qt::CaseInsensitive) == 0;
}

bool TAppInfo::IsLastVersiyon()
{
    // With no installable versions listed, vMax is the release, and for the running program
    // vInstalled is the release too, so the running program with an empty list is always up to
    // date.
    return vInstalled()->FVersiyonInt >= vMax()->FVersiyonInt;
}

int TAppInfo::IsUsable(const QString& AVersions)
{
    quint32 v = 0;
    // A version text wins; without one, only a known installed version is checked, and nothing
    // known counts as usable (0).
    if (!AVersions.isEmpty())
        v = NewVersiyon(AVersions).FVersiyonInt;
    else if (FvInstalled.FVersiyonInt > 0)
        v = vInstalled()->FVersiyonInt;
    else
        return 0;
    const quint32 minimum = vMin()->FVersiyonInt;
    // A zero bound disables its check. vMin can be the installed version itself (see Versiyon), so
    // a text older than what is installed counts as below the minimum.
    if (minimum > 0 && v < minimum)
        return -1;
    const quint32 newest = vMax()->FVersiyonInt;
    if (newest > 0 && v > newest)
        return 1;
    return 0;
}

int TAppInfo::CheckVersiyon(const QString& AVersions)
{
    // Refresh first, so IsInstall and vInstalled reflect the disk now.
    Refresh();
    quint32 v = 0;
    if (!AVersions.isEmpty())
        v = NewVersiyon(AVersions).FVersiyonInt;
    else if (IsInstall())
        v = vInstalled()->FVersiyonInt;
    else
        v = vRelease()->FVersiyonInt;
    // Unlike IsUsable, zero bounds are compared too, and the minimum is tested first, so a version
    // failing both bounds gives -1. With no listed versions vMax is the release, so anything newer
    // than the release gives -2.
    if (v < vMin()->FVersiyonInt)
        return -1;
    if (v > vMax()->FVersiyonInt)
        return -2;
    if (v != vRelease()->FVersiyonInt)
        return 1;
    return 0;
}

void TAppInfo::AddVersions(const QString& AVersion, const QString& AURL)
{
    auto added = std::make_unique<TVersiyonRec>(NewVersiyon(AVersion, AURL));
    // Walks from the oldest end toward the newest. The first equal record takes the address if it
    // had none; the first newer record gets the new one inserted just after it. E.g. with versions
    // 5, 3, 1, adding 2 passes 1 and stops at 3, giving 5, 3, 2, 1. The count-down form avoids
    // unsigned underflow at 0.
    for (auto i = FAllVersions.size(); i-- > 0;) {
        TVersiyonRec& known = *FAllVersions[i];
        if (known.FVersiyonInt == added->FVersiyonInt) {
            if (known.FURL.isEmpty())
                known.FURL = added->FURL;
            return;
        }
        if (known.FVersiyonInt > added->FVersiyonInt) {
            FAllVersions.insert(FAllVersions.begin() + qsizetype(i) + 1, std::move(added));
            return;
        }
    }
    // Nothing newer was found, so the new version becomes the newest, at the front.
    FAllVersions.insert(FAllVersions.begin(), std::move(added));
}

void TAppInfo::VersionClear()
{
    // Afterwards vMax falls back to the release record; pointers taken from vMax before this are
    // no longer valid.
    FAllVersions.clear();
}

QList<TVersiyonRec> TAppInfo::AllVersions() const
{
    // Copies, so callers hold no pointer into FAllVersions.
    QList<TVersiyonRec> all;
    all.reserve(qsizetype(FAllVersions.size()));
    for (const auto& v : FAllVersions)
        all.append(*v);
    return all;
}

void TAppInfo::SetExeFile(const QString& aExeFile)
{
    // E.g. "/opt/x/stok9" gives base name "stok9", an empty extension and folder "x"; the
    // generation suffix is whatever the path carries, and AppFolder is still built from
    // FolderPath(1) plus that folder name.
    const QString name = ExtractFileName(aExeFile);
    // The program's own extension: the Linux builds of the family have none.
    FExeExt = ExtractFileExt(name);
    __ExeName = ChangeFileExt(name, QString());
    __FolderName = ExtractFileName(ExtractFileDir(aExeFile));
}

void TAppInfo::SetIsSelf(bool value)
{
    FIsSelf = value;
    // The executable is set before AfterConstruction so that Refresh reads the running program's
    // own file; this runs whether value is true or false.
    SetExeFile(ProgramExeFile());
    // The control panel needs every catalogue product listed.
    if (__Code == u"QVB")
        GlobalAppList()->AddAll();
    AfterConstruction();
}

TAppInfo* TAppInfo::TranslateApp()
{
    // Cached after the first call; an empty translation is retried on the next call.
    if (__NameTranslate.isEmpty())
        __NameTranslate = Translate(__NameOrg);
    return this;
}

int TAppInfo::Update(const QString& aURL, const QString& aFileName)
{
    const QString url = aURL.trimmed();
    const QString fileName = aFileName.trimmed();
    if (url.isEmpty())
        return -1;
    if (!IsPlainFileName(fileName)) {
        TVtLogger::Instance()->Error(QStringLiteral("Güncelleme paketinin adı geçersiz: ") + fileName);
        return -2;
    }

    // The updater's package is a temporary file of its own each time: nothing can be resumed
    // under a fresh name, so it goes again once it has been unpacked.
    const bool temporary = __Code == u"QWB";
    // Other products keep their package at AppFolder's Updates folder under the given name plus
    // ".zip", so a package already there skips the download below.
    const QString package =
        temporary ? QDir::tempPath() + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces)
                        + QStringLiteral(".QWB.zip")
                  : AppFolder() + QStringLiteral("Updates/") + fileName + QStringLiteral(".zip");
    // Removes the temporary package and the download thread's two side files; for every other
    // product it does nothing, so their package stays on disk.
    auto dropTemporary = [&] {
        if (!temporary)
            return;
        DeleteFile(package);
        DeleteFile(package + QLatin1String(TDownloadThread::DownSuffix));
        DeleteFile(package + QLatin1String(TDownloadThread::DownInfoSuffix));
    };

    if (!FileExists(package)) {
        // Any exception, including one from ForceDirectories, gives -3; a download that reports
        // failure gives -2.
        try {
            ForceDirectories(ExtractFileDir(package));
            if (!DownloadPackage(url, package)) {
                dropTemporary();
                return -2;
            }
        } catch (...) {
            dropTemporary();
            return -3;
        }
    }
    // Catches a downloader that reported success without leaving the file.
    if (!FileExists(package)) {
        dropTemporary();
        return -3;
    }

    const QString exe = ExeFile();
    const QString old = exe + QStringLiteral(".old");
    // The running executable is moved to ".old" so the unpack can write a fresh one; the
    // generation-9 name is removed as well.
    if (FIsSelf) {
        DeleteFile(old);
        RenameFile(exe, old);
        DeleteFile(exe);
        DeleteFile(ExeFile9());
    }
    // Files already in AppFolder are overwritten.
    const bool unpacked = TUtils::ZipUnpack(package, AppFolder(), ExtrOverWrite);
    dropTemporary();
    // Success leaves ".old" in place.
    if (unpacked)
        return 1;
    // A package that cannot be unpacked is deleted even when it is not temporary, so the next
    // Update downloads it again.
    DeleteFile(package);
    // A half-written executable must not keep the running program's saved one from coming back.
    if (FIsSelf && FileExists(old))
        DeleteFile(exe);
    RenameFile(old, exe);
    return -4;
}

int TAppInfo::Update()
{
    int result = 0;
    // The checks run in order: not installed 0, already at the newest 1, newest without address
    // -1, else a download.
    if (!IsInstall()) {
        result = 0;
    } else if (IsLastVersiyon()) {
        result = 1;
    } else if (vMax()->FURL.isEmpty()) {
        result = -1;
    } else {
        // Code carries the generation, so the package is named like "QVC9" followed by the version
        // text.
        const QString target = Code() + VersiyonStr(*vMax());
        TVtLogger::Instance()->Trace(QStringLiteral("Program güncelleme --> ") + target);
        result = Update(vMax()->FURL, target);
    }
    const QString line = NameFull() + UpdateResultText(result);
    // An up-to-date result is logged as success too, since it shares code 1.
    if (result == 1)
        TVtLogger::Instance()->Success(line);
    else
        TVtLogger::Instance()->Error(line);
    return result;
}

json::TJson TAppInfo::ToJson() const
{
    json::TJson o = json::TJson::Object();
    o.SetMember("FTamrixVersion", FTamrixVersion);
    o.SetMember("__NameTranslate", __NameTranslate);
    o.SetMember("__Code", __Code);
    o.SetMember("__FolderName", __FolderName);
    o.SetMember("__ExeName", __ExeName);
    o.SetMember("__NameOrg", __NameOrg);
    o.SetMember("__NameEng", __NameEng);
    o.SetMember("FvRelease", VersiyonToJson(FvRelease));
    o.SetMember("FvWeb", VersiyonToJson(FvWeb));
    o.SetMember("FvKP", VersiyonToJson(FvKP));
    o.SetMember("FvInstalled", VersiyonToJson(FvInstalled));
    o.SetMember("FvMin", VersiyonToJson(FvMin));
    // QPointer reads null once the row is freed, so a gone row serialises as null.
    o.SetMember("FTempObject", FTempObject ? json::TJson(FTempObject->objectName()) : json::TJson(nullptr));
    o.SetMember("FIsSelf", FIsSelf);
    json::TJson all = json::TJson::Array();
    for (const auto& v : FAllVersions)
        all.Append(VersiyonToJson(*v));
    o.SetMember("AllVersions", all);
    o.SetMember("IsInstallOldVersion", FIsInstallOldVersion);
    return o;
}

QString TAppInfo::Text(int AIndex) const
{
    // Derived texts build on each other: NameFull is company, group and translated name;
    // VersionApp appends the release.
    switch (AIndex) {
    case tiCompany:
        return QStringLiteral("VELTROSA");
    case tiSoftwareGroup:
        return QStringLiteral("Tamrix");
    case tiCode:
        // E.g. QVC in generation 9 gives "QVC9".
        return __Code + QString::number(FTamrixVersion);
    case tiName:
        return Translate(__NameOrg);
    case tiNameApp:
        return SoftwareGroup() + u' ' + Name();
    case tiNameFull:
        return Company() + u' ' + NameApp();
    case tiVersionApp:
        return NameApp() + u' ' + VersiyonStr(FvRelease);
    case tiVersionFull:
        return Company() + u' ' + VersionApp();
    case tiAppFolder:
        // Always ends with '/', so ExeFile and the Updates path join without a separator.
        return FolderPath(1) + __FolderName + u'/';
    case tiExeName:
        return __ExeName + FExeExt;
    case tiExeFile:
        return AppFolder() + ExeName();
    case tiSetupName:
        // Lower-case code without generation, e.g. "qvcsetup.exe"; TAppInfoList::FindSetup strips
        // "9setup" to match this form.
        return __Code.toLower() + QStringLiteral("setup.exe");
    case tiSetupFile:
        return FolderPath(5) + SetupName();
    case tiNameEng:
        // Falls back to the Turkish title when the row has no English one.
        return __NameEng.isEmpty() ? __NameOrg : __NameEng;
    case tiNameAppEng:
        return SoftwareGroup() + u' ' + NameEng();
    case tiNameFullEng:
        return Company() + u' ' + SoftwareGroup() + u' ' + NameEng();
    case tiExeName9:
        // For a generation-9 entry "stok" this is "stok9.exe", the name Update removes beside the
        // running executable.
        return __ExeName + u'9' + FExeExt;
    case tiExeFile9:
        return AppFolder() + ExeName9();
    default:
        return QString();
    }
}

PVersiyonRec TAppInfo::Versiyon(int AIndex)
{
    switch (AIndex) {
    case viMax:
        // The front of FAllVersions is the newest; with none listed, the release stands in.
        return FAllVersions.empty() ? &FvRelease : FAllVersions.front().get();
    case viRelease:
        return &FvRelease;
    case viInstalled:
        // The running program is taken to be this build's release rather than whatever the disk
        // holds.
        return FIsSelf ? &FvRelease : &FvInstalled;
    case viWeb:
        return &FvWeb;
    case viKpSetup:
        return &FvKP;
    case viMin:
        // Once the installed version reaches the table minimum, the installed version serves as
        // the minimum.
        if (IsInstall() && FvMin.FVersiyonInt <= FvInstalled.FVersiyonInt)
            return vInstalled();
        return &FvMin;
    default:
        return nullptr;
    }
}

void TAppInfo::SetUpdateDownloader(TUpdateDownloader ADownloader)
{
    // Moved in under the lock; an empty function restores the default because DownloadPackage
    // tests it before calling.
    std::lock_guard lock(DownloaderLock);
    Downloader = std::move(ADownloader);
}

}  // namespace vt
