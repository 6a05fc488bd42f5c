// The edit controls' look menu: the shared menu and the stored looks of "InputStyle.ini", the
// switch that turns them off, the settings dialog that stores a changed look (and nothing for an
// unchanged one), the default look, and the file following the logged-in user.
#include "vtlib/genel/tests/formgosterforms.h"
#include "vtlib/genel/tests/genelfixture.h"

#include "vtlib/genel/customcontextmenu.h"
#include "vtlib/genel/f_ccmenuf.h"

#include "platform/rtl/inifiles.h"
#include "platform/vcl/color.h"
#include "platform/vcl/font.h"
#include "platform/vcl/fontdialog.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/scolorselect.h"
#include "platform/vcl/sbitbtn.h"
#include "platform/vcl/tests/windowtest.h"
#include "tests/support/modaldriver.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFontDialog>
#include <QMenu>

#include <gtest/gtest.h>

namespace vt::test {
namespace {

using namespace Qt::StringLiterals;

class LookMenuTest : public GenelTest {
protected:
    void SetUp() override
    {
        GenelTest::SetUp();
        Genel->LoginUserName = u"ahmet"_s;
        // Every message is accepted and its text recorded, so no message box waits for a click
        // during a test.
        Genel->FOnMessageHook = [this](bool& Accept, TMesajHookType, const QString& Text, int&) {
            Accept = true;
            Messages.append(Text);
        };
    }

    void TearDown() override
    {
        // Drops the shared look form so that the next test starts without one; this runs before
        // the base teardown.
        TCustomContextMenu::Finalize();
        GenelTest::TearDown();
    }

    // The file lives in the ini folder, which the expectations below show depends on the logged-in
    // user.
    QString StyleFile() const { return Genel->IniDizini() + u"InputStyle.ini"_s; }
    // WriteFile takes a path relative to the test folder, so the folder and its separator are cut
    // off.
    void WriteStyle(const QByteArray& AText) { WriteFile(StyleFile().mid(Path().size() + 1), AText); }

    // Opens the menu on AEdit as a right click does.
    void OpenMenu(QWidget* AEdit)
    {
        // The signal is emitted directly, as a right click would emit it. The menu is hidden if it
        // came up, so no popup stays open.
        emit AEdit->customContextMenuRequested(QPoint(2, 2));
        if (QMenu* menu = TCustomContextMenu::StyleForm()->CustomPopupMenu->Menu())
            menu->hide();
    }

    // Runs "Görünüm Ayarı": the panel dialog comes up, AInDialog acts in it, then "Tamam" (or
    // what AInDialog pressed) ends it.
    void LookSettings(std::function<void(QWidget* ADialog)> AInDialog, bool APressOk = true)
    {
        // Tamam is pressed only if the dialog is still visible, because AInDialog may already have
        // closed it.
        Driver.Handle([=](QWidget* dialog) {
            if (AInDialog)
                AInDialog(dialog);
            if (dialog->isVisible() && APressOk)
                TModalDriver::PressButton(dialog, u"Tamam"_s);
        });
        // The action shows the dialog modally; the queued handler runs while it is open.
        TCustomContextMenu::StyleForm()->ActionGorunumAyari->Execute();
    }

    // Chooses AFont and AColor in the font dialog the next modal window is.
    void NextFont(const QFont& AFont, vcl::TColor AColor)
    {
        Driver.Handle([=](QWidget* window) {
            // The font window is expected to contain a QFontDialog and a combo named ColorList
            // whose item data are TColor values.
            window->findChild<QFontDialog*>()->setCurrentFont(AFont);
            auto* colors = window->findChild<QComboBox*>(u"ColorList"_s);
            colors->setCurrentIndex(colors->findData(AColor));
            TModalDriver::PressButton(window, u"OK"_s);
        });
    }

    TModalDriver Driver;
    QStringList Messages;
};

TEST_F(LookMenuTest, NothingIsMadeWithoutAHelperComponent)
{
    // Without the helper component, Initalize reports false, and no form or menu is made or
    // attached.
    Genel.reset();
    TStokF stok;
    EXPECT_FALSE(TCustomContextMenu::Initalize());
    TCustomContextMenu::AddComponentContextMenu(&stok);
    EXPECT_EQ(TCustomContextMenu::StyleForm(), nullptr);
    EXPECT_EQ(vcl::GetPopupMenu(stok.EditKod), nullptr);
}

TEST_F(LookMenuTest, TheFirstInitialisationMakesTheMenuAndLaterOnesReloadTheFile)
{
    EXPECT_TRUE(TCustomContextMenu::Initalize());
    TF_CCMenuF* form = TCustomContextMenu::StyleForm();
    ASSERT_NE(form, nullptr);
    QStringList captions;
    vcl::TMenuItem* items = form->CustomPopupMenu->Items();
    for (int i = 0; i < items->Count(); ++i)
        captions.append(items->Items(i)->Caption());
    EXPECT_EQ(captions, (QStringList{u"Geri Al"_s, u"-"_s, u"Kes"_s, u"Kopyala"_s, u"Yapıştır"_s, u"Sil"_s, u"-"_s,
                                     u"Tümünü Seç"_s, u"-"_s, u"Görünüm Ayarı"_s}));
    // The panel size is fixed and checked here.
    EXPECT_EQ(form->PanelFontStyle->size(), QSize(353, 217));
    WriteStyle("[STYLE_STATE]\r\nENABLED=0\r\n");
    // Writing the file alone changes nothing. Enabled still reports true until a later Initalize
    // rereads the file; that call returns false and keeps the same form.
    EXPECT_TRUE(TCustomContextMenu::Enabled());
    EXPECT_FALSE(TCustomContextMenu::Initalize());
    EXPECT_EQ(TCustomContextMenu::StyleForm(), form);
    EXPECT_FALSE(TCustomContextMenu::Enabled());

    // The component's wiring initialises it and its end finalises it.
    TCustomContextMenu::Finalize();
    // Setting the component, even with null arguments, initialises the menu, and destroying the
    // component finalises it.
    Genel->SetComponent(nullptr, nullptr, nullptr, nullptr, TDBLink(), nullptr, nullptr, dtTimeStamp, nullptr, nullptr);
    EXPECT_NE(TCustomContextMenu::StyleForm(), nullptr);
    Genel.reset();
    EXPECT_EQ(TCustomContextMenu::StyleForm(), nullptr);
}

TEST_F(LookMenuTest, EditsGetTheSharedMenuAndTheirStoredLook)
{
    // Sections are named form class, underscore, control name. The expectations show that
    // COLOR=255 gives clRed, FONT_COLOR=8388608 gives clNavy, and FONT_STYLE=3 gives bold and
    // italic without underline.
    WriteStyle("[TStokF_EditKod]\r\nCOLOR=255\r\nFONT_COLOR=8388608\r\nFONT_SIZE=14\r\nFONT_NAME=DejaVu Serif\r\n"
               "FONT_STYLE=3\r\n[TCariF_EditUnvan]\r\nCOLOR=abc\r\nFONT_SIZE=11\r\n");
    TStokF stok;
    const QRect bounds = stok.EditKod->geometry();
    TCustomContextMenu::AddComponentContextMenu(&stok);
    EXPECT_EQ(vcl::GetPopupMenu(stok.EditKod), TCustomContextMenu::StyleForm()->CustomPopupMenu);
    EXPECT_EQ(vcl::ControlColor(stok.EditKod), vcl::clRed);
    EXPECT_EQ(vcl::ControlFontColor(stok.EditKod), vcl::clNavy);
    EXPECT_EQ(stok.EditKod->font().pointSize(), 14);
    EXPECT_EQ(stok.EditKod->font().family(), u"DejaVu Serif"_s);
    EXPECT_TRUE(stok.EditKod->font().bold());
    EXPECT_TRUE(stok.EditKod->font().italic());
    EXPECT_FALSE(stok.EditKod->font().underline());
    // The larger font must not change the edit's geometry.
    EXPECT_EQ(stok.EditKod->geometry(), bounds);

    // A value that is no number keeps the control's own; an edit with a menu of its own keeps it
    // and its look; controls of a frame are not visited.
    TCariF cari;
    vcl::TPopupMenu own;
    vcl::SetPopupMenu(cari.Bakiye, &own);
    const vcl::TColor before = vcl::ControlColor(cari.EditUnvan);
    TCustomContextMenu::AddComponentContextMenu(&cari);
    EXPECT_EQ(vcl::ControlColor(cari.EditUnvan), before);
    EXPECT_EQ(cari.EditUnvan->font().pointSize(), 11);
    EXPECT_EQ(vcl::GetPopupMenu(cari.Bakiye), &own);
    EXPECT_EQ(vcl::GetPopupMenu(cari.FiltreAd), TCustomContextMenu::StyleForm()->CustomPopupMenu);
    // Ozet is a frame on the form, so its edit gets no menu.
    EXPECT_EQ(vcl::GetPopupMenu(cari.Ozet->FiltreKod), nullptr);
    EXPECT_EQ(vcl::GetPopupMenu(cari.ComboGrup), nullptr);  // no edit control
}

TEST_F(LookMenuTest, SwitchedOffNoEditGetsTheMenuOrALook)
{
    // With ENABLED=0, neither the menu nor the stored COLOR is applied.
    WriteStyle("[STYLE_STATE]\r\nENABLED=0\r\n[TStokF_EditKod]\r\nCOLOR=255\r\n");
    TStokF stok;
    TCustomContextMenu::AddComponentContextMenu(&stok);
    EXPECT_EQ(vcl::GetPopupMenu(stok.EditKod), nullptr);
    EXPECT_NE(vcl::ControlColor(stok.EditKod), vcl::clRed);
}

TEST_F(LookMenuTest, AnUnchangedLookStoresNothingAndAChangedOneIsStoredAndShown)
{
    TStokF stok;
    TCustomContextMenu::AddComponentContextMenu(&stok);
    OpenMenu(stok.EditKod);
    TF_CCMenuF* form = TCustomContextMenu::StyleForm();
    // Opening the menu records the edit and its section for the settings dialog.
    EXPECT_EQ(form->FCustomEdit, stok.EditKod);
    EXPECT_EQ(form->SectionName, u"TStokF_EditKod"_s);
    LookSettings(nullptr);
    // OK with nothing changed writes no file at all.
    EXPECT_FALSE(QFile::exists(StyleFile()));

    // A bigger font only: all five keys, the control changes at once and keeps its height.
    const QRect bounds = stok.EditKod->geometry();
    QFont bigger = stok.EditKod->font();
    bigger.setPointSize(bigger.pointSize() + 5);
    LookSettings([&](QWidget* dialog) {
        vcl::test::SavePicture(dialog, u"f_ccmenuf.png"_s);
        // The font colour passed is the control's own when that is black, otherwise navy, so only
        // the size is meant to differ.
        NextFont(bigger, vcl::ControlFontColor(stok.EditKod) == vcl::clBlack ? vcl::clBlack : vcl::clNavy);
        // This button opens the font window that NextFont queued a handler for.
        form->sBitBtnAS5->Click();
    });
    {
        const TMemIniFile ini(StyleFile());
        TStringList keys;
        ini.ReadSection(u"TStokF_EditKod"_s, keys);
        // All five keys are written even though only the size changed.
        EXPECT_EQ(keys.Count(), 5);
        EXPECT_EQ(ini.ReadInteger(u"TStokF_EditKod"_s, u"FONT_SIZE"_s, 0), bigger.pointSize());
    }
    EXPECT_EQ(stok.EditKod->font().pointSize(), bigger.pointSize());
    EXPECT_EQ(stok.EditKod->geometry(), bounds);

    // Colour and font colour; confirming the same choice again leaves the file as it is.
    LookSettings([&](QWidget*) {
        NextFont(stok.EditKod->font(), vcl::clMaroon);
        form->sBitBtnAS5->Click();
        // Queued after the font handler because the colour dialog opens second, from
        // ColorSelectArkaPlan.
        Driver.Handle([](QWidget* window) {
            auto* chooser = qobject_cast<QColorDialog*>(window);
            chooser->setCurrentColor(QColor(255, 255, 0));
            chooser->accept();
        });
        form->ColorSelectArkaPlan->click();
    });
    EXPECT_EQ(vcl::ControlColor(stok.EditKod), vcl::clYellow);
    EXPECT_EQ(vcl::ControlFontColor(stok.EditKod), vcl::clMaroon);
    const QByteArray stored = ReadFile(StyleFile());
    // The expectations show yellow stored as 65535 and maroon as 128.
    EXPECT_TRUE(stored.contains("COLOR=65535"));
    EXPECT_TRUE(stored.contains("FONT_COLOR=128"));
    OpenMenu(stok.EditKod);
    LookSettings(nullptr);
    // Confirming the same look again must leave the file byte for byte as it was.
    EXPECT_EQ(ReadFile(StyleFile()), stored);
    // Cancel stores nothing either.
    OpenMenu(stok.EditKod);
    LookSettings([&](QWidget* dialog) { TModalDriver::PressButton(dialog, u"İptal"_s); }, false);
    EXPECT_EQ(ReadFile(StyleFile()), stored);
    EXPECT_EQ(Driver.UnexpectedCount(), 0);

    // Opened again, also after the program started anew, the form shows the look.
    QPointer<vcl::TForm> again;
    // A newly shown form gets the stored look. After the component is rebuilt, LoginUserName is
    // set again so that the same user's file is read.
    Genel->FormGoster(TFormClass::Of<TStokF>(), again, false);
    EXPECT_EQ(vcl::ControlColor(static_cast<TStokF*>(again.data())->EditKod), vcl::clYellow);
    delete again.data();
    TCustomContextMenu::Finalize();
    Genel.reset();
    Genel = std::make_unique<TVtGenelCmp>();
    Genel->LoginUserName = u"ahmet"_s;
    Genel->FormGoster(TFormClass::Of<TStokF>(), again, false);
    auto* restarted = static_cast<TStokF*>(again.data());
    EXPECT_EQ(vcl::ControlColor(restarted->EditKod), vcl::clYellow);
    EXPECT_EQ(restarted->EditKod->font().pointSize(), bigger.pointSize());
    delete again.data();
}

TEST_F(LookMenuTest, TheDefaultLookRemovesTheSectionAndTheControlChangesOnlyWhenOpenedAgain)
{
    WriteStyle("[TStokF_EditKod]\r\nCOLOR=255\r\n[TStokF_Diger]\r\nCOLOR=1\r\n");
    TStokF stok;
    TCustomContextMenu::AddComponentContextMenu(&stok);
    OpenMenu(stok.EditKod);
    TF_CCMenuF* form = TCustomContextMenu::StyleForm();
    // sBitBtnAS1 chooses the default look. Its only message asks for the form to be reopened.
    LookSettings([&](QWidget*) { form->sBitBtnAS1->Click(); });
    EXPECT_EQ(Messages, QStringList{u"Ayarların aktif olabilmesi için formu yeniden açınız."_s});
    const TMemIniFile ini(StyleFile());
    // Only this control's section is removed; the other section stays.
    EXPECT_FALSE(ini.SectionExists(u"TStokF_EditKod"_s));
    EXPECT_TRUE(ini.SectionExists(u"TStokF_Diger"_s));
    // The open control keeps its red; a form opened afterwards no longer gets it.
    EXPECT_EQ(vcl::ControlColor(stok.EditKod), vcl::clRed);
    TStokF again;
    TCustomContextMenu::AddComponentContextMenu(&again);
    EXPECT_NE(vcl::ControlColor(again.EditKod), vcl::clRed);
}

TEST_F(LookMenuTest, SectionsFollowTheFormClassAndTheUser)
{
    WriteStyle("[TStokF_EditKod]\r\nCOLOR=255\r\n[TCariF_EditKod]\r\nCOLOR=65280\r\n");
    TStokF first;
    TStokF second;
    TCariF cari;
    // An EditKod is added to TCariF, so the same control name appears under two form classes.
    auto* cariKod = Owned(&cari, new vcl::TsMaskEdit(&cari), "EditKod");
    for (QObject* form : QList<QObject*>{&first, &second, &cari})
        TCustomContextMenu::AddComponentContextMenu(form);
    // Two forms of the same class share one section, while TCariF reads its own; the expectations
    // show 65280 giving clLime.
    EXPECT_EQ(vcl::ControlColor(first.EditKod), vcl::clRed);
    EXPECT_EQ(vcl::ControlColor(second.EditKod), vcl::clRed);
    EXPECT_EQ(vcl::ControlColor(cariKod), vcl::clLime);

    // Another user: the next form reads that user's file.
    Genel->LoginUserName = u"ayse"_s;
    // With the new user, StyleFile names that user's file, so this write does not touch ahmet's.
    // The expectation shows 16711680 giving clBlue.
    WriteStyle("[TStokF_EditKod]\r\nCOLOR=16711680\r\n");
    TStokF hers;
    TCustomContextMenu::AddComponentContextMenu(&hers);
    EXPECT_EQ(vcl::ControlColor(hers.EditKod), vcl::clBlue);
}

}  // namespace
}  // namespace vt::test
