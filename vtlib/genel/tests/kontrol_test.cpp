// The control helpers: the parents above a component, a panel's controls switched on and off,
// components found by name through frames, measured texts, the calculator edits' format, the
// Enter and Tab keys, the focus on a hidden tab page, the captions of a tool bar too wide for its
// parent, and a gauge put into a status bar.
#include "vtlib/genel/tests/genelfixture.h"
#include "vtlib/genel/tests/previews.h"

#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/color.h"
#include "platform/vcl/component.h"
#include "platform/vcl/font.h"
#include "platform/vcl/form.h"
#include "platform/vcl/frame.h"
#include "platform/vcl/jvcalcedit.h"
#include "platform/vcl/mainmenu.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/properties.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/sgauge.h"
#include "platform/vcl/sskinmanager.h"
#include "platform/vcl/sstatusbar.h"
#include "platform/vcl/tabsheet.h"
#include "platform/vcl/tests/windowtest.h"
#include "platform/vcl/toolbar.h"
#include "platform/vcl/toolbutton.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using KontrolTest = test::GenelTest;
using vcl::test::Pump;

// Creates a W with AParent as its widget parent and AOwner as its component owner, which may be
// different objects: the tests use this to put a control in one widget while another object owns
// it.
template <class W>
W* Owned(QWidget* AParent, QObject* AOwner, const QString& AName = QString())
{
    auto* widget = new W(AParent);
    vcl::SetOwner(widget, AOwner);
    widget->setObjectName(AName);
    return widget;
}

TEST_F(KontrolTest, ClimbsTheParentsUpToTheForm)
{
    vcl::TForm form;
    // The page control is both placed on and owned by the form; the sheet below is joined to it
    // through SetPageControl rather than through its constructor argument.
    auto* pages = Owned<vcl::TPageControl>(&form, &form);
    auto* sheet = new vcl::TTabSheet(&form);
    sheet->SetPageControl(pages);
    auto* panel = Owned<vcl::TPanel>(sheet, &form);
    auto* edit = Owned<QLineEdit>(panel, &form);
    // The sheet is found from the edit, so the climb goes edit, panel, sheet. Asking for
    // TCustomPanel returns the TPanel, so a class name also matches its descendants.
    EXPECT_EQ(Genel->ComponentParentBulClass(edit, u"TTabSheet"_s), sheet);
    EXPECT_EQ(Genel->ComponentParentBulClass(edit, u"TCustomPanel"_s), panel);
    EXPECT_EQ(Genel->ComponentParentBulClass(edit, u"TForm"_s), &form);
    // The component itself does not count; the climb ends at the form.
    EXPECT_EQ(Genel->ComponentParentBulClass(panel, u"TPanel"_s), nullptr);
    // A class that nothing above the edit has gives nullptr.
    EXPECT_EQ(Genel->ComponentParentBulClass(edit, u"TsGauge"_s), nullptr);
    // ComponentParentBulComp only answers whether the given object lies somewhere above the first
    // argument; the page control is reached past the sheet.
    EXPECT_TRUE(Genel->ComponentParentBulComp(edit, pages));
    EXPECT_TRUE(Genel->ComponentParentBulComp(edit, &form));
    // An object is not counted as its own parent.
    EXPECT_FALSE(Genel->ComponentParentBulComp(edit, edit));

    // A form inside another stops the climb; a component outside any form has no match.
    QWidget outer;
    auto* inner = new vcl::TForm(nullptr, &outer);
    auto* deep = new QLineEdit(inner);
    // The inner form answers TWinControl for the edit placed in it, and outer, above that form, is
    // not reached by the next check.
    EXPECT_EQ(Genel->ComponentParentBulClass(deep, u"TWinControl"_s), inner);
    EXPECT_FALSE(Genel->ComponentParentBulComp(deep, &outer));
    QLineEdit loose;
    // A widget with no parent and a null component both give nullptr rather than failing.
    EXPECT_EQ(Genel->ComponentParentBulClass(&loose, u"TWinControl"_s), nullptr);
    EXPECT_EQ(Genel->ComponentParentBulClass(nullptr, u"TWinControl"_s), nullptr);

    // A menu item's parent is the item above it, an action's its list.
    vcl::TMainMenu menu(&form);
    auto* top = new vcl::TMenuItem(&form);
    auto* sub = new vcl::TMenuItem(&form);
    // A menu item's parent comes from the structure built by Add, not from its owner, which is the
    // form for both items.
    menu.Items()->Add(top);
    top->Add(sub);
    EXPECT_EQ(Genel->ComponentParentBulClass(sub, u"TMenuItem"_s), top);
    // The top item sits directly in the menu's Items() and still gets nullptr for TMenuItem.
    EXPECT_EQ(Genel->ComponentParentBulClass(top, u"TMenuItem"_s), nullptr);
    vcl::TActionList list(&form);
    auto* action = new vcl::TAction(&form);
    // AddAction is what ties the action to the list; the action's owner is the form.
    list.AddAction(action);
    EXPECT_TRUE(Genel->ComponentParentBulComp(action, &list));
}

TEST_F(KontrolTest, SwitchesTheControlsThePanelShowsAndItsOwnerOwns)
{
    vcl::TForm form;
    auto* panel = Owned<vcl::TPanel>(&form, &form);
    auto* shown = Owned<vcl::TPanel>(panel, &form);
    auto* check = Owned<vcl::TsCheckBox>(panel, &form);
    // nested sits inside shown, not directly in the panel; it is only checked after the controls
    // are switched back on.
    auto* nested = Owned<QLineEdit>(shown, &form);
    // Shown by the panel but owned elsewhere: not switched.
    QWidget elsewhere;
    // stranger's owner is elsewhere. The switch goes by owner as well as by parent, so it leaves
    // stranger enabled.
    auto* stranger = Owned<QLineEdit>(panel, &elsewhere);

    Genel->ControlsEnabled(panel, false);
    EXPECT_TRUE(shown->testAttribute(Qt::WA_Disabled));
    EXPECT_TRUE(check->testAttribute(Qt::WA_Disabled));
    EXPECT_FALSE(stranger->testAttribute(Qt::WA_Disabled));
    // Only the panel's controls change; the panel itself stays enabled.
    EXPECT_FALSE(panel->testAttribute(Qt::WA_Disabled));
    // A switched-off control is painted clBtnFace and a switched-on one clWindow. Both are
    // compared through ColorToQColor.
    EXPECT_EQ(shown->Color(), vcl::ColorToQColor(vcl::clBtnFace));
    Genel->ControlsEnabled(panel, true);
    EXPECT_FALSE(shown->testAttribute(Qt::WA_Disabled));
    EXPECT_FALSE(nested->testAttribute(Qt::WA_Disabled));
    EXPECT_EQ(shown->Color(), vcl::ColorToQColor(vcl::clWindow));
    // A null panel is accepted without failing.
    Genel->ControlsEnabled(nullptr, true);

    // While a skin is active the skin colours the controls.
    vcl::TsSkinManager skins;
    // Activating the skin manager changes only the colour outcome: the control is still disabled
    // but keeps clWindow.
    skins.SetActive(true);
    Genel->ControlsEnabled(panel, false);
    EXPECT_TRUE(shown->testAttribute(Qt::WA_Disabled));
    EXPECT_EQ(shown->Color(), vcl::ColorToQColor(vcl::clWindow));
}

TEST_F(KontrolTest, FindsComponentsByNameThroughFrames)
{
    vcl::TForm form;
    auto* frame = Owned<vcl::TFrame>(&form, &form, u"CariFrame"_s);
    // The edit is owned by the frame, not the form, so reaching it from the form needs the search
    // to step into the frame's own components.
    auto* inFrame = Owned<QLineEdit>(frame, frame, u"EditKod"_s);
    auto* onForm = Owned<QLineEdit>(&form, &form, u"EditAdi"_s);
    EXPECT_EQ(Genel->FindComponent(&form, u"EditAdi"_s), onForm);
    EXPECT_EQ(Genel->FindComponent(&form, u"EditKod"_s), inFrame);
    // The frame's own name is not compared, and case counts.
    EXPECT_EQ(Genel->FindComponent(&form, u"CariFrame"_s), nullptr);
    // A name that differs only in case is not found.
    EXPECT_EQ(Genel->FindComponent(&form, u"editadi"_s), nullptr);
    EXPECT_EQ(Genel->FindComponent(nullptr, u"EditAdi"_s), nullptr);

    // The component's own components, without regard to case, then inside its frames.
    auto* own = new vcl::TAction(Genel.get());
    own->setObjectName(u"ActKaydet"_s);
    auto* ownFrame = Owned<vcl::TFrame>(nullptr, Genel.get(), u"Cerceve"_s);
    auto* deep = Owned<QLineEdit>(ownFrame, ownFrame, u"EditDerin"_s);
    // _FindComponent matches 'actkaydet' to 'ActKaydet', unlike FindComponent above.
    EXPECT_EQ(Genel->_FindComponent(u"actkaydet"_s), own);
    EXPECT_EQ(Genel->_FindComponent(u"EditDerin"_s), deep);
    EXPECT_EQ(Genel->_FindComponent(u"Yok"_s), nullptr);
    // ownFrame has no widget parent, so the test deletes it, and deep goes with it as its Qt
    // child.
    delete ownFrame;
}

TEST_F(KontrolTest, MeasuresTextsAndSetsTheCalculatorsFormat)
{
    vcl::TFont font;
    font.SetName(u"DejaVu Sans"_s);
    font.SetSize(14);
    // The width is exactly what QFontMetrics gives for the font's QFont, so a longer text measures
    // wider.
    const int width = Genel->FontCanvasWidthCalc(u"Toplam Tutar"_s, &font);
    EXPECT_EQ(width, QFontMetrics(font.Font()).horizontalAdvance(u"Toplam Tutar"_s));
    EXPECT_GT(width, Genel->FontCanvasWidthCalc(u"Toplam"_s, &font));
    // Without a font the width is 0.
    EXPECT_EQ(Genel->FontCanvasWidthCalc(u"Toplam"_s, nullptr), 0);

    vcl::TJvCalcEdit a, b;
    QLineEdit other;
    // List entries that are not a TJvCalcEdit, including the null one, are passed over; only a and
    // b are checked for the new places and format.
    Genel->JvCalcHassAyarla({&a, &other, nullptr, &b}, u",0.000"_s, 3);
    for (const vcl::TJvCalcEdit* calc : {&a, &b}) {
        EXPECT_EQ(calc->DecimalPlaces(), 3);
        EXPECT_EQ(calc->DisplayFormat(), u",0.000"_s);
    }
}

// Two edits and a combo stacked 40 pixels apart in one form. They are created in that order, so
// they follow one another in the focus chain that the Enter tests walk.
class KeyTest : public KontrolTest {
protected:
    void SetUp() override
    {
        KontrolTest::SetUp();
        Form.resize(300, 200);
        First = new QLineEdit(&Form);
        Second = new QLineEdit(&Form);
        Second->move(0, 40);
        Combo = new QComboBox(&Form);
        Combo->move(0, 80);
        Combo->addItems({u"Nakit"_s, u"Kredi Kartı"_s});
        // The form is shown, activated and pumped so that focus changes take effect before the
        // tests read QApplication::focusWidget.
        Form.show();
        Form.activateWindow();
        Pump();
    }

    vcl::TForm Form;
    QLineEdit* First = nullptr;
    QLineEdit* Second = nullptr;
    QComboBox* Combo = nullptr;
};

TEST_F(KeyTest, EnterMovesOnAsTabAndAnApostropheIsSwallowed)
{
    First->setFocus();
    Pump();
    // The key is passed by reference. An apostrophe comes back null, meaning it was swallowed,
    // while an ordinary letter comes back unchanged and leaves the focus where it was.
    QChar key = u'\'';
    Genel->KeyPressKontrol(&Form, key);
    EXPECT_TRUE(key.isNull());
    key = u'a';
    Genel->KeyPressKontrol(&Form, key);
    EXPECT_EQ(key, u'a');
    EXPECT_EQ(QApplication::focusWidget(), First);

    // QChar(13) is Enter. It is cleared and the focus moves to the next control, which can be seen
    // only after the event queue is pumped.
    key = QChar(13);
    Genel->KeyPressKontrol(&Form, key);
    EXPECT_TRUE(key.isNull());
    Pump();
    EXPECT_EQ(QApplication::focusWidget(), Second);
    key = QChar(13);
    // TabMesaj also clears Enter and moves the focus on, here from Second to the combo.
    Genel->TabMesaj(&Form, key);
    EXPECT_TRUE(key.isNull());
    Pump();
    EXPECT_EQ(QApplication::focusWidget(), Combo);
}

TEST_F(KeyTest, EnterOnAnOpenComboListIsLeftToTheCombo)
{
    Combo->setFocus();
    Combo->showPopup();
    Pump();
    // The list must really be open, or the next check would test nothing.
    ASSERT_TRUE(Combo->view()->isVisible());
    QChar key = QChar(13);
    Genel->KeyPressKontrol(&Form, key);
    // While the list is open, Enter is left untouched so the combo can take the choice.
    EXPECT_EQ(key, QChar(13));
    Combo->hidePopup();
    Pump();
    // key still holds 13 from before; once the list is closed, the same Enter is consumed.
    Genel->KeyPressKontrol(&Form, key);
    EXPECT_TRUE(key.isNull());
    // A null form is accepted.
    Genel->KeyPressKontrol(nullptr, key);
}

TEST_F(KontrolTest, FocusShowsTheTabPageThatHoldsTheControl)
{
    vcl::TForm form;
    form.resize(400, 300);
    auto* pages = new vcl::TPageControl(&form);
    pages->resize(380, 280);
    auto* first = new vcl::TTabSheet(&form);
    first->SetPageControl(pages);
    auto* second = new vcl::TTabSheet(&form);
    second->SetPageControl(pages);
    auto* edit = new QLineEdit(second);
    form.show();
    form.activateWindow();
    Pump();
    // The first sheet added is the active page before any focus change.
    ASSERT_EQ(pages->ActivePage(), first);
    // SetFocus brings the hidden second page to the front and then focuses the edit.
    Genel->SetFocus(edit);
    Pump();
    EXPECT_EQ(pages->ActivePage(), second);
    EXPECT_EQ(QApplication::focusWidget(), edit);

    // A disabled form gets no focus moved into it; its page still comes to the front.
    pages->SetActivePage(first);
    // With the form disabled, only the page switch is checked; the focus is not asserted.
    form.setEnabled(false);
    Genel->SetFocus(edit);
    EXPECT_EQ(pages->ActivePage(), second);
    // A null control is accepted.
    Genel->SetFocus(nullptr);
}

// --- tool bars -------------------------------------------------------------------------------------

TEST(KisaBaslik, CutsTheCaptionUntilItFitsWithTwoDots)
{
    // Each character 10 pixels wide.
    const auto measure = [](const QString& AText) { return int(AText.size()) * 10; };
    // Worked row: at 90 pixels nine characters fit, so 'Kaydet ve Kapat' is cut to 'Kaydet ' plus
    // the dots, exactly 90 pixels, and the trailing blank is then dropped. At 100 pixels 'Kaydet
    // v..' is exactly 100. The dots stay even when they alone are wider than the width. 'A', which
    // would fit in 100 pixels, still comes back as '..', so the rows expect a shortened caption
    // whatever the width.
    const struct {
        const char* Caption;
        int Width;
        const char* Expected;
    } rows[] = {
        {"Kaydet ve Kapat", 90, "Kaydet.."},  // the blank left at the end is trimmed
        {"Kaydet ve Kapat", 100, "Kaydet v.."},
        {"Yazdır", 10, ".."},
        {"Yazdır", 0, ".."},
        {"A", 100, ".."},
    };
    // The caption and width are streamed so that a failing row names itself.
    for (const auto& row : rows)
        EXPECT_EQ(genel::KisaBaslik(QString::fromUtf8(row.Caption), row.Width, measure), QString::fromUtf8(row.Expected))
            << row.Caption << " " << row.Width;
}

// A 260-pixel parent holding a bar that sizes itself, shows captions and has four buttons.
class ToolBarTest : public KontrolTest {
protected:
    void SetUp() override
    {
        KontrolTest::SetUp();
        Parent.resize(260, 60);
        Bar = new vcl::TsToolBar(&Parent);
        Bar->SetShowCaptions(true);
        Bar->SetAutoSize(true);
        for (const char* caption : {"Yeni Kayıt Ekle", "Seçili Kaydı Düzenle", "Sil", "Listeyi Yazdır"})
            Button(QString::fromUtf8(caption));
    }

    // Adds a button with the given caption and style to the bar; buttons are numbered in the order
    // they are added, as the index checks below rely on.
    vcl::TToolButton* Button(const QString& ACaption, vcl::TToolButtonStyle AStyle = vcl::tbsButton)
    {
        auto* button = new vcl::TToolButton(Bar);
        button->SetCaption(ACaption);
        button->SetStyle(AStyle);
        return button;
    }

    // Reads each button's caption back in the bar's own order, separators and hidden buttons
    // included.
    QStringList Captions() const
    {
        QStringList captions;
        for (int i = 0; i < Bar->ButtonCount(); ++i)
            captions << Bar->Buttons(i)->Caption();
        return captions;
    }

    // The bar is a child widget of Parent, and Parent's width sets each caption's share.
    QWidget Parent;
    vcl::TsToolBar* Bar = nullptr;
};

TEST_F(ToolBarTest, LongCaptionsAreShortenedToTheirShareOfTheParent)
{
    // A separator and a hidden button are added after the four. Neither takes a share, and neither
    // is shortened.
    vcl::TToolButton* separator = Button(QString(), vcl::tbsSeparator);
    vcl::TToolButton* hidden = Button(u"Gizli Uzun Düğme Başlığı"_s);
    hidden->hide();
    // Precondition: with its full captions the bar is wider than the parent less 10 pixels, which
    // is the width the captions must share.
    ASSERT_GT(Bar->width(), Parent.width() - 10);
    Genel->SetToolBarWidth(Bar);
    // Four buttons share 250 pixels: 62 each, so a caption may be at most 52 pixels wide.
    const QFontMetrics metrics(Bar->font());
    const QStringList captions = Captions();
    // 'Sil' is narrower than 52 pixels, so it is left untouched.
    EXPECT_EQ(captions.at(2), u"Sil"_s);
    for (int i : {0, 1, 3}) {
        EXPECT_TRUE(captions.at(i).endsWith(u".."_s)) << captions.at(i).toStdString();
        EXPECT_LE(metrics.horizontalAdvance(captions.at(i)), 52) << captions.at(i).toStdString();
    }
    EXPECT_EQ(separator->Caption(), QString());
    EXPECT_EQ(hidden->Caption(), u"Gizli Uzun Düğme Başlığı"_s);

    // The parent is shown only now, so the preview shows the shortened captions as laid out.
    Parent.show();
    Pump();
    test::SavePreview(Parent.grab().toImage(), u"toolbar_short.png"_s);
}

TEST_F(ToolBarTest, ANarrowParentLeavesOnlyTwoDots)
{
    // At 30 pixels each of the four buttons gets (30 − 10) / 4 = 5 pixels. Taking 10 more off, as
    // in the 260 case, leaves nothing, so only the dots remain.
    Parent.resize(30, 60);
    Genel->SetToolBarWidth(Bar);
    EXPECT_EQ(Captions(), QStringList({u".."_s, u".."_s, u".."_s, u".."_s}));
}

TEST_F(ToolBarTest, ABarThatFitsOrDoesNotSizeItselfKeepsItsCaptions)
{
    const QStringList before = Captions();
    // Each case differs from the shortening setup in one condition: a wide enough parent, a bar
    // that does not size itself, or hidden captions. In all three the captions stay as they were.
    Parent.resize(2000, 60);
    Genel->SetToolBarWidth(Bar);
    EXPECT_EQ(Captions(), before);
    Parent.resize(100, 60);
    Bar->SetAutoSize(false);
    Genel->SetToolBarWidth(Bar);
    EXPECT_EQ(Captions(), before);
    // Auto-size is turned back on before the captions are hidden, so only the captions setting
    // differs in the last case.
    Bar->SetAutoSize(true);
    Bar->SetShowCaptions(false);
    Genel->SetToolBarWidth(Bar);
    EXPECT_EQ(Captions(), before);
    // A null bar is accepted.
    Genel->SetToolBarWidth(nullptr);
}

// --- status bars -----------------------------------------------------------------------------------

TEST_F(KontrolTest, TheGaugeGoesIntoTheStatusBarAndThePanelTextComesBack)
{
    QWidget form;
    form.resize(500, 120);
    auto* bar = new vcl::TsStatusBar(&form);
    // The bar is 500 wide and 26 high.
    bar->setGeometry(0, 90, 500, 26);
    bar->Panels()->Add()->SetText(u"Hazır"_s);
    auto* gauge = new vcl::TsGauge(&form);
    gauge->SetProgress(40);
    gauge->hide();
    // Worked numbers: the gauge moves into the bar at x 120. It is 500 − 120 = 380 wide, starts 2
    // pixels down and is 26 − 2 = 24 high. Its range and progress are reset to 0, its colour
    // becomes clBlue and its caption is set, while its hidden state is kept.
    Genel->SBarProgressOlst(gauge, bar, 120, u"Aktarılıyor"_s);
    EXPECT_EQ(gauge->parentWidget(), bar);
    EXPECT_EQ(gauge->geometry(), QRect(120, 2, 380, 24));
    EXPECT_EQ(gauge->MaxValue(), 0);
    EXPECT_EQ(gauge->Progress(), 0);
    EXPECT_EQ(gauge->ForeColor(), vcl::clBlue);
    EXPECT_EQ(gauge->Caption(), u"Aktarılıyor"_s);
    EXPECT_TRUE(gauge->isHidden());
    gauge->show();
    // A second call at 200 leaves the shown gauge visible and gives it 500 − 200 = 300 pixels.
    Genel->SBarProgressOlst(gauge, bar, 200, u"Aktarılıyor"_s);
    EXPECT_FALSE(gauge->isHidden());
    EXPECT_EQ(gauge->width(), 300);
    // A null gauge is accepted.
    Genel->SBarProgressOlst(nullptr, bar, 0, QString());

    // What was written over the first part is replaced by the first panel's text.
    auto* label = bar->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    label->setText(u"eski"_s);
    // StatusBarRefresh puts the first panel's text back into the label.
    Genel->StatusBarRefresh(bar);
    EXPECT_EQ(label->text(), u"Hazır"_s);
    vcl::TsStatusBar empty;
    // A bar without panels and a null bar are both accepted.
    Genel->StatusBarRefresh(&empty);
    Genel->StatusBarRefresh(nullptr);
}

}  // namespace
}  // namespace vt
