#pragma once
// TAppInfoList, a list of product entries in a fixed order, and the loading of installable
// versions from the company's control-panel computer or from the maker's web API.
//
// One list serves the whole process (GlobalAppList) and owns every entry TAppInfo::News makes;
// other lists (the installer's rows) only refer to entries of it. Both loaders work on the
// process-wide list whatever list they are called on.

#include "vtlib/core/product/appinfo.h"
#include "vtlib/core/base/lockable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

namespace vt {

// The 26 catalogue codes, in catalogue order.
const QStringList& CatalogueCodes();
// The installer's 22 products in the row order of its window.
const QStringList& InstallerRowCodes();

class TAppInfoList : public TAbstractLockable {
public:
    // How long the web catalogue's wait lasts at most by default.
    static constexpr quint32 DefaultWebLoadTimeoutMs = 60000;

    // A list that refers to entries of the process-wide list (AIsGlobal false), or the
    // process-wide list itself, which owns its entries.
    static std::shared_ptr<TAppInfoList> Create(bool AIsGlobal = false);
    // The process-wide list frees its entries, newest first; other lists free nothing.
    ~TAppInfoList() override;

    // AddOrGet of every code in order; true.
    bool Add(const QStringList& ACodes);
    // Add of the whole catalogue on the process-wide list; true.
    bool AddAll();
    // The list's entry of the code, else TAppInfo::News(ACode, 9), appended to this list when it
    // is not the process-wide list; null for a code outside the catalogue.
    TAppInfo* AddOrGet(const QString& ACode);
    // AddOrGet of AKod on the process-wide list, then AddVersions of that entry; returns this list.
    TAppInfoList* AddVersions(const QString& AKod, const QString& AVersion, const QString& AURL);
    // The first entry whose code equals ACode's first three letters exactly; null when none.
    TAppInfo* Find(const QString& ACode) const;
    // The first entry whose ExeName equals the file name of AExeName with "9.exe" read as ".exe"
    // (without regard to case); null when none.
    TAppInfo* FindExe(const QString& AExeName) const;
    // The first entry whose SetupName equals the file name of ASetupName without extension,
    // "9setup" read as "setup", + ".exe" (without regard to case); null when none.
    TAppInfo* FindSetup(const QString& ASetupName) const;
    // GETs KPAdres + "/setupfiles.json" (5 s connect and read bounds) and gives each entry of the
    // process-wide list that a member names its version and the address KPAdres + "/" + member +
    // ".exe" as vKpSetup. False, with nothing changed, for an empty reply or one that is no JSON
    // object; members of no entry (and names with a path delimiter) are skipped.
    bool LoadKPVersiyon(const QString& KPAdres);
    // The same with the request on a thread of its own while the calling thread keeps
    // dispatching its events (its window is drawn and answers); when AStop turns true the
    // request is given up at once and the result is false, with nothing changed.
    bool LoadKPVersiyon(const QString& KPAdres, const std::atomic<bool>& AStop);
    // Loads the web catalogue into the process-wide list once per process: the request runs on a
    // task thread while the caller's thread keeps working, at most WebLoadTimeout(); each item
    // adds its version to its product (made when missing) and sets vWeb. True once loaded (at
    // once on later calls); false when the request failed or took too long.
    bool LoadWebLastVersiyon();
    // The control-panel product of this list.
    TAppQVB* _KP();

    // The entry of catalogue code AIndex (0 QVA .. 24 QWB) through AddOrGet; null outside.
    TAppInfo* App(int AIndex);
    // App of each catalogue code by name.
    TAppInfo* _QVA() { return App(0); }
    TAppInfo* _QVB() { return App(1); }
    TAppInfo* _QVC() { return App(2); }
    TAppInfo* _QVD() { return App(3); }
    TAppInfo* _QVE() { return App(4); }
    TAppInfo* _QVF() { return App(5); }
    TAppInfo* _QVG() { return App(6); }
    TAppInfo* _QVH() { return App(7); }
    TAppInfo* _QVJ() { return App(8); }
    TAppInfo* _QVK() { return App(9); }
    TAppInfo* _QVL() { return App(10); }
    TAppInfo* _QVM() { return App(11); }
    TAppInfo* _QVN() { return App(12); }
    TAppInfo* _QVP() { return App(13); }
    TAppInfo* _QVQ() { return App(14); }
    TAppInfo* _QVR() { return App(15); }
    TAppInfo* _QVS() { return App(16); }
    TAppInfo* _QVT() { return App(17); }
    TAppInfo* _QVU() { return App(18); }
    TAppInfo* _QVW() { return App(19); }
    TAppInfo* _QVX() { return App(20); }
    TAppInfo* _QVY() { return App(21); }
    TAppInfo* _QVZ() { return App(22); }
    TAppInfo* _QWA() { return App(23); }
    TAppInfo* _QWB() { return App(24); }

    // The entries in the order they were added.
    const QList<TAppInfo*>& List() const { return FList; }
    int Count() const { return int(FList.size()); }
    TAppInfo* Items(int AIndex) const { return FList.value(AIndex); }
    bool IsGlobal() const { return FIsGlobal; }
    // The web catalogue has been loaded (only the process-wide list's flag is used).
    bool IsLoadLastVersions() const { return FIsLoadLastVersions; }

    // The bound on the web catalogue's wait; 0 brings back DefaultWebLoadTimeoutMs.
    static void SetWebLoadTimeout(quint32 AMilliseconds);
    static quint32 WebLoadTimeout();
    // Web catalogue requests whose task has not ended yet: one the caller stopped waiting for
    // runs on until its network bounds end it.
    static int WebLoadsRunning();

protected:
    explicit TAppInfoList(bool AIsGlobal);

private:
    // Applies a control-panel catalogue body to the process-wide list (see LoadKPVersiyon).
    static bool ApplyKPCatalogue(const QString& KPAdres, const QString& ABody);
    friend class TAppInfo;
    // Appends an entry TAppInfo::News made: the process-wide list takes it over.
    void AdoptNew(std::unique_ptr<TAppInfo> AEntry);
    // The success step of the web catalogue, on the main thread.
    static void ApplyWebCatalogue(const json::TJson& AReply);

    bool FIsLoadLastVersions = false;
    bool FIsGlobal = false;
    QList<TAppInfo*> FList;
    std::vector<std::unique_ptr<TAppInfo>> FOwned;  // the process-wide list's entries
};

// The process-wide list, created on first use.
TAppInfoList* GlobalAppList();
// The catalogue unit's start-up: creates the process-wide list and adds AppInfoListShutdown to
// the shutdown routines.
void AppInfoListStartup();
// The catalogue unit's shutdown: frees the process-wide list with every entry.
void AppInfoListShutdown();

}  // namespace vt
