// The INI settings component: file round trip, scrambling, name lookup and opening rules.
#include "platform/rtl/exception.h"
#include "tests/support/tempdir.h"
#include "vtlib/core/settings/vtstorage.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

const QByteArray Bom("\xEF\xBB\xBF");

class VtStorageTest : public test::TempDirTest {
protected:
    // A storage with the installer's kind of items: a plain address, a port with a designed
    // default and a scrambled password.
    std::unique_ptr<TVtStorage> MakeStorage()
    {
        auto storage = std::make_unique<TVtStorage>();
        TStoredValue* ip = storage->StoredValues()->Add();
        ip->SetName("KPIP");
        TStoredValue* port = storage->StoredValues()->Add();
        port->SetName("KPPort");
        port->SetValue("3050");
        TStoredValue* secret = storage->StoredValues()->Add();
        secret->SetName("Sifre");
        secret->SetEncode(true);
        return storage;
    }
};

TEST_F(VtStorageTest, RoundTripKeepsOtherSectionsAndUnknownNames)
{
    const QString file = WriteFile("settings.ini", Bom + "[Genel]\r\nDil=TR\r\n\r\n[VtStored]\r\n"
                                                         "kpip=10.0.0.5\r\nEski=kalsin\r\n");
    auto storage = MakeStorage();
    storage->SetFileName(file);
    storage->Loaded();
    EXPECT_EQ(storage->StoredValue("KPIP").ToString(), "10.0.0.5");
    EXPECT_EQ(storage->StoredValue("KPPort").ToString(), "3050") << "designed default kept";

    storage->SetStoredValue("kpip", QString("10.0.0.6"));
    storage->SetStoredValue("Sifre", QString("A"));
    EXPECT_EQ(ReadFile(file).count("10.0.0.6"), 0) << "nothing reaches the file before SaveValues";
    storage->SaveValues();

    const QByteArray bytes = ReadFile(file);
    EXPECT_TRUE(bytes.startsWith(Bom));
    EXPECT_TRUE(bytes.contains("[Genel]\r\nDil=TR\r\n"));
    EXPECT_TRUE(bytes.contains("Eski=kalsin\r\n"));
    EXPECT_TRUE(bytes.contains("KPPort=3050\r\n"));
    EXPECT_TRUE(bytes.contains("=10.0.0.6\r\n"));
    EXPECT_TRUE(bytes.contains("Sifre=\xEF\xBE\xBE\r\n")) << "\"A\" is stored as U+FFBE";

    auto again = MakeStorage();
    again->SetFileName(file);
    again->Loaded();
    EXPECT_EQ(again->StoredValue("kpip").ToString(), "10.0.0.6");
    EXPECT_EQ(again->StoredValue("SIFRE").ToString(), "A");
    EXPECT_EQ(again->StoredValues()->Items(2)->Value(), QString(QChar(0xFFBE)));
}

TEST_F(VtStorageTest, ScrambledValuesSurviveOnlyAsValidUtf16)
{
    const QString file = Path("settings.ini");
    auto storage = MakeStorage();
    storage->SetFileName(file);
    // U+2400 U+2000 scramble to a valid surrogate pair, which UTF-8 can carry.
    const QString pair = QString(QChar(0x2400)) + QChar(0x2000) + "x";
    storage->SetStoredValue("Sifre", pair);
    storage->SaveValues();
    auto again = MakeStorage();
    again->SetFileName(file);
    EXPECT_EQ(again->StoredValue("Sifre").ToString(), pair);

    // The euro sign scrambles to a lone surrogate: refused, and the file stays as it was.
    const QByteArray before = ReadFile(file);
    storage->SetStoredValue("Sifre", QString("1€"));
    storage->SetStoredValue("KPIP", QString("changed"));
    EXPECT_THROW(storage->SaveValues(), EEncodingError);
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(storage->StoredValue("Sifre").ToString(), "1€") << "memory keeps the value";
}

// The items are found by name as the file's keys are: "isim" and "İsim" are two settings, and
// "ISIM" or "ısım" is the first of them.
TEST_F(VtStorageTest, ItemsMatchNamesAsTheFileDoes)
{
    const QString file = WriteFile("settings.ini", Bom + "[VtStored]\r\nisim=a\r\n\xC4\xB0sim=b\r\n");
    TVtStorage storage;
    storage.StoredValues()->Add()->SetName("isim");
    storage.StoredValues()->Add()->SetName("İsim");
    storage.SetFileName(file);
    storage.Loaded();
    EXPECT_EQ(storage.StoredValue("ISIM").ToString(), "a");
    EXPECT_EQ(storage.StoredValue("İSIM").ToString(), "b");
    storage.SetStoredValue("ısım", QString("c"));
    EXPECT_EQ(storage.StoredValues()->Count(), 2);
    storage.SaveValues();
    EXPECT_EQ(ReadFile(file), Bom + "[VtStored]\r\nisim=c\r\n\xC4\xB0sim=b\r\n\r\n");
}

TEST_F(VtStorageTest, UnknownNameAddsPlainItem)
{
    const QString file = Path("sub/dir/settings.ini");
    auto storage = MakeStorage();
    storage->SetFileName(file);
    EXPECT_EQ(storage->StoredValue("Yeni").ToString(), "");
    storage->SetStoredValue("Yeni", 42);
    ASSERT_EQ(storage->StoredValues()->Count(), 4);
    const TStoredValue* added = storage->StoredValues()->Items(3);
    EXPECT_EQ(added->Name(), "Yeni");
    EXPECT_EQ(added->Value(), "42");
    EXPECT_FALSE(added->Encode());
    storage->SaveValues();  // makes the missing folders
    EXPECT_TRUE(ReadFile(file).contains("Yeni=42\r\n"));
}

TEST_F(VtStorageTest, OpensOnlyWhenActiveAndOnAChangedName)
{
    const QString file = WriteFile("a.ini", "[VtStored]\nKPIP=first\n");
    auto storage = MakeStorage();
    storage->SetFileName(file);
    EXPECT_EQ(storage->StoredValue("KPIP").ToString(), "first");

    WriteFile("a.ini", "[VtStored]\nKPIP=second\n");
    storage->StoredValues()->Items(0)->SetValue("");
    storage->SetFileName(file);  // the same text: no new read
    EXPECT_EQ(storage->StoredValue("KPIP").ToString(), "");

    storage->SetActive(false);  // reads again, from the file opened before
    EXPECT_EQ(storage->StoredValue("KPIP").ToString(), "first");
    const QString other = WriteFile("b.ini", "[VtStored]\nKPIP=other\n");
    storage->SetFileName(other);  // inactive: b.ini is not opened
    EXPECT_EQ(storage->StoredValue("KPIP").ToString(), "first");
    storage->SetActive(true);
    EXPECT_EQ(storage->StoredValue("KPIP").ToString(), "other");

    TVtStorage inactive;
    inactive.SetActive(false);
    inactive.SetFileName(Path("never.ini"));
    inactive.SetStoredValue("X", QString("1"));
    inactive.SaveValues();
    EXPECT_FALSE(QFile::exists(Path("never.ini")));
}

TEST_F(VtStorageTest, NameWithoutFolderFailsToOpen)
{
    TVtStorage storage;
    try {
        storage.SetFileName("settings.ini");
        FAIL() << "a name without a folder must raise";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), "Unable to create directory");
    }
}

TEST(StoredValues, CollectionRules)
{
    TVtStorage storage;
    TStoredValues* values = storage.StoredValues();
    EXPECT_EQ(values->Owner(), &storage);
    TStoredValue* b = values->Add();
    b->SetName("B");
    TStoredValue* a = values->Insert(0);
    EXPECT_EQ(a->DisplayName(), "Item 0");
    EXPECT_EQ(b->Index(), 1);
    a->SetName("Kişi");
    // The same name as the INI file's key matching has it: "i" and "ı" are "I", "İ" is not.
    EXPECT_EQ(values->IndexOf("KIŞI"), 0);
    EXPECT_EQ(values->IndexOf("kışı"), 0);
    EXPECT_EQ(values->IndexOf("KİŞİ"), -1);
    EXPECT_EQ(values->IndexOf("b"), 1);
    EXPECT_EQ(values->IndexOf("c"), -1);
    EXPECT_THROW(values->Insert(5), EListError);
    EXPECT_THROW(values->Items(2), EListError);
    values->Clear();
    EXPECT_EQ(values->Count(), 0);

    EXPECT_EQ(TStoredValue::EnDeCrypt("A"), QString(QChar(0xFFBE)));
    EXPECT_EQ(TStoredValue::EnDeCrypt(TStoredValue::EnDeCrypt("şifre")), "şifre");
}

}  // namespace
}  // namespace vt
