// The skin manager's settings file per computer, the skins it offers, the palette shift, and the
// settings dialog's live changes, saving and undoing.
#include "vtlib/controls/sskinmanagervt.h"
#include "vtlib/controls/tests/fakevtgenel.h"
#include "vtlib/controls/vtalphacontrol.h"
#include "vtlib/controls/vtskinsettingf.h"

#include "platform/vcl/application.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/scombobox.h"
#include "platform/vcl/sdirectoryedit.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/strackbar.h"
#include "platform/vcl/tests/windowtest.h"
#include "tests/support/lockedfolder.h"
#include "tests/support/modaldriver.h"
#include "tests/support/tempdir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace vt {
namespace {

using test::TModalDriver;
using vcl::test::Pump;
using vcl::test::SavePicture;

// A helper component on a computer of a chosen name.
class TNamedComputer : public test::TFakeVtGenel {
public:
    using TFakeVtGenel::TFakeVtGenel;
    QString GetMachine() override { return Machine; }
    QString Machine = QStringLiteral("KASA1");
};

// Each test gets a temporary folder and a fake helper installed through a scope. It also gets a
// skins folder holding two skin files, one with an upper-case extension, plus one text file, and
// an empty Settings folder for the per-computer files.
class SkinTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Scope is built from *Fake, so Fake must exist first. Scope is declared after Fake, so it
        // is also destroyed before Fake.
        Fake = std::make_unique<TNamedComputer>(Path());
        Scope = std::make_unique<test::TFakeVtGenelScope>(*Fake);
        QDir().mkpath(Path(QStringLiteral("drives/c/VELTROSA/SKINS")));
        WriteFile(QStringLiteral("drives/c/VELTROSA/SKINS/Mavi.asz"), "skin");
        WriteFile(QStringLiteral("drives/c/VELTROSA/SKINS/Gece.ASZ"), "skin");
        WriteFile(QStringLiteral("drives/c/VELTROSA/SKINS/okubeni.txt"), "text");
        qputenv("TAMRIX_DRIVES_ROOT", Path(QStringLiteral("drives")).toUtf8());
        Settings = Path(QStringLiteral("Settings"));
        QDir().mkpath(Settings);
    }
    void TearDown() override
    {
        // The variable is process-wide, so it is unset here so that later tests do not see this
        // test's folder.
        qunsetenv("TAMRIX_DRIVES_ROOT");
        Scope.reset();
    }

    // The path is hard-coded for KASA1, so it only matches while Fake->Machine keeps its default.
    QString SettingsFile() const { return Settings + QStringLiteral("/Skin_KASA1.ini"); }
    QStringList Lines() const
    {
        QString text = QString::fromUtf8(ReadFile(SettingsFile()));
        // A byte-order mark, if the writer adds one, is dropped so the first line compares equal
        // to "[SKIN]".
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        // Splitting on LF or CRLF and skipping empty parts makes the line comparisons independent
        // of the writer's line endings.
        return text.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    }

    std::unique_ptr<TNamedComputer> Fake;
    std::unique_ptr<test::TFakeVtGenelScope> Scope;
    QString Settings;
};

TEST_F(SkinTest, AComputerWithoutSettingsGetsTheDefaults)
{
    TsSkinManagerVT manager;
    manager.SetDefaultActive(true);
    manager.SetHueOffset(40);
    // The folder is set after the defaults. With no file present, those defaults survive: Active
    // stays true and the hue stays at 40.
    manager.SetIniDizini(Settings);
    EXPECT_EQ(manager.GetFileName(), SettingsFile());
    EXPECT_TRUE(manager.Active());
    EXPECT_EQ(manager.SkinName(), "Topaz (internal)");
    EXPECT_EQ(manager.SkinDirectory(), "C:\\VELTROSA\\SKINS");
    EXPECT_EQ(manager.HueOffset(), 40);  // left as it was
    EXPECT_EQ(manager.SkinFolder(), Path(QStringLiteral("drives/c/VELTROSA/SKINS")));
    // The internal skin comes first, then the folder's skins sorted by name (Gece before Mavi),
    // without extensions.
    EXPECT_EQ(manager.GetSkinNames(), QStringList({"Topaz (internal)", "Gece", "Mavi"}));

    // A folder on a drive this computer does not have offers only the internal skin.
    manager.SetSkinDirectory(QStringLiteral("Q:\\SKINS"));
    // Q: has no folder under the drive root, so only the internal skin is offered, just as for a
    // folder that does not exist.
    EXPECT_EQ(manager.GetSkinNames(), QStringList({"Topaz (internal)"}));
    manager.SetSkinDirectory(Path(QStringLiteral("nowhere")));
    EXPECT_EQ(manager.GetSkinNames(), QStringList({"Topaz (internal)"}));
}

TEST_F(SkinTest, TwoComputersKeepSeparateFilesAndTheFileIsReadWhole)
{
    // The fields, in the order the written lines show: active, name, hue, saturation, skin folder,
    // window animation, extended borders.
    WriteSkinSettings(SettingsFile(), {true, QStringLiteral("Mavi"), 120, -30, QStringLiteral("C:\\VELTROSA\\SKINS"), true, true});
    EXPECT_EQ(Lines(), QStringList({"[SKIN]", "ACTIVE=1", "NAME=Mavi", "HUE=120", "SATURATION=-30",
                                    "SKINDIR=C:\\VELTROSA\\SKINS", "WINDOWANIMATION=1", "EXTENDEDBORDERS=1"}));
    TsSkinManagerVT manager;
    manager.SetIniDizini(Settings);
    EXPECT_TRUE(manager.Active());
    EXPECT_EQ(manager.SkinName(), "Mavi");
    EXPECT_EQ(manager.HueOffset(), 120);
    EXPECT_EQ(manager.Saturation(), -30);
    EXPECT_TRUE(manager.ExtendedBorders());
    // The single WINDOWANIMATION=1 switch turns on all four show/hide effects for forms and
    // dialogs.
    for (const vcl::TacAnimEffect* effect : {&manager.AnimEffects.FormShow, &manager.AnimEffects.FormHide,
                                             &manager.AnimEffects.DialogShow, &manager.AnimEffects.DialogHide})
        EXPECT_TRUE(effect->Active);

    // The name is changed before the second manager reads the folder, so it looks for
    // Skin_KASA2.ini. That file does not exist, so it gets the defaults.
    Fake->Machine = QStringLiteral("KASA2");
    TsSkinManagerVT other;
    other.SetIniDizini(Settings);
    EXPECT_EQ(other.GetFileName(), Settings + QStringLiteral("/Skin_KASA2.ini"));
    EXPECT_FALSE(other.Active());
    EXPECT_EQ(other.SkinName(), "Topaz (internal)");
}

TEST_F(SkinTest, WhileActiveHueAndSaturationShiftThePalette)
{
    // The palette is taken before any manager exists, so every later comparison is against the
    // untouched palette.
    const QPalette before = QApplication::palette();
    {
        TsSkinManagerVT manager;  // the first manager of the process is the default one
        // The palette checks below rely on this manager being the default one. If an earlier
        // manager had claimed that role, the test stops here.
        ASSERT_EQ(vcl::TsSkinManager::DefaultManager(), &manager);
        manager.SetHueOffset(180);
        EXPECT_EQ(QApplication::palette(), before);  // not while skinning is off
        manager.SetActive(true);
        const QColor highlight = QApplication::palette().color(QPalette::Highlight);
        // With hue 180 and saturation 0, the applied palette equals the one ShiftedPalette
        // computes from the original.
        EXPECT_EQ(highlight, vcl::TsSkinManager::ShiftedPalette(before, 180, 0).color(QPalette::Highlight));
        EXPECT_NE(highlight, before.color(QPalette::Highlight));
        manager.SetActive(false);
        EXPECT_EQ(QApplication::palette(), before);
        // Skinning is turned on again so that the check after the block shows that destroying an
        // active manager restores the palette.
        manager.SetActive(true);
    }
    EXPECT_EQ(QApplication::palette(), before);  // the manager went, its shift with it
    const QPalette grey = vcl::TsSkinManager::ShiftedPalette(before, 90, 50);
    // With a 90 shift and saturation 50, the Window colour's hue still comes out equal to the
    // original's.
    EXPECT_EQ(grey.color(QPalette::Window).hsvHue(), before.color(QPalette::Window).hsvHue());
}

class SkinDialogTest : public SkinTest {
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        // Every dialog test starts from this file: active, Mavi, hue 36, saturation 10, animation
        // and extended borders off.
        WriteSkinSettings(SettingsFile(), {true, QStringLiteral("Mavi"), 36, 10, QStringLiteral("C:\\VELTROSA\\SKINS"), false, false});
        Manager = std::make_unique<TsSkinManagerVT>();
        Manager->SetIniDizini(Settings);
    }
    void TearDown() override
    {
        // The manager is destroyed while the fake scope and the drive-root variable are still in
        // place.
        Manager.reset();
        SkinTest::TearDown();
    }

    std::unique_ptr<TVtSkinSettingF> ShownDialog()
    {
        auto form = std::make_unique<TVtSkinSettingF>();
        // The manager is linked before show(), and Pump() then lets the showing run, so the
        // controls hold the manager's values when the caller gets the form.
        form->SkinManager = Manager.get();
        form->show();
        Pump();
        return form;
    }

    std::unique_ptr<TsSkinManagerVT> Manager;
};

TEST_F(SkinDialogTest, ShowsTheManagersStateAndChangesItLive)
{
    auto form = ShownDialog();
    EXPECT_EQ(form->ClientWidth(), 398);
    EXPECT_EQ(form->DirEditTEMA->text(), "C:\\VELTROSA\\SKINS");
    EXPECT_TRUE(form->CheckTema->Checked());
    // The combo lists the same names as GetSkinNames, and the selection matches the file's NAME.
    EXPECT_EQ(form->ComboTEMA->Items(), QStringList({"Topaz (internal)", "Gece", "Mavi"}));
    EXPECT_EQ(form->ComboTEMA->Text(), "Mavi");
    EXPECT_EQ(form->sTrackBar1->Position(), 36);
    EXPECT_EQ(form->sLabel1->Caption(), "36");
    EXPECT_EQ(form->sLabel2->Caption(), "10");
    SavePicture(form.get(), QStringLiteral("skinsettings.png"));

    form->CheckTema->SetChecked(false);
    EXPECT_FALSE(Manager->Active());
    form->ComboTEMA->SetItemIndex(1);
    // The change handler is called directly after index 1 (Gece) is chosen.
    form->ComboTEMAChange();
    EXPECT_EQ(Manager->SkinName(), "Gece");
    form->sTrackBar1->SetPosition(72);
    EXPECT_EQ(Manager->HueOffset(), 36);  // only when the mouse is released
    // Moving the track bar alone leaves the hue at 36. Only the mouse release passes 72 to the
    // manager and the label.
    QTest::mouseRelease(form->sTrackBar1, Qt::LeftButton);
    EXPECT_EQ(Manager->HueOffset(), 72);
    EXPECT_EQ(form->sLabel1->Caption(), "72");
    EXPECT_TRUE(Manager->AnimEffects.SkinChanging.Active);
    form->CheckAnimation->SetChecked(true);
    EXPECT_TRUE(Manager->AnimEffects.DialogHide.Active);
    form->CheckBoxExtendedBorder->SetChecked(true);
    EXPECT_TRUE(Manager->ExtendedBorders());

    QString folder = Path(QStringLiteral("other"));
    QDir().mkpath(folder);
    // Accepting an empty folder updates the manager's skin folder and reloads the combo with only
    // the internal skin, so the selection becomes -1.
    form->DirEditTEMA->AcceptFolder(folder);
    EXPECT_EQ(Manager->SkinDirectory(), folder);
    EXPECT_EQ(form->ComboTEMA->Items(), QStringList({"Topaz (internal)"}));
    EXPECT_EQ(form->ComboTEMA->ItemIndex(), -1);  // "Gece" is not there
}

TEST_F(SkinDialogTest, KapatUndoesTheLiveChanges)
{
    TModalDriver driver;
    // The handler runs on the modal settings window while Customize blocks inside its loop.
    driver.Handle([this](QWidget* window) {
        auto* form = static_cast<TVtSkinSettingF*>(window);
        form->CheckTema->SetChecked(false);
        form->sTrackBar2->SetPosition(-50);
        // The mouse-up handler is called directly; like the hue bar, saturation reaches the
        // manager only on it.
        form->sTrackBar2MouseUp();
        EXPECT_EQ(Manager->Saturation(), -50);
        TModalDriver::PressButton(window, QStringLiteral("Kapat"));
    });
    Manager->Customize();
    // A count of zero shows that no window other than the one handled appeared.
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    EXPECT_TRUE(Manager->Active());
    EXPECT_EQ(Manager->Saturation(), 10);
    // Index 4 is the SATURATION line. Kapat put back 10, the value from before the dialog opened,
    // both in the manager and in the file.
    EXPECT_EQ(Lines().value(4), "SATURATION=10");
    EXPECT_EQ(Fake->Translated.size(), 0);  // no helper component linked
}

TEST_F(SkinDialogTest, TamamAndEscapeSaveTheControlsInOrder)
{
    Manager->VtGenel1.SetComponent(Fake.get());
    TModalDriver driver;
    driver.Handle([](QWidget* window) {
        auto* form = static_cast<TVtSkinSettingF*>(window);
        form->ComboTEMA->SetItemIndex(-1);  // no skin chosen: an empty name is saved
        form->sTrackBar1->SetPosition(300);
        form->CheckAnimation->SetChecked(true);
        // Escape saves just as Tamam does: the file below holds the values set above.
        QTest::keyClick(window, Qt::Key_Escape);
    });
    Manager->Customize();
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    EXPECT_EQ(Lines(), QStringList({"[SKIN]", "ACTIVE=1", "NAME=", "HUE=300", "SATURATION=10",
                                    "SKINDIR=C:\\VELTROSA\\SKINS", "WINDOWANIMATION=1", "EXTENDEDBORDERS=0"}));
    EXPECT_GE(Fake->Translated.size(), 1);  // translated through the linked component

    // Re-reading the file keeps the empty name instead of falling back to the internal skin.
    Manager->AyarYukle();
    EXPECT_EQ(Manager->SkinName(), "");
    EXPECT_EQ(Manager->HueOffset(), 300);
}

TEST_F(SkinDialogTest, AnUnwritableFileIsReportedAndTheDialogStays)
{
    // The file is removed so that saving has to create it inside the locked folder.
    QFile::remove(SettingsFile());
    test::TLockedFolder locked(Settings);
    // Locking can fail on some systems, so the test is skipped rather than failed.
    if (!locked.Locked())
        GTEST_SKIP() << "the folder cannot be locked here";
    TModalDriver driver;
    QString error;
    driver.Handle([&](QWidget* window) {
        // The inner driver is set up before Tamam is pressed so that it catches the error box
        // raised while saving.
        TModalDriver inner;
        inner.Handle([&error](QWidget* box) {
            error = TModalDriver::TextsOf(box);
            box->close();
        });
        TModalDriver::PressButton(window, QStringLiteral("Tamam"));
        // A failed save leaves the dialog open. Kapat then closes it so that Customize returns.
        EXPECT_TRUE(window->isVisible());
        TModalDriver::PressButton(window, QStringLiteral("Kapat"));
    });
    Manager->Customize();
    // The reported error names the settings file.
    EXPECT_TRUE(error.contains(QStringLiteral("Skin_KASA1.ini"))) << error.toStdString();
}

TEST_F(SkinDialogTest, MessageParamsNameOnlyLiveManagers)
{
    // Only the address of a live manager maps back to it. Both an arbitrary value and the address
    // of a destroyed manager give nullptr.
    EXPECT_EQ(TsSkinManagerVT::FromMessageParam(quintptr(Manager.get())), Manager.get());
    EXPECT_EQ(TsSkinManagerVT::FromMessageParam(0x1234), nullptr);
    const quintptr gone = quintptr(Manager.get());
    Manager.reset();
    EXPECT_EQ(TsSkinManagerVT::FromMessageParam(gone), nullptr);
}

}  // namespace
}  // namespace vt
