// The ciphers family: the scrambler, the Blowfish text cipher's round trip, and password archives
// that the system's unzip reads, extracted with and without their folders.
#include "vtlib/genel/tests/genelfixture.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;

// Tests Genel's cipher helpers: the EnDeCrypt scrambler, the MadSifrele and MadSifreCoz pair, and
// ZipFiles and ZipFileExtr for password archives. The archive test writes files under the
// fixture's folder through WriteFile and Path, and packs a file pattern and a folder. It then
// checks the archive with the system's unzip program and extracts it back both with its folders
// and flat.
class SifreTest : public test::GenelTest {};

TEST_F(SifreTest, TheScramblerComplementsEveryCodeUnitAndUndoesItself)
{
    // 65470 is 65535 - 65, the complement of "A". Applying the scrambler twice gives the text
    // back.
    EXPECT_EQ(Genel->EnDeCrypt(u"A"_s), QString(QChar(char16_t(65470))));
    const QString text = u"Şifre: ğüşiöç 123 \u20ac"_s;
    EXPECT_NE(Genel->EnDeCrypt(text), text);
    EXPECT_EQ(Genel->EnDeCrypt(Genel->EnDeCrypt(text)), text);
}

TEST_F(SifreTest, TheBlowfishTextCipherComesBackUnderItsPasswordOnly)
{
    const QString cipher = Genel->MadSifrele(u"Gizli değer"_s, u"anahtar"_s);
    EXPECT_NE(cipher, u"Gizli değer"_s);
    EXPECT_EQ(Genel->MadSifreCoz(cipher, u"anahtar"_s), u"Gizli değer"_s);
    // A wrong password gives some other text rather than an error.
    EXPECT_NE(Genel->MadSifreCoz(cipher, u"başka"_s), u"Gizli değer"_s);
    // Input that is not base64 gives an empty string.
    EXPECT_EQ(Genel->MadSifreCoz(u"not base64!"_s, u"anahtar"_s), "");
}

TEST_F(SifreTest, APasswordArchiveIsReadByTheSystemsUnzipAndExtractedBack)
{
    WriteFile(u"src/a.txt"_s, "birinci");
    WriteFile(u"src/b.txt"_s, "ikinci");
    WriteFile(u"src/c.log"_s, "log");
    WriteFile(u"src/alt/d.txt"_s, "alt");
    const QString archive = Path(u"out/arsiv.zip"_s);
    QDir().mkpath(Path(u"out"_s));

    // The *.txt pattern takes a.txt and b.txt but not c.log, and the alt folder adds d.txt: 3
    // files in all.
    EXPECT_EQ(Genel->ZipFiles({Path(u"src/*.txt"_s), Path(u"src/alt"_s)}, archive, u"gizli"_s, true), 3);

    QProcess unzip;
    // -P passes the password and -p prints the entry to standard output.
    unzip.start(u"unzip"_s, {u"-P"_s, u"gizli"_s, u"-p"_s, archive, u"a.txt"_s});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    EXPECT_EQ(unzip.exitCode(), 0);
    EXPECT_EQ(unzip.readAllStandardOutput(), "birinci");
    QProcess wrong;
    wrong.start(u"unzip"_s, {u"-P"_s, u"yanlis"_s, u"-p"_s, archive, u"a.txt"_s});
    ASSERT_TRUE(wrong.waitForFinished(30000));
    EXPECT_NE(wrong.readAllStandardOutput(), "birinci");

    WriteFile(u"x/a.txt"_s, "eski");
    // Extraction overwrites the existing x/a.txt and, with true, recreates the alt folder.
    EXPECT_EQ(Genel->ZipFileExtr(archive, Path(u"x"_s), u"gizli"_s, true), 3);
    EXPECT_EQ(ReadFile(Path(u"x/a.txt"_s)), "birinci") << "overwritten";
    EXPECT_EQ(ReadFile(Path(u"x/alt/d.txt"_s)), "alt");

    // With false the folders are dropped, so d.txt lands directly in flat.
    EXPECT_EQ(Genel->ZipFileExtr(archive, Path(u"flat"_s), u"gizli"_s, false), 3);
    EXPECT_EQ(ReadFile(Path(u"flat/d.txt"_s)), "alt");

    // A wrong password extracts nothing and returns 0.
    EXPECT_EQ(Genel->ZipFileExtr(archive, Path(u"wrong"_s), u"yanlis"_s, true), 0);
    EXPECT_FALSE(QFile::exists(Path(u"wrong/a.txt"_s)));
}

TEST_F(SifreTest, AnArchiveWithAMissingFileAddsNothing)
{
    WriteFile(u"a.txt"_s, "a");
    const QString archive = Path(u"plain.zip"_s);
    // The password is only spaces, and the archive later extracts with no password.
    EXPECT_EQ(Genel->ZipFiles({Path(u"a.txt"_s)}, archive, u"  "_s, false), 1);
    const QByteArray before = ReadFile(archive);
    // One missing file fails the whole call: it returns 0, and the existing archive keeps its
    // bytes.
    EXPECT_EQ(Genel->ZipFiles({Path(u"a.txt"_s), Path(u"missing.txt"_s)}, archive, QString(), false), 0);
    EXPECT_EQ(ReadFile(archive), before);
    EXPECT_EQ(Genel->ZipFileExtr(archive, Path(u"plain"_s), QString(), true), 1);
    EXPECT_EQ(ReadFile(Path(u"plain/a.txt"_s)), "a");
}

}  // namespace
}  // namespace vt
