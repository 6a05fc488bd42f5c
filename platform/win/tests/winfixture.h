#pragma once
// Shared pieces of the Windows stand-ins' tests: environment settings that undo themselves, and
// scripts written the way a download leaves a setup program (no execute bit).

#include "platform/threads/synchronize.h"
#include "tests/support/tempdir.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>

namespace vt::test {

// Sets an environment variable for the life of the object, then restores the old state.
class TEnvGuard {
public:
    TEnvGuard(const char* name, const QString& value)
        : FName(name), FHad(qEnvironmentVariableIsSet(name)), FOld(qgetenv(name))
    {
        qputenv(name, value.toUtf8());
    }
    ~TEnvGuard()
    {
        if (FHad)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }
    TEnvGuard(const TEnvGuard&) = delete;
    TEnvGuard& operator=(const TEnvGuard&) = delete;

private:
    const char* FName;
    bool FHad;
    QByteArray FOld;
};

// Waits (pumping, at most 10 s) until the file exists; true when it does.
inline bool WaitForFile(const QString& fileName)
{
    return WaitPumping([&] { return QFileInfo::exists(fileName); }, 10000);
}

// A /bin/sh script that writes each of its arguments as a line of "<its folder>/<outName>",
// renaming the finished list into place so that a reader never sees half of it.
inline QByteArray ArgsScript(const QString& outName)
{
    return "#!/bin/sh\n"
           "out=\"$(dirname \"$0\")/" + outName.toUtf8() + "\"\n"
           "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.part\"\n"
           "mv \"$out.part\" \"$out\"\n";
}

}  // namespace vt::test
