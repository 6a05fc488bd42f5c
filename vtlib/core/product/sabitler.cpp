/*
 * Keeps the process's one constants object behind a mutex-guarded owner: Create swaps a new object
 * in, Sabitler makes an empty one on first use, and SabitlerShutdown takes it out. Each of them
 * frees the displaced object only after the lock is released. Version numbers are parsed from
 * their texts lazily in GetValue and cached until the matching setter clears them. The other
 * indexed values are read from the persistent settings or derived from the program folder on every
 * call.
 */
#include "vtlib/core/product/sabitler.h"

#include "platform/rtl/sysutils.h"
#include "vtlib/core/settings/caches.h"
#include "vtlib/core/base/halt.h"
#include "vtlib/core/product/tamrixapp.h"
#include "vtlib/core/helpers/utils.h"

#include <memory>
#include <mutex>

namespace vt {

namespace {

std::mutex SabitlerLock;
std::unique_ptr<TSabitler> Current;

// The digits of AText read as a number; 0 when there are none or they do not fit.
int DigitsOf(const QString& AText)
{
    return StrToIntDef(TUtils::StrRemoveNonNumber(AText), 0);
}

}  // namespace

TSabitler::TSabitler(const QString& AAppKod, const QString& AVersiyon, quint8 ATamrixVersion)
    : FTamrixVersion(ATamrixVersion), FVersiyon(AVersiyon), FAppKod(AAppKod)
{
}

TSabitler::~TSabitler() = default;

TSabitler* TSabitler::Create(const QString& AAppKod, const QString& AVersiyon,
                             quint8 ATamrixVersion)
{
    std::unique_ptr<TSabitler> created(new TSabitler(AAppKod, AVersiyon, ATamrixVersion));
    TSabitler* const raw = created.get();
    std::unique_ptr<TSabitler> previous;
    {
        std::lock_guard lock(SabitlerLock);
        // previous keeps the displaced object until Create returns, so it is freed outside the
        // lock.
        previous = std::exchange(Current, std::move(created));
    }
    return raw;
}

void TSabitler::SetVersiyon(const QString& AValue)
{
    FVersiyon = AValue;
    FVersiyonInt = 0;
}

void TSabitler::SetVersiyonExe(const QString& AValue)
{
    FVersiyonExe = AValue;
    FVersiyonExeInt = 0;
}

Variant TSabitler::GetValue(int AIndex)
{
    switch (AIndex) {
    case idxVersiyonInt:
        // 0 doubles as "not parsed yet", so a version text with no digits is parsed again on every
        // read; "2.14.7" gives 2147 once and is then served from the field.
        if (FVersiyonInt == 0)
            FVersiyonInt = DigitsOf(FVersiyon);
        return FVersiyonInt;
    case idxVersiyonExeInt:
        if (FVersiyonExeInt == 0)
            FVersiyonExeInt = DigitsOf(FVersiyonExe);
        return FVersiyonExeInt;
    case idxAppKodFull:
        // For example AppKod "QVA" with generation 3 gives "QVA3".
        return FTamrixVersion == 0 ? FAppKod : FAppKod + QString::number(FTamrixVersion);
    case idxABKFINServer:
        return GlobalCache()->Get(QStringLiteral("ABK.FINServer"),
                                  Variant(QString::fromLatin1(DefaultABKFINServer)));
    case idxIsDebug:
        return GlobalCache()->Get(QStringLiteral("debug"), Variant(false));
    case idxFolderLog:
        // FolderPath(0) already ends in a delimiter, so this yields "<program folder>Logs/".
        return FolderPath(0) + QLatin1String(FolderNameLogs) + u'/';
    case idxFolderTemp:
        return FolderPath(0) + QLatin1String(FolderNameTemp) + u'/';
    default:
        return Variant();
    }
}

void TSabitler::SetValue(int AIndex, const Variant& AValue)
{
    if (AIndex == idxIsDebug)
        GlobalCache()->AddOrSet(QStringLiteral("debug"), AValue);
}

json::TJson TSabitler::ToJson() const
{
    json::TJson o = json::TJson::Object();
    o.SetMember("FTamrixVersion", FTamrixVersion);
    o.SetMember("FVersiyon", FVersiyon);
    o.SetMember("FVersiyonExe", FVersiyonExe);
    o.SetMember("FAppKod", FAppKod);
    o.SetMember("FVersiyonInt", FVersiyonInt);
    o.SetMember("FVersiyonExeInt", FVersiyonExeInt);
    o.SetMember("FIsLogin", FIsLogin);
    return o;
}

TSabitler* Sabitler()
{
    std::lock_guard lock(SabitlerLock);
    if (!Current)
        Current.reset(new TSabitler(QString(), QString(), 0));
    return Current.get();
}

void SabitlerShutdown()
{
    std::unique_ptr<TSabitler> gone;
    {
        std::lock_guard lock(SabitlerLock);
        gone = std::move(Current);
    }
    // Freed here, after the lock is released, so the destructor never runs while SabitlerLock is
    // held.
    gone.reset();
}

void SabitlerStartup()
{
    AddShutdownRoutine(&SabitlerShutdown);
}

}  // namespace vt
