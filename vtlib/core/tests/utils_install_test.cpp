#include "platform/crypto/digest.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/formatsettings.h"
#include "platform/win/shellopen.h"
#include "tests/support/tempdir.h"
#include "vtlib/core/crypto/keyprovider.h"
#include "vtlib/core/helpers/utils.h"
#include "vtlib/core/product/utils_install.h"

#include "platform/threads/synchronize.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace vt {
namespace {

using win::HKEY_CURRENT_USER;
using win::HKEY_LOCAL_MACHINE;

const QString Uninstall = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");
const QString Wow64Uninstall = QStringLiteral("SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");

// Points the registry at the test's scratch folder and restores the old setting afterwards.
class UtilsInstall : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        if (qEnvironmentVariableIsSet("TAMRIX_REGISTRY_ROOT"))
            FOldRoot = qgetenv("TAMRIX_REGISTRY_ROOT");
        qputenv("TAMRIX_REGISTRY_ROOT", Path(QStringLiteral("reg")).toUtf8());
    }
    void TearDown() override
    {
        if (FOldRoot)
            qputenv("TAMRIX_REGISTRY_ROOT", *FOldRoot);
        else
            qunsetenv("TAMRIX_REGISTRY_ROOT");
    }
    static void Write(win::HKEY root, const QString& key, const QString& name, const win::TRegValue& value)
    {
        win::TRegistry reg;
        reg.SetRootKey(root);
        ASSERT_TRUE(reg.OpenKey(key, true));
        reg.WriteValue(name, value);
    }
    static bool WaitForFile(const QString& fileName)
    {
        return WaitPumping([&] { return QFileInfo::exists(fileName); }, 10000);
    }

private:
    std::optional<QByteArray> FOldRoot;
};

TEST_F(UtilsInstall, UninstallVersionSearchOrder)
{
    struct Entry {
        win::HKEY Root;
        const QString* Key;
        win::TRegValue Version;
    };
    const auto sz = [](const char* text) { return win::TRegValue::String(QString::fromUtf8(text)); };
    struct Row {
        const char* Name;
        std::vector<Entry> Entries;
        const char* Expected;
    };
    const std::vector<Row> rows = {
        {"Wow64ViewBeforePlainKey", {{HKEY_LOCAL_MACHINE, &Uninstall, sz("2")}, {HKEY_LOCAL_MACHINE, &Wow64Uninstall, sz("1")}}, "1"},
        {"EmptyWow64ValueFallsThrough", {{HKEY_LOCAL_MACHINE, &Wow64Uninstall, sz("")}, {HKEY_LOCAL_MACHINE, &Uninstall, sz("2")}}, "2"},
        {"WrongTypeReadsAsEmpty", {{HKEY_LOCAL_MACHINE, &Wow64Uninstall, win::TRegValue::Dword(9)}, {HKEY_LOCAL_MACHINE, &Uninstall, sz("2")}}, "2"},
        {"MachineBeforeUser", {{HKEY_CURRENT_USER, &Wow64Uninstall, sz("3")}, {HKEY_LOCAL_MACHINE, &Uninstall, sz("2")}}, "2"},
        {"UserWow64BeforeUserPlain", {{HKEY_CURRENT_USER, &Uninstall, sz("4")}, {HKEY_CURRENT_USER, &Wow64Uninstall, sz("3")}}, "3"},
        {"UserPlainLast", {{HKEY_CURRENT_USER, &Uninstall, sz("4")}}, "4"},
        {"NoEntry", {}, ""},
    };
    for (const Row& row : rows) {
        QDir(Path(QStringLiteral("reg"))).removeRecursively();
        for (const Entry& e : row.Entries)
            Write(e.Root, *e.Key + QStringLiteral("VELTROSA Tamrix Nuvora 9_is1"), QStringLiteral("DisplayVersion"), e.Version);
        EXPECT_EQ(TUtils::ExeVersionRegistry(QStringLiteral("veltrosa tamrix NUVORA 9_IS1")),
                  QString::fromUtf8(row.Expected))
            << row.Name;
    }
    EXPECT_EQ(TUtils::ExeVersionRegistry(QStringLiteral("..\\..\\..")), QString());
}

TEST_F(UtilsInstall, FirebirdAndGetRegistry)
{
    EXPECT_FALSE(TUtils::FireBirdIsInstall());
    Write(HKEY_CURRENT_USER, Uninstall + QStringLiteral("FBDBServer_2_5_is1"), QStringLiteral("x"), win::TRegValue::String("1"));
    EXPECT_FALSE(TUtils::FireBirdIsInstall()) << "only the machine's entries count";
    for (const char* version : {"FBDBServer_2_1_is1", "FBDBServer_2_5_is1"}) {
        QDir(Path(QStringLiteral("reg"))).removeRecursively();
        Write(HKEY_LOCAL_MACHINE, Uninstall + QLatin1String(version), QStringLiteral("DisplayVersion"), win::TRegValue::String("2"));
        EXPECT_TRUE(TUtils::FireBirdIsInstall()) << version;
    }

    int calls = 0;
    EXPECT_FALSE(TUtils::GetRegistry(HKEY_LOCAL_MACHINE, Uninstall + QStringLiteral("Missing"),
                                     [&](win::TRegistry&) { ++calls; }));
    EXPECT_EQ(calls, 0);
    QString read;
    EXPECT_TRUE(TUtils::GetRegistry(HKEY_LOCAL_MACHINE, Uninstall + QStringLiteral("fbdbserver_2_5_IS1"),
                                    [&](win::TRegistry& reg) { read = reg.ReadString(QStringLiteral("DisplayVersion")); }));
    EXPECT_EQ(read, QStringLiteral("2"));
}

TEST(UtilsInstallText, FormatBytes)
{
    TFormatSettings& fs = FormatSettings();
    const QChar old = fs.DecimalSeparator;
    fs.DecimalSeparator = u'.';
    struct Row {
        qint64 Bytes;
        bool Spaced;
        const char* Expected;
    };
    const Row rows[] = {
        {0, true, "0 Byte(s)"},           {1024, true, "1024 Byte(s)"},
        {1025, true, "1 KB"},             {1048576, true, "1024 KB"},
        {1048577, true, "1.00 MB"},       {1610612736, true, "1.50 GB"},
        {1610612736, false, "1.50GB"},    {1536, false, "2KB"},
        {Q_INT64_C(0x7FFFFFFFFFFFFFFF), true, "8.00 EB"},
        // Beyond 2^53 a double cannot tell the count from the power next to it.
        {(Q_INT64_C(1) << 60) + 1, true, "1.00 EB"},  {Q_INT64_C(1) << 60, true, "1024.00 PB"},
        {(Q_INT64_C(1) << 50) + 1, true, "1.00 PB"},  {(Q_INT64_C(1) << 40) + 1, false, "1.00TB"},
        {-5, true, "-5 Byte(s)"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TUtils::FormatBytes(row.Bytes, row.Spaced), QString::fromUtf8(row.Expected)) << row.Bytes;
    fs.DecimalSeparator = old;
    EXPECT_EQ(TUtils::FormatBytes(1610612736, true), QStringLiteral("1") + old + QStringLiteral("50 GB"));
}

TEST(UtilsInstallText, ExtractLast)
{
    struct Row {
        const char* Text;
        const char* Delimiters;
        const char* Expected;
    };
    const Row rows[] = {
        {"C:\\Tamrix\\Setup/setup.exe", "\\/", "setup.exe"},
        {"setup.exe", "\\/", "setup.exe"},
        {"C:\\Tamrix\\", "\\/", ""},
        {"a.b-c", "-.", "c"},
        {"abc", "", "abc"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TUtils::ExtractLast(QString::fromUtf8(row.Text), QString::fromUtf8(row.Delimiters)),
                  QString::fromUtf8(row.Expected))
            << row.Text;
}

TEST_F(UtilsInstall, NextFileNameCountsOnAfterTheDate)
{
    const TDateTime march5 = EncodeDateTime(2024, 3, 5, 10, 30, 0, 0);
    const auto clock = [&] { return march5; };
    const QString name = Path(QStringLiteral("report.txt"));
    EXPECT_EQ(TUtils::NextFileName(name, QStringLiteral("yyyymmdd"), clock), name) << "free as it is";
    WriteFile(QStringLiteral("report.txt"), "x");
    EXPECT_EQ(TUtils::NextFileName(name, QStringLiteral("yyyymmdd"), clock), Path(QStringLiteral("report202403051.txt")));
    WriteFile(QStringLiteral("report202403051.txt"), "x");
    QDir().mkdir(Path(QStringLiteral("report202403052.txt")));
    EXPECT_EQ(TUtils::NextFileName(name, QStringLiteral("yyyymmdd"), clock), Path(QStringLiteral("report202403053.txt")))
        << "a folder takes the name too";
    WriteFile(QStringLiteral("noext"), "x");
    EXPECT_EQ(TUtils::NextFileName(Path(QStringLiteral("noext")), QStringLiteral("yyyy"), clock),
              Path(QStringLiteral("noext20241")));
}

TEST_F(UtilsInstall, Md5OfValuesAndFiles)
{
    struct Row {
        const char* Name;
        Variant Value;
        QByteArray AnsiBytes;
    };
    const Row rows[] = {
        {"Empty", Variant(QString()), QByteArray()},
        {"Ascii", Variant(QStringLiteral("abc")), "abc"},
        {"TurkishLettersAsCp1254", Variant(QStringLiteral("şifre")), "\xFE" "ifre"},
        {"Number", Variant(1234), "1234"},
    };
    for (const Row& row : rows) {
        const QString md5 = TUtils::MD5(row.Value);
        EXPECT_EQ(md5, QString::fromLatin1(crypto::Md5(row.AnsiBytes).toHex().toUpper())) << row.Name;
        // The same bytes in a file: the same digits, in lower case.
        const QString file = WriteFile(QString::fromUtf8(row.Name), row.AnsiBytes);
        EXPECT_EQ(TUtils::MD5File(file), md5.toLower()) << row.Name;
    }
    EXPECT_EQ(TUtils::MD5(QStringLiteral("abc")), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));

    // More than one read block.
    QByteArray big((1 << 20) * 2 + 7, Qt::Uninitialized);
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char(i * 131 + (i >> 12));
    EXPECT_EQ(TUtils::MD5File(WriteFile(QStringLiteral("big.bin"), big)),
              QString::fromLatin1(crypto::Md5(big).toHex()));
    EXPECT_THROW(TUtils::MD5File(Path(QStringLiteral("missing.bin"))), EFOpenError);
}

TEST(UtilsInstallKeys, Md5AppendsTheCacheKeyOnRequest)
{
    BuildBuiltInKeys();
    ASSERT_FALSE(CacheKey().isEmpty());
    EXPECT_EQ(TUtils::MD5(QStringLiteral("secret"), true), TUtils::MD5(QStringLiteral("secret") + CacheKey()));
    EXPECT_NE(TUtils::MD5(QStringLiteral("secret"), true), TUtils::MD5(QStringLiteral("secret")));
}

TEST_F(UtilsInstall, FileToStrReadsPlainAndEncipheredFiles)
{
    BuildBuiltInKeys();
    const QString plain = WriteFile(QStringLiteral("plain.json"), "\xEF\xBB\xBF{\"a\":1}\r\nsecond");
    EXPECT_EQ(TUtils::FileToStr(plain, false), QStringLiteral("{\"a\":1}\r\nsecond\r\n"));
    const QString ciphered = Path(QStringLiteral("list.txt"));
    TUtils::StrToFile(ciphered, QStringLiteral("gizli ş"), true);
    EXPECT_FALSE(ReadFile(ciphered).contains("gizli"));
    EXPECT_EQ(TUtils::FileToStr(ciphered, true), QStringLiteral("gizli ş\r\n"));
    EXPECT_EQ(TUtils::FileToStr(Path(QStringLiteral("missing.txt")), false), QString());
}

struct ThrowsOnFree {
    explicit ThrowsOnFree(int& freed) : Freed(freed) {}
    ~ThrowsOnFree() noexcept(false)
    {
        ++Freed;
        throw Exception(QStringLiteral("freeing failed"));
    }
    int& Freed;
};

TEST(UtilsInstallFree, FreeSafeDropsTheDestructorsException)
{
    int freed = 0;
    auto owned = std::make_unique<ThrowsOnFree>(freed);
    EXPECT_NO_THROW(TUtils::FreeSafe(owned));
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(owned, nullptr);

    ThrowsOnFree* raw = new ThrowsOnFree(freed);
    EXPECT_NO_THROW(TUtils::FreeSafe(raw));
    EXPECT_EQ(freed, 2);
    EXPECT_NO_THROW(TUtils::FreeSafe(static_cast<ThrowsOnFree*>(nullptr)));
}

TEST_F(UtilsInstall, ShellExecExRunsProgramsAndOpensTheRest)
{
    // One script serves as the program and as the opener; each writes its arguments to a file.
    const QByteArray script = "#!/bin/sh\n"
                              "out=\"$(dirname \"$0\")/$(basename \"$0\").out\"\n"
                              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.part\"\n"
                              "mv \"$out.part\" \"$out\"\n";
    const QString program = WriteFile(QStringLiteral("setup/setup.exe"), script);
    const QString opener = WriteFile(QStringLiteral("opener.sh"), script);
    win::SetShellOpener(opener);

    QString error;
    ASSERT_TRUE(TUtils::ShellExecEx(program, QStringLiteral(R"(/SILENT /DIR="D:\VELTROSA\Tamrix9")"),
                                    QStringLiteral("open"), 1, &error))
        << qPrintable(error);
    ASSERT_TRUE(WaitForFile(program + QStringLiteral(".out")));
    EXPECT_EQ(ReadFile(program + QStringLiteral(".out")), "/SILENT\n/DIR=D:\\VELTROSA\\Tamrix9\n");

    // A bare name is found in the current folder, as the Windows shell finds it.
    QFile::remove(program + QStringLiteral(".out"));
    const QString oldDir = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Path(QStringLiteral("setup"))));
    const bool started = TUtils::ShellExecEx(QStringLiteral("setup.exe"), QStringLiteral("/X"), QString(), 1, &error);
    QDir::setCurrent(oldDir);
    ASSERT_TRUE(started) << qPrintable(error);
    ASSERT_TRUE(WaitForFile(program + QStringLiteral(".out")));
    EXPECT_EQ(ReadFile(program + QStringLiteral(".out")), "/X\n");

    const QString document = WriteFile(QStringLiteral("Kılavuz.pdf"), "%PDF-1.4");
    struct Row {
        const char* Name;
        QString Target;
        const char* Verb;
    };
    const Row rows[] = {
        {"Document", document, ""},
        {"WebAddressAsAdministrator", QStringLiteral("https://example.com/destek"), "runas"},
        {"Folder", Path(QStringLiteral("setup")), "open"},
    };
    for (const Row& row : rows) {
        QFile::remove(opener + QStringLiteral(".out"));
        ASSERT_TRUE(TUtils::ShellExecEx(row.Target, QString(), QString::fromUtf8(row.Verb), 1, &error))
            << row.Name << ": " << qPrintable(error);
        ASSERT_TRUE(WaitForFile(opener + QStringLiteral(".out"))) << row.Name;
        EXPECT_EQ(QString::fromUtf8(ReadFile(opener + QStringLiteral(".out"))), row.Target + u'\n') << row.Name;
    }

    EXPECT_FALSE(TUtils::ShellExecEx(document, QString(), QStringLiteral("print"), 1, &error));
    EXPECT_TRUE(error.contains(QLatin1String("\"print\""))) << qPrintable(error);
    const QString windowsProgram = WriteFile(QStringLiteral("real.exe"), QByteArray("MZ\x90\x00", 4));
    EXPECT_FALSE(TUtils::ShellExecEx(windowsProgram, QString(), QString(), 1, &error));
    EXPECT_TRUE(error.contains(QLatin1String("Windows program"))) << qPrintable(error);
    EXPECT_FALSE(TUtils::ShellExecEx(Path(QStringLiteral("missing.exe")), QString(), QString(), 1));
    win::SetShellOpener(QString());
}

}  // namespace
}  // namespace vt
