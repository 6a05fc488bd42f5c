// The menu helpers: switching actions, adding and checking menu items, the main menu as a tree,
// copying images, the component a popup menu was opened for, popping menus up, the drop-down menu
// of a tool button, the count badges and the action that copies the focused field's name.
#include "vtlib/genel/tests/genelfixture.h"
#include "vtlib/genel/tests/previews.h"

#include "vtlib/genel/vtdbdosya.h"

#include "platform/db/connection.h"
#include "platform/db/tests/dbtestutil.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/mainmenu.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/sdbcombobox.h"
#include "platform/vcl/shortcut.h"
#include "platform/vcl/tests/windowtest.h"
#include "platform/vcl/toolbar.h"
#include "platform/vcl/toolbutton.h"
#include "platform/vcl/treeview.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using MenuTest = test::GenelTest;
using vcl::test::Pump;

// Creates a menu item owned by AParent, adds it to AParent's items with the given caption and
// visibility, and returns it.
vcl::TMenuItem* Item(vcl::TMenuItem* AParent, const QString& ACaption, bool AVisible = true)
{
    auto* item = new vcl::TMenuItem(AParent);
    item->SetCaption(ACaption);
    item->setVisible(AVisible);
    AParent->Add(item);
    return item;
}

TEST_F(MenuTest, SwitchesVisibleActionsAndAddsAndChecksMenuItems)
{
    vcl::TActionList list;
    auto* shown = new vcl::TAction(&list);
    auto* hidden = new vcl::TAction(&list);
    list.AddAction(shown);
    list.AddAction(hidden);
    hidden->setVisible(false);
    // Disabling the list reaches the visible action. The hidden one is checked by showing it again
    // just below.
    Genel->ActionListEnabled(&list, false);
    EXPECT_FALSE(shown->isEnabled());
    // Qt answers false for any hidden action; shown again it has the state it kept.
    hidden->setVisible(true);
    EXPECT_TRUE(hidden->isEnabled());
    hidden->setVisible(false);
    // A null list is ignored.
    Genel->ActionListEnabled(nullptr, true);
    // ActionVsbEnb sets visibility and enabled state together, both ways.
    Genel->ActionVsbEnb(hidden, true);
    EXPECT_TRUE(hidden->isVisible() && hidden->isEnabled());
    Genel->ActionVsbEnb(hidden, false);
    EXPECT_FALSE(hidden->isVisible() || hidden->isEnabled());

    vcl::TMainMenu menu;
    vcl::TMenuItem* file = Item(menu.Items(), u"&Dosya"_s);
    // The new item goes first into file's items, is owned by file, and carries the image index
    // given.
    vcl::TMenuItem* added = Genel->AddMenuItem(file, u"Yeni"_s, 4);
    EXPECT_EQ(file->Items(0), added);
    EXPECT_EQ(vcl::Owner(added), file);
    EXPECT_EQ(added->Caption(), u"Yeni"_s);
    EXPECT_EQ(added->ImageIndex(), 4);
    EXPECT_EQ(Genel->AddMenuItem(nullptr, u"Yeni"_s, 0), nullptr);

    // A separator before an item separates something only when a visible item other than a
    // separator comes before it.
    vcl::TMenuItem* edit = Item(menu.Items(), u"Düzen"_s);
    vcl::TMenuItem* hiddenCut = Item(edit, u"Kes"_s, false);
    vcl::TMenuItem* line = Item(edit, u"-"_s);
    vcl::TMenuItem* paste = Item(edit, u"Yapıştır"_s);
    // Nothing visible before the separator, because Kes is hidden, so the count is 0. Kes itself
    // has nothing before it.
    EXPECT_EQ(Genel->MenuItemChildVisibleCount(edit, line), 0);
    EXPECT_EQ(Genel->MenuItemChildVisibleCount(edit, hiddenCut), 0);
    hiddenCut->setVisible(true);
    EXPECT_EQ(Genel->MenuItemChildVisibleCount(edit, line), 1);
    EXPECT_EQ(Genel->MenuItemChildVisibleCount(nullptr, line), 0);

    // MenuItemParentKontrol is true only while the item's parent chain is visible. Hiding Düzen
    // turns it false, and null gives false.
    EXPECT_TRUE(Genel->MenuItemParentKontrol(paste));
    edit->setVisible(false);
    EXPECT_FALSE(Genel->MenuItemParentKontrol(paste));
    EXPECT_FALSE(Genel->MenuItemParentKontrol(nullptr));
}

TEST_F(MenuTest, TheMainMenusTaggedItemsBecomeTreeNodes)
{
    vcl::TMainMenu menu;
    const struct {
        const char* Caption;
        int Tag;
        bool Visible;
    } items[] = {{"&Cari", 2, true}, {"&Stok", 1, true}, {"&Gizli", 2, false}, {"Fa&tura", 2, true}};
    for (const auto& row : items)
        vcl::SetTag(Item(menu.Items(), QString::fromUtf8(row.Caption), row.Visible), row.Tag);
    vcl::TTreeView tree;
    tree.Items().Add(nullptr, u"eski"_s);
    // The old "eski" node is removed, and each node's accelerator ampersand is dropped: "Fa&tura"
    // becomes "Fatura". The two numbers go to ImageIndex and SelectedIndex.
    Genel->MenuTreeViewAktar(&menu, &tree, 3, 5);
    ASSERT_EQ(tree.Items().Count(), 2);
    EXPECT_EQ(tree.Items().Item(0)->Text(), u"Cari"_s);
    EXPECT_EQ(tree.Items().Item(1)->Text(), u"Fatura"_s);
    EXPECT_EQ(tree.Items().Item(1)->ImageIndex(), 3);
    EXPECT_EQ(tree.Items().Item(1)->SelectedIndex(), 5);
    // The first node ends up selected.
    EXPECT_EQ(tree.Selected(), tree.Items().Item(0));

    vcl::TMainMenu empty;
    // An empty menu still clears the tree and leaves nothing selected. A null tree is ignored.
    Genel->MenuTreeViewAktar(&empty, &tree, 3, 5);
    EXPECT_EQ(tree.Items().Count(), 0);
    EXPECT_EQ(tree.Selected(), nullptr);
    Genel->MenuTreeViewAktar(&menu, nullptr, 3, 5);
}

QPixmap Square(QColor AColor, int ASize = 32)
{
    QPixmap image(ASize, ASize);
    image.fill(AColor);
    return image;
}

TEST_F(MenuTest, CopiesOneImageOrAll)
{
    vcl::TImageList source;
    source.SetWidth(32);
    source.SetHeight(32);
    for (QColor colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
        source.Add(Square(colour));
    vcl::TImageList target;
    target.SetWidth(32);
    target.SetHeight(32);
    target.Add(Square(Qt::black));
    // Copying index 2 (blue) appends it to target, and the new index 1 is returned, since target
    // already held one image.
    EXPECT_EQ(Genel->ImageListCopy(&source, &target, 2), 1);
    EXPECT_EQ(target.GetBitmap(1).toImage().pixelColor(5, 5), QColor(Qt::blue));
    // Index -1 copies all three and returns -1. Target then holds 1 + 1 + 3 = 5, with red at 2 and
    // blue at 4.
    EXPECT_EQ(Genel->ImageListCopy(&source, &target, -1), -1);
    ASSERT_EQ(target.Count(), 5);
    EXPECT_EQ(target.GetBitmap(2).toImage().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(target.GetBitmap(4).toImage().pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(Genel->ImageListCopy(nullptr, &target, -1), -1);
}

// Fixture with a 400 by 200 widget holding an auto-sized toolbar of three captioned buttons. It is
// shown and pumped in SetUp so the button geometry exists before tests map points onto it.
class MenuBarTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        Form.resize(400, 200);
        Bar = new vcl::TToolBar(&Form);
        Bar->move(10, 10);
        Bar->SetShowCaptions(true);
        Bar->SetAutoSize(true);
        for (const char* caption : {"Kaydet", "Yazdır", "Gönder"}) {
            auto* button = new vcl::TToolButton(Bar);
            button->SetCaption(QString::fromUtf8(caption));
        }
        Form.show();
        Pump();
    }

    QWidget Form;
    vcl::TToolBar* Bar = nullptr;
    vcl::TPopupMenu Popup;
};

TEST_F(MenuBarTest, FindsTheButtonAPopupMenuWasOpenedFrom)
{
    Item(Popup.Items(), u"Önizle"_s);
    Popup.SetPopupComponent(Bar);
    vcl::TToolButton* print = Bar->Buttons(1);
    // The popup is placed at the Yazdır button's left edge in global coordinates.
    // PopupMenuToPopupComponent maps that point back to the button.
    const QPoint atPrint = Bar->mapToGlobal(QPoint(print->Left(), 0));
    Popup.Popup(atPrint.x(), atPrint.y());
    EXPECT_EQ(Genel->PopupMenuToPopupComponent(&Popup), print);

    // A hidden button is passed over; with no button there the loop ends on the last one.
    Bar->Buttons(0)->hide();
    Pump();
    const QPoint atFirst = Bar->mapToGlobal(QPoint(0, 0));
    Popup.Popup(atFirst.x(), atFirst.y());
    EXPECT_EQ(Genel->PopupMenuToPopupComponent(&Popup), print);
    Popup.Popup(atFirst.x() + 1, atFirst.y());
    EXPECT_EQ(Genel->PopupMenuToPopupComponent(&Popup), Bar->Buttons(2));
    Popup.Menu()->hide();

    // A toolbar with no buttons gives nullptr.
    vcl::TToolBar empty(&Form);
    Popup.SetPopupComponent(&empty);
    EXPECT_EQ(Genel->PopupMenuToPopupComponent(&Popup), nullptr);
    // A popup component that is not a toolbar is returned as it is.
    Popup.SetPopupComponent(&Form);
    EXPECT_EQ(Genel->PopupMenuToPopupComponent(&Popup), &Form);
    EXPECT_EQ(Genel->PopupMenuToPopupComponent(nullptr), nullptr);
}

TEST_F(MenuBarTest, PopsMenusUpBesideAControlAndBelowADropDownButton)
{
    Item(Popup.Items(), u"Önizle"_s);
    Genel->ShowPopupMenu(&Popup, Bar);
    // ShowPopupMenu pops the menu one pixel to the right of the control's top-right corner.
    EXPECT_EQ(Popup.PopupPoint(), Bar->mapToGlobal(QPoint(Bar->width() + 1, 0)));
    Popup.Menu()->hide();

    vcl::TToolButton* send = Bar->Buttons(2);
    send->SetStyle(vcl::tbsDropDown);
    send->SetDropdownMenu(&Popup);
    Popup.SetPopupComponent(nullptr);
    // A disabled drop-down button does not pop its menu, so PopupComponent stays null.
    send->setEnabled(false);
    Genel->SendDropdownMsg(send);
    EXPECT_EQ(Popup.PopupComponent(), nullptr);
    send->setEnabled(true);
    Genel->SendDropdownMsg(send);
    // The popup component becomes the toolbar, not the button. The menu opens at the button's
    // bottom-left corner.
    EXPECT_EQ(Popup.PopupComponent(), Bar);
    EXPECT_EQ(Popup.PopupPoint(), send->mapToGlobal(QPoint(0, send->height())));
    EXPECT_TRUE(Popup.Menu()->isVisible());
    Popup.Menu()->hide();
    // A null button is ignored.
    Genel->SendDropdownMsg(nullptr);
}

// Fixture with two image lists, each holding one 32 by 32 image of the colour (40, 120, 200), and
// an action that badges are assigned to.
class BadgeTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        for (vcl::TImageList* list : {&Images, &Others}) {
            list->SetWidth(32);
            list->SetHeight(32);
            list->Add(Square(QColor(40, 120, 200)));
        }
    }

    // The red and the white pixels of a badge image, and whether the rest kept the default.
    struct TPixels {
        QRect Red;
        int White = 0;
        bool RestKept = true;
    };
    // Collects the bounding box of pure red pixels and counts pure white ones. RestKept turns
    // false if any other colour appears at y 14 or below, that is, below the badge rows.
    TPixels Pixels(const QImage& AImage) const
    {
        TPixels p;
        for (int y = 0; y < AImage.height(); ++y)
            for (int x = 0; x < AImage.width(); ++x) {
                const QColor c = AImage.pixelColor(x, y);
                if (c == QColor(255, 0, 0))
                    p.Red |= QRect(x, y, 1, 1);
                else if (c == QColor(255, 255, 255))
                    ++p.White;
                else if (y >= 14 && c != QColor(40, 120, 200))
                    p.RestKept = false;
            }
        return p;
    }

    vcl::TImageList Images;
    vcl::TImageList Others;
    vcl::TAction Action;
};

TEST_F(BadgeTest, DrawsTheCountOnARedBadgeAtTheTopRightOnce)
{
    // Count 7 with no archive appends a badge copy of image 0 at index 1 and points the action at
    // it.
    Genel->MakeFileImageIcon(nullptr, QString(), &Action, &Images, 0, 7);
    ASSERT_EQ(Images.Count(), 2);
    EXPECT_EQ(Action.ImageIndex(), 1);
    const QImage seven = Images.GetBitmap(1).toImage();
    test::SavePreview(seven.scaled(128, 128), u"badge7.png"_s);
    const TPixels p = Pixels(seven);
    // A one-digit count is narrower than 14 pixels: the badge is 14 wide, ending at the right edge.
    EXPECT_TRUE(QRect(18, 0, 14, 14).contains(p.Red)) << p.Red.x() << "," << p.Red.y() << " " << p.Red.width();
    EXPECT_EQ(p.Red.right(), 31);
    EXPECT_GE(p.Red.width(), 13);
    EXPECT_GE(p.Red.height(), 12);
    EXPECT_GT(p.White, 5);
    EXPECT_TRUE(p.RestKept);

    // Asked again, the same image; nothing is drawn.
    Action.SetImageIndex(0);
    // The same list and count find the badge already made, so no image is added.
    Genel->MakeFileImageIcon(nullptr, QString(), &Action, &Images, 0, 7);
    EXPECT_EQ(Images.Count(), 2);
    EXPECT_EQ(Action.ImageIndex(), 1);

    // A wider count gets a wider badge, still ending at the right edge.
    Genel->MakeFileImageIcon(nullptr, QString(), &Action, &Images, 0, 12345);
    // 12345 is a new count, so a new badge is appended at index 2.
    EXPECT_EQ(Action.ImageIndex(), 2);
    const TPixels wide = Pixels(Images.GetBitmap(2).toImage());
    EXPECT_LT(wide.Red.left(), 18);
    EXPECT_EQ(wide.Red.right(), 31);

    // Another list gets its own badge, never the first list's index.
    Genel->MakeFileImageIcon(nullptr, QString(), &Action, &Others, 0, 7);
    EXPECT_EQ(Others.Count(), 2);
    // Others gets its own badge at its own index 1.
    EXPECT_EQ(Action.ImageIndex(), 1);
    Others.Clear();
    Others.Add(Square(Qt::black));
    Others.Add(Square(Qt::black));
    Others.Add(Square(Qt::black));
    // After the clear and three black images, a badge of image 2 with count 7 is appended at index
    // 3 and is not taken from the earlier entry.
    Genel->MakeFileImageIcon(nullptr, QString(), &Action, &Others, 2, 7);
    EXPECT_EQ(Action.ImageIndex(), 3);
}

TEST_F(BadgeTest, WithoutACountOrAnImageTheDefaultStays)
{
    // A zero count leaves the action at the default index.
    Genel->MakeFileImageIcon(nullptr, QString(), &Action, &Images, 0, 0);
    EXPECT_EQ(Action.ImageIndex(), 0);
    // No image to draw on, an archive without a connection: the default, never an error.
    Genel->MakeFileImageIcon(nullptr, QString(), &Action, &Images, 5, 3);
    EXPECT_EQ(Action.ImageIndex(), 5);
    // An archive with no connection and a zero count also leaves the default.
    TVtDBDosya archive;
    Genel->MakeFileImageIcon(&archive, u"K1"_s, &Action, &Images, 0, 0);
    EXPECT_EQ(Action.ImageIndex(), 0);
    // Null action and list do nothing, and Images keeps its one image.
    Genel->MakeFileImageIcon(nullptr, QString(), nullptr, nullptr, 0, 3);
    EXPECT_EQ(Images.Count(), 1);
}

TEST_F(BadgeTest, CountsTheFilesOfTheRecordInTheArchive)
{
    db::TADConnection connection;
    db::test::UseSqlite(connection, Path(u"arsiv.db"_s));
    connection.ExecSQL(u"CREATE TABLE DOSYA (ID INTEGER PRIMARY KEY, BAGKODU VARCHAR(20))"_s);
    // K1 has three rows and K2 one, so the archive count for K1 is 3.
    connection.ExecSQL(u"INSERT INTO DOSYA (BAGKODU) VALUES ('K1'), ('K1'), ('K1'), ('K2')"_s);
    TVtDBDosya archive;
    archive.SetConnection(&connection);
    Genel->MakeFileImageIcon(&archive, u"K1"_s, &Action, &Images, 0, 0);
    EXPECT_EQ(Action.ImageIndex(), 1);
    // The count given wins over the archive's; it is the badge of 3 again.
    Genel->MakeFileImageIcon(&archive, u"K2"_s, &Action, &Images, 0, 3);
    EXPECT_EQ(Action.ImageIndex(), 1);
    // K3 has no rows, so the default image stays.
    Genel->MakeFileImageIcon(&archive, u"K3"_s, &Action, &Images, 0, 0);
    EXPECT_EQ(Action.ImageIndex(), 0);
}

TEST_F(MenuTest, TheFieldNameActionCopiesTheFocusedFieldOfTheActiveChild)
{
    // Without the main action list nothing is made.
    Genel->SetComponent(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, dtTimeStamp, nullptr, nullptr);
    EXPECT_EQ(Genel->ActionDBFieldStrCreate(), nullptr);

    vcl::TForm frame;
    // The MDI frame is made the main form, because the action looks for the active child there.
    frame.SetFormStyle(vcl::fsMDIForm);
    vcl::Application().SetMainForm(&frame);
    frame.resize(500, 300);
    // The main form's component: its owner form is where the active child is looked for.
    auto* genel = new TVtGenelCmp(&frame);
    vcl::TActionList actions(&frame);
    // With an action list given, SetComponent adds exactly one action to it, owned by the
    // component, with the shortcut Ctrl+Alt+F9.
    genel->SetComponent(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, dtTimeStamp, &actions, nullptr);
    ASSERT_EQ(actions.ActionCount(), 1);
    vcl::TAction* action = actions.Actions(0);
    EXPECT_EQ(vcl::Owner(action), genel);
    EXPECT_EQ(vcl::ShortCutToText(action->ShortCut()), u"Ctrl+Alt+F9"_s);
    EXPECT_TRUE(action->isEnabled());

    QStringList shown;
    genel->FOnMessageHook = [&](bool& accept, TMesajHookType, const QString& text, int&) {
        shown << text;
        accept = true;
    };
    // The clipboard is set first, so the later check shows the action replaced it.
    QGuiApplication::clipboard()->setText(u"önceki"_s);
    action->Execute();  // no child: nothing
    EXPECT_TRUE(shown.isEmpty());

    // The child holds a data combo whose field is CARI_KODU. It is focused after showing, so the
    // action finds it as the active child's focused control.
    auto* child = new vcl::TForm(&frame);
    auto* combo = new vcl::TsDBComboBox(child);
    combo->SetDataField(u"CARI_KODU"_s);
    child->SetFormStyle(vcl::fsMDIChild);
    frame.show();
    Pump();
    combo->setFocus();
    Pump();
    action->Execute();
    // The main form is cleared before the test ends, since frame is a local that is destroyed at
    // the end of the test.
    vcl::Application().SetMainForm(nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"CARI_KODU"_s);
    // One message shows the copied field name, then the confirmation on a second line after CR LF.
    EXPECT_EQ(shown, QStringList{u"Alan Adı : CARI_KODU\r\nAktif alan adı hafızaya kopyalanmıştır."_s});
}

}  // namespace
}  // namespace vt
