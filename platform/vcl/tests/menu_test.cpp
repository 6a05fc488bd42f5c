// Main and popup menus: the bar on a form, items in order, separators, check marks, images,
// shortcuts after the form's OnShortCut, and a control's popup menu.
#include "windowtest.h"
#include "platform/rtl/exception.h"
#include "platform/vcl/form.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/mainmenu.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/popupmenu.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace vt::vcl {
namespace {

using test::Pump;

// Makes an item owned by AOwner with the given caption and appends it to AParent's items when
// AParent is given; with a null AParent the item is left unattached for the caller to Insert.
TMenuItem* Item(QObject* AOwner, const QString& ACaption, TMenuItem* AParent)
{
    auto* item = new TMenuItem(AOwner);
    item->SetCaption(ACaption);
    if (AParent)
        AParent->Add(item);
    return item;
}

// Reads the captions back from the bar's actions in order, so a list comparison checks both the
// items and their order; Bar() must not be null here.
QStringList BarTexts(const TMainMenu& menu)
{
    QStringList texts;
    for (QAction* action : menu.Bar()->actions())
        texts << action->text();
    return texts;
}

TEST(MainMenu, ShowsItsItemsInABarAboveTheClientArea)
{
    TForm form;
    form.resize(420, 240);
    auto* header = new TPanel(&form);
    header->resize(10, 30);
    header->SetAlign(alTop);
    TMainMenu menu(&form);
    TMenuItem* file = Item(&form, QStringLiteral("&Dosya"), menu.Items());
    Item(&form, QStringLiteral("&Yardım"), menu.Items());
    form.SetMenu(&menu);
    EXPECT_EQ(form.Menu(), &menu);
    ASSERT_TRUE(menu.Bar());
    EXPECT_EQ(BarTexts(menu), (QStringList{"&Dosya", "&Yardım"}));
    form.show();
    Pump();

    // The bar height is only known once the form has been shown and laid out. The bar sits above
    // the client area: with a 24-pixel bar, ClientHeight is 216 and the alTop panel starts at y
    // 24.
    const int bar = menu.Bar()->height();
    EXPECT_GT(bar, 0);
    EXPECT_EQ(menu.Bar()->geometry(), QRect(0, 0, 420, bar));
    EXPECT_EQ(form.ClientHeight(), 240 - bar);
    EXPECT_EQ(header->geometry(), QRect(0, bar, 420, 30));

    // The bar follows the items.
    TMenuItem* records = new TMenuItem(&form);
    records->SetCaption(QStringLiteral("&Kayıtlar"));
    // Inserting at index 1 puts the new item between the first and second items, and the bar shows
    // it there at once.
    menu.Items()->Insert(1, records);
    EXPECT_EQ(BarTexts(menu), (QStringList{"&Dosya", "&Kayıtlar", "&Yardım"}));
    // Remove only detaches the item, so the test still has to free it.
    menu.Items()->Remove(file);
    EXPECT_EQ(BarTexts(menu), (QStringList{"&Kayıtlar", "&Yardım"}));
    delete file;

    form.resize(500, 240);
    Pump();
    EXPECT_EQ(menu.Bar()->width(), 500);
    // Taking the menu off the form removes the bar, and the client area gets the full 240 back.
    form.SetMenu(nullptr);
    EXPECT_EQ(menu.Bar(), nullptr);
    EXPECT_EQ(form.ClientHeight(), 240);
}

TEST(MenuItem, ASubmenuInOrder)
{
    TMenuItem root;
    QPointer<TMenuItem> a = Item(nullptr, QStringLiteral("Kes"), &root);
    QPointer<TMenuItem> b = Item(nullptr, QStringLiteral("Kopyala"), &root);
    auto* line = new TMenuItem;
    line->SetCaption(QStringLiteral("-"));
    // Inserting at index 1 gives the order Kes 0, separator 1, Kopyala 2, as the next checks show.
    root.Insert(1, line);
    EXPECT_TRUE(line->isSeparator());
    EXPECT_EQ(line->Caption(), QStringLiteral("-"));
    // A caption of "-" makes the item a separator. Caption keeps "-" while the action's own text
    // is empty.
    EXPECT_TRUE(line->text().isEmpty());
    EXPECT_EQ(root.Count(), 3);
    EXPECT_EQ(root.IndexOf(b), 2);
    EXPECT_EQ(b->MenuIndex(), 2);
    EXPECT_EQ(root.SubMenu()->actions(), (QList<QAction*>{a, line, b}));
    // With three items, index 5 is out of range and so is Delete(3). Both throw EListError and
    // change nothing.
    EXPECT_THROW(root.Insert(5, new TMenuItem(&root)), EListError);
    EXPECT_THROW(root.Delete(3), EListError);
    // Delete detaches the separator without freeing it, so it is freed by hand below.
    root.Delete(1);
    EXPECT_EQ(line->Parent(), nullptr);
    EXPECT_EQ(root.Count(), 2);
    delete line;
    // The items of a submenu go with it.
    root.Clear();
    // The QPointers are null only if Clear freed the child items, not just detached them.
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(root.Count(), 0);
}

TEST(MenuItem, CheckMarksAreTheItemsOwn)
{
    TMenuItem root;
    TMenuItem* bold = Item(nullptr, QStringLiteral("Kalın"), &root);
    TMenuItem* toggle = Item(nullptr, QStringLiteral("Araç Çubuğu"), &root);
    toggle->SetAutoCheck(true);
    int clicks = 0;
    // bold has no AutoCheck, so this handler is the only thing that moves its mark, and the test
    // counts each call.
    bold->OnClick = [&](TMenuItem& Sender) {
        ++clicks;
        Sender.SetChecked(!Sender.Checked());
    };

    // Without AutoCheck choosing the item leaves the mark to OnClick.
    bold->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(bold->Checked());
    EXPECT_TRUE(bold->isChecked());
    bold->Click();
    EXPECT_FALSE(bold->Checked());
    EXPECT_FALSE(bold->isChecked());
    // toggle has AutoCheck and no OnClick, so each Click flips its own mark.
    toggle->Click();
    EXPECT_TRUE(toggle->Checked());
    toggle->Click();
    EXPECT_FALSE(toggle->Checked());

    // Checking a radio item clears the others of its group.
    TMenuItem* tabs[3];
    // Sekme 0 and Sekme 1 share group 1, and Sekme 2 is alone in group 2.
    for (int i = 0; i < 3; ++i) {
        tabs[i] = Item(nullptr, QStringLiteral("Sekme %1").arg(i), &root);
        tabs[i]->SetRadioItem(true);
        tabs[i]->SetGroupIndex(i < 2 ? 1 : 2);
    }
    tabs[0]->SetChecked(true);
    tabs[2]->SetChecked(true);
    // Checking Sekme 1 clears Sekme 0, which is in the same group, but leaves Sekme 2 checked in
    // its own group.
    tabs[1]->SetChecked(true);
    EXPECT_FALSE(tabs[0]->Checked());
    EXPECT_TRUE(tabs[1]->Checked());
    EXPECT_TRUE(tabs[2]->Checked());
}

TEST(PopupMenu, AControlsRightClickOpensItsMenu)
{
    TForm form;
    form.resize(300, 200);
    auto* edit = new QLineEdit(&form);
    edit->setGeometry(10, 10, 200, 24);
    TPopupMenu popup(&form);
    TImageList images(&form);
    QPixmap red(16, 16);
    red.fill(Qt::red);
    images.Add(red);
    popup.SetImages(&images);
    TMenuItem* undo = Item(&form, QStringLiteral("Geri Al"), popup.Items());
    undo->SetImageIndex(0);
    Item(&form, QStringLiteral("-"), popup.Items());
    Item(&form, QStringLiteral("Kes"), popup.Items());
    TMenuItem* look = Item(&form, QStringLiteral("Görünüm Ayarı"), popup.Items());
    look->SetChecked(true);
    // The item's icon comes from the popup's image list at ImageIndex 0, which is the red pixmap.
    EXPECT_FALSE(undo->icon().isNull());
    QObject* openedOn = nullptr;
    popup.OnPopup = [&](TPopupMenu& Sender) { openedOn = Sender.PopupComponent(); };

    EXPECT_EQ(GetPopupMenu(edit), nullptr);
    SetPopupMenu(edit, &popup);
    EXPECT_EQ(GetPopupMenu(edit), &popup);
    form.show();
    Pump();
    // Emitting the signal directly stands in for a right click. The popup records the control and
    // the point mapped to global coordinates, then runs OnPopup and shows the menu.
    emit edit->customContextMenuRequested(QPoint(5, 5));
    EXPECT_EQ(openedOn, edit);
    EXPECT_EQ(popup.PopupPoint(), edit->mapToGlobal(QPoint(5, 5)));
    ASSERT_TRUE(popup.Menu());
    EXPECT_TRUE(popup.Menu()->isVisible());
    test::SavePicture(popup.Menu(), QStringLiteral("popup_menu.png"));
    popup.Menu()->hide();

    // Without AutoPopup a right click only tells the menu where it was.
    popup.SetAutoPopup(false);
    openedOn = nullptr;
    emit edit->customContextMenuRequested(QPoint(5, 5));
    EXPECT_EQ(openedOn, nullptr);
    EXPECT_EQ(popup.PopupComponent(), edit);
    // Clearing the popup puts the control back on Qt's default context menu policy.
    SetPopupMenu(edit, nullptr);
    EXPECT_EQ(edit->contextMenuPolicy(), Qt::DefaultContextMenu);
}

TEST(MainMenu, ShortcutsComeAfterTheFormsOnShortCut)
{
    TForm form;
    form.resize(300, 200);
    auto* edit = new QLineEdit(&form);
    TMainMenu menu(&form);
    TMenuItem* file = Item(&form, QStringLiteral("&Dosya"), menu.Items());
    TMenuItem* save = Item(&form, QStringLiteral("&Kaydet"), file);
    save->SetShortCut(TextToShortCut(QStringLiteral("Ctrl+S")));
    int saved = 0;
    save->OnClick = [&](TMenuItem&) { ++saved; };
    form.SetMenu(&menu);
    form.show();
    form.activateWindow();
    Pump();
    edit->setFocus();
    Pump();

    // With no OnShortCut handler, Ctrl+S reaches the Kaydet item's shortcut, which runs its
    // OnClick once.
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saved, 1);

    QList<TShortCut> heard;
    // The form's handler sees each key first. Marking Ctrl+S handled stops it before the menu, so
    // saved stays at 1. A plain 'A' is left unhandled and reaches the edit, which types "a".
    form.OnShortCut = [&](TForm&, TShortCut Key, bool& Handled) {
        heard << Key;
        Handled = Key == TextToShortCut(QStringLiteral("Ctrl+S"));
    };
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(heard, (QList<TShortCut>{TShortCut(scCtrl | 'S'), TShortCut('A')}));
    EXPECT_EQ(edit->text(), QStringLiteral("a"));
}

}  // namespace
}  // namespace vt::vcl
