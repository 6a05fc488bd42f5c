// The language table: look-ups in real language files, the search walk, the file's language,
// the translator's text function and its process-wide slot.
#include "vtlib/genel/filesearch.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "tests/support/tempdir.h"

#include <QFile>
#include <QObject>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace vt {
namespace {

// Each test gets its own temporary folder from TempDirTest. The first TFileSearch made in a
// process takes the process-wide translator slot, as FirstTableBecomesTheTranslator shows. A table
// left from an earlier test would therefore make this test's Translator() checks meaningless.
class FileSearchTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_EQ(Translator(), nullptr) << "an earlier test left a translator registered";
    }

    // A table loaded from a language file with this content.
    std::unique_ptr<TFileSearch> Table(const QByteArray& content, bool caseSensitive = true)
    {
        // The file is always named "english.lng", so every table built here reads as English. Case
        // sensitivity is set only after the file is loaded.
        auto table = std::make_unique<TFileSearch>();
        table->SetFilename(WriteFile(QStringLiteral("english.lng"), content));
        table->SetCaseSensitive(caseSensitive);
        return table;
    }
};

TEST_F(FileSearchTest, LookUps)
{
    // When `orj` is true, Find gives back the key itself on a miss instead of an empty string.
    struct Row {
        const char* name;
        const char* file;
        const char* key;
        bool caseSensitive;
        bool orj;
        const char* expected;
    };
    // The search looks for a line feed, then the key, then the separator. A key on the first line
    // therefore never matches, and the later rows start with a header line "h". For example, in
    // "Kaydet=Save\r\nSil=Delete", "Kaydet" has no line feed before it and gives "", while "Sil"
    // gives "Delete". Case-blind search folds only A to Z. "İPTAL" finds "İptal" because İ is the
    // same on both sides and PTAL folds, but ı, İ against i, Ç, Ş and Ä never fold.
    const Row rows[] = {
        {"FirstLineIsNeverMatched", "Kaydet=Save\r\nSil=Delete\r\n", "Kaydet", true, false, ""},
        {"SecondLineMatches", "Kaydet=Save\r\nSil=Delete\r\n", "Sil", true, false, "Delete"},
        {"FirstEntryWins", "h\r\nKaydet=Save\r\nKaydet=Store\r\n", "Kaydet", true, false, "Save"},
        {"BlankBeforeEqualsDoesNotMatch", "h\r\nKaydet =Save\r\n", "Kaydet", true, false, ""},
        {"MissGivesKeyWhenAsked", "h\r\nKaydet =Save\r\n", "Kaydet", true, true, "Kaydet"},
        {"EmptyKeyFindsNothing", "h\r\n=Bos\r\n", "", true, true, ""},
        {"KeyMatchesOnlyWholeLineStart", "h\r\nXKaydet=No\r\nKaydetme=No\r\nKaydet=Save\r\n",
         "Kaydet", true, false, "Save"},
        {"ValueKeepsBlanksAndEquals", "h\r\nA=B = C  \r\nD=4\r\n", "A", true, false, "B = C  "},
        {"LastLineWithoutLineEnd", "h\r\nA=1", "A", true, false, "1"},
        {"EmptyValueIsAHit", "h\r\nA=\r\nB=2\r\n", "A", true, true, ""},
        {"CodedKey", "h\r\nSatir^Miki^T=Line^Mtwo\r\n", "Satir^Miki^T", true, false, "Line^Mtwo"},
        {"TurkishKey", "h\r\nÇıkış=Exit\r\n", "Çıkış", true, false, "Exit"},
        {"CaseSensitiveKeepsCase", "h\r\nkaydet=SaVe\r\n", "KAYDET", true, false, ""},
        {"CaseBlindFoldsAToZ", "h\r\nkaydet=SaVe\r\n", "KAYDET", false, false, "SaVe"},
        {"CaseBlindKeepsDotlessI", "h\r\nıptal=Cancel\r\n", "IPTAL", false, false, ""},
        {"CaseBlindKeepsDottedI", "h\r\nİptal=Cancel\r\n", "iptal", false, false, ""},
        {"CaseBlindFoldsAsciiBesideTurkish", "h\r\nİptal=Cancel\r\n", "İPTAL", false, false, "Cancel"},
        {"CaseBlindKeepsOtherLetters", "h\r\nçıkış=Exit\r\närger=Anger\r\n", "ÇIKIŞ", false, false, ""},
        {"CaseBlindKeepsUmlaut", "h\r\närger=Anger\r\n", "ÄRGER", false, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto table = Table(row.file, row.caseSensitive);
        EXPECT_EQ(table->Find(QString::fromUtf8(row.key), row.orj), QString::fromUtf8(row.expected));
        // DonusDegeri holds exactly what the last Find returned, including a key given back on a
        // miss.
        EXPECT_EQ(table->DonusDegeri(), QString::fromUtf8(row.expected));
    }
}

// The expected index 2 also shows that a UTF-8 byte order mark is dropped before the text is
// searched. Otherwise the line feed would sit further along.
TEST_F(FileSearchTest, LineEndsAndByteOrderMark)
{
    // Whatever the file's line ends, the text holds CR LF: the value stops at CR and the first
    // entry's line feed sits at index 2, behind "h" and CR.
    const std::pair<const char*, QByteArray> files[] = {
        {"CrLf", "h\r\nA=1\r\nB=2\r\n"},
        {"Lf", "h\nA=1\nB=2\n"},
        {"Cr", "h\rA=1\rB=2"},
        {"Mixed", "h\nA=1\r\nB=2\r"},
        {"ByteOrderMark", "\xEF\xBB\xBFh\r\nA=1\r\nB=2"},
    };
    for (const auto& [name, content] : files) {
        SCOPED_TRACE(name);
        auto table = Table(content);
        EXPECT_EQ(table->Find("A", false), "1");
        EXPECT_EQ(table->Find("B", false), "2");
        table->SetPattern("A");
        // FindFrom answers with the index of the line feed that starts the matching line, not the
        // index of the key.
        EXPECT_EQ(table->FindFrom(0), 2);
    }
}

TEST_F(FileSearchTest, FindFromAndFindNextWalkEveryOccurrence)
{
    // Only lines starting with "A=" count as hits. "AA=6" never matches, and "a=4" matches only
    // when the search is case-blind.
    const QString text = QStringLiteral("h\r\nA=1\r\nB=2\r\nA=3\r\na=4\r\nA=5\r\nAA=6");
    for (const bool caseSensitive : {true, false}) {
        SCOPED_TRACE(caseSensitive ? "case-sensitive" : "case-blind");
        TBaseSearch search;
        search.SetBuffer(text.constData(), int(text.size()));
        search.SetCaseSensitive(caseSensitive);
        search.SetPattern("A");

        std::vector<int> expectedIndexes;
        // The expected hits are worked out from the text itself. Each one is a line feed followed
        // by "A=", compared with the same case rule as the search.
        for (qsizetype i = text.indexOf(u'\n'); i >= 0; i = text.indexOf(u'\n', i + 1))
            if (text.mid(i + 1, 2).compare(QLatin1String("A="), caseSensitive ? Qt::CaseSensitive
                                                                               : Qt::CaseInsensitive) == 0)
                expectedIndexes.push_back(int(i));
        const QStringList expectedValues = caseSensitive ? QStringList{"1", "3", "5"}
                                                         : QStringList{"1", "3", "4", "5"};

        std::vector<int> indexes;
        QStringList values;
        // FindNext straight after the pattern is set starts at the text's start.
        for (int i = search.FindNext(); i >= 0; i = search.FindNext()) {
            indexes.push_back(i);
            values << search.DonusDegeri();
        }
        EXPECT_EQ(indexes, expectedIndexes);
        EXPECT_EQ(values, expectedValues);
        // Once the walk is used up, the value is emptied and further FindNext calls stay at -1
        // instead of starting over.
        EXPECT_EQ(search.DonusDegeri(), "");
        EXPECT_EQ(search.FindNext(), -1);

        // A search starting exactly at a hit's line feed finds that same hit again, so the start
        // index counts as part of the search.
        for (std::size_t k = 0; k < indexes.size(); ++k) {
            EXPECT_EQ(search.FindFrom(indexes[k]), indexes[k]);
            EXPECT_EQ(search.DonusDegeri(), expectedValues[qsizetype(k)]);
        }
        // Starting one pattern length past the last hit leaves no line feed that could still
        // match, so the result is -1.
        EXPECT_EQ(search.FindFrom(indexes.back() + int(search.Pattern().size())), -1);
    }
}

TEST_F(FileSearchTest, SeparatorZeroFindsIndexWithoutValue)
{
    auto table = Table("h\r\nA=1\r\n");
    // With separator zero, the pattern carries no "=" and the line's value is not read out. Only
    // the index is found.
    table->SetAyirac(QChar(0));
    table->SetPattern("A");
    EXPECT_EQ(table->FindFrom(0), 2);
    EXPECT_EQ(table->DonusDegeri(), "");
    // A hit, so the key is not given back.
    EXPECT_EQ(table->Find("A", true), "");
    EXPECT_EQ(table->Find("Z", true), "Z");
}

TEST_F(FileSearchTest, OverrideListReplacesTranslation)
{
    // The override list is keyed by the translated text, not by the language file's key:
    // "Save=Store" replaces the value found for "Kaydet".
    auto table = Table("h\r\nKaydet=Save\r\nSil=Delete\r\n");
    TStringList custom;
    custom.Add("Save=Store");
    custom.Add("Delete=");
    custom.Add("Iptal=Vazgeç");
    table->SetSList_LangCust(&custom);
    EXPECT_EQ(table->Find("Kaydet", false), "Store");
    EXPECT_EQ(table->DonusDegeri(), "Store");
    // An empty override keeps the translation.
    EXPECT_EQ(table->Find("Sil", false), "Delete");
    // A key given back for a miss is overridden as well.
    EXPECT_EQ(table->Find("Iptal", true), "Vazgeç");
    // Without `orj`, a miss gives an empty string, and no override applies to it.
    EXPECT_EQ(table->Find("Iptal", false), "");
}

TEST_F(FileSearchTest, SwitchingCaseRebuildsTheSearch)
{
    // Find leaves its built pattern behind, line feed and separator included. Switching case
    // rebuilds the search around that same pattern. A FindFrom then finds "kaydet" while
    // case-blind, and loses it again once case-sensitive.
    auto table = Table("h\r\nkaydet=Save\r\n");
    EXPECT_EQ(table->Find("KAYDET", false), "");
    EXPECT_EQ(table->Pattern(), "\nKAYDET=");
    table->SetCaseSensitive(false);
    EXPECT_EQ(table->FindFrom(0), 2);
    EXPECT_EQ(table->DonusDegeri(), "Save");
    table->SetCaseSensitive(true);
    EXPECT_EQ(table->FindFrom(0), -1);
    // An empty pattern finds nothing at all, not a hit at index 0.
    table->SetPattern("");
    EXPECT_EQ(table->Pattern(), "");
    EXPECT_EQ(table->FindFrom(0), -1);
}

TEST_F(FileSearchTest, LanguageFromFileName)
{
    struct Row {
        const char* file;
        TVtLanguage language;
        const char* languageName;
    };
    // The language comes from the base name with a ".lng" ending, compared without case, and the
    // ASCII spelling "turkce" is accepted too. An empty name, an unknown name, another extension
    // or a trailing ".bak" all fall back to Turkish. Backslash paths are split as well. The
    // language names are given in Turkish.
    const Row rows[] = {
        {"", lnTurkish, "Türkçe"},
        {"/opt/tamrix/language.lng", lnTurkish, "Türkçe"},
        {"Türkçe.lng", lnTurkish, "Türkçe"},
        {"TÜRKÇE.LNG", lnTurkish, "Türkçe"},
        {"turkce.lng", lnTurkish, "Türkçe"},
        {"/opt/tamrix/English.lng", lnEnglish, "İngilizce"},
        {"GERMAN.LNG", lnGerman, "Almanca"},
        {"french.lng", lnFrench, "Fransızca"},
        {"russian.lng", lnRussian, "Rusca"},
        {"Azerbaycan.lng", lnAzeri, "Azerice"},
        {"arabic.lng", lnArabic, "Arapça"},
        {"albanian.lng", lnAlbanian, "Arnavutca"},
        {"nederlands.lng", lnNederlands, "Felemenkce"},
        {"C:\\Tamrix\\Norsk.lng", lnNorsk, "Norveçce"},
        {"english.txt", lnTurkish, "Türkçe"},
        {"english.lng.bak", lnTurkish, "Türkçe"},
    };
    // One table is reused for every row. None of these files exists, and setting such a name does
    // not throw.
    TFileSearch table;
    for (const Row& row : rows) {
        const QString file = QString::fromUtf8(row.file);
        SCOPED_TRACE(row.file);
        table.SetFilename(file);
        EXPECT_EQ(table.GetLang(), row.language);
        EXPECT_EQ(table.IsLanguage(), row.language);
        EXPECT_EQ(table.GetLanguageName(), QString::fromUtf8(row.languageName));
        EXPECT_EQ(table.GetFilename(), file);
    }
}

TEST_F(FileSearchTest, TranslateKeepsTheCoding)
{
    // Translate removes the "&" accelerator from the value it finds and codes the apostrophe as
    // ^T. A ^M already in the value stays as it is. On a miss it gives back the coded input:
    // "Ali'nin\r\nevi" becomes "Ali^Tnin^Mevi", and "&Kaydet" loses its ampersand.
    auto table = Table("h\r\nDosya=&File\r\nTamam=OK'ay\r\nÇok=Many^Mlines\r\n");
    const std::pair<const char*, const char*> rows[] = {
        {"Dosya", "File"},                // found; the accelerator goes
        {"Tamam", "OK^Tay"},              // found; the apostrophe is coded
        {"Çok", "Many^Mlines"},           // found; the coded line break stays
        {"Yok^Mbir", "Yok^Mbir"},         // no entry: the coded text comes back
        {"O^Tnun", "O^Tnun"},
        {"Ali'nin\r\nevi", "Ali^Tnin^Mevi"},
        {"&Kaydet", "Kaydet"},
        {"", ""},
    };
    for (const auto& [text, expected] : rows) {
        SCOPED_TRACE(text);
        EXPECT_EQ(table->Translate(QString::fromUtf8(text)), QString::fromUtf8(expected));
    }
}

TEST_F(FileSearchTest, FirstTableBecomesTheTranslator)
{
    const QString english = WriteFile("english.lng", "h\r\nDosya=File\r\n");
    auto first = std::make_unique<TFileSearch>();
    // SetTransleteFile on the first table makes it the registered translator. A second table
    // created later does not take the slot.
    first->SetTransleteFile(english);
    auto second = std::make_unique<TFileSearch>();
    second->SetFilename(WriteFile("german.lng", "h\r\nDosya=Datei\r\n"));

    EXPECT_EQ(Translator().get(), static_cast<ITranslate*>(first.get()));
    EXPECT_EQ(vt::Translate("Dosya"), "File");
    EXPECT_EQ(vt::IsLanguage(), lnEnglish);
    EXPECT_EQ(Translator()->GetObject(), first.get());

    // Freeing a table that is not registered leaves the slot alone. Freeing the registered one
    // empties it, and vt::Translate then gives its input back unchanged.
    second.reset();
    EXPECT_EQ(Translator().get(), static_cast<ITranslate*>(first.get()));
    first.reset();
    EXPECT_EQ(Translator(), nullptr);
    EXPECT_EQ(vt::Translate("Dosya"), "Dosya");

    // Once the slot is free again the next table takes it; its owner freeing it frees the slot.
    auto form = std::make_unique<QObject>();
    // The QObject parent owns this table. Deleting the parent deletes the table, and that frees
    // the slot as well.
    auto* owned = new TFileSearch(form.get());
    EXPECT_EQ(Translator().get(), static_cast<ITranslate*>(owned));
    form.reset();
    EXPECT_EQ(Translator(), nullptr);
}

TEST_F(FileSearchTest, MissingFileEmptiesTheTable)
{
    auto table = Table("h\r\nA=1\r\n");
    ASSERT_EQ(table->Find("A", false), "1");
    const QString missing = Path("german.lng");
    // A missing file is not an error. The name and its language are still taken, but the entries
    // loaded earlier are dropped.
    table->SetFilename(missing);
    EXPECT_EQ(table->GetFilename(), missing);
    EXPECT_EQ(table->IsLanguage(), lnGerman);
    EXPECT_EQ(table->Find("A", false), "");
    EXPECT_EQ(table->Find("A", true), "A");

    // An empty file leaves the table empty too, so `orj` gives the key back.
    table->SetFilename(WriteFile("empty.lng", ""));
    EXPECT_EQ(table->Find("A", true), "A");
}

TEST_F(FileSearchTest, UnreadableFileRaisesAndEmptiesTheTable)
{
    // A file without read permission (meaningless for root) and a file whose reading fails.
    const QString locked = WriteFile("locked.lng", "h\r\nA=2\r\n");
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    // /proc/self/mem can be opened, but reading it fails. It covers the failed-read case even
    // where permissions do not stop the process.
    QStringList files{QStringLiteral("/proc/self/mem")};
    // If the locked file can still be opened, as it can for root, only the failed-read case is
    // tested.
    if (!QFile(locked).open(QIODevice::ReadOnly))
        files.prepend(locked);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        auto table = Table("h\r\nA=1\r\n");
        ASSERT_EQ(table->Find("A", false), "1");
        // Both failures throw EFilerError. The new name is kept anyway, and the old entries are
        // gone.
        EXPECT_THROW(table->SetFilename(file), EFilerError);
        EXPECT_EQ(table->GetFilename(), file);
        EXPECT_EQ(table->Find("A", false), "");
    }
}

TEST_F(FileSearchTest, ConcurrentLookUpsGetTheirOwnResults)
{
    QByteArray content = "Dil dosyası\r\n";
    // There are 300 entries after a header line, so no key is on the first line.
    constexpr int Entries = 300;
    for (int i = 0; i < Entries; ++i)
        content += QStringLiteral("Metin %1=Text %1\r\n").arg(i).toUtf8();
    auto table = Table(content);

    constexpr int Threads = 4;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round)
                for (int i = t; i < Entries + 20; i += Threads) {
                    const QString key = QStringLiteral("Metin %1").arg(i);
                    const QString expected = i < Entries ? QStringLiteral("Text %1").arg(i) : key;
                    if (table->Find(key, true) != expected)
                        ++wrong;
                }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(FileSearchTest, FindComponentLooksInsideFrames)
{
    // TBaseSearch is used only as the owner here. A frame is a QObject child whose own children
    // are reached as well.
    TBaseSearch owner;
    auto* label = new QObject(&owner);
    label->setObjectName("Label1");
    auto* frame = new QObject(&owner);
    frame->setObjectName("Frame1");
    auto* button = new QObject(frame);
    button->setObjectName("ButtonKaydet");

    EXPECT_EQ(owner._FindComponent("Label1"), label);
    // The button is a grandchild of the owner, so the lookup goes deeper than direct children.
    EXPECT_EQ(owner._FindComponent("ButtonKaydet"), button);
    EXPECT_EQ(owner._FindComponent("Yok"), nullptr);
}

TEST_F(FileSearchTest, CreationDefaults)
{
    TFileSearch table;
    EXPECT_TRUE(table.CaseSensitive());
    EXPECT_EQ(table.Ayirac(), QChar(u'='));
    EXPECT_EQ(table.ActCapMaxLen(), 0);
    EXPECT_EQ(table.SList_LangCust(), nullptr);
    EXPECT_EQ(table.LngFontName(), "Tahoma");
    EXPECT_EQ(table.LngFontCharSet(), 1);
    // The About text does not change when set.
    table.SetAbout("x");
    EXPECT_EQ(table.About(), "s1.01");
    // The description is three lines joined by CR LF.
    EXPECT_EQ(table.GetTanim().split("\r\n").size(), 3);
    EXPECT_TRUE(table.GetTanim().contains("29.06.2005"));
}

}  // namespace
}  // namespace vt
