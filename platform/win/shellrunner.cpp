#include "platform/win/shellrunner.h"

#include "platform/rtl/exception.h"
#include "platform/win/process.h"
#include "platform/win/shellopen.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>

#include <unistd.h>

namespace vt::win {

namespace {

// An address the desktop's opener takes ("https://...", "mailto:..."); a one-letter scheme is a
// Windows drive, not an address.
bool IsAddress(const QString& ATarget)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(ATarget).hasMatch();
}

// Starts AProgram; with AWait its exit code, else 0. Raises what the process runner raises.
int Start(const QString& AProgram, const QStringList& AArguments, bool AWait)
{
    if (AWait)
        return RunAndWait(AProgram, AArguments);
    RunDetached(AProgram, AArguments);
    return 0;
}

class TSystemShellRunner final : public TShellRunner {
public:
    bool ShellExecute(const QString& AVerb, const QString& AFile, const QString& AParams, TShowCmd,
                      bool AWait) override
    {
        const QString verb = AVerb.trimmed().toLower();
        if ((!verb.isEmpty() && verb != u"open") || AFile.isEmpty())
            return false;
        try {
            const QFileInfo info(AFile);
            if (info.exists()) {
                if (IsProgramFile(AFile))
                    Start(info.absoluteFilePath(), SplitCommandLine(AParams), AWait);
                else if (AWait)
                    RunAndWait(ShellOpener(), {info.absoluteFilePath()});
                else
                    ShellOpen(info.absoluteFilePath());
                return true;
            }
            if (IsAddress(AFile)) {
                if (AWait)
                    RunAndWait(ShellOpener(), {AFile});
                else
                    ShellOpen(AFile);
                return true;
            }
            // A bare name is a program of the search path, as the shell finds "hh" or "notepad".
            if (!AFile.contains(QLatin1Char('/'))) {
                Start(FindProgram(AFile), SplitCommandLine(AParams), AWait);
                return true;
            }
        } catch (const Exception&) {
        }
        return false;
    }

    int Execute(const QString& AProgram, const QString& AParams, TShowCmd, bool AWait) override
    {
        try {
            return Start(FindProgram(AProgram), SplitCommandLine(AParams), AWait);
        } catch (const Exception&) {
            return -1;
        }
    }
};

TSystemShellRunner& SystemRunner()
{
    static TSystemShellRunner runner;
    return runner;
}

std::atomic<TShellRunner*> gRunner{nullptr};

}  // namespace

TShellRunner& ShellRunner()
{
    TShellRunner* runner = gRunner.load();
    return runner ? *runner : SystemRunner();
}

TShellRunner* SetShellRunner(TShellRunner* ARunner)
{
    return gRunner.exchange(ARunner);
}

bool IsProgramFile(const QString& AFile)
{
    const QFileInfo info(AFile);
    return info.isFile() && ::access(QFile::encodeName(info.absoluteFilePath()).constData(), X_OK) == 0;
}

}  // namespace vt::win
