// The parts the form display and the edit styles need: the font-style bits and a control's text
// colour, the picture controls' placement, the scroll box, the colour and font dialogs answered
// by the modal driver, the colour chooser button, the standard edit actions, the work area, a
// combo box's drop-down and a panel's double click.
#include "platform/vcl/actionlist.h"
#include "platform/vcl/application.h"
#include "platform/vcl/color.h"
#include "platform/vcl/colordialog.h"
#include "platform/vcl/font.h"
#include "platform/vcl/fontdialog.h"
#include "platform/vcl/graphic.h"
#include "platform/vcl/image.h"
#include "platform/vcl/image32.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/scolorselect.h"
#include "platform/vcl/sspeedbutton.h"
#include "platform/vcl/scombobox.h"
#include "platform/vcl/sskinprovider.h"
#include "platform/vcl/sscrollbox.h"
#include "platform/vcl/stdactns.h"
#include "platform/vcl/form.h"
#include "platform/vcl/tests/windowtest.h"
#include "tests/support/modaldriver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QFontDialog>
#include <QLineEdit>
#include <QTextEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace vt::vcl {
namespace {

// Bit 1 is bold, 2 italic, 4 underline and 8 strike-out. Each row is ORed with 0x30 and must still
// read back as its low four bits, for example 5 | 0x30 = 0x35 gives bold and underline and reads
// back as 5.
TEST(FontStyleBits, AreTheBitsFilesStore)
{
    const struct {
        int Bits;
        bool Bold, Italic, Underline, StrikeOut;
    } rows[] = {{0, false, false, false, false}, {1, true, false, false, false}, {2, false, true, false, false},
                {4, false, false, true, false},  {8, false, false, false, true},  {15, true, true, true, true},
                {5, true, false, true, false}};
    for (const auto& row : rows) {
        QFont font;
        SetFontStyleBits(font, row.Bits | 0x30);  // bits above 8 mean nothing
        EXPECT_EQ(font.bold(), row.Bold) << row.Bits;
        EXPECT_EQ(font.italic(), row.Italic) << row.Bits;
        EXPECT_EQ(font.underline(), row.Underline) << row.Bits;
        EXPECT_EQ(font.strikeOut(), row.StrikeOut) << row.Bits;
        EXPECT_EQ(FontStyleBits(font), row.Bits);
    }
}

// A control starts out with its palette's text colour. A plain colour such as clRed is painted as
// 255,0,0, while clDefault goes back to the application palette's text colour.
TEST(ControlFontColor, KeepsTheColourGivenAndPaintsTheTextWithIt)
{
    QLineEdit edit;
    EXPECT_EQ(ControlFontColor(&edit), QColorToColor(edit.palette().color(QPalette::Text)));
    SetControlFontColor(&edit, clRed);
    EXPECT_EQ(ControlFontColor(&edit), clRed);
    EXPECT_EQ(edit.palette().color(QPalette::Active, QPalette::Text), QColor(255, 0, 0));
    // A system colour is kept as such and drawn in its role's colour.
    SetControlFontColor(&edit, clHighlight);
    EXPECT_EQ(ControlFontColor(&edit), clHighlight);
    EXPECT_EQ(edit.palette().color(QPalette::Active, QPalette::Text), QApplication::palette().color(QPalette::Highlight));
    SetControlFontColor(&edit, clDefault);
    EXPECT_EQ(edit.palette().color(QPalette::Active, QPalette::Text), QApplication::palette().color(QPalette::Text));
}

// Only the size of the image matters to the placement tests; the red fill just makes it visible.
QImage Picture(int AWidth, int AHeight)
{
    QImage image(AWidth, AHeight, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

// The control is 100 by 100. Centred 40x20: x=(100-40)/2=30, y=(100-20)/2=40. Proportional with
// stretch scales by min(100/40,100/20)=2.5 to 100x50 at y 25. The wide 400x100 shrinks to 100x25,
// and y=(100-25)/2=37.5 is truncated to 37; the tall case gives x 37 the same way.
TEST(Image, CentresStretchesAndFitsThePicture)
{
    const struct {
        const char* Name;
        bool Center, Proportional, Stretch;
        QSize Picture;
        QRect Expected;
    } rows[] = {
        {"as it is", false, false, false, {40, 20}, {0, 0, 40, 20}},
        {"centred", true, false, false, {40, 20}, {30, 40, 40, 20}},
        {"stretched", false, false, true, {40, 20}, {0, 0, 100, 100}},
        {"a small one keeps its size", true, true, false, {40, 20}, {30, 40, 40, 20}},
        {"a small one fills with stretch", true, true, true, {40, 20}, {0, 25, 100, 50}},
        {"a wide one shrinks", true, true, false, {400, 100}, {0, 37, 100, 25}},
        {"a tall one shrinks", true, true, false, {100, 400}, {37, 0, 25, 100}},
    };
    for (const auto& row : rows) {
        TImage image;
        image.resize(100, 100);
        image.SetCenter(row.Center);
        image.SetProportional(row.Proportional);
        image.SetStretch(row.Stretch);
        TBitmap bitmap;
        bitmap.SetImage(Picture(row.Picture.width(), row.Picture.height()));
        image.Picture()->SetGraphic(&bitmap);
        EXPECT_EQ(image.DestRect(), row.Expected) << row.Name;
    }
}

// smScale multiplies the bitmap size, so 40x20 at scale 2 is 80x40. smOptimalScaled at scale 2
// centres that 80x40 at (10,30). smOptimal shrinks 400x200 by half to 100x50 at y 25 and leaves a
// small bitmap at its own size.
TEST(Image32, PlacesTheBitmapByAlignAndScaleMode)
{
    const struct {
        const char* Name;
        TBitmapAlign Align;
        TScaleMode Mode;
        double Scale;
        QSize Bitmap;
        QRect Expected;
    } rows[] = {
        {"normal", baTopLeft, smNormal, 1, {40, 20}, {0, 0, 40, 20}},
        {"centred", baCenter, smNormal, 1, {40, 20}, {30, 40, 40, 20}},
        {"stretched", baCenter, smStretch, 1, {40, 20}, {0, 0, 100, 100}},
        {"scaled", baTopLeft, smScale, 2, {40, 20}, {0, 0, 80, 40}},
        {"optimal keeps a small one", baCenter, smOptimal, 1, {40, 20}, {30, 40, 40, 20}},
        {"optimal shrinks a big one", baCenter, smOptimal, 1, {400, 200}, {0, 25, 100, 50}},
        {"optimal scaled", baCenter, smOptimalScaled, 2, {40, 20}, {10, 30, 80, 40}},
    };
    for (const auto& row : rows) {
        TImage32 image;
        image.resize(100, 100);
        image.SetBitmapAlign(row.Align);
        image.SetScaleMode(row.Mode);
        image.SetScale(row.Scale);
        QImage bitmap(row.Bitmap, QImage::Format_RGB32);
        bitmap.fill(Qt::blue);
        image.SetBitmap(bitmap);
        EXPECT_EQ(image.GetBitmapRect(), row.Expected) << row.Name;
    }
    TImage32 image;
    EXPECT_FALSE(image.Smooth());
    // Smooth is off by default and turns on once a resampler is named.
    image.SetResampler(QStringLiteral("TLinearResampler"));
    EXPECT_TRUE(image.Smooth());
}

// SetParent puts the label on the box's client, not the box itself, and keeps its geometry. The
// client then grows to hold it: at least 300+20=320 high, and after the move to x 200 at least
// 200+50=250 wide. With auto-scroll off, the client is only as large as the viewport.
TEST(ScrollBox, ControlsSitOnItsClientWhichGrowsToHoldThem)
{
    TsScrollBox box;
    box.resize(100, 80);
    QLabel label(QStringLiteral("x"));
    label.setGeometry(10, 300, 50, 20);
    SetParent(&label, &box);
    EXPECT_EQ(label.parentWidget(), box.Client());
    EXPECT_EQ(label.geometry(), QRect(10, 300, 50, 20));
    EXPECT_GE(box.Client()->height(), 320);
    label.move(200, 0);
    EXPECT_GE(box.Client()->width(), 250);
    box.SetAutoScroll(false);
    EXPECT_EQ(box.Client()->size(), box.viewport()->size());
    label.setParent(nullptr);
}

// Of finds a provider only once one is created with the form as its owner; a provider created
// without an owner has no form.
TEST(SkinProvider, IsFoundOnTheFormThatOwnsIt)
{
    TForm form;
    EXPECT_EQ(TsSkinProvider::Of(&form), nullptr);
    auto* provider = new TsSkinProvider(&form);
    EXPECT_EQ(TsSkinProvider::Of(&form), provider);
    EXPECT_EQ(provider->Form(), &form);
    EXPECT_EQ(provider->SkinSection(), QStringLiteral("FORM"));
    TsSkinProvider loose;
    EXPECT_EQ(loose.Form(), nullptr);
}

// The dialog opens on the colour already set. Color packs red into the lowest byte and blue into
// the highest, so 0x10,0x20,0x30 reads back as 0x302010. A rejected dialog returns false and keeps
// the colour from before.
TEST(ColorDialog, KeepsTheColourConfirmedAndNotACancelledOne)
{
    TColorDialog dialog;
    dialog.SetColor(clRed);
    vt::test::TModalDriver driver;
    QColor shownFirst;
    driver.Handle([&](QWidget* window) {
        auto* chooser = qobject_cast<QColorDialog*>(window);
        ASSERT_NE(chooser, nullptr);
        shownFirst = chooser->currentColor();
        chooser->setCurrentColor(QColor(0x10, 0x20, 0x30));
        chooser->accept();
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(shownFirst, QColor(255, 0, 0));
    EXPECT_EQ(dialog.Color(), 0x302010);

    driver.Handle([](QWidget* window) {
        qobject_cast<QColorDialog*>(window)->setCurrentColor(Qt::green);
        qobject_cast<QDialog*>(window)->reject();
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Color(), 0x302010);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

// The dialog window holds a QFontDialog and a combo box named ColorList. If either is missing, the
// handler rejects the window so Execute still returns and the test fails rather than hanging. The
// second run presses Cancel and must leave the navy colour in place.
TEST(FontDialog, TakesFaceSizeStylesAndColourWhenConfirmed)
{
    TFontDialog dialog;
    QFont start(QStringLiteral("DejaVu Sans"), 9);
    dialog.Font()->Assign(start);
    dialog.Font()->SetColor(clWindowText);
    vt::test::TModalDriver driver;
    driver.Handle([&](QWidget* window) {
        auto* fonts = window->findChild<QFontDialog*>();
        auto* colors = window->findChild<QComboBox*>(QStringLiteral("ColorList"));
        if (!fonts || !colors) {
            ADD_FAILURE() << "no font chooser or colour list in " << window->objectName().toStdString();
            qobject_cast<QDialog*>(window)->reject();
            return;
        }
        // A colour outside the list is offered first, chosen as it is.
        EXPECT_EQ(colors->count(), 17);
        // Index 0 is the start colour, clWindowText; the other 16 entries are fixed colours such
        // as clNavy, which is found by its data.
        EXPECT_EQ(colors->currentIndex(), 0);
        QFont chosen(QStringLiteral("DejaVu Sans"), 14);
        chosen.setBold(true);
        fonts->setCurrentFont(chosen);
        colors->setCurrentIndex(colors->findData(clNavy));
        test::SavePicture(window, QStringLiteral("fontdialog.png"));
        EXPECT_TRUE(vt::test::TModalDriver::PressButton(window, QStringLiteral("OK")));
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Font()->Size(), 14);
    EXPECT_TRUE(dialog.Font()->Style().testFlag(fsBold));
    EXPECT_EQ(dialog.Font()->Color(), clNavy);

    driver.Press(QStringLiteral("Cancel"));
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Font()->Color(), clNavy);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

// A click opens a colour chooser. Accepting blue sets clBlue and fires OnChange once; rejecting
// leaves both the value and the count unchanged.
TEST(ColorSelect, AClickChoosesAColourAndFiresOnChange)
{
    TsColorSelect select;
    select.SetCaption(QStringLiteral("Arka Plan Rengi"));
    select.SetColorValue(clWindow);
    int changes = 0;
    select.OnChange = [&](QObject*) { ++changes; };
    vt::test::TModalDriver driver;
    driver.Handle([](QWidget* window) {
        auto* chooser = qobject_cast<QColorDialog*>(window);
        chooser->setCurrentColor(QColor(0, 0, 255));
        chooser->accept();
    });
    select.click();
    EXPECT_EQ(select.ColorValue(), clBlue);
    EXPECT_EQ(changes, 1);
    driver.Handle([](QWidget* window) { qobject_cast<QDialog*>(window)->reject(); });
    select.click();
    EXPECT_EQ(select.ColorValue(), clBlue);
    EXPECT_EQ(changes, 1);
}

// The button shows text only while it has no image, text beside the icon once it has one, and the
// icon alone when ShowCaption is false.
TEST(SpeedButton, ShowsItsGlyphAndOpensItsDropDownMenu)
{
    TImageList images;
    images.SetWidth(16);
    images.SetHeight(16);
    QPixmap glyph(16, 16);
    glyph.fill(Qt::green);
    images.Add(glyph);
    TsSpeedButton button;
    button.SetCaption(QStringLiteral("Filtreleme Seçenekleri"));
    EXPECT_EQ(button.toolButtonStyle(), Qt::ToolButtonTextOnly);
    button.SetImages(&images);
    button.SetImageIndex(0);
    EXPECT_FALSE(button.icon().isNull());
    EXPECT_EQ(button.toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    button.SetShowCaption(false);
    EXPECT_EQ(button.toolButtonStyle(), Qt::ToolButtonIconOnly);
    button.SetShowCaption(true);

    // A drop-down button without OnClick opens its menu when pressed; with one, OnClick runs.
    TPopupMenu menu;
    auto* item = new TMenuItem(&menu);
    item->SetCaption(QStringLiteral("Kaydet"));
    menu.Items()->Add(item);
    int popups = 0;
    menu.OnPopup = [&](TPopupMenu&) { ++popups; };
    button.SetButtonStyle(tbsDropDown);
    button.SetDropdownMenu(&menu);
    button.resize(180, 17);
    button.show();
    button.click();
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(menu.PopupComponent(), &button);
    // The menu pops up at the button's lower-left corner; 17 is the button height set by resize.
    EXPECT_EQ(menu.PopupPoint(), button.mapToGlobal(QPoint(0, 17)));
    // The menu is closed so that the next click runs against a closed menu.
    menu.Menu()->hide();
    int clicks = 0;
    button.OnClick = [&](QObject*) { ++clicks; };
    button.click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(popups, 1);
}

// With an empty edit there is nothing to select or cut, so both actions are disabled.
// QLineEdit::setSelection takes a start and a length: (0,7) is "Tamrix " and (6,8) is " Kurulum".
// end(false) moves the cursor to the end without selecting, so the paste appends. Once the edit is
// read-only, cut, paste and delete are disabled.
TEST(EditActions, WorkOnTheirControlAndAreEnabledOnlyWhereTheyCanAct)
{
    QLineEdit edit;
    TEditCut cut;
    TEditCopy copy;
    TEditPaste paste;
    TEditDelete del;
    TEditSelectAll all;
    TEditUndo undo;
    for (TEditAction* a : QList<TEditAction*>{&cut, &copy, &paste, &del, &all, &undo}) {
        a->SetControl(&edit);
        a->Update();
    }
    EXPECT_FALSE(all.isEnabled());
    EXPECT_FALSE(cut.isEnabled());

    edit.setText(QStringLiteral("Tamrix Kurulum"));
    all.Update();
    ASSERT_TRUE(all.isEnabled());
    all.Execute();
    EXPECT_EQ(edit.selectedText(), QStringLiteral("Tamrix Kurulum"));
    copy.Update();
    copy.Execute();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Tamrix Kurulum"));

    edit.setSelection(0, 7);
    del.Update();
    del.Execute();
    EXPECT_EQ(edit.text(), QStringLiteral("Kurulum"));
    undo.Update();
    ASSERT_TRUE(undo.isEnabled());
    undo.Execute();
    EXPECT_EQ(edit.text(), QStringLiteral("Tamrix Kurulum"));

    edit.setSelection(6, 8);
    cut.Update();
    cut.Execute();
    EXPECT_EQ(edit.text(), QStringLiteral("Tamrix"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral(" Kurulum"));
    edit.end(false);
    paste.Update();
    paste.Execute();
    EXPECT_EQ(edit.text(), QStringLiteral("Tamrix Kurulum"));

    edit.setReadOnly(true);
    edit.selectAll();
    for (TEditAction* a : QList<TEditAction*>{&cut, &paste, &del})
        a->Update();
    EXPECT_FALSE(cut.isEnabled());
    EXPECT_FALSE(paste.isEnabled());
    EXPECT_FALSE(del.isEnabled());

    // A memo takes them too.
    QPlainTextEdit memo;
    memo.setPlainText(QStringLiteral("a\nb"));
    all.SetControl(&memo);
    all.Execute();
    EXPECT_TRUE(memo.textCursor().hasSelection());
    // Anything but an edit is no target.
    QComboBox combo;
    all.SetControl(&combo);
    // A combo box is not taken as a target, so the action has nothing to act on and stays
    // disabled.
    EXPECT_EQ(all.Target(), nullptr);
    all.Update();
    EXPECT_FALSE(all.isEnabled());
}

// The two document edits take every action the way a line edit does.
template <class TDocumentEdit>
class DocumentEditActions : public testing::Test {};
using TDocumentEdits = testing::Types<QPlainTextEdit, QTextEdit>;
// Registers the test below to run once for each type listed in TDocumentEdits.
TYPED_TEST_SUITE(DocumentEditActions, TDocumentEdits);

// Unlike the line edit's setSelection, select here takes two cursor positions, so (6,14) is "
// Kurulum". The run helper checks that each action is enabled before running it. In read-only mode
// undo is disabled as well, while copy and select-all stay enabled.
TYPED_TEST(DocumentEditActions, WorkOnTheEditAndAreEnabledOnlyWhereTheyCanAct)
{
    TypeParam edit;
    TEditCut cut;
    TEditCopy copy;
    TEditPaste paste;
    TEditDelete del;
    TEditSelectAll all;
    TEditUndo undo;
    const QList<TEditAction*> actions{&cut, &copy, &paste, &del, &all, &undo};
    for (TEditAction* a : actions) {
        a->SetControl(&edit);
        a->Update();
    }
    EXPECT_EQ(all.Target(), &edit);
    EXPECT_FALSE(all.isEnabled()) << "nothing to select";
    EXPECT_FALSE(copy.isEnabled()) << "no selection";
    EXPECT_FALSE(undo.isEnabled()) << "nothing to undo";

    // Each action must be enabled where it is run.
    const auto run = [](TEditAction& AAction) {
        AAction.Update();
        EXPECT_TRUE(AAction.isEnabled()) << AAction.Caption().toStdString();
        AAction.Execute();
    };
    const auto select = [&edit](int AFrom, int ATo) {
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(AFrom);
        cursor.setPosition(ATo, QTextCursor::KeepAnchor);
        edit.setTextCursor(cursor);
    };
    edit.setPlainText(QStringLiteral("Tamrix Kurulum"));
    run(all);
    EXPECT_EQ(edit.textCursor().selectedText(), QStringLiteral("Tamrix Kurulum"));
    run(copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Tamrix Kurulum"));
    select(0, 7);
    run(del);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("Kurulum"));
    run(undo);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("Tamrix Kurulum"));
    select(6, 14);
    run(cut);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("Tamrix"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral(" Kurulum"));
    edit.moveCursor(QTextCursor::End);
    run(paste);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("Tamrix Kurulum"));

    // Read-only: what would change the text is disabled; copying and selecting stay.
    edit.setReadOnly(true);
    edit.selectAll();
    for (TEditAction* a : actions)
        a->Update();
    EXPECT_FALSE(cut.isEnabled());
    EXPECT_FALSE(paste.isEnabled());
    EXPECT_FALSE(del.isEnabled());
    EXPECT_FALSE(undo.isEnabled());
    EXPECT_TRUE(copy.isEnabled());
    EXPECT_TRUE(all.isEnabled());
}

// The test clears the override at the end, so later tests get the screen's real available area
// again.
TEST(Application, AWorkAreaSetForTestsIsAnsweredUntilCleared)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    Application().SetWorkArea(QRect(0, 0, 1024, 768));
    EXPECT_EQ(Application().WorkArea(), QRect(0, 0, 1024, 768));
    Application().SetWorkArea(QRect());
    EXPECT_EQ(Application().WorkArea(), screen);
}

// OnDropDown is handed the combo as sender, and it runs while the list view is still hidden.
TEST(ComboBox, OnDropDownFiresBeforeTheListShows)
{
    TsComboBox combo;
    combo.SetItems({QStringLiteral("a"), QStringLiteral("b")});
    QObject* sender = nullptr;
    bool listShownThen = true;
    combo.OnDropDown = [&](QObject* s) {
        sender = s;
        listShownThen = combo.view()->isVisible();
    };
    combo.show();
    combo.showPopup();
    EXPECT_EQ(sender, &combo);
    EXPECT_FALSE(listShownThen);
    combo.hidePopup();
}

// Only the left-button double click fires OnDblClick, so the right-button one leaves the count at
// 1.
TEST(Panel, ADoubleClickOnThePanelFiresOnDblClick)
{
    TPanel panel;
    panel.resize(100, 40);
    int clicks = 0;
    panel.OnDblClick = [&](QObject* sender) {
        EXPECT_EQ(sender, &panel);
        ++clicks;
    };
    QTest::mouseDClick(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseDClick(&panel, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(panel.ParentBackground());
    // Turning on ParentBackground switches off the panel's own background fill.
    panel.SetParentBackground(true);
    EXPECT_FALSE(panel.autoFillBackground());
}

}  // namespace
}  // namespace vt::vcl
