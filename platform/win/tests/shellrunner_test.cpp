// The system's shell runner: programs run with their parameters, documents and addresses go to the
// desktop's opener and never run (a file with the execute bit whose bytes are no program, and
// anything opened as a document), other verbs start nothing; a runner put in place replaces it.
#include "platform/win/shellopen.h"
#include "platform/win/shellrunner.h"
#include "platform/win/tests/winfixture.h"
#include "tests/support/recordingshell.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace vt::win {
namespace {

class ShellRunnerTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The opener writes what it was given into "opened.txt" beside itself.
        Opener = Executable(QStringLiteral("opener/open.sh"), test::ArgsScript(QStringLiteral("opened.txt")));
        SetShellOpener(Opener);
    }
    void TearDown() override
    {
        SetShellOpener(QString());
        TempDirTest::TearDown();
    }

    QString Executable(const QString& name, const QByteArray& text) const
    {
        const QString file = WriteFile(name, text);
        QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner);
        return file;
    }
    QStringList Lines(const QString& name) const
    {
        QString text = QString::fromUtf8(ReadFile(Path(name)));
        if (text.endsWith(u'\n'))
            text.chop(1);
        return text.isEmpty() ? QStringList() : text.split(u'\n');
    }

    QString Opener;
};

TEST_F(ShellRunnerTest, AProgramRunsWithItsWindowsParametersAndTheWaitGivesItsEnd)
{
    const QString program = Executable(QStringLiteral("bin/tool"), test::ArgsScript(QStringLiteral("args.txt")));
    EXPECT_TRUE(ShellRunner().ShellExecute(QStringLiteral("open"), program, QStringLiteral(R"(/t "a b.pdf" x)"),
                                           swShowNormal, true));
    EXPECT_EQ(Lines(QStringLiteral("bin/args.txt")), (QStringList{"/t", "a b.pdf", "x"}));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("opener/opened.txt"))));

    EXPECT_EQ(ShellRunner().Execute(program, QStringLiteral("y"), swHide, true), 0);
    EXPECT_EQ(Lines(QStringLiteral("bin/args.txt")), QStringList{"y"});
}

TEST_F(ShellRunnerTest, AFileWithoutExecuteBitIsOpenedAsADocumentWhateverItHolds)
{
    // A stored script keeps no execute bit: opening it must show it, never run it.
    const QString document = WriteFile(QStringLiteral("doc/run me.sh"), "#!/bin/sh\ntouch \"$0.ran\"\n");
    ASSERT_FALSE(IsProgramFile(document));
    EXPECT_TRUE(ShellRunner().ShellExecute(QString(), document, QStringLiteral("ignored"), swShowNormal, true));
    EXPECT_EQ(Lines(QStringLiteral("opener/opened.txt")), QStringList{document});
    EXPECT_FALSE(QFile::exists(document + QStringLiteral(".ran")));
    EXPECT_FALSE(QFileInfo(document).isExecutable());
}

// On a FAT, NTFS or network folder every file has the execute bit: a file whose bytes are no
// program is still a document to the shell's open.
TEST_F(ShellRunnerTest, AFileWithTheExecuteBitWhoseBytesAreNoProgramIsOpenedAsADocument)
{
    const QString page = Executable(QStringLiteral("usb/Rapor.html"), "\xEF\xBB\xBF<HTML>\r\n</HTML>\r\n");
    const QString xml = Executable(QStringLiteral("usb/Rapor.xml"), "<?xml version=\"1.0\"?>\r\n<ROWS/>\r\n");
    const QString text = Executable(QStringLiteral("usb/Rapor1.txt"), QByteArray("\xFF\xFE=\0\"\0", 6));
    for (const QString& document : {page, xml, text}) {
        SCOPED_TRACE(document.toStdString());
        ASSERT_TRUE(QFileInfo(document).isExecutable());
        EXPECT_FALSE(IsProgramFile(document));
        EXPECT_TRUE(ShellRunner().ShellExecute(QStringLiteral("open"), document, QString(), swShowNormal, true));
        EXPECT_EQ(Lines(QStringLiteral("opener/opened.txt")), QStringList{document});
        QFile::remove(Path(QStringLiteral("opener/opened.txt")));
    }
    // What the system starts stays a program: an ELF file or a "#!" script.
    EXPECT_TRUE(IsProgramFile(Executable(QStringLiteral("bin/script"), "#!/bin/sh\n")));
    EXPECT_TRUE(IsProgramFile(Executable(QStringLiteral("bin/elf"), QByteArray("\x7f" "ELF\x02\x01\x01", 7))));
}

// What the program opens for the user (an export, a report, a help file) is opened, never run,
// even when it has the execute bit and its bytes are a script.
TEST_F(ShellRunnerTest, ADocumentIsOpenedWhateverItsModeBitsAndBytes)
{
    const QString script = Executable(QStringLiteral("usb/run me.sh"), "#!/bin/sh\ntouch \"$0.ran\"\n");
    ASSERT_TRUE(IsProgramFile(script));
    EXPECT_TRUE(ShellRunner().OpenDocument(QStringLiteral("open"), script, true));
    EXPECT_EQ(Lines(QStringLiteral("opener/opened.txt")), QStringList{script});
    EXPECT_FALSE(QFile::exists(script + QStringLiteral(".ran")));
    QFile::remove(Path(QStringLiteral("opener/opened.txt")));

    // No verb is the shell's default, opening; a folder and an address open too; the opener
    // gets an existing file as its absolute path.
    EXPECT_TRUE(ShellRunner().OpenDocument(QString(), Path(QStringLiteral("usb")), true));
    EXPECT_EQ(Lines(QStringLiteral("opener/opened.txt")), QStringList{Path(QStringLiteral("usb"))});
    EXPECT_TRUE(ShellRunner().OpenDocument(QStringLiteral("OPEN"), QStringLiteral("https://example.com/?a=1"), true));
    EXPECT_EQ(Lines(QStringLiteral("opener/opened.txt")), QStringList{"https://example.com/?a=1"});

    // Other verbs, a missing file, a bare name and nothing at all open nothing.
    QFile::remove(Path(QStringLiteral("opener/opened.txt")));
    EXPECT_FALSE(ShellRunner().OpenDocument(QStringLiteral("print"), script, true));
    EXPECT_FALSE(ShellRunner().OpenDocument(QStringLiteral("open"), Path(QStringLiteral("missing.pdf")), true));
    EXPECT_FALSE(ShellRunner().OpenDocument(QStringLiteral("open"), QStringLiteral("sh"), true));
    EXPECT_FALSE(ShellRunner().OpenDocument(QStringLiteral("open"), QString(), true));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("opener/opened.txt"))));
    EXPECT_FALSE(QFile::exists(script + QStringLiteral(".ran")));
}

TEST_F(ShellRunnerTest, AnAddressGoesToTheOpener)
{
    EXPECT_TRUE(ShellRunner().ShellExecute(QStringLiteral("OPEN"), QStringLiteral("https://example.com/a?b=1"),
                                           QString(), swShowNormal, true));
    EXPECT_EQ(Lines(QStringLiteral("opener/opened.txt")), QStringList{"https://example.com/a?b=1"});
}

TEST_F(ShellRunnerTest, WhatCannotBeStartedIsFalseOrMinusOne)
{
    const QString document = WriteFile(QStringLiteral("a.pdf"), "%PDF-1.4\n");
    EXPECT_FALSE(ShellRunner().ShellExecute(QStringLiteral("print"), document, QString(), swHide, false));
    EXPECT_FALSE(ShellRunner().ShellExecute(QStringLiteral("open"), Path(QStringLiteral("missing.pdf")), QString(),
                                            swShowNormal, false));
    EXPECT_FALSE(ShellRunner().ShellExecute(QStringLiteral("open"), QString(), QString(), swShowNormal, false));
    EXPECT_FALSE(ShellRunner().ShellExecute(QStringLiteral("open"), QStringLiteral("no-such-program-vt"), QString(),
                                            swShowNormal, false));
    EXPECT_EQ(ShellRunner().Execute(QStringLiteral("no-such-program-vt"), QString(), swShowNormal, true), -1);
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("opener/opened.txt"))));
}

TEST_F(ShellRunnerTest, ARunnerPutInPlaceTakesEveryCallUntilItGoes)
{
    {
        test::TRecordingShell shell;
        shell.ExecuteResult = 5;
        EXPECT_TRUE(ShellRunner().ShellExecute(QStringLiteral("open"), QStringLiteral("x.doc"), QStringLiteral("p"),
                                               swHide, true));
        EXPECT_EQ(ShellRunner().Execute(QStringLiteral("NET"), QStringLiteral("STOP x"), swShowNormal, true), 5);
        EXPECT_TRUE(ShellRunner().OpenDocument(QStringLiteral("open"), QStringLiteral("y.xml"), false));
        ASSERT_EQ(shell.Calls.size(), 3);
        EXPECT_FALSE(shell.Calls[0].IsExecute);
        EXPECT_EQ(shell.Calls[0].File, "x.doc");
        EXPECT_EQ(shell.Calls[0].Show, swHide);
        EXPECT_TRUE(shell.Calls[1].IsExecute);
        EXPECT_EQ(shell.Calls[1].Params, "STOP x");
        EXPECT_TRUE(shell.Calls[2].IsDocument);
        EXPECT_FALSE(shell.Calls[2].IsExecute);
        EXPECT_EQ(shell.Calls[2].File, "y.xml");
        EXPECT_FALSE(shell.Calls[0].IsDocument);
    }
    EXPECT_EQ(ShellRunner().Execute(QStringLiteral("no-such-program-vt"), QString(), swShowNormal, true), -1);
}

}  // namespace
}  // namespace vt::win
