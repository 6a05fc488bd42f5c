// The pack tab bars' stand-ins and the image list box, the application's shortcut handler with
// the modal level, and the posted MDI requests the tab strips send.
#include "windowtest.h"

#include "platform/vcl/application.h"
#include "platform/vcl/chrometabs.h"
#include "platform/vcl/form.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/jvimagelistbox.h"
#include "platform/vcl/jvtabbar.h"
#include "platform/vcl/mdirequests.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace vt::vcl {
namespace {

using test::Pump;

void PressClose(QTabBar* ABar, int AIndex)
{
    auto* button = qobject_cast<QAbstractButton*>(ABar->tabButton(AIndex, QTabBar::RightSide));
    ASSERT_NE(button, nullptr);
    button->click();
}

TEST(ChromeTabsStandIn, TabsNotificationsAndOptions)
{
    TChromeTabs tabs;
    tabs.resize(500, 40);
    QList<TChromeTab*> told;
    tabs.OnActiveTabChanged = [&](QObject*, TChromeTab* ATab) { told << ATab; };
    bool allow = false;
    QStringList asked;
    tabs.OnButtonCloseTabClick = [&](QObject*, TChromeTab* ATab, bool& AllowClose) {
        asked << ATab->Caption();
        AllowClose = allow;
    };
    QObject data;
    TChromeTab* first = tabs.AddTab(QStringLiteral("Cari"), &data);
    TChromeTab* second = tabs.AddTab(QStringLiteral("Stok"));
    EXPECT_EQ(told, QList<TChromeTab*>{first}) << "the first tab becomes the active one, told once";
    EXPECT_EQ(first->Data(), &data);
    EXPECT_TRUE(first->Active());
    second->SetActive(true);
    EXPECT_EQ(tabs.ActiveTab(), second);
    EXPECT_EQ(told.last(), second);
    second->SetCaption(QStringLiteral("Stok Kartları"));
    EXPECT_EQ(tabs.TabBar()->tabText(1), QStringLiteral("Stok Kartları"));
    tabs.show();
    Pump();
    const QPoint onSecond = tabs.TabBar()->mapTo(&tabs, tabs.TabBar()->tabRect(1).center());
    EXPECT_EQ(tabs.TabIndexAt(onSecond), 1);
    EXPECT_EQ(tabs.TabIndexAt(QPoint(495, 5)), -1);

    // The close button asks; the tab goes only when allowed.
    PressClose(tabs.TabBar(), 0);
    EXPECT_EQ(asked, QStringList{"Cari"});
    EXPECT_EQ(tabs.TabCount(), 2);
    allow = true;
    PressClose(tabs.TabBar(), 0);
    EXPECT_EQ(tabs.TabCount(), 1);
    EXPECT_EQ(tabs.Tabs(5), nullptr);
    tabs.DeleteTab(3);
    EXPECT_EQ(tabs.TabCount(), 1);

    // Options: the smallest tab width and the room above the tabs.
    TChromeTabsOptions options = tabs.Options();
    options.TabMinWidth = 160;
    options.TabTopOffset = 6;
    options.AddButtonVisible = false;
    options.DragType = dtNone;
    tabs.SetOptions(options);
    EXPECT_GE(tabs.TabBar()->tabRect(0).width(), 160);
    EXPECT_EQ(tabs.TabBar()->y(), 6);
    EXPECT_FALSE(tabs.TabBar()->isMovable());
    tabs.ClearTabs();
    EXPECT_EQ(tabs.ActiveTab(), nullptr);
    EXPECT_EQ(told.last(), nullptr);
}

TEST(JvTabBarStandIn, SelectingClosingAndImages)
{
    TJvTabBar bar;
    QList<int> selected;
    bar.OnTabSelected = [&](QObject*, TJvTabBarItem* Item) { selected << Item->Index(); };
    bool allow = true;
    bar.OnTabClosing = [&](QObject*, TJvTabBarItem*, bool& AllowClose) { AllowClose = allow; };
    TJvTabBarItem* a = bar.AddTab(QStringLiteral("Cari"));
    TJvTabBarItem* b = bar.AddTab(QStringLiteral("Stok"));
    EXPECT_EQ(selected, QList<int>{0});
    b->SetSelected(true);
    EXPECT_EQ(bar.SelectedTab(), b);
    EXPECT_EQ(selected, (QList<int>{0, 1}));

    TImageList images;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    images.Add(red);
    bar.SetImages(&images);
    a->SetImageIndex(0);
    EXPECT_FALSE(bar.tabIcon(0).isNull());
    EXPECT_TRUE(bar.tabIcon(1).isNull());

    allow = false;
    PressClose(&bar, 0);
    EXPECT_EQ(bar.Count(), 2);
    allow = true;
    PressClose(&bar, 0);
    EXPECT_EQ(bar.Count(), 1);
    EXPECT_EQ(bar.Tabs(0), b);
    delete b;
    EXPECT_EQ(bar.Count(), 0);
    EXPECT_EQ(bar.SelectedTab(), nullptr);
}

TEST(JvImageListBoxStandIn, ItemsWithImagesAndObjects)
{
    TJvImageListBox box;
    box.SetItemHeight(40);
    auto linked = std::make_unique<QObject>();
    EXPECT_EQ(box.AddItem(QStringLiteral("Cari"), 0, linked.get()), 0);
    EXPECT_EQ(box.AddItem(QStringLiteral("Stok"), 1, nullptr), 1);
    box.SetItemIndex(1);
    box.MoveItem(1, 0);
    EXPECT_EQ(box.Text(0), QStringLiteral("Stok"));
    EXPECT_EQ(box.ItemIndex(), 1) << "the selection stays on its row";
    EXPECT_EQ(box.LinkedObject(1), linked.get());
    EXPECT_EQ(box.item(0)->sizeHint().height(), 40);
    linked.reset();
    EXPECT_EQ(box.LinkedObject(1), nullptr);
    EXPECT_EQ(box.ImageIndex(7), -1);

    QString typed;
    box.OnKeyPress = [&](QObject*, QChar& Key) {
        typed += Key;
        Key = QChar();
    };
    int doubled = 0;
    box.OnDblClick = [&](QObject*) { ++doubled; };
    box.show();
    Pump();
    box.SetItemIndex(0);
    QTest::keyClick(&box, Qt::Key_Down);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(typed, QString(QChar(13)));
    EXPECT_EQ(box.ItemIndex(), 1) << "Down, which types no character, still moves";
    QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, box.visualItemRect(box.item(0)).center());
    EXPECT_EQ(doubled, 1);
}

TEST(ApplicationShortCut, HeardAfterTheFormAndBeforeTheMainFormAlsoWhileModal)
{
    TForm main;
    Application().SetMainForm(&main);
    TForm form;
    auto* edit = new QLineEdit(&form);
    form.show();
    form.activateWindow();
    edit->setFocus();
    Pump();
    QStringList heard;
    form.OnShortCut = [&](TForm&, TShortCut, bool&) { heard << QStringLiteral("form"); };
    main.OnShortCut = [&](TForm&, TShortCut, bool&) { heard << QStringLiteral("main"); };
    Application().OnShortCut = [&](TWMKey& Msg, bool& Handled) {
        heard << QStringLiteral("app %1").arg(ShortCut(Msg.CharCode, Msg.Shift), 0, 16);
        Handled = Msg.CharCode == VK_F1 + 1;
    };
    QTest::keyClick(edit, Qt::Key_F3, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(heard, (QStringList{"form", "app 4072", "main", "form", "app 6071"}));

    // A modal window: the application still hears, the main form does not.
    EXPECT_EQ(Application().ModalLevel(), 0);
    TForm dialog;
    dialog.setModal(true);
    auto* field = new QLineEdit(&dialog);
    dialog.show();
    field->setFocus();
    Pump();
    EXPECT_EQ(Application().ModalLevel(), 1);
    heard.clear();
    QTest::keyClick(field, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(heard, QStringList{"app 4072"});
    dialog.hide();
    EXPECT_EQ(Application().ModalLevel(), 0);
    Application().OnShortCut = nullptr;
    Application().SetMainForm(nullptr);
}

TEST(MdiRequests, PostedActivationRestoreAndClose)
{
    TForm frame;
    frame.resize(700, 500);
    frame.SetFormStyle(fsMDIForm);
    Application().SetMainForm(&frame);
    frame.show();
    Pump();
    auto* a = new TForm(&frame);
    auto* b = new TForm(&frame);
    for (TForm* child : {a, b})
        child->SetFormStyle(fsMDIChild);
    Pump();
    ASSERT_EQ(frame.ActiveMDIChild(), b);

    PostMDIActivate(a);
    EXPECT_EQ(frame.ActiveMDIChild(), b) << "posted";
    Pump();
    EXPECT_EQ(frame.ActiveMDIChild(), a);

    b->SetWindowState(wsMinimized);
    Pump();
    PostMDIActivate(b);
    Pump();
    EXPECT_EQ(b->WindowState(), wsNormal);
    EXPECT_EQ(frame.ActiveMDIChild(), b);

    bool closing = false;
    a->OnClose = [&](TForm&, TCloseAction& Action) {
        closing = true;
        Action = caFree;
    };
    PostClose(a);
    EXPECT_FALSE(closing);
    Pump();
    EXPECT_TRUE(closing);

    // A form gone before its request runs is left alone.
    PostMDIActivate(b);
    PostClose(b);
    delete b;
    Pump();
    Application().SetMainForm(nullptr);
}

}  // namespace
}  // namespace vt::vcl
