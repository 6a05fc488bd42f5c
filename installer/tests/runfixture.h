#pragma once
// What the tests of a run need besides the machine: a loopback server for the packages, the
// program's log in the test's folder, setup programs that note their arguments and "install" the
// product with the PE writer, and zip packages of them.

#include "installerfixture.h"
#include "platform/rtl/ansi.h"
#include "platform/zip/zipcreate.h"
#include "tests/support/httpserver.h"
#include "vtlib/core/log/logger.h"

namespace vt::test {

template <class TBase>
class TRunFixture : public TBase {
protected:
    void SetUp() override
    {
        TBase::SetUp();
        ASSERT_TRUE(Server.isListening()) << Server.errorString().toStdString();
        FOldLogFile = TVtLogger::Instance()->DefaultLogFile();
        FOldTypes = TVtLogger::Instance()->AllowedTypes();
        TVtLogger::Instance()->SetDefaultLogFile(this->Path("test.log"));
        TVtLogger::Instance()->SetAllowedTypes(TLogEventTypes::All());
    }
    void TearDown() override
    {
        TVtLogger::Instance()->Flush();
        TVtLogger::Instance()->SetAllowedTypes(FOldTypes);
        TVtLogger::Instance()->SetDefaultLogFile(FOldLogFile);
        Server.stop();
        TBase::TearDown();
    }

    // A setup program as the family's setups behave here: it appends its arguments to ALog, one a
    // line and "--" after the last, then writes AExe as an executable of AVersion.
    static QByteArray SetupScript(const QString& ALog, const QString& AExe = QString(),
                                  const QString& AVersion = QString())
    {
        QString s = QStringLiteral("#!/bin/sh\n{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; "
                                   "echo --; } >> '")
                    + ALog + QStringLiteral("'\n");
        if (!AExe.isEmpty())
            s += QStringLiteral("mkdir -p '") + QFileInfo(AExe).absolutePath()
                 + QStringLiteral("'\n'") + QStringLiteral(VT_PEWRITER) + QStringLiteral("' --out '")
                 + AExe + QStringLiteral("' --set ProductVersion=") + AVersion
                 + QStringLiteral(" >/dev/null\n");
        return s.toUtf8();
    }

    // A zip package holding the files.
    QByteArray Zip(const QString& AName, const QList<QPair<QString, QByteArray>>& AFiles)
    {
        QStringList items;
        for (const auto& [name, data] : AFiles)
            items << this->WriteFile(QStringLiteral("stage/") + AName + u'/' + name, data);
        const QString archive = this->Path(QStringLiteral("stage/") + AName + QStringLiteral(".zip"));
        const zip::TZipResult result = zip::Create(archive, items);
        EXPECT_TRUE(result.Ok) << result.Error.toStdString();
        return TBase::ReadFile(archive);
    }

    // The product's package: a zip on the server holding its setup, which installs AVersion and
    // notes its arguments in the log of the code.
    void ServeSetupZip(const QString& ACode, const QString& AVersion)
    {
        const QString lower = ACode.toLower();
        Server.setFile(u'/' + lower + QStringLiteral(".zip"),
                       Zip(lower, {{lower + QStringLiteral("setup.exe"),
                                    SetupScript(Log(ACode), TBase::App(ACode)->ExeFile(), AVersion)}}));
    }

    // The log the setup of the code writes.
    QString Log(const QString& ACode) const { return this->Path(ACode + QStringLiteral(".args")); }
    // Each run of that setup: its arguments.
    QList<QStringList> Runs(const QString& ACode) const
    {
        QList<QStringList> runs;
        QStringList current;
        const QString text = QString::fromUtf8(TBase::ReadFile(Log(ACode)));
        for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
            if (line == u"--") {
                runs << current;
                current.clear();
            } else {
                current << line;
            }
        }
        return runs;
    }

    QString LogText()
    {
        EXPECT_TRUE(TVtLogger::Instance()->Flush());
        return FromAnsi(TBase::ReadFile(this->Path("test.log")));
    }

    TLoopbackHttpServer Server;

private:
    QString FOldLogFile;
    TLogEventTypes FOldTypes;
};

}  // namespace vt::test
