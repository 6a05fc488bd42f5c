/*
 * Keeps the process-wide product list and loads version offers into it. GlobalAppList lazily
 * creates the one global list, which owns every entry News makes (FOwned) while FList gives lookup
 * order; other lists only point at entries obtained through News. Offers come from two places: the
 * web service's reply feeds each product's web version and AllVersions, and the control-panel
 * computer's setupfiles.json feeds the KP versions by setup name. AppInfoListStartup creates the
 * list and registers AppInfoListShutdown, which frees it with all its entries.
 */
#include "vtlib/core/product/appinfolist.h"

#include "platform/rtl/files.h"
#include "vtlib/core/base/halt.h"
#include "vtlib/core/helpers/utils.h"
#include "vtlib/core/net/utils_web.h"
#include "vtlib/core/task/vttask.h"

#include <atomic>
#include <mutex>

namespace vt {

namespace {

// Guards only creating and dropping GlobalList, not the list's contents.
std::mutex GlobalLock;
std::shared_ptr<TAppInfoList> GlobalList;
std::atomic<quint32> WebLoadTimeoutMs{TAppInfoList::DefaultWebLoadTimeoutMs};
// Web loads started and not yet terminated, as reported by WebLoadsRunning.
std::atomic<int> WebLoadsUnderWay{0};

}  // namespace

void TAppInfoList::ApplyWebCatalogue(const json::TJson& AReply)
{
    // Only an object whose "success" is true is applied; anything else leaves the load flag as it
    // was.
    if (!AReply.IsObject() || !AReply.GetBool(QStringLiteral("success")))
        return;
    TAppInfoList* global = GlobalAppList();
    const json::TJson data = AReply.Member(QStringLiteral("data"));
    for (int i = 0; data.IsArray() && i < data.Count(); ++i) {
        const json::TJson item = data.Item(i);
        const QString version = item.GetString(QStringLiteral("VERSIYON"));
        const QString url = item.GetString(QStringLiteral("DOWNLOAD_URL"));
        // Unknown product codes are skipped. Each item adds to AllVersions and overwrites the web
        // version, so when a product appears twice its later item wins for vWeb.
        if (TAppInfo* entry = global->AddOrGet(item.GetString(QStringLiteral("PROG_KODU")))) {
            entry->AddVersions(version, url);
            SetVersiyon(*entry->vWeb(), version, url);
        }
    }
    // Set even when "data" is missing or empty, so the web service is not asked again.
    global->FIsLoadLastVersions = true;
}

const QStringList& CatalogueCodes()
{
    // Same order as the product table; App indexes into it.
    static const QStringList codes = {
        "QVA", "QVB", "QVC", "QVD", "QVE", "QVF", "QVG", "QVH", "QVJ", "QVK", "QVL", "QVM", "QVN",
        "QVP", "QVQ", "QVR", "QVS", "QVT", "QVU", "QVW", "QVX", "QVY", "QVZ", "QWA", "QWB", "QYNMT",
    };
    return codes;
}

const QStringList& InstallerRowCodes()
{
    // The installer's own order; it leaves out QVZ, QWA, QWB and QYNMT.
    static const QStringList codes = {
        "QVA", "QVB", "QVC", "QVS", "QVJ", "QVQ", "QVK", "QVR", "QVM", "QVY", "QVW",
        "QVD", "QVN", "QVT", "QVP", "QVE", "QVG", "QVX", "QVU", "QVF", "QVH", "QVL",
    };
    return codes;
}

TAppInfoList::TAppInfoList(bool AIsGlobal) : FIsGlobal(AIsGlobal) {}

std::shared_ptr<TAppInfoList> TAppInfoList::Create(bool AIsGlobal)
{
    return std::shared_ptr<TAppInfoList>(new TAppInfoList(AIsGlobal));
}

TAppInfoList::~TAppInfoList()
{
    // The lookup list is emptied first; entries are then freed newest first, each taken out of
    // FOwned before its destructor runs.
    FList.clear();
    while (!FOwned.empty()) {
        std::unique_ptr<TAppInfo> entry = std::move(FOwned.back());
        FOwned.pop_back();
        entry.reset();
    }
}

void TAppInfoList::AdoptNew(std::unique_ptr<TAppInfo> AEntry)
{
    FList.append(AEntry.get());
    FOwned.push_back(std::move(AEntry));
}

bool TAppInfoList::Add(const QStringList& ACodes)
{
    // Unknown codes are skipped, and the result is always true.
    for (const QString& code : ACodes)
        AddOrGet(code);
    return true;
}

bool TAppInfoList::AddAll()
{
    // Fills the global list whatever list it is called on.
    return GlobalAppList()->Add(CatalogueCodes());
}

TAppInfo* TAppInfoList::AddOrGet(const QString& ACode)
{
    if (TAppInfo* found = Find(ACode))
        return found;
    // New entries are generation 9. News already put the entry in the global list, so only another
    // list needs to append it.
    TAppInfo* entry = TAppInfo::News(ACode, 9);
    if (entry && !FIsGlobal && !FList.contains(entry))
        FList.append(entry);
    return entry;
}

TAppInfoList* TAppInfoList::AddVersions(const QString& AKod, const QString& AVersion,
                                        const QString& AURL)
{
    if (TAppInfo* entry = GlobalAppList()->AddOrGet(AKod))
        entry->AddVersions(AVersion, AURL);
    return this;
}

TAppInfo* TAppInfoList::Find(const QString& ACode) const
{
    // Exact, case-sensitive match on the first three letters.
    const QString cut = ACode.left(3);
    for (TAppInfo* entry : FList) {
        if (entry->_Code() == cut)
            return entry;
    }
    return nullptr;
}

TAppInfo* TAppInfoList::FindExe(const QString& AExeName) const
{
    QString name = ExtractFileName(AExeName);
    // "stok9.exe" becomes "stok.exe" and matches a generation-9 entry whose ExeName is "stok.exe",
    // without regard to case.
    name.replace(QStringLiteral("9.exe"), QStringLiteral(".exe"), Qt::CaseInsensitive);
    for (TAppInfo* entry : FList) {
        if (entry->ExeName().compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return nullptr;
}

TAppInfo* TAppInfoList::FindSetup(const QString& ASetupName) const
{
    // "QVC9Setup.exe" becomes "qvc9setup", then "qvcsetup.exe", which matches SetupName.
    QString name = ChangeFileExt(ExtractFileName(ASetupName), QString()).toLower();
    name.replace(QStringLiteral("9setup"), QStringLiteral("setup"), Qt::CaseInsensitive);
    name += QStringLiteral(".exe");
    for (TAppInfo* entry : FList) {
        if (entry->SetupName().compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return nullptr;
}

bool TAppInfoList::LoadKPVersiyon(const QString& KPAdres)
{
    return ApplyKPCatalogue(KPAdres, TUtils::StrGetHttp(KPAdres + QStringLiteral("/setupfiles.json")));
}

bool TAppInfoList::LoadKPVersiyon(const QString& KPAdres, const std::atomic<bool>& AStop)
{
    const QString body = TUtils::StrGetHttp(KPAdres + QStringLiteral("/setupfiles.json"), AStop);
    // A fetch that was stopped applies nothing and returns false.
    return !AStop.load() && ApplyKPCatalogue(KPAdres, body);
}

bool TAppInfoList::ApplyKPCatalogue(const QString& KPAdres, const QString& ABody)
{
    // The body must start with '{'. Each member name plus ".exe" is looked up by setup name; its
    // value becomes the KP version, downloadable at KPAdres/name.exe. The result is true even when
    // no member matched.
    if (ABody.isEmpty() || ABody.at(0) != u'{')
        return false;
    const json::TJson catalogue = json::TJson::Parse(ABody);
    if (!catalogue.IsObject())
        return false;
    TAppInfoList* global = GlobalAppList();
    TUtils::SuperObjFor(catalogue, [&](const QString& AName, const json::TJson& AValue) {
        // The name becomes part of a download address: it must name a file beside the catalogue.
        if (AName.contains(u'/') || AName.contains(u'\\'))
            return;
        const QString setup = AName + QStringLiteral(".exe");
        if (TAppInfo* entry = global->FindSetup(setup))
            SetVersiyon(*entry->vKpSetup(), AValue.AsString(), KPAdres + u'/' + setup);
    });
    return true;
}

bool TAppInfoList::LoadWebLastVersiyon()
{
    // Once loaded, the list is never asked again in this process.
    if (GlobalAppList()->FIsLoadLastVersions)
        return true;

    // Set once the caller has given up: a reply that arrives later changes nothing.
    auto abandoned = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<TVtTask> task =
        TVtTask::Create([](TVtTask* ATask) { ATask->SetJson(TUtils::TamrixApiAppVersiyonlar()); });
    task->SetName(QStringLiteral("TAppList.LoadWebLastVersiyon"))
        ->OnSuccess([abandoned](TVtTask* ATask) {
            if (!abandoned->load())
                ApplyWebCatalogue(ATask->Json());
        })
        ->OnException([abandoned](TVtTask*, const Exception&) {
            abandoned->store(true);
            GlobalAppList()->FIsLoadLastVersions = false;
        })
        ->SetOnTerminate([](TVtTask*) { --WebLoadsUnderWay; });
    // A request that outlives the wait ends by its own network bounds; nobody waits for it.
    task->SetStopTimeout(100);
    // Counted before the start; the terminate callback takes it back, or the catch does when the
    // task never started.
    ++WebLoadsUnderWay;
    try {
        task->StartWait(true, WebLoadTimeout());
    } catch (const std::exception&) {
        abandoned->store(true);
        if (!task->Started())
            --WebLoadsUnderWay;
    }
    return GlobalAppList()->FIsLoadLastVersions;
}

TAppQVB* TAppInfoList::_KP()
{
    // News makes QVB a TAppQVB, which is what the cast relies on.
    return static_cast<TAppQVB*>(AddOrGet(QStringLiteral("QVB")));
}

TAppInfo* TAppInfoList::App(int AIndex)
{
    // Indexes 0..24 reach the catalogue up to QWB; QYNMT, the last code, has no index.
    if (AIndex < 0 || AIndex > 24)
        return nullptr;
    return AddOrGet(CatalogueCodes().at(AIndex));
}

void TAppInfoList::SetWebLoadTimeout(quint32 AMilliseconds)
{
    // 0 restores the default timeout.
    WebLoadTimeoutMs.store(AMilliseconds == 0 ? DefaultWebLoadTimeoutMs : AMilliseconds);
}

quint32 TAppInfoList::WebLoadTimeout()
{
    return WebLoadTimeoutMs.load();
}

int TAppInfoList::WebLoadsRunning()
{
    return WebLoadsUnderWay.load();
}

TAppInfoList* GlobalAppList()
{
    std::lock_guard lock(GlobalLock);
    // Created on the first call; the pointer returned stays valid until AppInfoListShutdown.
    if (!GlobalList)
        GlobalList = TAppInfoList::Create(true);
    return GlobalList.get();
}

void AppInfoListStartup()
{
    GlobalAppList();
    AddShutdownRoutine(&AppInfoListShutdown);
}

void AppInfoListShutdown()
{
    std::shared_ptr<TAppInfoList> list;
    {
        std::lock_guard lock(GlobalLock);
        // The list is taken out under the lock and freed outside it; a later GlobalAppList call
        // would create a new, empty list.
        list = std::move(GlobalList);
    }
    list.reset();
}

}  // namespace vt
