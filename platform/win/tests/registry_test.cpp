#include "platform/win/registry.h"
#include "platform/win/tests/winfixture.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vt::win {
namespace {

class Registry : public test::TempDirTest {
protected:
    QString Root() const { return Path(QStringLiteral("reg")); }
    // The folder of a key below HKEY_LOCAL_MACHINE, as a setup program would make it.
    QString KeyDir(const QString& key) const
    {
        return Root() + QStringLiteral("/HKEY_LOCAL_MACHINE/") + QString(key).replace(u'\\', u'/');
    }
    QString ValuesFile(const QString& key) const { return KeyDir(key) + QStringLiteral("/%values.json"); }

    test::TEnvGuard Env{"TAMRIX_REGISTRY_ROOT", Path(QStringLiteral("reg"))};
};

TEST_F(Registry, TypedValuesSurviveAFreshObject)
{
    struct Row {
        const char* Name;
        TRegValue Value;
    };
    const std::vector<Row> rows = {
        {"Text", TRegValue::String(QStringLiteral("Tamrix 9 ü"))},
        {"", TRegValue::String(QStringLiteral("the default value"))},
        {"Expand", TRegValue::ExpandString(QStringLiteral("%ProgramFiles%\\Tamrix"))},
        {"DwordHigh", TRegValue::Dword(0xFFFFFFFFu)},
        {"QwordHigh", TRegValue::Qword(0xFFFFFFFFFFFFFFFFull)},
        {"Blob", TRegValue::Binary(QByteArray("\x00\xff\x10", 3))},
        {"EmptyBlob", TRegValue::Binary(QByteArray())},
        {"List", TRegValue::MultiString({QStringLiteral("a"), QString(), QStringLiteral("c d")})},
    };
    {
        TRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("SOFTWARE\\Veltrosa"), true));
        for (const Row& row : rows)
            reg.WriteValue(QString::fromUtf8(row.Name), row.Value);
    }
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("\\SOFTWARE\\Veltrosa\\")));
    EXPECT_EQ(reg.GetValueNames().size(), qsizetype(rows.size()));
    for (const Row& row : rows) {
        const auto value = reg.ReadValue(QString::fromUtf8(row.Name));
        ASSERT_TRUE(value) << row.Name;
        EXPECT_EQ(*value, row.Value) << row.Name;
    }
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("DwordHigh")), -1);

    // The documented file form: REG_SZ as a plain string, the others typed.
    const QJsonObject file = QJsonDocument::fromJson(ReadFile(ValuesFile(QStringLiteral("SOFTWARE/Veltrosa")))).object();
    EXPECT_EQ(file.value(QStringLiteral("Text")).toString(), QStringLiteral("Tamrix 9 ü"));
    EXPECT_EQ(file.value(QStringLiteral("QwordHigh")).toObject().value(QStringLiteral("data")).toString(),
              QStringLiteral("18446744073709551615"));
    EXPECT_EQ(file.value(QStringLiteral("DwordHigh")).toObject().value(QStringLiteral("type")).toString(),
              QStringLiteral("REG_DWORD"));
}

TEST_F(Registry, ReadsTheFilesASetupProgramWrites)
{
    QDir().mkpath(KeyDir(QStringLiteral("SOFTWARE/Microsoft/Windows/CurrentVersion/Uninstall/App_is1")));
    WriteFile(QStringLiteral("reg/HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/Windows/CurrentVersion/Uninstall/App_is1/%values.json"),
              R"({"DisplayVersion": "9.2.0.1",
                  "EstimatedSize": {"type": "reg_dword", "data": -2},
                  "Stamp": {"type": "REG_QWORD", "data": 42},
                  "Path": {"type": "REG_SZ", "data": "C:\\Tamrix"}})");
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\App_is1")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("DisplayVersion")), QStringLiteral("9.2.0.1"));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("EstimatedSize")), -2);
    EXPECT_EQ(reg.ReadValue(QStringLiteral("Stamp"))->Number, 42u);
    EXPECT_EQ(reg.ReadString(QStringLiteral("Path")), QStringLiteral("C:\\Tamrix"));
}

TEST_F(Registry, KeyAndValueNamesMatchWithoutCase)
{
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("SOFTWARE\\Veltrosa\\Tamrix"), true));
    reg.WriteString(QStringLiteral("DisplayVersion"), QStringLiteral("1"));
    reg.CloseKey();

    ASSERT_TRUE(reg.OpenKey(QStringLiteral("software\\VELTROSA\\tamrix"), true));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("SOFTWARE\\Veltrosa\\Tamrix"));
    EXPECT_TRUE(reg.ValueExists(QStringLiteral("displayversion")));
    reg.WriteString(QStringLiteral("DISPLAYVERSION"), QStringLiteral("2"));
    EXPECT_EQ(reg.GetValueNames(), QStringList{QStringLiteral("DisplayVersion")});
    EXPECT_EQ(reg.ReadString(QStringLiteral("DisplayVersion")), QStringLiteral("2"));

    // A sibling made under another spelling of the parent lands in the same folder.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\veltrosa\\Other"), true));
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("SOFTWARE")));
    EXPECT_EQ(reg.GetKeyNames(), QStringList{QStringLiteral("Veltrosa")});
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("VELTROSA\\OTHER")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Veltrosa\\Missing")));
    // The other root key is a separate tree.
    reg.SetRootKey(HKEY_CURRENT_USER);
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("SOFTWARE\\Veltrosa")));
}

TEST_F(Registry, KeyPathsNeverLeaveTheStore)
{
    const char* refused[] = {"..", "..\\outside", "SOFTWARE\\..\\..\\..\\outside", ".\\x", "a\\\\b",
                             "\\\\a"};
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    for (const char* key : refused) {
        EXPECT_FALSE(reg.OpenKey(QString::fromUtf8(key), true)) << key;
        EXPECT_FALSE(reg.KeyExists(QString::fromUtf8(key))) << key;
        EXPECT_FALSE(reg.DeleteKey(QString::fromUtf8(key))) << key;
    }
    // "/" is an ordinary character of a key name, not a folder step.
    for (const char* key : {"/etc", "a/../../../outside", "%25x"}) {
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\") + QString::fromUtf8(key), true)) << key;
        reg.WriteString(QStringLiteral("v"), QStringLiteral("x"));
    }
    reg.CloseKey();
    EXPECT_EQ(reg.GetKeyNames(), (QStringList{QStringLiteral("%25x"), QStringLiteral("/etc"),
                                              QStringLiteral("a/../../../outside")}));
    EXPECT_EQ(QDir(Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("reg")});
    EXPECT_EQ(QDir(Root() + QStringLiteral("/HKEY_LOCAL_MACHINE")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("%2525x"), QStringLiteral("%2Fetc"),
                           QStringLiteral("a%2F..%2F..%2F..%2Foutside")}));
}

TEST_F(Registry, ReadErrorsAndReadOnlyKeys)
{
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("K"), true));
    reg.WriteString(QStringLiteral("Text"), QStringLiteral("t"));
    reg.WriteInteger(QStringLiteral("Number"), 5);

    EXPECT_EQ(reg.ReadString(QStringLiteral("Missing")), QString());
    const auto message = [&](auto call) -> QString {
        try {
            call();
        } catch (const ERegistryException& e) {
            return e.Message();
        }
        return QStringLiteral("no exception");
    };
    EXPECT_EQ(message([&] { reg.ReadInteger(QStringLiteral("Missing")); }),
              QStringLiteral("Failed to get data for 'Missing'"));
    EXPECT_EQ(message([&] { reg.ReadInteger(QStringLiteral("Text")); }),
              QStringLiteral("Invalid data type for 'Text'"));
    EXPECT_EQ(message([&] { reg.ReadString(QStringLiteral("Number")); }),
              QStringLiteral("Invalid data type for 'Number'"));

    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("\\K")));
    EXPECT_EQ(message([&] { reg.WriteString(QStringLiteral("Text"), QStringLiteral("u")); }),
              QStringLiteral("Failed to set data for 'Text'"));
    EXPECT_FALSE(reg.DeleteValue(QStringLiteral("Text")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Text")), QStringLiteral("t"));
    EXPECT_FALSE(reg.OpenKeyReadOnly(QStringLiteral("\\Missing")));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("K")) << "a failed open keeps the open key";
}

TEST_F(Registry, AnUnreadableValuesFileIsLeftAlone)
{
    QDir().mkpath(KeyDir(QStringLiteral("K")));
    const QByteArray text = R"({"Good": "yes", "Bad": {"type": "REG_DWORD", "data": "many"}})";
    WriteFile(QStringLiteral("reg/HKEY_LOCAL_MACHINE/K/%values.json"), text);
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("K"), false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Good")), QStringLiteral("yes"));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Bad")));
    EXPECT_THROW(reg.WriteString(QStringLiteral("New"), QStringLiteral("x")), ERegistryException);
    EXPECT_FALSE(reg.DeleteValue(QStringLiteral("Good")));
    EXPECT_EQ(ReadFile(ValuesFile(QStringLiteral("K"))), text);
}

TEST_F(Registry, DeletesKeysWithTheirSubKeysAndSingleValues)
{
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("A\\B\\C"), true));
    reg.WriteString(QStringLiteral("x"), QStringLiteral("1"));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\A"), false));
    reg.WriteString(QStringLiteral("y"), QStringLiteral("1"));
    reg.WriteString(QStringLiteral("z"), QStringLiteral("1"));

    EXPECT_TRUE(reg.DeleteValue(QStringLiteral("Y")));
    EXPECT_FALSE(reg.DeleteValue(QStringLiteral("y")));
    EXPECT_EQ(reg.GetValueNames(), QStringList{QStringLiteral("z")});
    EXPECT_TRUE(reg.DeleteKey(QStringLiteral("b")));  // relative to the open key \A
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\A\\B")));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("\\A")));
    EXPECT_FALSE(reg.DeleteKey(QStringLiteral("B")));
    EXPECT_FALSE(reg.DeleteKey(QString())) << "the open key is not deleted through \"\"";
}

TEST_F(Registry, ConcurrentWritersLoseNothing)
{
    // Each writer adds its own values to one key; every one of them must be there at the end.
    constexpr int Writers = 4;
    constexpr int Values = 25;
    std::vector<std::thread> threads;
    for (int w = 0; w < Writers; ++w) {
        threads.emplace_back([w] {
            TRegistry reg;
            reg.SetRootKey(HKEY_LOCAL_MACHINE);
            if (!reg.OpenKey(QStringLiteral("Shared"), true))
                return;
            for (int i = 0; i < Values; ++i)
                reg.WriteInteger(QStringLiteral("w%1_%2").arg(w).arg(i), i);
        });
    }
    for (std::thread& t : threads)
        t.join();
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("Shared")));
    EXPECT_EQ(reg.GetValueNames().size(), Writers * Values);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("w3_24")), 24);
}

TEST_F(Registry, AMissingStoreReadsAsEmpty)
{
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_TRUE(reg.GetKeyNames().isEmpty());
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("SOFTWARE")));
    EXPECT_FALSE(reg.OpenKeyReadOnly(QStringLiteral("SOFTWARE")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("x")), QString());
    EXPECT_FALSE(QFileInfo::exists(Root())) << "reading makes nothing";
}

}  // namespace
}  // namespace vt::win
