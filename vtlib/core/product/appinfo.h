#pragma once
// TAppInfo, one program of the family: its code and generation, its names, its folder and
// executable, the release and minimum versions of the built-in product table, the version
// installed on this machine, the versions the maker's web service and the control-panel computer
// offer, and every installable version.
//
// Entries are made only by TAppInfo::News, one per product code for the whole process, and are
// owned by the process-wide product list (appinfolist.h), which frees them at shutdown. Everything
// here runs on the main thread; no operation takes a lock.

#include "platform/json/json.h"
#include "vtlib/core/base/versiyonrec.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace vt {

class TAppInfoList;

// Downloads AURL into AFileName and waits; true when the file is in place. May raise.
using TUpdateDownloader = std::function<bool(const QString& AURL, const QString& AFileName)>;

class TAppInfo {
public:
    // Indexes of the text properties.
    enum TTextIndex {
        tiCompany = 0,
        tiSoftwareGroup = 1,
        tiCode = 2,
        tiName = 3,
        tiNameApp = 4,
        tiNameFull = 5,
        tiVersionApp = 6,
        tiVersionFull = 7,
        tiAppFolder = 8,
        tiExeName = 9,
        tiExeFile = 10,
        tiSetupName = 11,
        tiSetupFile = 12,
        tiNameEng = 13,
        tiNameAppEng = 14,
        tiNameFullEng = 15,
        tiExeName9 = 16,
        tiExeFile9 = 17,
    };
    // Indexes of the version properties.
    enum TVersionIndex {
        viMax = -1,
        viRelease = 0,
        viInstalled = 1,
        viWeb = 2,
        viKpSetup = 3,
        viMin = 4,
    };

    // The product entry of ACode's first three letters (matched to the catalogue without regard
    // to case): the one the process-wide list holds, whatever generation is asked for, or a new
    // one of generation ATamrixVersion, appended to that list. Null for a code outside the
    // catalogue.
    static TAppInfo* News(const QString& ACode, quint8 ATamrixVersion);

    virtual ~TAppInfo();
    TAppInfo(const TAppInfo&) = delete;
    TAppInfo& operator=(const TAppInfo&) = delete;

    // Clears the web, control-panel and installed versions, then Refresh.
    void AfterConstruction();
    // Reads the installed version again; true when the product is installed and its version is
    // above 0. Never raises for a missing file, version resource or registry entry.
    bool Refresh();
    // Installed: the uninstall entry's "DisplayVersion" for the product without executable, the
    // running program itself, or an existing ExeFile.
    bool IsInstall() const;
    // The code equals the three-letter code, without regard to case.
    bool IsCode(const QString& aCode) const;
    // The installed version is at least the newest installable one.
    bool IsLastVersiyon();
    // -1 when the version (the text's, else the installed one; 0 when neither is known) lies
    // below the minimum, 1 when above the newest, 0 otherwise.
    int IsUsable(const QString& AVersions);
    // After Refresh: -1 when the version (the text's, else the installed one, else the release)
    // is below the minimum, -2 above the newest, 1 when it differs from the release, else 0.
    int CheckVersiyon(const QString& AVersions);
    // Adds an installable version, keeping AllVersions newest first without duplicates; a version
    // already known takes AURL only when it had no address.
    void AddVersions(const QString& AVersion, const QString& AURL);
    // Empties AllVersions.
    void VersionClear();
    // Executable base name and folder name from the full path of an executable.
    void SetExeFile(const QString& aExeFile);
    // Marks the entry as the running program: its executable and folder become the running
    // program's, the control-panel product adds the whole catalogue to the process-wide list,
    // and AfterConstruction runs again.
    void SetIsSelf(bool value);
    bool IsSelf() const { return FIsSelf; }
    // Fills the translated name once; returns the entry.
    TAppInfo* TranslateApp();
    // Downloads the package aURL (unless it is there) and unpacks it over AppFolder: 1 done,
    // -1 no address, -2 download failed (or aFileName is no plain file name), -3 download error,
    // -4 the package could not be unpacked (it is deleted).
    int Update(const QString& aURL, const QString& aFileName);
    // Updates to the newest installable version and logs the outcome: 0 not installed, 1 up to
    // date (or updated), else the codes of the other form.
    int Update();
    // The fields, the field names as keys.
    json::TJson ToJson() const;

    // The text properties by index; "" for an index outside the table.
    QString Text(int AIndex) const;
    QString Company() const { return Text(tiCompany); }
    QString SoftwareGroup() const { return Text(tiSoftwareGroup); }
    QString Code() const { return Text(tiCode); }
    QString Name() const { return Text(tiName); }
    QString NameApp() const { return Text(tiNameApp); }
    QString NameFull() const { return Text(tiNameFull); }
    QString VersionApp() const { return Text(tiVersionApp); }
    QString VersionFull() const { return Text(tiVersionFull); }
    QString AppFolder() const { return Text(tiAppFolder); }
    QString ExeName() const { return Text(tiExeName); }
    QString ExeFile() const { return Text(tiExeFile); }
    QString SetupName() const { return Text(tiSetupName); }
    QString SetupFile() const { return Text(tiSetupFile); }
    QString NameEng() const { return Text(tiNameEng); }
    QString NameAppEng() const { return Text(tiNameAppEng); }
    QString NameFullEng() const { return Text(tiNameFullEng); }
    QString ExeName9() const { return Text(tiExeName9); }
    QString ExeFile9() const { return Text(tiExeFile9); }

    // The version records by index (viMax .. viMin); null for an index outside the table.
    PVersiyonRec Versiyon(int AIndex);
    PVersiyonRec vMax() { return Versiyon(viMax); }
    PVersiyonRec vRelease() { return Versiyon(viRelease); }
    PVersiyonRec vInstalled() { return Versiyon(viInstalled); }
    PVersiyonRec vWeb() { return Versiyon(viWeb); }
    PVersiyonRec vKpSetup() { return Versiyon(viKpSetup); }
    PVersiyonRec vMin() { return Versiyon(viMin); }
    // Every installable version, newest first.
    QList<TVersiyonRec> AllVersions() const;

    // The fields as they are: generation, translated name, code, folder and executable base
    // names (both writable), Turkish title.
    quint8 _TamrixVersion() const { return FTamrixVersion; }
    QString _NameTranslate() const { return __NameTranslate; }
    QString _Code() const { return __Code; }
    QString _FolderName() const { return __FolderName; }
    void Set_FolderName(const QString& AValue) { __FolderName = AValue; }
    QString _ExeName() const { return __ExeName; }
    void Set_ExeName(const QString& AValue) { __ExeName = AValue; }
    QString _NameOrg() const { return __NameOrg; }
    // The row that shows this product; the row's owner sets and frees it. The reference is
    // guarded: a row that goes by another road (its parent freed first) leaves it empty rather
    // than dangling.
    QObject* TempObject() const { return FTempObject; }
    void SetTempObject(QObject* AValue) { FTempObject = AValue; }
    // Set by Refresh while it found an executable of an older generation.
    bool IsInstallOldVersion() const { return FIsInstallOldVersion; }

    // Replaces how Update downloads a package; an empty function brings back the default, the
    // download thread with its three attempts (TUtils::DownloadFile, waiting).
    static void SetUpdateDownloader(TUpdateDownloader ADownloader);

protected:
    // An entry of ACode (three capital letters) and generation ATamrixVersion, filled from the
    // product table; only News makes entries.
    TAppInfo(const QString& ACode, quint8 ATamrixVersion);

private:
    // Fills the texts and versions of the table's row of ACode; false when there is none.
    bool FillFromTable(const QString& ACode);

    quint8 FTamrixVersion = 9;
    QString __NameTranslate;
    QString __Code;
    QString __FolderName;
    QString __ExeName;
    QString __NameOrg;
    QString __NameEng;
    TVersiyonRec FvRelease;
    TVersiyonRec FvWeb;
    TVersiyonRec FvKP;
    TVersiyonRec FvInstalled;
    TVersiyonRec FvMin;
    QPointer<QObject> FTempObject;
    bool FIsSelf = false;
    // Stable records: version pointers handed out stay valid until VersionClear.
    std::vector<std::unique_ptr<TVersiyonRec>> FAllVersions;
    bool FIsInstallOldVersion = false;
    // The extension ExeName adds: ".exe", or the running program's own one once it is marked.
    QString FExeExt = QStringLiteral(".exe");
};

// The control-panel product's entry.
class TAppQVB : public TAppInfo {
protected:
    using TAppInfo::TAppInfo;
    friend class TAppInfo;
};

// One row of the built-in product table.
struct TProductRow {
    const char* Code;
    const char* FolderName;
    const char* ExeName;   // "" for the product without executable
    const char* Release;
    const char* Minimum;
    const char* NameEng;   // "" when the product has no English title
    const char* NameOrg;   // Turkish title (UTF-8)
};

// The product table, in catalogue order.
const QList<TProductRow>& ProductTable();

// The uninstall entry of the product without executable (QVL).
inline constexpr char QVLInstallerName[] = "VELTROSA Tamrix Nuvora 9_is1";

}  // namespace vt
