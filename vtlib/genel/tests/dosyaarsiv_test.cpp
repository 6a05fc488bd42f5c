// The file archive family: size limits, names, conversions and scaling on the way in, plain and
// compressed blobs on the way out (also damaged ones), the temporary document opened and stored
// back, and the round trip on SQLite and embedded Firebird.
#include "vtlib/genel/tests/genelfixture.h"
#include "vtlib/genel/vtdbdosya.h"

#include "platform/db/adquery.h"
#include "platform/db/connection.h"
#include "platform/db/dbrtti.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/memtable.h"
#include "platform/db/script.h"
#include "platform/db/tests/dbtestutil.h"
#include "platform/vcl/graphic.h"
#include "platform/vcl/image.h"
#include "platform/vcl/image32.h"
#include "platform/rtti/classregistry.h"
#include "platform/rtti/objectref.h"
#include "platform/rtti/rtticlass.h"
#include "platform/rtti/rttimethod.h"
#include "platform/rtti/value.h"
#include "platform/zip/zlibstream.h"
#include "tests/support/firebirddb.h"
#include "tests/support/modaldriver.h"
#include "tests/support/recordingshell.h"

#include <QBuffer>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>

#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using test::TRecordingShell;

// The same size and seed always give the same bytes, so a test can build the expected data again,
// as with Random(2047).
QByteArray Random(int ASize, quint32 ASeed = 1)
{
    QByteArray bytes(ASize, Qt::Uninitialized);
    QRandomGenerator generator(ASeed);
    for (char& c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

QByteArray Zlib(const QByteArray& APlain)
{
    // Copied because QBuffer needs a non-const array to read from.
    QByteArray plain = APlain;
    QBuffer in(&plain);
    in.open(QIODevice::ReadOnly);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    zip::ZlibCompress(in, buffer);
    return out;
}

// The inverse of Zlib, used to check stored blobs against their plain bytes.
QByteArray Unzlib(const QByteArray& ACompressed)
{
    QByteArray data = ACompressed;
    QBuffer in(&data);
    in.open(QIODevice::ReadOnly);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    zip::ZlibDecompress(in, {&buffer});
    return out;
}

class DosyaArsivTest : public test::GenelTest {
protected:
    void SetUp() override
    {
        test::GenelTest::SetUp();
        // Each message is recorded and accepted. WhileShown then runs before the call returns, so
        // a test can act while the message is on screen.
        Genel->FOnMessageHook = [this](bool& AAccept, TMesajHookType, const QString& AText, int&) {
            Messages.append(AText);
            AAccept = true;
            if (WhileShown)
                WhileShown();
        };
        // Every test starts with an empty archive table that has the ZIPLI_DOSYA column.
        MakeTable(Dosya, true);
    }

    // The archive table in memory, with or without the ZIPLI_DOSYA column.
    static void MakeTable(db::TMemTable& ATable, bool AWithZipli)
    {
        // DOSYAADI is 75 wide, the length KisaDosyaAdi cuts names to.
        ATable.FieldDefs().Add(u"DOSYAADI"_s, db::ftString, 75);
        ATable.FieldDefs().Add(u"BAGKODU"_s, db::ftString, 20);
        ATable.FieldDefs().Add(u"DOSYA"_s, db::ftBlob);
        ATable.FieldDefs().Add(u"DOSYA_KAPASITE"_s, db::ftInteger);
        if (AWithZipli)
            ATable.FieldDefs().Add(u"ZIPLI_DOSYA"_s, db::ftInteger);
        ATable.FieldDefs().Add(u"OZELKODU"_s, db::ftString, 20);
        ATable.CreateDataSet();
    }
    static db::TBlobField* Blob(db::TDataSet& ADataSet)
    {
        // The cast holds because DOSYA is always defined as ftBlob.
        return static_cast<db::TBlobField*>(ADataSet.FieldByName(u"DOSYA"_s));
    }
    QString Field(const char* AName) const { return Dosya.FieldByName(QString::fromLatin1(AName))->AsString(); }
    // A record as another program stored it.
    void Stored(const QByteArray& ABlob, int AZipli, const QString& AOzelKodu = QString())
    {
        // Each call appends a new record and leaves it current, so the blob field then shows the
        // latest one.
        Dosya.Append();
        Dosya.FieldByName(u"DOSYAADI"_s)->SetAsString(u"x.bin"_s);
        Blob(Dosya)->SetAsBytes(ABlob);
        Dosya.FieldByName(u"ZIPLI_DOSYA"_s)->SetAsInteger(AZipli);
        if (!AOzelKodu.isEmpty())
            Dosya.FieldByName(u"OZELKODU"_s)->SetAsString(AOzelKodu);
        Dosya.Post();
    }
    // A solid picture saved in the format its extension names. The folder is made first, since the
    // picture may go into a subfolder.
    QString Picture(const QString& AName, int AWidth, int AHeight)
    {
        QImage image(AWidth, AHeight, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString file = Path(AName);
        QDir().mkpath(QFileInfo(file).path());
        EXPECT_TRUE(image.save(file));
        return file;
    }

    db::TMemTable Dosya;
    QStringList Messages;
    // Runs while a message is shown (the user acting before answering it).
    std::function<void()> WhileShown;
};

TEST(KisaDosyaAdi, LongNamesKeepTheirExtensionWithin75)
{
    // 76 letters plus .pdf is 80 characters. Cut to 75, it keeps the extension and 71 letters.
    const QString pdf = QString(76, u'a') + u".pdf"_s;
    EXPECT_EQ(genel::KisaDosyaAdi(pdf), QString(71, u'a') + u".pdf"_s);
    const QString longExt = QString(70, u'b') + u".yedek-arsivi"_s;
    // 70 letters plus a 13-character extension is 83, cut to 75 with the extension kept whole.
    EXPECT_EQ(genel::KisaDosyaAdi(longExt).size(), 75);
    EXPECT_TRUE(genel::KisaDosyaAdi(longExt).endsWith(u".yedek-arsivi"_s));
    EXPECT_EQ(genel::KisaDosyaAdi(u"kisa.txt"_s), "kisa.txt");
    // An extension longer than the limit still gives a 75-character name.
    EXPECT_EQ(genel::KisaDosyaAdi(u"x."_s + QString(80, u'e')).size(), 75);
}

TEST_F(DosyaArsivTest, TheSizeLimitCountsWholeKilobytes)
{
    const QString small = WriteFile(u"2047.bin"_s, Random(2047));
    const QString big = WriteFile(u"2048.bin"_s, Random(2048));
    // The fifth argument is the limit in KB, here 1. 2047 bytes is under 2 whole kilobytes and is
    // accepted: stored plain, with its byte count in DOSYA_KAPASITE.
    Genel->GDBAddEditFile(small, u"B1"_s, Blob(Dosya), true, 1, false, u"ignored"_s, 0, true);
    EXPECT_EQ(Dosya.RecordCount(), 1);
    EXPECT_EQ(Blob(Dosya)->AsBytes(), Random(2047));
    EXPECT_EQ(Field("DOSYA_KAPASITE"), "2047");
    EXPECT_EQ(Field("ZIPLI_DOSYA"), "0");
    EXPECT_EQ(Field("BAGKODU"), "B1");
    EXPECT_TRUE(Messages.isEmpty());

    // At 2048 bytes the file is refused with a message. No record is added, and the table is back
    // in browse state, not left in insert.
    Genel->GDBAddEditFile(big, u"B1"_s, Blob(Dosya), true, 1, false, QString(), 0, true);
    EXPECT_EQ(Dosya.RecordCount(), 1);
    EXPECT_EQ(Messages, QStringList{u"Maksimum 1 KB boyutunda dosya ekleyebilirsiniz."_s});
    EXPECT_EQ(Dosya.State(), db::dsBrowse);
}

TEST_F(DosyaArsivTest, ACompressedFileIsAZlibStreamOfTheWholeFileAndLongNamesAreCut)
{
    const QString name = QString(76, u'r') + u".pdf"_s;
    const QByteArray plain = QByteArray("%PDF-1.4 ") + QByteArray(5000, 'p');
    // A limit of 0 lets the 5009-byte file in. The sixth argument true stores a zlib stream of the
    // whole file.
    Genel->GDBAddEditFile(WriteFile(name, plain), QString(), Blob(Dosya), true, 0, true, QString(), 0, true);
    EXPECT_EQ(Field("DOSYAADI"), QString(71, u'r') + u".pdf"_s);
    const QByteArray stored = Blob(Dosya)->AsBytes();
    EXPECT_EQ(Unzlib(stored), plain);
    // DOSYA_KAPASITE holds the stored, compressed size, not the file's size.
    EXPECT_EQ(Field("DOSYA_KAPASITE").toInt(), stored.size());
    EXPECT_EQ(Field("ZIPLI_DOSYA"), "1");
    EXPECT_TRUE(Field("BAGKODU").isEmpty());

    // Into the current record, without touching its name.
    Genel->GDBAddEditFile(WriteFile(u"b.txt"_s, "ikinci"), QString(), Blob(Dosya), false, 0, false, QString(), 0, false);
    // The fourth argument false writes into the current record, so the count stays at 1. The last
    // argument false leaves DOSYAADI as it was.
    EXPECT_EQ(Dosya.RecordCount(), 1);
    EXPECT_EQ(Blob(Dosya)->AsBytes(), "ikinci");
    EXPECT_EQ(Field("DOSYAADI"), QString(71, u'r') + u".pdf"_s);
}

TEST_F(DosyaArsivTest, ABitmapIsStoredAsJpegAndPicturesAreScaledWithTheCopiesGone)
{
    const QString bmp = Picture(u"in/resim.bmp"_s, 400, 200);
    // Scaled to width 100: 400×200 becomes 100×50, keeping the ratio. The bitmap is stored as a
    // JPEG under the .jpg name.
    Genel->GDBAddEditFile(bmp, QString(), Blob(Dosya), true, 0, true, QString(), 100, true);
    EXPECT_EQ(Field("DOSYAADI"), "resim.jpg");
    QByteArray jpeg = Unzlib(Blob(Dosya)->AsBytes());
    EXPECT_TRUE(jpeg.startsWith("\xFF\xD8"));
    // QImageReader reads the size from the stored bytes.
    QBuffer buffer(&jpeg);
    EXPECT_EQ(QImageReader(&buffer).size(), QSize(100, 50));
    EXPECT_EQ(QDir(Path(u"in"_s)).entryList(QDir::Files), QStringList{u"resim.bmp"_s}) << "the copies are gone";

    // A picture this system cannot scale is stored as it is.
    const QByteArray webp("RIFF\x10\0\0\0WEBPVP8 ", 16);
    Genel->GDBAddEditFile(WriteFile(u"in/r.webp"_s, webp), QString(), Blob(Dosya), true, 0, false, QString(), 100, true);
    EXPECT_EQ(Blob(Dosya)->AsBytes(), webp);
    // No copies were made, so the folder holds only the two inputs.
    EXPECT_EQ(QDir(Path(u"in"_s)).entryList(QDir::Files), (QStringList{u"r.webp"_s, u"resim.bmp"_s}));
    // A missing input file throws EFOpenError.
    EXPECT_THROW(Genel->GDBAddEditFile(Path(u"in/missing.txt"_s), QString(), Blob(Dosya), true, 0, false, QString(),
                                       0, true),
                 EFOpenError);
}

TEST_F(DosyaArsivTest, SaveAsDecompressesAsTheRecordSays)
{
    const QByteArray plain = Random(3000, 5);
    Stored(plain, 0);
    // ZIPLI_DOSYA 0: the blob is written out as it is.
    Genel->GDBFileSaveAs(u"x.bin"_s, Blob(Dosya), Path(u"plain.bin"_s));
    EXPECT_EQ(ReadFile(Path(u"plain.bin"_s)), plain);

    Stored(Zlib(plain), 1);
    // ZIPLI_DOSYA 1: the blob is decompressed on the way out.
    Genel->GDBFileSaveAs(u"x.bin"_s, Blob(Dosya), Path(u"zipped.bin"_s));
    EXPECT_EQ(ReadFile(Path(u"zipped.bin"_s)), plain);

    // A plain blob marked as the loader reads it: saved as it is too.
    Stored(plain, 1, u"UNZIPPED"_s);
    Genel->GDBFileSaveAs(u"x.bin"_s, Blob(Dosya), Path(u"unzipped.bin"_s));
    EXPECT_EQ(ReadFile(Path(u"unzipped.bin"_s)), plain);

    db::TMemTable noColumn;
    // Without the ZIPLI_DOSYA column, the zlib blob below is still decompressed, as the check
    // shows.
    MakeTable(noColumn, false);
    noColumn.Append();
    Blob(noColumn)->SetAsBytes(Zlib(plain));
    noColumn.Post();
    Genel->GDBFileSaveAs(u"x.bin"_s, Blob(noColumn), Path(u"nocolumn.bin"_s));
    EXPECT_EQ(ReadFile(Path(u"nocolumn.bin"_s)), plain);
}

TEST_F(DosyaArsivTest, ADamagedBlobFailsAndLeavesNoFileBehind)
{
    QByteArray damaged = Zlib(Random(4000, 9));
    // Cut in half, the stream ends early and decompressing it fails.
    damaged.truncate(damaged.size() / 2);
    Stored(damaged, 1);
    WriteFile(u"old.bin"_s, "old");
    EXPECT_THROW(Genel->GDBFileSaveAs(u"x.bin"_s, Blob(Dosya), Path(u"old.bin"_s)), EZDecompressionError);
    // The failed save leaves the existing file's contents untouched.
    EXPECT_EQ(ReadFile(Path(u"old.bin"_s)), "old");
    EXPECT_THROW(Genel->GDBFileLoad(u"x.bin"_s, nullptr, Blob(Dosya), false, true, u"open"_s), EZDecompressionError);
    // A failed load leaves no temporary copy behind.
    EXPECT_FALSE(QFile::exists(Genel->TempFileDizini() + u"x.bin"_s));
}

TEST_F(DosyaArsivTest, TheSaveDialogProposesTheNameAndItsCancelWritesNothing)
{
    Stored("veri", 0);
    test::TModalDriver driver;
    const QString chosen = Path(u"secilen"_s);
    // The driver's handlers answer the dialogs in order. The first picks a name without suffix,
    // and the default suffix txt, taken from rapor.txt, is added to it.
    driver.Handle([&](QWidget* AWindow) {
        auto* dialog = qobject_cast<QFileDialog*>(AWindow);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->defaultSuffix(), "txt");
        dialog->selectFile(chosen);
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog hides it
    });
    // The second dialog is cancelled, so the second save writes nothing. Only the one secilen file
    // exists afterwards.
    driver.Handle([](QWidget* AWindow) { qobject_cast<QDialog*>(AWindow)->reject(); });
    Genel->GDBFileSaveAs(u"rapor.txt"_s, Blob(Dosya), QString());
    EXPECT_EQ(ReadFile(chosen + u".txt"_s), "veri");
    Genel->GDBFileSaveAs(u"rapor.txt"_s, Blob(Dosya), QString());
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    EXPECT_EQ(QDir(Path()).entryList({u"secilen*"_s}, QDir::Files).size(), 1);
}

TEST_F(DosyaArsivTest, AnOpenedFileGetsOnlyItsPlainNameNoExecuteBitAndOpensAsADocument)
{
    TRecordingShell shell;
    Stored(Zlib("#!/bin/sh\necho stored\n"), 1);
    // Backslash and slash parts alike are dropped, so only evil.sh is written, inside the
    // temporary folder.
    Genel->GDBFileLoad(u"..\\..\\Windows/evil.sh"_s, nullptr, Blob(Dosya), false, true, u"open"_s);
    const QString document = Genel->TempFileDizini() + u"evil.sh"_s;
    EXPECT_EQ(ReadFile(document), "#!/bin/sh\necho stored\n");
    // No execute bit is set, so the stored script is not made runnable.
    EXPECT_FALSE(QFileInfo(document).permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));
    ASSERT_EQ(shell.Calls.size(), 1);
    EXPECT_FALSE(shell.Calls[0].IsExecute);
    EXPECT_TRUE(shell.Calls[0].IsDocument);
    EXPECT_EQ(shell.Calls[0].Verb, "open");
    EXPECT_EQ(shell.Calls[0].File, document);
    // Without the wait flag, the shell is asked to open the file as a document and not to wait.
    EXPECT_FALSE(shell.Calls[0].Wait);

    // dir/.. has no plain name left, so the load throws before the shell is called.
    EXPECT_THROW(Genel->GDBFileLoad(u"dir/.."_s, nullptr, Blob(Dosya), false, true, u"open"_s), EInOutError);
    EXPECT_EQ(shell.Calls.size(), 1);
}

TEST_F(DosyaArsivTest, AFileEditedWhileTheMainFormWaitsIsStoredBackCompressed)
{
    // An opener that waits for the editor: its return ends the editing.
    const int handOver = genel::OpenerHandOverMs();
    // With a hand-over time of 0, any run of the opener is long enough, so its return ends the
    // editing without a question.
    genel::SetOpenerHandOverMs(0);
    TRecordingShell shell;
    QWidget mainForm;
    // With a main form set, the load disables it while the opener runs, as OnCall checks. OnCall
    // then saves new text as an editor would.
    vcl::Application().SetMainForm(&mainForm);
    Stored("ilk hali", 0);
    const QString document = Genel->TempFileDizini() + u"not.txt"_s;
    shell.OnCall = [&](const TRecordingShell::TCall& ACall) {
        EXPECT_TRUE(mainForm.testAttribute(Qt::WA_Disabled)) << "disabled while the editor runs";
        QFile file(ACall.File);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("düzeltilmiş hali");
    };
    Genel->GDBFileLoad(u"not.txt"_s, nullptr, Blob(Dosya), true, true, u"open"_s);
    // Global state is put back before the checks.
    vcl::Application().SetMainForm(nullptr);
    genel::SetOpenerHandOverMs(handOver);
    EXPECT_EQ(Messages, QStringList()) << "nothing asked";
    ASSERT_EQ(shell.Calls.size(), 1);
    EXPECT_TRUE(shell.Calls[0].Wait);
    EXPECT_TRUE(shell.Calls[0].IsDocument);
    EXPECT_EQ(shell.Calls[0].File, document);
    EXPECT_FALSE(mainForm.testAttribute(Qt::WA_Disabled));
    EXPECT_EQ(Dosya.RecordCount(), 1);
    // The edited file is stored back compressed, under the loaded name.
    EXPECT_EQ(Unzlib(Blob(Dosya)->AsBytes()), QByteArray("düzeltilmiş hali"));
    EXPECT_EQ(Field("ZIPLI_DOSYA"), "1");
    EXPECT_EQ(Field("DOSYAADI"), "not.txt");
}

TEST_F(DosyaArsivTest, PicturesAndPdfsGoToTheImageOtherKindsLeaveIt)
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    Stored(Zlib(png), 1);

    vcl::TImage control;
    // The last two arguments false and empty: the file is only loaded into the given control, not
    // opened.
    Genel->GDBFileLoad(u"logo.png"_s, &control, Blob(Dosya), false, false, QString());
    ASSERT_NE(control.Picture()->Graphic(), nullptr);
    EXPECT_EQ(control.Picture()->Graphic()->Image().size(), QSize(30, 20));
    // A .txt name leaves the image as it was.
    Genel->GDBFileLoad(u"logo.txt"_s, &control, Blob(Dosya), false, false, QString());
    EXPECT_NE(control.Picture()->Graphic(), nullptr) << "not a picture: the image is left alone";
    Stored(Zlib("%PDF-1.4 belge"), 1);
    Genel->GDBFileLoad(u"belge.pdf"_s, &control, Blob(Dosya), false, false, QString());
    // A PDF clears the image.
    EXPECT_EQ(control.Picture()->Graphic(), nullptr) << "a PDF is no picture here: the image is cleared";

    db::TMemTable target;
    MakeTable(target, true);
    target.Append();
    // Back to the PNG record, the first of the two.
    Dosya.First();
    // With a blob field as target, the decompressed bytes are copied into it. The appended target
    // record is then cancelled.
    Genel->GDBFileLoad(u"logo.png"_s, Blob(target), Blob(Dosya), false, false, QString());
    EXPECT_EQ(Blob(target)->AsBytes(), png);
    target.Cancel();
}

TEST_F(DosyaArsivTest, AnOpenerThatReturnsAtOnceLeavesTheEndOfTheEditingToTheUser)
{
    // Every return counts as quick: the desktop's opener hands the file over and is gone.
    const int handOver = genel::OpenerHandOverMs();
    // With the largest hand-over time, every return of the opener counts as quick. The load then
    // asks the user through a message, and WhileShown plays the user editing before answering.
    genel::SetOpenerHandOverMs(std::numeric_limits<int>::max());
    const QString document = Genel->TempFileDizini() + u"not.txt"_s;
    const QString question = u"Dosya düzenlemeniz için açıldı.\r\n"_s + document +
                             u"\r\nDüzenlemeyi bitirip dosyayı kaydettikten sonra \"Tamam\" düğmesine basınız."_s;
    const struct {
        const char* name;
        QByteArray edit;  // what the editor saves before the user answers; empty: nothing
        QByteArray stored;
        QString zipli;
    } rows[] = {
        {"edited", "düzeltilmiş hali", "düzeltilmiş hali", u"1"_s},
        {"untouched", QByteArray(), "ilk hali", u"0"_s},
        {"saved unchanged", "ilk hali", "ilk hali", u"0"_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from one record renamed eski.txt, so a record that is stored back shows
        // up as a name change.
        Dosya.EmptyTable();
        Messages.clear();
        Stored("ilk hali", 0);
        Dosya.Edit();
        Dosya.FieldByName(u"DOSYAADI"_s)->SetAsString(u"eski.txt"_s);
        Dosya.Post();
        TRecordingShell shell;
        bool fileThereWhenAsked = false;
        // WhileShown first checks that the temporary file holds the old text when the question
        // appears. It then optionally saves the row's edit.
        WhileShown = [&] {
            fileThereWhenAsked = ReadFile(document) == "ilk hali";
            if (!row.edit.isEmpty()) {
                QFile file(document);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(row.edit);
            }
        };
        Genel->GDBFileLoad(u"not.txt"_s, nullptr, Blob(Dosya), true, true, u"open"_s);
        // Cleared so the hook never calls a lambda that refers to this row after it is gone.
        WhileShown = nullptr;
        ASSERT_EQ(shell.Calls.size(), 1);
        EXPECT_TRUE(shell.Calls[0].Wait);
        EXPECT_EQ(Messages, QStringList{question});
        EXPECT_TRUE(fileThereWhenAsked);
        EXPECT_EQ(Dosya.State(), db::dsBrowse);
        EXPECT_EQ(Dosya.RecordCount(), 1);
        EXPECT_EQ(Field("ZIPLI_DOSYA"), row.zipli);
        EXPECT_EQ(row.zipli == u"1" ? Unzlib(Blob(Dosya)->AsBytes()) : Blob(Dosya)->AsBytes(), row.stored);
        // Saving the same text counts as untouched. The stored blob, ZIPLI_DOSYA and DOSYAADI stay
        // unchanged; only changed content is stored back, compressed.
        EXPECT_EQ(Field("DOSYAADI"), row.zipli == u"1" ? u"not.txt"_s : u"eski.txt"_s) << "an untouched file is not stored";
    }
    genel::SetOpenerHandOverMs(handOver);
}

TEST_F(DosyaArsivTest, TheRegistryCallTakesAnImageAGraphics32ImageOrABlobField)
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    Stored(Zlib(png), 1);

    const rtti::TObjectRef genel = rtti::TObjectRef::Of(Genel.get());
    // GDBFileLoad is found by name in the component's run-time class, and the call goes through
    // it.
    const rtti::TRttiMethod* load = genel.Class()->FindMethod(u"GDBFileLoad"_s);
    ASSERT_NE(load, nullptr);
    // The arguments are name, target, source blob, two false flags and an empty verb, the same
    // order as the direct calls above.
    const auto call = [&](const QString& AName, const rtti::TObjectRef& AImage) {
        load->Call(genel, {rtti::TValue::From(AName), rtti::TValue::FromObject(AImage),
                           rtti::TValue::FromObject(rtti::TObjectRef::Of(Blob(Dosya))), rtti::TValue::From(false),
                           rtti::TValue::From(false), rtti::TValue::From(QString())});
    };

    db::TMemTable target;
    MakeTable(target, true);
    target.Append();
    Dosya.First();
    call(u"logo.png"_s, rtti::TObjectRef::Of(Blob(target)));
    EXPECT_EQ(Blob(target)->AsBytes(), png);
    target.Cancel();

    vcl::TImage control;
    call(u"logo.png"_s, rtti::TObjectRef::Of(&control));
    ASSERT_NE(control.Picture()->Graphic(), nullptr);
    EXPECT_EQ(control.Picture()->Graphic()->Image().size(), QSize(30, 20));

    vcl::TImage32 image32;
    // A Graphics32 image is loaded from the copy imgtemp.png in the temporary folder, which holds
    // the exact PNG bytes.
    call(u"logo.png"_s, rtti::TObjectRef::Of(&image32));
    EXPECT_EQ(image32.Bitmap().size(), QSize(30, 20));
    EXPECT_EQ(image32.Bitmap().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(ReadFile(Genel->TempFileDizini() + u"imgtemp.png"_s), png) << "the copy the bitmap loads";
    call(u"logo.txt"_s, rtti::TObjectRef::Of(&image32));
    EXPECT_EQ(image32.Bitmap().size(), QSize(30, 20)) << "not a picture: the image is left alone";
    Stored(Zlib("%PDF-1.4 belge"), 1);
    call(u"belge.pdf"_s, rtti::TObjectRef::Of(&image32));
    EXPECT_TRUE(image32.Bitmap().isNull()) << "a PDF is no picture here: the bitmap is cleared";

    QObject other;
    // Any other object as target is accepted and left alone without an exception.
    EXPECT_NO_THROW(call(u"belge.pdf"_s, rtti::TObjectRef::Of(&other))) << "another component takes nothing";
}

// The archive on the two databases of the system: plain and compressed files go in through a
// query and come out the same.
class DosyaArsivDbTest : public test::FirebirdDbTest {
protected:
    void SetUp() override
    {
        FirebirdDbTest::SetUp();
        // The program path is set before the component is made. TearDown destroys the component
        // before clearing the path.
        SetProgramExeFile(Folder() + u"/program"_s);
        Genel = std::make_unique<TVtGenelCmp>();
    }
    void TearDown() override
    {
        // The query and the connection are closed before the component is released.
        Query.Close();
        Connection.Close();
        Genel.reset();
        SetProgramExeFile(QString());
    }
    void RoundTrip()
    {
        Query.SetConnection(&Connection);
        Query.SQL().SetText(u"SELECT * FROM DOSYA"_s);
        Query.Open();
        // 70000 random bytes, stored once plain as K1 and once compressed as K2.
        const QByteArray first = Random(70000, 3);
        const QString in = Folder() + u"/in.bin"_s;
        QFile file(in);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(first);
        file.close();
        auto* blob = static_cast<db::TBlobField*>(Query.FieldByName(u"DOSYA"_s));
        Genel->GDBAddEditFile(in, u"K1"_s, blob, true, 0, false, QString(), 0, true);
        Genel->GDBAddEditFile(in, u"K2"_s, blob, true, 0, true, QString(), 0, true);
        Query.Close();
        // Reopened with ORDER BY, so K1 is always read before K2.
        Query.SQL().SetText(u"SELECT * FROM DOSYA ORDER BY BAGKODU"_s);
        Query.Open();
        ASSERT_EQ(Query.RecordCount(), 2);
        blob = static_cast<db::TBlobField*>(Query.FieldByName(u"DOSYA"_s));
        for (const char* link : {"K1", "K2"}) {
            EXPECT_EQ(Query.FieldByName(u"BAGKODU"_s)->AsString(), QLatin1String(link));
            EXPECT_EQ(Query.FieldByName(u"DOSYAADI"_s)->AsString(), "in.bin");
            // DOSYA_KAPASITE equals the stored blob's size for both the plain and the compressed
            // record.
            EXPECT_EQ(Query.FieldByName(u"DOSYA_KAPASITE"_s)->AsInteger(), blob->BlobSize());
            const QString out = Folder() + u"/out-"_s + QLatin1String(link);
            Genel->GDBFileSaveAs(u"in.bin"_s, blob, out);
            QFile back(out);
            ASSERT_TRUE(back.open(QIODevice::ReadOnly));
            EXPECT_EQ(back.readAll(), first) << link;
            Query.Next();
        }

        TVtDBDosya archive;
        // Counting without a connection throws EArgumentException.
        EXPECT_THROW(DosyaSayisi(&archive, u"K1"_s), EArgumentException);
        archive.SetConnection(&Connection);
        EXPECT_EQ(DosyaSayisi(&archive, u"K1"_s), 1);
        EXPECT_EQ(DosyaSayisi(&archive, u"K3"_s), 0);
        // A value with quotes counts 0, so its quotes are taken as part of the value rather than
        // ending it.
        EXPECT_EQ(DosyaSayisi(&archive, u"x' OR '1'='1"_s), 0);
    }

    db::TADConnection Connection;
    db::TADQuery Query;
    std::unique_ptr<TVtGenelCmp> Genel;
};

TEST_F(DosyaArsivDbTest, RoundTripOnSqlite)
{
    db::test::UseSqlite(Connection, Folder() + u"/arsiv.db"_s);
    // SQLite fills ID by AUTOINCREMENT, since the inserts leave it null. The table has no OZELKODU
    // column.
    Connection.ExecSQL(u"CREATE TABLE DOSYA (ID INTEGER PRIMARY KEY AUTOINCREMENT, DOSYAADI VARCHAR(75), "
                       u"BAGKODU VARCHAR(20), DOSYA BLOB, DOSYA_KAPASITE INTEGER, ZIPLI_DOSYA INTEGER)"_s);
    RoundTrip();
}

TEST_F(DosyaArsivDbTest, RoundTripOnFirebird)
{
    const QString path = NewDatabase(u"arsiv.fdb"_s);
    ASSERT_FALSE(path.isEmpty());
    db::test::UseFirebird(Connection, path);
    // The generator and the BEFORE INSERT trigger fill ID when an insert leaves it null. SET TERM
    // lets the trigger body contain semicolons.
    db::TADScript(&Connection).ExecuteScript(
        u"CREATE TABLE DOSYA (ID INTEGER, DOSYAADI VARCHAR(75), BAGKODU VARCHAR(20), "
        u"DOSYA BLOB SUB_TYPE 0, DOSYA_KAPASITE INTEGER, ZIPLI_DOSYA INTEGER);\n"
        u"CREATE GENERATOR GEN_DOSYA;\n"
        u"SET TERM ^ ;\n"
        u"CREATE TRIGGER DOSYA_BI FOR DOSYA BEFORE INSERT AS BEGIN "
        u"IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_DOSYA, 1); END^\n"
        u"SET TERM ; ^\n"_s);
    RoundTrip();
}

}  // namespace
}  // namespace vt
