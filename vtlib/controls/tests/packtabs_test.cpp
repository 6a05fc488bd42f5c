// The tab strips over the pack controls: the chrome strip and the tab menu keep one tab per child
// form through opening, retitling, activation, minimising and closing; the chrome strip fires
// the shortcuts of a menu the main form does not show; the tab menu's visibility and captions.
#include "vtlib/controls/tests/tabframe.h"
#include "vtlib/controls/vtchrometabs.h"
#include "vtlib/controls/vtjvtabmenu.h"

#include "platform/vcl/imagelist.h"
#include "platform/vcl/mainmenu.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/tests/windowtest.h"

#include <QAbstractButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace vt {
namespace {

using vcl::test::Pump;

QStringList Captions(const vcl::TChromeTabs& ATabs)
{
    QStringList captions;
    for (int i = 0; i < ATabs.TabCount(); ++i)
        captions << ATabs.Tabs(i)->Caption();
    return captions;
}

QStringList Captions(const vcl::TJvTabBar& ABar)
{
    QStringList captions;
    for (int i = 0; i < ABar.Count(); ++i)
        captions << ABar.Tabs(i)->Caption();
    return captions;
}

// Presses the close button of a tab as the user does.
void PressClose(QTabBar* ABar, int AIndex)
{
    // The close button sits on the tab's right side. qobject_cast gives null when there is no
    // button there or it is not a button, and the assertion then ends only this helper while
    // marking the test failed.
    auto* button = qobject_cast<QAbstractButton*>(ABar->tabButton(AIndex, QTabBar::RightSide));
    ASSERT_NE(button, nullptr);
    button->click();
}

class ChromeTabsMdi : public test::TabFrame {
protected:
    void SetUp() override
    {
        // Frame comes from TabFrame's set-up, so that set-up runs first; the strip is both owned
        // by and placed on the frame.
        TabFrame::SetUp();
        Tabs = new TVtChromeTabs(Frame.get(), Frame.get());
        vcl::SetAlign(Tabs, vcl::alTop);
        Tabs->show();
        // Loaded runs after show and does the set-up the first test checks: the options and the
        // application's OnShortCut hook. Pump lets the layout settle before any tab is added.
        Tabs->Loaded();
        Pump();
    }
    TVtChromeTabs* Tabs = nullptr;
};

TEST_F(ChromeTabsMdi, LoadingSetsThePackUpAndTakesTheShortcuts)
{
    EXPECT_EQ(Tabs->Options().TabMinWidth, 100);
    EXPECT_EQ(Tabs->Options().TabTopOffset, 0);
    EXPECT_FALSE(Tabs->Options().AddButtonVisible);
    EXPECT_FALSE(Tabs->Options().PopupMenuEnabled);
    EXPECT_EQ(Tabs->Options().DragType, vcl::dtWithinContainer);
    // The strip hooks the application's OnShortCut while it exists and clears the hook when
    // deleted; nothing below uses Tabs after the delete.
    EXPECT_TRUE(bool(vcl::Application().OnShortCut));
    delete Tabs;
    EXPECT_FALSE(bool(vcl::Application().OnShortCut));
    // Only the "textlotse" program keeps the pack's own set-up.
    EXPECT_TRUE(TVtChromeTabs::KeepsPackSetup(QStringLiteral("C:/Prog/TextLotse.exe")));
    // The four cases show the check goes by the program's own name and not by a folder:
    // "textlotse2" counts, a "tamrix" file inside a "textlotse" folder does not, and letter case
    // does not matter.
    EXPECT_TRUE(TVtChromeTabs::KeepsPackSetup(QStringLiteral("/opt/textlotse2")));
    EXPECT_FALSE(TVtChromeTabs::KeepsPackSetup(QStringLiteral("/opt/textlotse/tamrix")));
    EXPECT_FALSE(TVtChromeTabs::KeepsPackSetup(QStringLiteral("tamrix")));
}

TEST_F(ChromeTabsMdi, TabsFollowTheirForms)
{
    vcl::TForm* cari = Child(QStringLiteral("CariF"), QStringLiteral("Cari Kartlar"));
    vcl::TForm* stok = Child(QStringLiteral("StokF"), QStringLiteral("Stok Kartları"));
    // Though Child is given false here, this form still gets a tab on the chrome strip, as the
    // captions below show.
    vcl::TForm* plain = Child(QStringLiteral("NotF"), QStringLiteral("Notlar"), false);
    // The forms' own handlers, set before the strip takes the events over.
    bool refuse = true;
    plain->OnCloseQuery = [&](vcl::TForm&, bool& CanClose) { CanClose = !refuse; };
    plain->OnClose = [](vcl::TForm&, vcl::TCloseAction& Action) { Action = vcl::caHide; };
    QStringList closing;
    stok->OnClose = [&](vcl::TForm&, vcl::TCloseAction& Action) {
        closing << QStringLiteral("stok");
        Action = vcl::caFree;
    };
    // Each form is added before it is shown, so its tab exists when its activation arrives.
    for (vcl::TForm* form : {cari, stok, plain}) {
        Tabs->AddForm(form);
        Show(form);
    }
    // Adding a form that is already on the strip makes no second tab: three captions, not four.
    Tabs->AddForm(stok);
    Pump();
    EXPECT_EQ(Captions(*Tabs), (QStringList{"Cari Kartlar", "Stok Kartları", "Notlar"}));
    // The form shown last is the active child, so its tab, index 2, is the active one.
    EXPECT_EQ(Tabs->ActiveTabIndex(), 2);
    vcl::test::SavePicture(Frame.get(), QStringLiteral("chrometabs_frame.png"));
    EXPECT_EQ(Frame->ActiveMDIChild(), plain);

    // Activating a form selects its tab without activating anything again.
    Frame->MDIActivate(cari);
    Pump();
    EXPECT_EQ(Tabs->ActiveTabIndex(), 0);
    EXPECT_EQ(Frame->ActiveMDIChild(), cari);
    // The title change reaches the tab at once, without a Pump.
    Header(cari)->SetTitle(QStringLiteral("Cari Hesaplar"));
    EXPECT_EQ(Tabs->Tabs(0)->Caption(), QStringLiteral("Cari Hesaplar"));

    // Choosing a tab activates its form, restoring a minimised one.
    stok->SetWindowState(vcl::wsMinimized);
    Pump();
    // cari is activated after the minimising so the click below is a real change of the active
    // form, not a click on a tab already chosen.
    Frame->MDIActivate(cari);
    Pump();
    // tabRect is in the tab bar's coordinates, which is what mouseClick on the tab bar takes.
    QTest::mouseClick(Tabs->TabBar(), Qt::LeftButton, {}, Tabs->TabBar()->tabRect(1).center());
    Pump();
    EXPECT_EQ(Frame->ActiveMDIChild(), stok);
    EXPECT_EQ(stok->WindowState(), vcl::wsNormal);

    // The close button asks the form; its tab goes with any close but caNone.
    PressClose(Tabs->TabBar(), 2);
    Pump();
    EXPECT_EQ(Tabs->TabCount(), 3) << "a form that refuses keeps its tab";
    // With refuse false the close goes through. plain's OnClose asks for caHide, so the form only
    // hides, yet its tab still goes.
    refuse = false;
    PressClose(Tabs->TabBar(), 2);
    Pump();
    EXPECT_EQ(Captions(*Tabs), (QStringList{"Cari Hesaplar", "Stok Kartları"}));
    EXPECT_TRUE(plain->isHidden());

    // A middle click closes a tab's form; with Ctrl held it does not.
    const QPoint second = Tabs->TabBar()->mapTo(Tabs, Tabs->TabBar()->tabRect(1).center());
    // After plain's tab left, tab 1 is stok's.
    QTest::mouseClick(Tabs->TabBar(), Qt::MiddleButton, Qt::ControlModifier, Tabs->TabBar()->tabRect(1).center());
    Pump();
    EXPECT_TRUE(closing.isEmpty());
    // TabIndexAt takes a point in the strip's own coordinates, which is why second was mapped from
    // the tab bar to Tabs; the Ctrl click left stok's tab in place.
    EXPECT_EQ(Tabs->TabIndexAt(second), 1);
    // Without Ctrl the middle click closes stok through its OnClose, which records the close and
    // asks for caFree.
    QTest::mouseClick(Tabs->TabBar(), Qt::MiddleButton, {}, Tabs->TabBar()->tabRect(1).center());
    Pump();
    EXPECT_EQ(closing, QStringList{"stok"});
    EXPECT_EQ(Captions(*Tabs), QStringList{"Cari Hesaplar"});

    // A form freed without closing takes its tab.
    delete cari;
    // Deleting cari skips its close handlers entirely, yet the strip drops its tab without a Pump.
    EXPECT_EQ(Tabs->TabCount(), 0);
}

TEST_F(ChromeTabsMdi, ShortcutsOfAMenuTheMainFormDoesNotShowFireOnce)
{
    vcl::TForm* cari = Child(QStringLiteral("CariF"), QStringLiteral("Cari Kartlar"));
    Tabs->AddForm(cari);
    Show(cari);
    // The frame owns the menu but does not get it as its own menu until further down, so at first
    // the strip must fire the shortcuts itself.
    auto* menu = new vcl::TMainMenu(Frame.get());
    QStringList ran;
    // Every item records its caption when clicked, so ran shows which items fired and how often.
    auto item = [&](vcl::TMenuItem* AParent, const char* ACaption, const char* AShortCut) {
        auto* it = new vcl::TMenuItem(Frame.get());
        it->SetCaption(QString::fromUtf8(ACaption));
        it->SetShortCut(vcl::TextToShortCut(QString::fromLatin1(AShortCut)));
        it->OnClick = [&ran](vcl::TMenuItem& Sender) { ran << Sender.Caption(); };
        AParent->Add(it);
        return it;
    };
    // An empty shortcut text gives the top item no shortcut.
    vcl::TMenuItem* kayitlar = item(menu->Items(), "Kayıtlar", "");
    item(kayitlar, "Yeni Fatura", "Ctrl+F2");
    // The hidden item and the disabled one test that only visible, enabled items fire; "Açık"
    // holds Ctrl+F4 together with the disabled "Kapalı".
    vcl::TMenuItem* hidden = item(kayitlar, "Gizli", "Ctrl+F3");
    hidden->setVisible(false);
    vcl::TMenuItem* off = item(kayitlar, "Kapalı", "Ctrl+F4");
    off->setEnabled(false);
    item(kayitlar, "Açık", "Ctrl+F4");
    Tabs->SetMainMenu(menu);

    // Edit1 is a control inside the child form made by Child, so the keys start in an MDI child
    // and not in the frame.
    QWidget* edit = cari->findChild<QWidget*>(QStringLiteral("Edit1"));
    edit->setFocus();
    Pump();
    QTest::keyClick(edit, Qt::Key_F2, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_F3, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_F4, Qt::ControlModifier);
    // Ctrl+F3 fires nothing because its item is hidden, and Ctrl+F4 fires only "Açık", once.
    EXPECT_EQ(ran, (QStringList{"Yeni Fatura", "Açık"}));

    // Not while a modal window is up.
    vcl::TForm dialog;
    dialog.setModal(true);
    auto* field = new QLineEdit(&dialog);
    dialog.show();
    field->setFocus();
    Pump();
    // The dialog must really be modal, or the check below would prove nothing.
    ASSERT_EQ(vcl::Application().ModalLevel(), 1);
    QTest::keyClick(field, Qt::Key_F2, Qt::ControlModifier);
    // Still two entries: the strip lets no shortcut through while a modal window is up.
    EXPECT_EQ(ran.size(), 2);
    // Hiding the dialog ends its modal state before the next part.
    dialog.hide();
    Pump();

    // The main form's own menu fires its shortcuts itself, once.
    ran.clear();
    // Once the frame shows the menu, the strip stops firing its shortcuts, so "Yeni Fatura" runs
    // once and not twice.
    Frame->SetMenu(menu);
    Pump();
    // The child is activated again after the dialog, so the key goes to the edit inside it.
    cari->activateWindow();
    edit->setFocus();
    Pump();
    QTest::keyClick(edit, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(ran, QStringList{"Yeni Fatura"});
}

class JvTabMenuMdi : public test::TabFrame {
protected:
    void SetUp() override
    {
        TabFrame::SetUp();
        Tabs = new TVtJvTabMenu(Frame.get(), Frame.get());
        vcl::SetAlign(Tabs, vcl::alTop);
        // SetActive(true) switches the strip on. Switched off, it empties itself and takes no new
        // forms, as the end of the next test shows.
        Tabs->SetActive(true);
        Pump();
    }
    TVtJvTabMenu* Tabs = nullptr;
};

TEST_F(JvTabMenuMdi, TabsForHeaderedFormsAndTheirVisibility)
{
    // The trailing numbers are the captions' lengths; all three are longer than 27, so all are cut
    // below.
    vcl::TForm* cari = Child(QStringLiteral("CariF"), QStringLiteral("Cari Hesap Ekstresi ve Bakiyeler"));  // 32
    vcl::TForm* stok = Child(QStringLiteral("StokF"), QStringLiteral("Stok Kartları Listesi ve Fiyat"));   // 30
    vcl::TForm* kisa = Child(QStringLiteral("KisaF"), QStringLiteral("Kasa Hareketleri Ayrıntılı Ö"));     // 28
    vcl::TForm* plain = Child(QStringLiteral("NotF"), QStringLiteral("Notlar"), false);
    QStringList closing;
    for (vcl::TForm* form : {cari, stok, kisa})
        form->OnClose = [&closing](vcl::TForm& Sender, vcl::TCloseAction& Action) {
            closing << Sender.objectName();
            // CariF only hides on close and the others are freed, so both kinds of close are seen.
            Action = Sender.objectName() == QStringLiteral("CariF") ? vcl::caHide : vcl::caFree;
        };
    Tabs->MenuOlustur(cari);
    Show(cari);
    // MenuOlustur is called before Show, as AddForm is on the chrome strip.
    EXPECT_EQ(Tabs->Count(), 1);
    EXPECT_TRUE(Tabs->isHidden()) << "one tab is fewer than MinVisibleTab";
    // plain, made with false, gets no tab: the captions and Formlar below list only the other
    // three.
    for (vcl::TForm* form : {stok, kisa, plain}) {
        Tabs->MenuOlustur(form);
        Show(form);
    }
    EXPECT_FALSE(Tabs->isHidden());
    // A caption longer than 27 characters keeps its first 27 and gets "...", so even the
    // 28-character one is cut.
    EXPECT_EQ(Captions(*Tabs), (QStringList{"Cari Hesap Ekstresi ve Baki...", "Stok Kartları Listesi ve Fi...",
                                            "Kasa Hareketleri Ayrıntılı ..."}));
    // Formlar holds the object names of the forms that have tabs, in tab order.
    EXPECT_EQ(Tabs->Formlar().ToStringList(), (QStringList{"CariF", "StokF", "KisaF"}));
    // kisa's tab is selected even though plain was shown after it, because plain has no tab.
    EXPECT_EQ(Tabs->SelectedTab()->Index(), 2);
    vcl::test::SavePicture(Frame.get(), QStringLiteral("jvtabmenu_frame.png"));

    // Activation selects; the header retitles; a selected tab activates its form.
    Frame->MDIActivate(cari);
    Pump();
    EXPECT_EQ(Tabs->SelectedTab()->Index(), 0);
    Header(cari)->SetTitle(QStringLiteral("Cari"));
    EXPECT_EQ(Tabs->Tabs(0)->Caption(), QStringLiteral("Cari"));
    // The tab menu is itself the tab bar, so tabRect and the click are in its own coordinates.
    QTest::mouseClick(Tabs, Qt::LeftButton, {}, Tabs->tabRect(1).center());
    Pump();
    EXPECT_EQ(Frame->ActiveMDIChild(), stok);

    // The close button closes the form of the tab it sits on, not the selected tab's.
    ASSERT_EQ(Tabs->SelectedTab()->Index(), 1);
    PressClose(Tabs, 2);
    // kisa's caFree frees it only later, so right after the press its tab is still there.
    EXPECT_EQ(Tabs->Count(), 3) << "the tab waits for its form";
    Pump();
    // This runs the pending deferred deletions, so kisa is really freed and its tab gone before
    // the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(closing, QStringList{"KisaF"});
    EXPECT_EQ(Captions(*Tabs), (QStringList{"Cari", "Stok Kartları Listesi ve Fi..."}));
    EXPECT_EQ(Tabs->Formlar().ToStringList(), (QStringList{"CariF", "StokF"}));

    // Hidden, a form keeps its tab; freed without closing, it takes it along.
    PressClose(Tabs, 0);
    Pump();
    // cari's OnClose asks for caHide: the form hides and its tab stays, so the count is still 2.
    EXPECT_TRUE(cari->isHidden());
    EXPECT_EQ(Tabs->Count(), 2);
    // Freeing stok without closing it takes its tab along. One tab is fewer than the minimum, so
    // the strip hides again.
    delete stok;
    EXPECT_EQ(Captions(*Tabs), QStringList{"Cari"});
    EXPECT_TRUE(Tabs->isHidden());
    // Switching the strip off empties it.
    Tabs->SetActive(false);
    // Switched off, the strip drops every tab and clears its form list.
    EXPECT_EQ(Tabs->Count(), 0);
    EXPECT_EQ(Tabs->Formlar().Count(), 0);
    Tabs->MenuOlustur(cari);
    // While the strip is off, MenuOlustur adds no tab.
    EXPECT_EQ(Tabs->Count(), 0);
}

TEST_F(JvTabMenuMdi, CaptionsImagesAndTheSourceList)
{
    // A 31-character text is cut to 27 characters plus "...", 30 in all, while a 27-character text
    // stays whole.
    EXPECT_EQ(Tabs->TabCaption(QString(31, u'a')), QString(27, u'a') + QStringLiteral("..."));
    EXPECT_EQ(Tabs->TabCaption(QString(27, u'a')), QString(27, u'a'));
    // With the maximum set to 10, the cut keeps 10 minus 3 characters: "Cari Kartlar", 12 long,
    // becomes "Cari Ka...".
    Tabs->SetCaptionMaxSize(10);
    EXPECT_EQ(Tabs->TabCaption(QStringLiteral("Cari Kartlar")), QStringLiteral("Cari Ka..."));

    auto* source = new vcl::TImageList(Frame.get());
    auto* images = new vcl::TImageList(Frame.get());
    // Three plain colours, so each copy can be told apart by one pixel.
    for (const QColor color : {QColor(Qt::red), QColor(Qt::blue), QColor(Qt::green)}) {
        QPixmap pixmap(16, 16);
        pixmap.fill(color);
        source->Add(pixmap);
    }
    Tabs->SetImages(images);
    Tabs->SetImagesSource(source);
    // Once SetActive(false) has run, images holds the source's three images in order, with blue at
    // index 1.
    Tabs->SetActive(false);
    EXPECT_EQ(images->Count(), 3);
    EXPECT_EQ(images->GetBitmap(1).toImage().pixelColor(5, 5), QColor(Qt::blue));
    // Deleting the source clears the strip's ImagesSource, so the strip does not keep pointing at
    // the freed list.
    delete source;
    EXPECT_EQ(Tabs->ImagesSource(), nullptr);

    Tabs->SetActive(true);
    vcl::TForm* cari = Child(QStringLiteral("CariF"), QStringLiteral("Cari"));
    // The tab takes the header's image index when it is made, and it follows a later change
    // without any call to the strip.
    dynamic_cast<test::TFakeFormHeader*>(Header(cari))->SetImageIndex(2);
    Tabs->MenuOlustur(cari);
    Show(cari);
    EXPECT_EQ(Tabs->Tabs(0)->ImageIndex(), 2);
    dynamic_cast<test::TFakeFormHeader*>(Header(cari))->SetImageIndex(1);
    EXPECT_EQ(Tabs->Tabs(0)->ImageIndex(), 1);
    // With images set, the tab draws its image as its icon.
    EXPECT_FALSE(Tabs->tabIcon(0).isNull());
}

}  // namespace
}  // namespace vt
