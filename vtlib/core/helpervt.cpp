#include "vtlib/core/helpervt.h"

#include "platform/rtl/files.h"
#include "vtlib/core/caches.h"
#include "vtlib/core/halt.h"
#include "vtlib/core/logger.h"
#include "vtlib/core/sharedthread.h"
#include "vtlib/core/utils_ui.h"

#include <mutex>

namespace vt {

namespace {

// The first part of the key material: a fixed value of 10 bytes.
const QByteArray KeySigA = QByteArray::fromHex("56e45c0b9a21d7388f13");

struct TUnitState {
    bool Started = false;
    TModuleKind Kind = mkProgram;
    TFormatSettings Settings1033;
    TKeyMaterial Keys;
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

TKeyMaterial& KeyMaterial()
{
    return State().Keys;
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

    state.Keys.Sig.A = KeySigA;
    state.Keys.Random = GuidToText(NewGuid()).toUtf8();
    std::function<void()> builder;
    {
        std::lock_guard lock(BuilderLock);
        builder = KeyBuilder;
    }
    if (builder)
        builder();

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
    state.Keys = TKeyMaterial();
    VtFormat() = TVtFormat();
    TSharedThread::FreeEndedThreads();
}

}  // namespace vt
