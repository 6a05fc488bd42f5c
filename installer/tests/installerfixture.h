#pragma once
// The machine every installer test runs on: drives C and D, the registry and the temporary folder
// in the test's own folder, the family's install root C:\VELTROSA\Tamrix9 with the installer in
// its folder "Kurulum" as the running program; for the tests of the window's parts also the
// installer's product list, a row area, and the helper component whose message hook collects
// what the user would be told.

#include "installer/appanel.h"
#include "installer/installerglobals.h"
#include "installer/installerlist.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/scombobox.h"
#include "platform/vcl/sgauge.h"
#include "platform/vcl/simage.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/sweblabel.h"
#include "platform/win/drives.h"
#include "platform/win/registry.h"
#include "tests/support/pewriter.h"
#include "tests/support/tempdir.h"
#include "vtlib/core/product/appinfolist.h"
#include "vtlib/core/log/logger.h"
#include "vtlib/core/product/tamrixapp.h"
#include "vtlib/genel/vtgenelcmp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace vt::test {

// Sets an environment variable for the life of the object, then restores the old state.
class TScopedEnv {
public:
    TScopedEnv(const char* AName, const QString& AValue) : FName(AName)
    {
        if (qEnvironmentVariableIsSet(AName))
            FOld = qgetenv(AName);
        qputenv(AName, AValue.toUtf8());
    }
    ~TScopedEnv()
    {
        if (FOld)
            qputenv(FName, *FOld);
        else
            qunsetenv(FName);
    }
    TScopedEnv(const TScopedEnv&) = delete;
    TScopedEnv& operator=(const TScopedEnv&) = delete;

private:
    const char* FName;
    std::optional<QByteArray> FOld;
};

// The machine: drives C and D, the registry and the temporary folder in the test's own folder,
// the install root C:\VELTROSA\Tamrix9 with the installer in "Kurulum" as the running program,
// the product entries and the program's ending (which only notes its code). No window, no widget.
class InstallerMachineTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        QDir().mkpath(Path("drives/C"));
        QDir().mkpath(Path("drives/D"));
        QDir().mkpath(Path("tmp"));
        FDrives.emplace("TAMRIX_DRIVES_ROOT", Path("drives"));
        FRegistry.emplace("TAMRIX_REGISTRY_ROOT", Path("reg"));
        FTemp.emplace("TMPDIR", Path("tmp"));
        Root = win::MapWindowsPath(QStringLiteral("C:\\VELTROSA\\Tamrix9"));
        ProgramDir = Root + QStringLiteral("/Kurulum/");
        QDir().mkpath(ProgramDir);
        SetProgramExeFile(ProgramDir + QStringLiteral("kurulum.exe"));
        SetProgramFolder(ProgramDir);
        SetIsTurkishUI(true);
        ResetProducts();
        TTamrixApp::SetDefaultApp(QStringLiteral("QVA"), 9, false);
        FOldHalt = SetInstallerHaltProc([this](int ACode) { HaltCodes << ACode; });
    }

    void TearDown() override
    {
        FreeInstallerList();
        SetInstallerHaltProc(std::move(FOldHalt));
        ResetProducts();
        SetProgramFolder(QString());
        SetProgramExeFile(QString());
        FTemp.reset();
        FRegistry.reset();
        FDrives.reset();
    }

    static void ResetProducts()
    {
        FreeInstallerList();
        TamrixAppShutdown();
        AppInfoListShutdown();
        TranslatorShutdown();
    }

    // The product entry of the code.
    static TAppInfo* App(const QString& ACode) { return GlobalAppList()->AddOrGet(ACode); }

    // Makes the product installed: its executable with the version, read at once.
    static void Install(const QString& ACode, const QString& AVersion)
    {
        TAppInfo* app = App(ACode);
        QDir().mkpath(app->AppFolder());
        ASSERT_TRUE(WritePeWithVersion(app->ExeFile(), {{QStringLiteral("ProductVersion"), AVersion}}));
        app->Refresh();
    }

    // What the web catalogue would give the product: its installable versions (the first one is
    // also its web version), each downloadable from AURLs' entry of the same place, or from
    // "https://www.veltrosa.example/setup/<version>.zip" beyond them.
    static void Offer(const QString& ACode, const QStringList& AVersions, const QStringList& AURLs = {})
    {
        TAppInfo* app = App(ACode);
        for (qsizetype i = 0; i < AVersions.size(); ++i) {
            const QString url = i < AURLs.size() ? AURLs[i]
                                                 : QStringLiteral("https://www.veltrosa.example/setup/")
                                                       + AVersions[i] + QStringLiteral(".zip");
            app->AddVersions(AVersions[i], url);
            if (i == 0)
                SetVersiyon(*app->vWeb(), AVersions[i], url);
        }
    }

    // What the control-panel computer offers of the product.
    static void OfferOnPanel(const QString& ACode, const QString& AVersion, const QString& AURL)
    {
        SetVersiyon(*App(ACode)->vKpSetup(), AVersion, AURL);
    }

    // The folder packages go to.
    QString TempFolder() const { return ProgramDir + QLatin1String(FolderNameTemp) + u'/'; }

    QString Root;        // C:\VELTROSA\Tamrix9, without a trailing "/"
    QString ProgramDir;  // its folder "Kurulum", with a trailing "/"
    QList<int> HaltCodes;

private:
    std::optional<TScopedEnv> FDrives, FRegistry, FTemp;
    TInstallerHaltProc FOldHalt;
};

// The machine with the installer's list, a row area, and the helper component whose message hook
// collects what the user would be told.
class InstallerTest : public InstallerMachineTest {
protected:
    void SetUp() override
    {
        InstallerMachineTest::SetUp();
        Genel = std::make_unique<TVtGenelCmp>();
        Genel->FOnMessageHook = [this](bool& AAccept, TMesajHookType, const QString& AText, int&) {
            Messages << AText;
            AAccept = true;
        };
        FOldSettings = SetRunSettingsProc([this] { return Settings; });
        FOldFolder = SetSelectFolderProc([this](const QString& ATitle, const QString&) {
            FolderTitles << ATitle;
            return ChosenFolder;
        });
        RowArea = std::make_unique<QWidget>();
        RowArea->resize(740, 600);
    }

    void TearDown() override
    {
        FreeInstallerList();
        RowArea.reset();
        Genel.reset();
        SetSelectFolderProc(std::move(FOldFolder));
        SetRunSettingsProc(std::move(FOldSettings));
        InstallerMachineTest::TearDown();
    }

    // The row of the product; nullptr when it has none.
    static TAppPanel* RowOf(const QString& ACode) { return TInstallerList::Row(App(ACode)); }

    // The installer's list with a row per product in the row area.
    void BuildRows()
    {
        InitInstallerList();
        InstallerList()->LoadPanel(RowArea.get());
    }

    // The class library's Visible and Enabled of a control.
    static bool Shown(const QWidget* AControl) { return AControl && !AControl->isHidden(); }
    static bool Enabled(const QWidget* AControl)
    {
        return AControl && !AControl->testAttribute(Qt::WA_Disabled);
    }

    TRunSettings Settings;
    QString ChosenFolder;
    QStringList FolderTitles;
    QStringList Messages;
    std::unique_ptr<TVtGenelCmp> Genel;
    std::unique_ptr<QWidget> RowArea;

private:
    TRunSettingsProc FOldSettings;
    TSelectFolderProc FOldFolder;
};

}  // namespace vt::test
