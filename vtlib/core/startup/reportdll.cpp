#include "vtlib/core/startup/reportdll.h"

#include "platform/rtl/files.h"
#include "platform/rtl/format.h"
#include "vtlib/core/base/halt.h"
#include "vtlib/core/log/logger.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>

namespace vt {

namespace reportdll_detail {

void* Open(const QString& AFolder, const QString& ADLLName, QString& ALastError)
{
    // An absolute path keeps dlopen from searching anywhere else (current folder,
    // LD_LIBRARY_PATH): only the program folder's own library is ever run.
    const QString path =
        QFileInfo(IncludeTrailingPathDelimiter(AFolder) + ADLLName).absoluteFilePath();
    if (!QFileInfo(path).isFile()) {
        ALastError = QStringLiteral("DLL bulunamadi: ") + ADLLName;
        return nullptr;
    }
    errno = 0;
    void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle)
        return handle;
    const int error = errno;
    const char* reason = ::dlerror();
    ALastError = Format(QStringLiteral("Yukleme hatasi: %s [%d]"), {ADLLName, error});
    // The number alone says little on Linux; the loader's own words go to the log.
    TVtLogger::Instance()->Error(ALastError + QStringLiteral(": ")
                                 + QString::fromLocal8Bit(reason ? reason : "unknown error"));
    return nullptr;
}

void Close(void* AHandle)
{
    ::dlclose(AHandle);
}

void* Symbol(void* AHandle, const char* AName)
{
    return ::dlsym(AHandle, AName);
}

QString VersionText(TVtDLLGetVersion AGetVersion)
{
    const char16_t* text = AGetVersion();
    return text ? QString::fromUtf16(text) : QString();
}

}  // namespace reportdll_detail

namespace {

struct TReportUnitState {
    bool Started = false;
    TModuleKind Kind = mkProgram;
    TReportDllMessageHook Hook;
};

std::mutex StateLock;

TReportUnitState& ReportState()
{
    static TReportUnitState state;
    return state;
}

void DefaultMessage(const QString& ACaption, const QString& AText)
{
    // The box is gone once the program has ended; the log keeps why it did.
    TVtLogger::Instance()->Error(ACaption + QStringLiteral(": ") + AText);
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // A label shows a lone carriage return as a glyph; the box breaks at line feeds.
        QString shown = AText;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QMessageBox::critical(nullptr, ACaption, shown);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(ACaption), qUtf8Printable(AText));
    std::fflush(stderr);
}

void ShowMessage(const QString& ACaption, const QString& AText)
{
    TReportDllMessageHook hook;
    {
        std::lock_guard lock(StateLock);
        hook = ReportState().Hook;
    }
    if (hook)
        hook(ACaption, AText);
    else
        DefaultMessage(ACaption, AText);
}

}  // namespace

TVtDLL<TVtRestFunctions>& VtRestDLL()
{
    // Never destroyed: the shutdown routine frees the library while the program still runs,
    // not among the static destructors.
    static auto* dll = new TVtDLL<TVtRestFunctions>;
    return *dll;
}

void SetReportDllMessageHook(TReportDllMessageHook AHook)
{
    std::lock_guard lock(StateLock);
    ReportState().Hook = std::move(AHook);
}

void CheckReportDll(const QString& AProgramFolder)
{
    TVtDLL<TVtRestFunctions>& dll = VtRestDLL();
    const QString name = QString::fromUtf16(ReportDllName);
    if (!dll.Load(AProgramFolder, name))
        return;
    const QString expected = QString::fromUtf16(ReportDllVersion);
    if (dll.FVersion != expected) {
        const QString lineBreak = QStringLiteral("\r\n");
        dll.FLastError = QStringLiteral("DLL :\"") + name + QStringLiteral("\"") + lineBreak
                         + QStringLiteral("Beklenen versiyon :v") + expected + lineBreak
                         + QStringLiteral("Yüklenen versyion: v") + dll.FVersion;
        ShowMessage(QStringLiteral("Hata"), dll.FLastError);
        Halt(ReportDllExitCode);
    }
    dll.Functions.FastReport = dll.Proc("ReportDLL");
}

void ReportDllStartup(TModuleKind AKind)
{
    {
        std::lock_guard lock(StateLock);
        TReportUnitState& state = ReportState();
        if (state.Started)
            return;
        state.Started = true;
        state.Kind = AKind;
    }
    if (AKind == mkLibrary)
        return;
    AddShutdownRoutine(&ReportDllShutdown);
    CheckReportDll(ExtractFileDir(ApplicationExeName()));
}

void ReportDllShutdown()
{
    {
        std::lock_guard lock(StateLock);
        TReportUnitState& state = ReportState();
        if (!state.Started)
            return;
        state.Started = false;
        if (state.Kind == mkLibrary)
            return;
    }
    VtRestDLL().Reset();
}

}  // namespace vt
