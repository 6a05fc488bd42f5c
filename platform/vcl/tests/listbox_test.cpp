// The sorted list box: the order of Windows' sorted list box (without case, in the Turkish
// alphabet), whatever road an item comes by, with the selection and the check boxes kept.
#include "platform/vcl/checklistbox.h"
#include "platform/vcl/slistbox.h"

#include <gtest/gtest.h>

namespace vt::vcl {
namespace {

TEST(TsListBox, ASortedListSortsWithoutCaseInTheTurkishAlphabet)
{
    struct TCase {
        const char* Name;
        QStringList Added;
        QStringList Listed;
    };
    const TCase cases[] = {
        {"case does not count", {"adres", "BOY", "Ad", "ÇIKIS", "DURUM"}, {"Ad", "adres", "BOY", "ÇIKIS", "DURUM"}},
        {"each letter after its plain one",
         {"şeker", "sabun", "Zeytin", "çay", "Cam", "Ödül", "ozon", "Ürün", "uzun", "ğ", "Gaz"},
         {"Cam", "çay", "Gaz", "ğ", "ozon", "Ödül", "sabun", "şeker", "uzun", "Ürün", "Zeytin"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TsListBox one;
        one.SetSorted(true);
        for (const QString& text : c.Added)
            one.addItem(text);
        EXPECT_EQ(one.Items(), c.Listed) << "added one by one";
        TsListBox all;
        all.SetSorted(true);
        all.addItems(c.Added);
        EXPECT_EQ(all.Items(), c.Listed) << "added at once";
        TsListBox later;
        later.SetItems(c.Added);
        EXPECT_EQ(later.Items(), c.Added) << "not sorted";
        later.SetSorted(true);
        EXPECT_EQ(later.Items(), c.Listed) << "sorted afterwards";
    }
}

TEST(TsListBox, SortingKeepsTheChosenItemsAndTheBoxes)
{
    TsListBox list;
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.SetItems({"DURUM", "adres", "BOY"});
    list.setCurrentRow(0);
    list.item(2)->setSelected(true);
    list.SetSorted(true);
    EXPECT_EQ(list.Items(), (QStringList{"adres", "BOY", "DURUM"}));
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_TRUE(list.item(1)->isSelected());
    EXPECT_TRUE(list.item(2)->isSelected());
    EXPECT_FALSE(list.item(0)->isSelected());

    // An item that comes later goes to its place; the chosen one stays chosen.
    list.addItem(QStringLiteral("Ad"));
    EXPECT_EQ(list.Items(), (QStringList{"Ad", "adres", "BOY", "DURUM"}));
    EXPECT_EQ(list.currentItem()->text(), QStringLiteral("DURUM"));
    // Texts written in place are sorted again.
    list.SetItems({"ÇIKIS", "cam", "b", "A"});
    EXPECT_EQ(list.Items(), (QStringList{"A", "b", "cam", "ÇIKIS"}));

    // The check boxes go with their items.
    TCheckListBox checks;
    checks.SetSorted(true);
    checks.addItem(QStringLiteral("şeker"));
    checks.SetChecked(0, true);
    checks.addItem(QStringLiteral("sabun"));
    checks.addItem(QStringLiteral("Ürün"));
    EXPECT_EQ(checks.Items(), (QStringList{"sabun", "şeker", "Ürün"}));
    EXPECT_FALSE(checks.Checked(0));
    EXPECT_TRUE(checks.Checked(1));
    EXPECT_EQ(checks.State(2), cbUnchecked);

    // Unsorted again: items stay where they are added.
    list.SetSorted(false);
    list.addItem(QStringLiteral("0"));
    EXPECT_EQ(list.Items().last(), QStringLiteral("0"));
}

}  // namespace
}  // namespace vt::vcl
