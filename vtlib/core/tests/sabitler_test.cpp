// The constants object: its indexed values, the settings behind two of them, and the one object
// of the process.
#include "vtlib/core/product/sabitler.h"

#include "tests/support/tempdir.h"
#include "vtlib/core/settings/caches.h"
#include "vtlib/core/product/tamrixapp.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

class SabitlerTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ReleaseCaches();
        GlobalCache()->SetConfigFile(Path("settings.json"));
    }
    void TearDown() override
    {
        SabitlerShutdown();
        ReleaseCaches();
    }
};

TEST_F(SabitlerTest, ValuesByIndex)
{
    TSabitler* s = TSabitler::Create("QVA", "s26.02.07", 9);
    EXPECT_EQ(Sabitler(), s);
    EXPECT_EQ(s->AppKod(), "QVA");
    EXPECT_EQ(s->AppKodFull(), "QVA9");
    EXPECT_EQ(s->VersiyonInt(), 260207);
    EXPECT_EQ(s->VersiyonExeInt(), 0);
    EXPECT_FALSE(s->IsLogin());

    struct Row {
        const char* name;
        const char* version;
        int number;
    };
    const Row rows[] = {
        {"written as shown", "26.2.7", 2627},
        {"beta", "26.02.07.3", 2602073},
        {"no digits", "sürüm", 0},
        {"too many digits", "99999.99999.99999", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        s->SetVersiyon(row.version);
        s->SetVersiyonExe(row.version);
        EXPECT_EQ(s->VersiyonInt(), row.number) << "a new version is read again";
        EXPECT_EQ(s->VersiyonExeInt(), row.number);
    }

    s->SetTamrixVersion(0);
    EXPECT_EQ(s->AppKodFull(), "QVA");
    EXPECT_TRUE(s->GetValue(2).IsEmpty());
    EXPECT_TRUE(s->GetValue(15).IsEmpty());
    s->SetValue(10, "QVB");
    EXPECT_EQ(s->AppKodFull(), "QVA") << "read-only";
}

TEST_F(SabitlerTest, SettingsAndFolders)
{
    TSabitler* s = Sabitler();
    EXPECT_EQ(s->ABKFINServer(), DefaultABKFINServer);
    GlobalCache()->AddOrSet("ABK.FINServer", "https://banka.test/portal");
    EXPECT_EQ(s->ABKFINServer(), "https://banka.test/portal");

    EXPECT_FALSE(s->IsDebug());
    s->SetIsDebug(true);
    EXPECT_TRUE(s->IsDebug());
    EXPECT_TRUE(GlobalCache()->Get("debug").ToBoolean());

    EXPECT_EQ(s->FolderLog(), FolderPath(0) + "Logs/");
    EXPECT_EQ(s->FolderTemp(), FolderPath(0) + "TEMP/");
}

TEST_F(SabitlerTest, OneObjectPerProcess)
{
    SabitlerShutdown();
    TSabitler* first = Sabitler();
    EXPECT_EQ(Sabitler(), first);
    EXPECT_EQ(first->AppKod(), "");
    EXPECT_EQ(first->Versiyon(), "");
    EXPECT_EQ(first->TamrixVersion(), 0);
    first->SetIsLogin(true);

    TSabitler* second = TSabitler::Create("QVB", "26.03.01", 9);
    EXPECT_EQ(Sabitler(), second);
    EXPECT_FALSE(second->IsLogin());
    EXPECT_EQ(second->ToJson().Keys(),
              (QStringList{"FTamrixVersion", "FVersiyon", "FVersiyonExe", "FAppKod", "FVersiyonInt",
                           "FVersiyonExeInt", "FIsLogin"}));
    EXPECT_EQ(second->ToJson().GetString("FAppKod"), "QVB");
}

}  // namespace
}  // namespace vt
