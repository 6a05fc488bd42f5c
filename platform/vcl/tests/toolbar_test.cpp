// The tool bar: buttons from the left in the order they joined, hidden ones without room, the
// bar's own size with AutoSize, captions only with ShowCaptions, and the drop-down menu that the
// arrow of a drop-down button opens below it.
#include "windowtest.h"
#include "platform/vcl/properties.h"
#include "platform/vcl/component.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/toolbar.h"
#include "platform/vcl/toolbutton.h"

#include <QMenu>
#include <QPointer>
#include <QStyleOptionToolButton>
#include <QTest>

#include <gtest/gtest.h>

namespace vt::vcl {
namespace {

using test::Pump;

TToolButton* Button(TToolBar& bar, const QString& caption, TToolButtonStyle style = tbsButton)
{
    auto* button = new TToolButton(&bar);
    button->SetCaption(caption);
    button->SetStyle(style);
    return button;
}

TEST(ToolBar, ButtonsStandFromTheLeftInTheOrderTheyJoined)
{
    TToolBar bar;
    bar.SetShowCaptions(true);
    bar.SetAutoSize(true);
    TToolButton* save = Button(bar, QStringLiteral("Kaydet"));
    TToolButton* separator = Button(bar, QString(), tbsSeparator);
    TToolButton* print = Button(bar, QStringLiteral("Yazdır ve Gönder"));
    ASSERT_EQ(bar.ButtonCount(), 3);
    EXPECT_EQ(bar.Buttons(0), save);
    EXPECT_EQ(bar.Buttons(2), print);
    EXPECT_EQ(bar.Buttons(3), nullptr);
    EXPECT_EQ(print->Index(), 2);
    EXPECT_EQ(save->Left(), 0);
    EXPECT_EQ(separator->Left(), save->width());
    EXPECT_EQ(separator->width(), 8);
    EXPECT_EQ(print->Left(), save->width() + 8);
    // A longer caption makes a wider button, and the bar follows its buttons.
    EXPECT_GT(print->width(), save->width());
    EXPECT_EQ(bar.width(), print->Left() + print->width());

    // A hidden button takes no room; a caption change moves the buttons after it.
    separator->hide();
    EXPECT_EQ(print->Left(), save->width());
    const int before = print->Left();
    save->SetCaption(QStringLiteral("Kaydet ve Kapat"));
    EXPECT_GT(print->Left(), before);

    // Without ShowCaptions only the images show.
    bar.SetShowCaptions(false);
    EXPECT_EQ(save->toolButtonStyle(), Qt::ToolButtonIconOnly);

    // A button that leaves the bar leaves its list; one moved onto it joins at the end.
    delete save;
    EXPECT_EQ(bar.ButtonCount(), 2);
    EXPECT_EQ(bar.Buttons(0), separator);
    TToolButton loose;
    loose.setParent(&bar);
    EXPECT_EQ(bar.Buttons(2), &loose);
    loose.setParent(nullptr);
    EXPECT_EQ(bar.ButtonCount(), 2);
    EXPECT_EQ(loose.Index(), -1);
}

TEST(ToolBar, TheArrowOfADropDownButtonOpensItsMenuBelowIt)
{
    TToolBar bar;
    bar.SetShowCaptions(true);
    bar.move(100, 100);
    Button(bar, QStringLiteral("Yeni"));
    TToolButton* reports = Button(bar, QStringLiteral("Raporlar"), tbsDropDown);
    TPopupMenu menu;
    auto* item = new TMenuItem(&menu);
    item->SetCaption(QStringLiteral("Liste"));
    menu.Items()->Add(item);
    int popups = 0;
    menu.OnPopup = [&popups](TPopupMenu&) { ++popups; };
    bar.show();
    Pump();

    // Without a menu nothing opens.
    EXPECT_FALSE(reports->CheckMenuDropdown());
    reports->SetDropdownMenu(&menu);
    int clicks = 0;
    QObject::connect(reports, &QToolButton::clicked, [&clicks] { ++clicks; });

    // A click on the arrow pops the menu up at the button's bottom-left, for the tool bar.
    QStyleOptionToolButton option;
    option.initFrom(reports);
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    option.features = QStyleOptionToolButton::MenuButtonPopup;
    const QRect arrow = reports->style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, reports);
    ASSERT_TRUE(arrow.isValid());
    QTest::mouseClick(reports, Qt::LeftButton, {}, arrow.center());
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(menu.PopupComponent(), &bar);
    EXPECT_EQ(menu.PopupPoint(), reports->mapToGlobal(QPoint(0, reports->height())));
    EXPECT_EQ(bar.mapFromGlobal(menu.PopupPoint()).x(), reports->Left());
    menu.Menu()->hide();

    // The rest of the button clicks it.
    QTest::mouseClick(reports, Qt::LeftButton, {}, QPoint(3, reports->height() / 2));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(popups, 1);
}

TEST(ToolBar, ButtonsShowTheBarsImages)
{
    TImageList images;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    images.Add(red);
    TToolBar bar;
    TToolButton* button = Button(bar, QStringLiteral("Sil"));
    button->SetImageIndex(0);
    EXPECT_TRUE(button->icon().isNull());
    bar.SetImages(&images);
    EXPECT_FALSE(button->icon().isNull());
    button->SetImageIndex(3);
    EXPECT_TRUE(button->icon().isNull());
}

TEST(ToolBar, PictureOfAToolBarWithImagesCaptionsAndADropDownButton)
{
    TImageList images;
    for (QColor colour : {QColor(Qt::darkGreen), QColor(Qt::darkBlue), QColor(Qt::darkRed)}) {
        QPixmap image(16, 16);
        image.fill(colour);
        images.Add(image);
    }
    QWidget form;
    form.resize(420, 40);
    TToolBar bar(&form);
    bar.SetShowCaptions(true);
    bar.SetAutoSize(true);
    bar.SetImages(&images);
    Button(bar, QStringLiteral("Yeni"))->SetImageIndex(0);
    Button(bar, QStringLiteral("Kaydet"))->SetImageIndex(1);
    Button(bar, QString(), tbsSeparator);
    TToolButton* reports = Button(bar, QStringLiteral("Raporlar"), tbsDropDown);
    reports->SetImageIndex(2);
    form.show();
    Pump();
    const QImage picture = test::SavePicture(&form, QStringLiteral("toolbar.png"));
    // Every button stands inside the bar, one after another, the arrow's room included.
    EXPECT_EQ(reports->Left() + reports->width(), bar.width());
    EXPECT_LE(bar.width(), form.width());
    EXPECT_FALSE(picture.isNull());
}

TEST(ToolBar, IsInTheClassRegistry)
{
    TsToolBar bar;
    TToolButton* button = Button(bar, QStringLiteral("Yeni"), tbsDropDown);
    EXPECT_EQ(ClassName(&bar), u"TsToolBar");
    EXPECT_TRUE(InheritsFrom(&bar, QStringLiteral("TToolBar")));
    EXPECT_TRUE(InheritsFrom(&bar, QStringLiteral("TWinControl")));
    EXPECT_EQ(GetPropValue(button, QStringLiteral("Style")).toInt(), int(tbsDropDown));
    EXPECT_EQ(GetPropValue(&bar, QStringLiteral("ButtonCount")).toInt(), 1);
}

}  // namespace
}  // namespace vt::vcl
