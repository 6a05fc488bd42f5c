// The two-list chooser: what the form shows, the moves by button, key and drop, the button
// states, and what Execute gives back on OK and Cancel, with and without a helper component.
#include "vtlib/controls/tests/fakevtgenel.h"
#include "vtlib/controls/vtduallistboxf.h"
#include "vtlib/controls/vtduallistdialog.h"

#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/slistbox.h"
#include "platform/vcl/tests/windowtest.h"
#include "tests/support/modaldriver.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace vt {
namespace {

using test::TModalDriver;
using vcl::test::Pump;
using vcl::test::SavePicture;

// Gives the texts of the selected items in list order.
QStringList Selected(const QListWidget* AList)
{
    QStringList texts;
    for (int i = 0; i < AList->count(); ++i)
        if (AList->item(i)->isSelected())
            texts.append(AList->item(i)->text());
    return texts;
}

class DualListTest : public ::testing::Test {
protected:
    // Fills Dialog before each test; List1 is given unsorted, and the form shows it sorted.
    void SetUp() override
    {
        Dialog.SetList1({QStringLiteral("Kod"), QStringLiteral("Ad"), QStringLiteral("Tutar"), QStringLiteral("Adet")});
        Dialog.SetList2({QStringLiteral("Tarih")});
        Dialog.SetLabel1Caption(QStringLiteral("Alanlar"));
        Dialog.SetLabel2Caption(QStringLiteral("Seçilenler"));
        Dialog.SetTitle(QStringLiteral("Sütun Seçimi"));
    }

    // A shown form of Dialog.
    std::unique_ptr<TVtDualListBoxF> ShownForm()
    {
        // The form reads Dialog through VtDualListDialog, which is set before show; Pump then lets
        // the showing finish.
        auto form = std::make_unique<TVtDualListBoxF>();
        form->VtDualListDialog = &Dialog;
        form->show();
        Pump();
        return form;
    }

    // The form header comes from the helper component's maker; the chooser itself is not linked.
    QTemporaryDir Dir;
    // Members are built in declaration order and destroyed in reverse. The fake gets the temporary
    // directory's path and the scope installs it before Dialog exists; Dialog is destroyed first
    // and the directory last.
    test::TFakeVtGenel Fake{Dir.path()};
    test::TFakeVtGenelScope Scope{Fake};
    TVtDualListDialog Dialog;
};

TEST_F(DualListTest, ShowsTheDialogsTextsAndSortedLists)
{
    // Fresh dialogs report their default OK and Cancel captions.
    EXPECT_EQ(TVtDualListDialog().Caption_BtnOK(), "Tamam");
    EXPECT_EQ(TVtDualListDialog().Caption_BtnCnc(), "Iptal");
    auto form = ShownForm();
    EXPECT_EQ(form->Label1->Caption(), "Alanlar");
    EXPECT_EQ(form->Label2->Caption(), "Seçilenler");
    EXPECT_EQ(form->OkBtn->Caption(), "Tamam");
    EXPECT_EQ(form->CancelBtn->Caption(), "Iptal");
    EXPECT_EQ(form->VTFormHeader1->Title(), "Sütun Seçimi");
    EXPECT_EQ(form->ListBox1->Items(), QStringList({"Ad", "Adet", "Kod", "Tutar"}));
    EXPECT_EQ(form->ClientWidth(), 419);
    EXPECT_EQ(form->ClientHeight(), 320);
    // Nothing selected yet: only the "all" buttons work.
    EXPECT_FALSE(form->IncBtn->isEnabled());
    EXPECT_TRUE(form->IncAllBtn->isEnabled());
    EXPECT_FALSE(form->ExclBtn->isEnabled());
    EXPECT_TRUE(form->ExclAllBtn->isEnabled());
    // Selecting any item in ListBox1 enables IncBtn.
    form->ListBox1->item(2)->setSelected(true);
    form->ListBox1->item(0)->setSelected(true);
    SavePicture(form.get(), QStringLiteral("duallist.png"));
    EXPECT_TRUE(form->IncBtn->isEnabled());
}

// Both lists sort as sorted list boxes: without case, in the Turkish alphabet.
TEST_F(DualListTest, BothListsSortWithoutCaseInTheTurkishAlphabet)
{
    // The order is case-blind and follows the Turkish alphabet: "Ad" before "adres" before "BOY",
    // and "Ç" after "c", so "cam", "ÇIKIS", "DURUM". IncAll merges both lists into one sorted
    // list.
    Dialog.SetList1({QStringLiteral("adres"), QStringLiteral("BOY"), QStringLiteral("Ad")});
    Dialog.SetList2({QStringLiteral("DURUM"), QStringLiteral("ÇIKIS"), QStringLiteral("cam")});
    auto form = ShownForm();
    EXPECT_EQ(form->ListBox1->Items(), QStringList({"Ad", "adres", "BOY"}));
    EXPECT_EQ(form->ListBox2->Items(), QStringList({"cam", "ÇIKIS", "DURUM"}));
    form->IncAllBtnClick();
    EXPECT_EQ(form->ListBox2->Items(), QStringList({"Ad", "adres", "BOY", "cam", "ÇIKIS", "DURUM"}));
    SavePicture(form.get(), QStringLiteral("duallist_sorted.png"));
}

TEST_F(DualListTest, MovesSelectionsAndSelectsTheNextItem)
{
    auto form = ShownForm();
    // Nothing selected: nothing moves, the first item is selected.
    form->IncBtnClick();
    EXPECT_EQ(form->ListBox2->Items(), QStringList({"Tarih"}));
    EXPECT_EQ(Selected(form->ListBox1), QStringList({"Ad"}));

    form->ListBox1->clearSelection();
    form->ListBox1->item(1)->setSelected(true);  // Adet
    form->ListBox1->item(3)->setSelected(true);  // Tutar
    // Adet (1) and Tutar (3) move to ListBox2. ListBox1 shrinks to Ad and Kod, and its item at
    // index 1, Kod, is selected.
    QTest::mouseClick(form->IncBtn, Qt::LeftButton);
    EXPECT_EQ(form->ListBox1->Items(), QStringList({"Ad", "Kod"}));
    EXPECT_EQ(form->ListBox2->Items(), QStringList({"Adet", "Tarih", "Tutar"}));
    // The first moved one stood at 1: the item now there is selected.
    EXPECT_EQ(Selected(form->ListBox1), QStringList({"Kod"}));

    // Space in a list moves its selection across.
    form->ListBox2->clearSelection();
    form->ListBox2->item(2)->setSelected(true);
    // Tutar at index 2 moves back; in ListBox2 of Adet and Tarih, index 2 is past the end, so the
    // last item, Tarih, is selected.
    QTest::keyClick(form->ListBox2, Qt::Key_Space);
    EXPECT_EQ(form->ListBox1->Items(), QStringList({"Ad", "Kod", "Tutar"}));
    // Past the end: the last item.
    EXPECT_EQ(Selected(form->ListBox2), QStringList({"Tarih"}));

    // Emptying ListBox2 disables both exclude buttons; moving all five back then disables IncAll.
    form->ExclAllBtnClick();
    EXPECT_TRUE(form->ListBox2->Items().isEmpty());
    EXPECT_FALSE(form->ExclAllBtn->isEnabled());
    EXPECT_FALSE(form->ExclBtn->isEnabled());
    form->IncAllBtnClick();
    EXPECT_EQ(form->ListBox2->count(), 5);
    EXPECT_FALSE(form->IncAllBtn->isEnabled());
}

TEST_F(DualListTest, DropsComeOnlyFromTheOtherList)
{
    auto form = ShownForm();
    // ListBoxDragOver takes the target list and then the source, and accepts only when the source
    // is the other list.
    EXPECT_TRUE(form->ListBoxDragOver(form->ListBox1, form->ListBox2));
    EXPECT_TRUE(form->ListBoxDragOver(form->ListBox2, form->ListBox1));
    EXPECT_FALSE(form->ListBoxDragOver(form->ListBox1, form->ListBox1));
    EXPECT_FALSE(form->ListBoxDragOver(form->ListBox2, form->OkBtn));
    form->ListBox1->item(0)->setSelected(true);
    // A drop from ListBox1 onto itself changes nothing; from ListBox1 as source into ListBox2, the
    // selected "Ad" moves.
    form->ListBox1DragDrop(form->ListBox1, form->ListBox1);
    EXPECT_EQ(form->ListBox1->count(), 4);
    form->ListBox1DragDrop(form->ListBox2, form->ListBox1);
    EXPECT_EQ(form->ListBox2->Items(), QStringList({"Ad", "Tarih"}));
}

// On Cancel the dialog's lists keep their old contents even though the form moved everything. On
// OK the form's lists come back, with List1 sorted.
TEST_F(DualListTest, ExecuteGivesBackTheListsOnOkOnly)
{
    TModalDriver driver;
    driver.Handle([](QWidget* window) {
        auto* form = static_cast<TVtDualListBoxF*>(window);
        form->IncAllBtnClick();
        TModalDriver::PressButton(window, QStringLiteral("Iptal"));
    });
    EXPECT_FALSE(Dialog.Execute());
    EXPECT_EQ(Dialog.List2(), QStringList({"Tarih"}));

    driver.Handle([](QWidget* window) {
        auto* form = static_cast<TVtDualListBoxF*>(window);
        form->ListBox2->selectAll();
        form->ExclBtnClick();
        TModalDriver::PressButton(window, QStringLiteral("Tamam"));
    });
    EXPECT_TRUE(Dialog.Execute());
    EXPECT_TRUE(Dialog.List2().isEmpty());
    EXPECT_EQ(Dialog.List1(), QStringList({"Ad", "Adet", "Kod", "Tarih", "Tutar"}));
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

// Without a linked component, Execute still succeeds and nothing is translated. Once linked, the
// shown form is translated exactly once; it is compared only by address, as it is gone by then.
TEST_F(DualListTest, TranslatesThroughItsHelperComponentWhenItHasOne)
{
    TModalDriver driver;
    driver.Press(QStringLiteral("Tamam"));
    EXPECT_TRUE(Dialog.Execute());
    EXPECT_TRUE(Fake.Translated.isEmpty());  // no link: untranslated, without an error

    Dialog.VtGenel.SetComponent(&Fake);
    QWidget* shown = nullptr;
    driver.Handle([&shown](QWidget* window) {
        shown = window;
        TModalDriver::PressButton(window, QStringLiteral("Tamam"));
    });
    EXPECT_TRUE(Dialog.Execute());
    EXPECT_EQ(Fake.Translated, QList<QWidget*>({shown}));  // the form, gone by now
}

}  // namespace
}  // namespace vt
