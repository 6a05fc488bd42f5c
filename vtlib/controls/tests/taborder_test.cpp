// The grid's tab-order dialog: the fields it offers, its move buttons and their states, the
// switch that enables the lists, and what "Tamam", "İptal" and Esc leave in the grid's
// Enter-order file.

#include "vtlib/controls/tests/griddialogfixture.h"
#include "vtlib/controls/vtdg_taborderf.h"

#include "platform/rtl/stringlist.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/slistbox.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/tests/windowtest.h"
#include "tests/support/modaldriver.h"

#include <QApplication>
#include <QFile>
#include <QTest>

namespace vt {
namespace {

using vcl::test::Pump;

QStringList Items(const QListWidget* AList)
{
    QStringList items;
    for (int i = 0; i < AList->count(); ++i)
        items.append(AList->item(i)->text());
    return items;
}

class TabOrderTest : public test::GridDialogTest {
protected:
    void SetUp() override
    {
        GridDialogTest::SetUp();
        grid->SetVt_CustomTabOrder(true);
    }

    // The Enter-order file as the grid saved it.
    QByteArray File() const
    {
        QFile file(grid->GetTabOrderFileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Shows the dialog as the grid opens it, hands it to AHandler and returns what the grid kept.
    void Run(std::function<void(TVTDG_TabOrderF& ADialog)> AHandler)
    {
        test::TModalDriver driver;
        driver.Handle([&](QWidget* AWindow) {
            auto* dialog = qobject_cast<TVTDG_TabOrderF*>(AWindow);
            ASSERT_NE(dialog, nullptr);
            AHandler(*dialog);
            if (dialog->ModalResult() == vcl::mrNone)
                dialog->reject();
        });
        ExecuteTabOrderDialog(grid);
        EXPECT_EQ(driver.UnexpectedCount(), 0);
    }
};

TEST_F(TabOrderTest, OffersTheShownFieldsThatAreNotOrderedYet)
{
    grid->Columns()->Items(1)->SetVisible(false);
    grid->TabOrderList()->Assign(QStringList{"1", "ACIKLAMA", "YOK"});
    grid->SaveTabOrder();
    ASSERT_TRUE(grid->GetIsCustomTabOrder());
    Run([&](TVTDG_TabOrderF& dialog) {
        EXPECT_EQ(dialog.Caption(), QStringLiteral("Tab Sıralaması"));
        // KOD is hidden; the ordered ones stay on the right as the grid keeps them.
        EXPECT_EQ(Items(dialog.ListKaynak), (QStringList{"ADI", "TARIH"}));
        EXPECT_EQ(Items(dialog.ListHedef), (QStringList{"ACIKLAMA", "YOK"}));
        EXPECT_TRUE(dialog.CheckCUST->Checked());
        EXPECT_TRUE(dialog.ListKaynak->isEnabled());
        EXPECT_TRUE(fake.Translated.contains(&dialog));
        EXPECT_EQ(vcl::Owner(&dialog), vcl::Application().AsOwner());
        vcl::test::SavePicture(&dialog, QStringLiteral("vtdg_taborderf.png"));
    });

    // The switch is off while the grid does not allow a custom order.
    grid->SetVt_CustomTabOrder(false);
    Run([&](TVTDG_TabOrderF& dialog) {
        EXPECT_FALSE(dialog.CheckCUST->Checked());
        for (QWidget* control : {static_cast<QWidget*>(dialog.ListKaynak), static_cast<QWidget*>(dialog.ListHedef),
                                 static_cast<QWidget*>(dialog.IncBtn), static_cast<QWidget*>(dialog.IncAllBtn),
                                 static_cast<QWidget*>(dialog.ExclBtn), static_cast<QWidget*>(dialog.ExclAllBtn)})
            EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
        vcl::test::SavePicture(&dialog, QStringLiteral("vtdg_taborderf_off.png"));
    });
}

TEST_F(TabOrderTest, TheButtonsMoveFieldsAndFollowTheLists)
{
    Run([&](TVTDG_TabOrderF& dialog) {
        ASSERT_FALSE(dialog.CheckCUST->Checked());
        for (vcl::TButton* button : {dialog.IncBtn, dialog.IncAllBtn, dialog.ExclBtn, dialog.ExclAllBtn})
            EXPECT_FALSE(button->isEnabled());
        dialog.CheckCUST->SetChecked(true);
        EXPECT_TRUE(dialog.ListKaynak->isEnabled());
        EXPECT_FALSE(dialog.IncBtn->isEnabled());  // nothing selected yet
        EXPECT_TRUE(dialog.IncAllBtn->isEnabled());
        EXPECT_FALSE(dialog.ExclAllBtn->isEnabled());

        // ">" takes the selected ones in list order; the item at the first one's place is chosen.
        dialog.ListKaynak->item(1)->setSelected(true);
        dialog.ListKaynak->item(3)->setSelected(true);
        dialog.SetButtons();
        ASSERT_TRUE(dialog.IncBtn->isEnabled());
        dialog.IncBtn->click();
        EXPECT_EQ(Items(dialog.ListHedef), (QStringList{"KOD", "TARIH"}));
        EXPECT_EQ(Items(dialog.ListKaynak), (QStringList{"ADI", "ACIKLAMA"}));
        EXPECT_EQ(dialog.ListKaynak->currentRow(), 1);
        EXPECT_TRUE(dialog.ListKaynak->item(1)->isSelected());
        EXPECT_TRUE(dialog.ExclAllBtn->isEnabled());

        // The last item moved: the new last one is chosen.
        dialog.ListKaynak->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
        dialog.IncBtn->click();
        EXPECT_EQ(Items(dialog.ListKaynak), QStringList{"ADI"});
        EXPECT_EQ(dialog.ListKaynak->currentRow(), 0);

        dialog.IncAllBtn->click();
        EXPECT_EQ(Items(dialog.ListHedef), (QStringList{"KOD", "TARIH", "ACIKLAMA", "ADI"}));
        EXPECT_FALSE(dialog.IncAllBtn->isEnabled());
        EXPECT_FALSE(dialog.IncBtn->isEnabled());

        // The arrows follow the current item of the order when it is clicked, and move it while
        // the current index stays.
        QTest::mouseClick(dialog.ListHedef->viewport(), Qt::LeftButton, {},
                          dialog.ListHedef->visualItemRect(dialog.ListHedef->item(0)).center());
        EXPECT_FALSE(dialog.BtnMoveUp->isEnabled());
        EXPECT_TRUE(dialog.BtnMoveDown->isEnabled());
        dialog.BtnMoveDown->click();
        EXPECT_EQ(Items(dialog.ListHedef), (QStringList{"TARIH", "KOD", "ACIKLAMA", "ADI"}));
        EXPECT_EQ(dialog.ListHedef->currentRow(), 0);
        dialog.ListHedef->setCurrentRow(3);
        dialog.SetMoveButtons();
        EXPECT_TRUE(dialog.BtnMoveUp->isEnabled());
        EXPECT_FALSE(dialog.BtnMoveDown->isEnabled());
        dialog.BtnMoveUp->click();
        EXPECT_EQ(Items(dialog.ListHedef), (QStringList{"TARIH", "KOD", "ADI", "ACIKLAMA"}));
        EXPECT_EQ(dialog.ListHedef->currentRow(), 3);
        dialog.BtnMoveDown->click();  // past the end: nothing
        EXPECT_EQ(Items(dialog.ListHedef), (QStringList{"TARIH", "KOD", "ADI", "ACIKLAMA"}));

        // "<<" gives everything back; unchecking disables the lists and the four buttons.
        dialog.ExclAllBtn->click();
        EXPECT_EQ(Items(dialog.ListKaynak), (QStringList{"TARIH", "KOD", "ADI", "ACIKLAMA"}));
        EXPECT_TRUE(dialog.ListHedef->count() == 0);
        EXPECT_FALSE(dialog.ExclBtn->isEnabled());
        dialog.CheckCUST->SetChecked(false);
        EXPECT_FALSE(dialog.ListKaynak->isEnabled());
        EXPECT_FALSE(dialog.IncAllBtn->isEnabled());
        EXPECT_FALSE(dialog.BtnMoveUp->isEnabled());
    });
}

TEST_F(TabOrderTest, TamamSavesTheSwitchAndTheOrderOthersChangeNothing)
{
    grid->TabOrderList()->Assign(QStringList{"0", "TARIH"});
    grid->SaveTabOrder();
    const QByteArray before = File();

    // "İptal" and Esc leave the file as it was.
    Run([&](TVTDG_TabOrderF& dialog) {
        dialog.CheckCUST->SetChecked(true);
        dialog.IncAllBtn->click();
        dialog.BtnIptal->click();
    });
    EXPECT_EQ(File(), before);
    Run([&](TVTDG_TabOrderF& dialog) {
        dialog.CheckCUST->SetChecked(true);
        dialog.IncAllBtn->click();
        dialog.activateWindow();
        Pump();
        QTest::keyClick(dialog.ListHedef, Qt::Key_Escape);
        EXPECT_EQ(dialog.ModalResult(), vcl::mrCancel);
    });
    EXPECT_EQ(File(), before);
    EXPECT_FALSE(grid->GetIsCustomTabOrder());

    Run([&](TVTDG_TabOrderF& dialog) {
        EXPECT_EQ(Items(dialog.ListHedef), QStringList{"TARIH"});
        dialog.CheckCUST->SetChecked(true);
        QTest::mouseClick(dialog.ListKaynak->viewport(), Qt::LeftButton, {},
                          dialog.ListKaynak->visualItemRect(dialog.ListKaynak->item(1)).center());
        dialog.IncBtn->click();
        dialog.BtnTamam->click();
    });
    EXPECT_EQ(File(), QByteArray("\xEF\xBB\xBF" "1\r\nTARIH\r\nKOD\r\n"));
    EXPECT_TRUE(grid->GetIsCustomTabOrder());
    EXPECT_EQ(grid->TabOrderList()->ToStringList(), (QStringList{"TARIH", "KOD"}));

    // Switched off, the order stays in the file behind a "0".
    Run([&](TVTDG_TabOrderF& dialog) {
        dialog.CheckCUST->SetChecked(false);
        dialog.BtnTamam->click();
    });
    EXPECT_EQ(File(), QByteArray("\xEF\xBB\xBF" "0\r\nTARIH\r\nKOD\r\n"));
    EXPECT_FALSE(grid->GetIsCustomTabOrder());
    ExecuteTabOrderDialog(nullptr);

    // The grid's own opening is the same dialog.
    test::TModalDriver driver;
    driver.Handle([&](QWidget* AWindow) {
        auto* dialog = qobject_cast<TVTDG_TabOrderF*>(AWindow);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->DBGrid, grid);
        dialog->CheckCUST->SetChecked(true);
        dialog->BtnTamam->click();
    });
    grid->ExecuteTabOrderDialog();
    EXPECT_TRUE(grid->GetIsCustomTabOrder());
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

}  // namespace
}  // namespace vt
