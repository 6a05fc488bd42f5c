#include "vtlib/core/helpervt.h"

#include "platform/rtl/files.h"
#include "vtlib/core/caches.h"
#include "vtlib/core/halt.h"
#include "vtlib/core/keyprovider.h"
#include "vtlib/core/logger.h"
#include "vtlib/core/sharedthread.h"
#include "vtlib/core/utils_ui.h"

#include <mutex>

namespace vt {

namespace {

struct TUnitState {
    bool Started = false;
    TModuleKind Kind = mkProgram;
    TFormatSettings Settings1033;
};

TUnitState& State()
{
    static TUnitState state;
    return state;
}

std::mutex BuilderLock;
std::function<void()> KeyBuilder;

}  // namespace

void SetKeyMaterialBuilder(std::function<void()> ABuilder)
{
    std::lock_guard lock(BuilderLock);
    KeyBuilder = std::move(ABuilder);
}

const TFormatSettings& FormatSettings1033()
{
    return State().Settings1033;
}

void InstallBuiltInKeys()
{
    SetKeyStore({[](const QString& AName) { return VarToStr(RuntimeCache()->Get(AName)); },
                 [](const QString& AName, const QString& AValue) {
                     RuntimeCache()->AddOrSet(AName, Variant(AValue));
                 }});
    SetKeySettingReader([](const QString& AName) { return VarToStr(GlobalCache()->Get(AName)); });
    BuildBuiltInKeys();
}

void HelperVtStartup(TModuleKind AKind)
{
    TUnitState& state = State();
    if (state.Started)
        return;
    state.Started = true;
    state.Kind = AKind;
    if (AKind == mkProgram)
        AddShutdownRoutine(&TVtLogger::FreeInstance);
    AddShutdownRoutine(&HelperVtShutdown);

    state.Settings1033 = TFormatSettings::Create(1033);
    if (AKind == mkLibrary)
        return;

    const QString exe = ApplicationExeName();
    ApplyLoggerStartupDefaults(ExtractFileDir(exe), ChangeFileExt(ExtractFileName(exe), QString()));

    SetTrayNoticeCounter(0);

    InitKeyMaterial(GuidToText(NewGuid()).toUtf8());
    std::function<void()> builder;
    {
        std::lock_guard lock(BuilderLock);
        builder = KeyBuilder;
    }
    if (builder)
        builder();
    else
        InstallBuiltInKeys();

    VtFormat() = TVtFormat::Defaults();
}

void HelperVtShutdown()
{
    TUnitState& state = State();
    if (!state.Started)
        return;
    state.Started = false;
    if (state.Kind == mkProgram)
        ReleaseCaches();
    state.Settings1033 = TFormatSettings();
    ClearKeyMaterial();
    VtFormat() = TVtFormat();
    TSharedThread::FreeEndedThreads();
}

}  // namespace vt
