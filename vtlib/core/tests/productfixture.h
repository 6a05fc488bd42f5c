#pragma once
// Shared pieces of the product, catalogue and identity tests: a scratch machine (drive D:, the
// registry and the temporary folder in the test's own folder) on which products are "installed"
// as small PE executables with a version, the running program placed in the installer's folder
// D:\VELTROSA\Tamrix9\Kurulum, and a translator that tests register.

#include "platform/rtl/ansi.h"
#include "platform/win/drives.h"
#include "platform/win/registry.h"
#include "tests/support/pewriter.h"
#include "tests/support/tempdir.h"
#include "vtlib/core/product/appinfolist.h"
#include "vtlib/core/log/logger.h"
#include "vtlib/core/product/tamrixapp.h"

#include <QDir>
#include <QHash>
#include <QObject>

#include <gtest/gtest.h>

#include <mutex>
#include <optional>

namespace vt::test {

// Sets an environment variable for the life of the object, then restores the old state.
class TEnvSetting {
public:
    TEnvSetting(const char* AName, const QString& AValue) : FName(AName)
    {
        if (qEnvironmentVariableIsSet(AName))
            FOld = qgetenv(AName);
        qputenv(AName, AValue.toUtf8());
    }
    ~TEnvSetting()
    {
        if (FOld)
            qputenv(FName, *FOld);
        else
            qunsetenv(FName);
    }
    TEnvSetting(const TEnvSetting&) = delete;
    TEnvSetting& operator=(const TEnvSetting&) = delete;

private:
    const char* FName;
    std::optional<QByteArray> FOld;
};

// A translator of fixed texts; a text it does not know comes back as it is.
class TFakeTranslator : public ITranslate {
public:
    explicit TFakeTranslator(QString AFileName = QStringLiteral("language.lng"),
                             TVtLanguage ALanguage = lnEnglish)
        : FFileName(std::move(AFileName)), FLanguage(ALanguage)
    {
    }
    void Set(const QString& AText, const QString& ATranslation)
    {
        std::lock_guard lock(FLock);
        FTexts.insert(AText, ATranslation);
    }

    QString GetFilename() const override { return FFileName; }
    ITranslate* SetTransleteFile(const QString& AFile) override
    {
        FFileName = AFile;
        return this;
    }
    ITranslate* ToOrginal(QWidget*) override { return this; }
    ITranslate* Translate(QWidget*, bool) override { return this; }
    QString Translate(const QString& ATranslateStr) override
    {
        std::lock_guard lock(FLock);
        return FTexts.value(ATranslateStr, ATranslateStr);
    }
    QObject* GetObject() override { return nullptr; }
    TVtLanguage GetLang() const override { return FLanguage; }
    TVtLanguage IsLanguage() const override { return FLanguage; }

private:
    QString FFileName;
    TVtLanguage FLanguage;
    std::mutex FLock;
    QHash<QString, QString> FTexts;
};

// Every product test starts without products, application object or translator, on a machine
// of its own.
class ProductTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        QDir().mkpath(Path("drives/D"));
        QDir().mkpath(Path("tmp"));
        FDrives.emplace("TAMRIX_DRIVES_ROOT", Path("drives"));
        FRegistry.emplace("TAMRIX_REGISTRY_ROOT", Path("reg"));
        FTemp.emplace("TMPDIR", Path("tmp"));
        Root = win::MapWindowsPath(QStringLiteral("D:\\VELTROSA\\Tamrix9"));
        SetProgramExeFile(Root + QStringLiteral("/Kurulum/kurulum.exe"));
        ResetProducts();
        SetAppMessageProc([this](const QString& ACaption, const QString& AText) {
            Messages << ACaption + u'|' + AText;
        });
    }
    void TearDown() override
    {
        ResetProducts();
        SetAppMessageProc({});
        SetProgramExeFile(QString());
        FTemp.reset();
        FRegistry.reset();
        FDrives.reset();
    }

    static void ResetProducts()
    {
        TamrixAppShutdown();
        AppInfoListShutdown();
        TranslatorShutdown();
    }

    // Writes a PE executable below the install root whose "ProductVersion" is AVersion; returns
    // its path.
    QString Install(const QString& AFile, const QString& AVersion) const
    {
        const QString file = Root + u'/' + AFile;
        QDir().mkpath(QFileInfo(file).absolutePath());
        EXPECT_TRUE(WritePeWithVersion(file, {{QStringLiteral("ProductVersion"), AVersion}}));
        return file;
    }

    // Writes the bytes to the full path, making missing folders.
    static void WriteAt(const QString& AFile, const QByteArray& AData)
    {
        QDir().mkpath(QFileInfo(AFile).absolutePath());
        QFile file(AFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(AData);
    }

    // Writes the uninstall entry's "DisplayVersion" as a setup program does.
    static void RegisterUninstall(const QString& AName, const QString& AVersion)
    {
        win::TRegistry reg;
        reg.SetRootKey(win::HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(reg.OpenKey(
            QStringLiteral("SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\")
                + AName,
            true));
        reg.WriteString(QStringLiteral("DisplayVersion"), AVersion);
    }

    // The process-wide entry of the code (made when missing).
    static TAppInfo* App(const QString& ACode) { return GlobalAppList()->AddOrGet(ACode); }

    QString Root;           // D:\VELTROSA\Tamrix9 with "/" and without a trailing one
    QStringList Messages;   // what the start-up's message hook was given: "caption|text"

private:
    std::optional<TEnvSetting> FDrives, FRegistry, FTemp;
};

// The process-wide logger writes into the scratch folder, every level, while the test runs (text
// lines in the ANSI code page).
class LoggedProductTest : public ProductTest {
protected:
    void SetUp() override
    {
        ProductTest::SetUp();
        FOldLogFile = TVtLogger::Instance()->DefaultLogFile();
        FOldTypes = TVtLogger::Instance()->AllowedTypes();
        TVtLogger::Instance()->SetDefaultLogFile(Path("test.log"));
        TVtLogger::Instance()->SetAllowedTypes(TLogEventTypes::All());
    }
    void TearDown() override
    {
        TVtLogger::Instance()->Flush();
        TVtLogger::Instance()->SetAllowedTypes(FOldTypes);
        TVtLogger::Instance()->SetDefaultLogFile(FOldLogFile);
        ProductTest::TearDown();
    }
    QString LogText()
    {
        EXPECT_TRUE(TVtLogger::Instance()->Flush());
        return FromAnsi(ReadFile(Path("test.log")));
    }

private:
    QString FOldLogFile;
    TLogEventTypes FOldTypes;
};

}  // namespace vt::test
