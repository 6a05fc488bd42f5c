#include "platform/win/shellrunner.h"

#include "platform/rtl/exception.h"
#include "platform/win/process.h"
#include "platform/win/shellopen.h"

#include <QFile>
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
        if (!IsOpen(AVerb) || AFile.isEmpty())
            return false;
        try {
            if (QFileInfo::exists(AFile) || IsAddress(AFile)) {
                if (!IsProgramFile(AFile))
                    return Open(AFile, AWait);
                Start(QFileInfo(AFile).absoluteFilePath(), SplitCommandLine(AParams), AWait);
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

    bool OpenDocument(const QString& AVerb, const QString& AFile, bool AWait) override
    {
        if (!IsOpen(AVerb) || AFile.isEmpty() || !(QFileInfo::exists(AFile) || IsAddress(AFile)))
            return false;
        try {
            return Open(AFile, AWait);
        } catch (const Exception&) {
            return false;
        }
    }

    int Execute(const QString& AProgram, const QString& AParams, TShowCmd, bool AWait) override
    {
        try {
            return Start(FindProgram(AProgram), SplitCommandLine(AParams), AWait);
        } catch (const Exception&) {
            return -1;
        }
    }

private:
    // "open", or no verb: the shell's default, which is opening.
    static bool IsOpen(const QString& AVerb)
    {
        const QString verb = AVerb.trimmed().toLower();
        return verb.isEmpty() || verb == u"open";
    }

    // Hands an existing file or folder (as its absolute path) or an address to the desktop's
    // opener. Raises what the process runner raises.
    static bool Open(const QString& ATarget, bool AWait)
    {
        const QFileInfo info(ATarget);
        const QString target = info.exists() ? info.absoluteFilePath() : ATarget;
        if (AWait)
            RunAndWait(ShellOpener(), {target});
        else
            ShellOpen(target);
        return true;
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
    if (!info.isFile() || ::access(QFile::encodeName(info.absoluteFilePath()).constData(), X_OK) != 0)
        return false;
    // What the system itself starts: an ELF program, or a script that names its interpreter.
    QFile file(info.absoluteFilePath());
    const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
    return head.startsWith("\x7f" "ELF") || head.startsWith("#!");
}

}  // namespace vt::win
