// The files family: picture names, value files, ANSI text files, the folder deletion's refusals and
// links, file marks, and the programs of a kind of file from a desktop set up by the test.
#include "vtlib/genel/tests/genelfixture.h"

#include "platform/rtl/exception.h"
#include "platform/win/tests/winfixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;

class DosyaTest : public test::GenelTest {
protected:
    // Writes the file and adds the owner execute bit, so the shell scripts below can be run from
    // PATH.
    QString Executable(const QString& name, const QByteArray& text) const
    {
        const QString file = WriteFile(name, text);
        QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner);
        return file;
    }
};

TEST_F(DosyaTest, PicturesAreKnownByTheirExtensionInAnyCase)
{
    const struct {
        const char* Name;
        bool Picture;
    } rows[] = {{"A.JPG", true}, {"b.jpeg", true}, {"c.Bmp", true}, {"d.gif", true}, {"e.wmf", true},
                {"f.PNG", true}, {"g.webp", true}, {"a.tif", false}, {"jpg", false}, {"x.jpg.txt", false}};
    for (const auto& row : rows)
        EXPECT_EQ(Genel->FileIsPicture(QString::fromUtf8(row.Name)), row.Picture) << row.Name;
}

TEST_F(DosyaTest, OneValueOfANameValueFileAndATextWrittenInTheAnsiCodePage)
{
    // A NAME=VALUE file; FileLoadToString returns the value after the first matching name.
    const QString ini = WriteFile(u"ayar.txt"_s, "SERVER=10.0.0.5\r\nPORT=3050\r\nBOS=\r\n");
    EXPECT_EQ(Genel->FileLoadToString(ini, u"PORT"_s), "3050");
    // A missing name and a missing file both give an empty string rather than an error.
    EXPECT_EQ(Genel->FileLoadToString(ini, u"EKSIK"_s), "");
    EXPECT_EQ(Genel->FileLoadToString(Path(u"yok.txt"_s), u"PORT"_s), "");

    const QString out = Path(u"not.txt"_s);
    // The output is written in a single-byte code page, with CRLF after every line including the
    // last.
    Genel->StringSaveToFile(u"Çalışma\nİkinci satır"_s, out);
    EXPECT_EQ(ReadFile(out), QByteArray("\xC7\x61l\xFD\xFEma\r\n\xDDkinci sat\xFDr\r\n"));
    EXPECT_EQ(Genel->FileLoadToString(out, u"x"_s), "");
}

TEST_F(DosyaTest, DeletingAFolderRefusesWhatIsNoAbsoluteExistingFolderOtherThanTheRoot)
{
    const QString file = WriteFile(u"tek.txt"_s, "x");
    const QString keep = WriteFile(u"keep/a.txt"_s, "x");
    const QString cwd = QDir::currentPath();
    // The current folder is set to the test folder so that "keep" and "./keep" would resolve to a
    // real folder. They are still refused because they are not absolute.
    QDir::setCurrent(Path());
    // Refused in turn: empty, blank, two relative forms, two spellings of the root, a file, and a
    // folder that does not exist.
    for (const QString& refused : {QString(), u"  "_s, u"keep"_s, u"./keep"_s, u"/"_s, u"//"_s, file,
                                   Path(u"missing"_s)})
        EXPECT_FALSE(genel::DeleteFolder(refused)) << refused.toStdString();
    // Restored before the checks so later tests run from the usual folder.
    QDir::setCurrent(cwd);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(keep));
}

TEST_F(DosyaTest, DeletingAFolderRemovesItsTreeAndLinksButNothingTheyLeadTo)
{
    const QString outside = WriteFile(u"outside/data.txt"_s, "precious");
    WriteFile(u"tree/a/b/c.txt"_s, "1");
    WriteFile(u"tree/.hidden"_s, "1");
    QDir().mkpath(Path(u"tree/empty"_s));
    // Three links lead out of the tree or stand in for a folder, and their targets must survive
    // every deletion.
    ASSERT_TRUE(QFile::link(Path(u"outside"_s), Path(u"tree/a/to-outside"_s)));
    ASSERT_TRUE(QFile::link(outside, Path(u"tree/to-file"_s)));
    ASSERT_TRUE(QFile::link(Path(u"outside"_s), Path(u"linked-folder"_s)));

    // The member form is given a trailing slash; the tree goes, links included, while
    // outside/data.txt keeps its text.
    Genel->DeleteFolder(Path(u"tree/"_s));
    EXPECT_FALSE(QFileInfo::exists(Path(u"tree"_s)));
    EXPECT_EQ(ReadFile(outside), "precious");

    // Deleting a link to a folder succeeds and removes only the link itself.
    EXPECT_TRUE(genel::DeleteFolder(Path(u"linked-folder"_s)));
    EXPECT_FALSE(QFileInfo(Path(u"linked-folder"_s)).isSymLink());
    EXPECT_EQ(ReadFile(outside), "precious");
}

TEST_F(DosyaTest, TheFileHeaderNamesTheByteOrderMark)
{
    const struct {
        const char* Name;
        QByteArray Bytes;
        TVtFileHeader Header;
    } rows[] = {
        {"Utf8", "\xEF\xBB\xBFmetin", fhUTF8},
        {"Utf16LittleEndian", QByteArray("\xFF\xFEm\0", 4), fhUTF8_LI},
        {"Utf16BigEndian", QByteArray("\xFE\xFF\0m", 4), fhUTF8_BI},
        {"PlainAscii", "plain ascii text", fhAscii},
        {"ShortFile", "\xEF", fhAscii},
        {"Empty", "", fhAscii},
    };
    // Each row is written to its own file and read back. The one-byte file is shorter than any
    // mark, so it counts as ASCII, like the empty one.
    for (const auto& row : rows)
        EXPECT_EQ(Genel->GetFileHeader(WriteFile(QString::fromUtf8(row.Name), row.Bytes)), row.Header) << row.Name;
    // A file that cannot be opened throws rather than giving a header.
    EXPECT_THROW(Genel->GetFileHeader(Path(u"missing.txt"_s)), EInOutError);
}

TEST_F(DosyaTest, TheProgramOfACommandIsItsQuotedPathOrTheWholeCommand)
{
    // A leading quote selects the text up to the next quote. Without one the whole command is
    // returned. An unclosed quote gives everything after it, and an empty command gives an empty
    // result.
    EXPECT_EQ(genel::CommandProgram(uR"("C:\Program Files\Office\WINWORD.EXE" /n "%1")"_s),
              uR"(C:\Program Files\Office\WINWORD.EXE)"_s);
    EXPECT_EQ(genel::CommandProgram(u"notepad.exe %1"_s), "notepad.exe %1");
    EXPECT_EQ(genel::CommandProgram(u"\"unclosed path"_s), "unclosed path");
    EXPECT_EQ(genel::CommandProgram(QString()), "");
}

TEST_F(DosyaTest, TheDesktopsDefaultProgramOfAKindOfFile)
{
    // A desktop of the test's own: xdg-mime names an entry for Word documents only.
    const QString writer = Executable(u"apps/my writer"_s, "#!/bin/sh\n");
    // The fake xdg-mime answers only "query default" with a MIME type and exits with 1 for
    // anything else.
    Executable(u"bin/xdg-mime"_s, "#!/bin/sh\n"
                                  "[ \"$1 $2\" = \"query default\" ] || exit 1\n"
                                  "case \"$3\" in\n"
                                  "  application/msword) echo writer.desktop ;;\n"
                                  "  text/plain) echo editor.desktop ;;\n"
                                  "  image/png) echo ../../escape.desktop ;;\n"
                                  "esac\n");
    Executable(u"bin/editor"_s, "#!/bin/sh\n");
    // The writer's path contains a space, so Exec quotes it. Only the [Desktop Entry] section's
    // Exec is used; the earlier action's Exec=wrong is ignored.
    WriteFile(u"data/applications/writer.desktop"_s,
              (u"[Desktop Action x]\nExec=wrong\n[Desktop Entry]\nName=Writer\nExec=\"%1\" --doc %U\n"_s.arg(writer))
                  .toUtf8());
    WriteFile(u"data/applications/editor.desktop"_s, "[Desktop Entry]\nExec=editor %F\nTryExec=editor\n");
    // The guards put bin first on PATH and the data folder as XDG_DATA_HOME, and both restore the
    // old values when the test ends.
    test::TEnvGuard path("PATH", Path(u"bin"_s) + u":"_s + qEnvironmentVariable("PATH"));
    test::TEnvGuard data("XDG_DATA_HOME", Path(u"data"_s));

    EXPECT_EQ(Genel->GetFileDefaultApp(u".doc"_s), writer);
    // The same writer path comes back for a .txt name, so this call's argument does not choose the
    // kind here.
    EXPECT_EQ(Genel->GetAssociation(u"ignored.txt"_s), writer);
    // Exec is unquoted, so the whole command is kept, as CommandProgram does.
    EXPECT_EQ(Genel->GetFileDefaultApp(u".txt"_s), "editor %F");
    // The answer for PNG names a file outside the applications folder, and it gives an empty
    // result.
    EXPECT_EQ(Genel->GetFileDefaultApp(u".png"_s), "");
    EXPECT_EQ(Genel->GetFileDefaultApp(u".pdf"_s), "");
    // Without a leading dot, "doc" finds nothing.
    EXPECT_EQ(Genel->GetFileDefaultApp(u"doc"_s), "");
    EXPECT_EQ(Genel->GetFileDefaultApp(u".no-such-extension"_s), "");
}

}  // namespace
}  // namespace vt
