// The progress bar, the splitter, the bit button's action link, the base form, and pictures of
// the message dialog.
#include "vtlib/controls/tests/fakevtgenel.h"
#include "vtlib/controls/vtalphacontrol.h"
#include "vtlib/controls/vtcustomdialogs.h"
#include "vtlib/controls/vtformbasef.h"
#include "vtlib/controls/vtlangcombobox.h"
#include "vtlib/controls/vtprogress.h"
#include "vtlib/controls/vtsplitter.h"

#include "platform/vcl/actionlist.h"  // before action.h, whose inline members need it
#include "platform/vcl/action.h"
#include "platform/vcl/color.h"
#include "platform/vcl/component.h"
#include "platform/vcl/frame.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/shortcut.h"
#include "platform/vcl/tests/windowtest.h"

#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace vt {
namespace {

using vcl::test::Pump;
using vcl::test::SavePicture;

// --- progress bar -----------------------------------------------------------------------------

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Bar.resize(200, 30);
        // The handler gets the text before each paint, so collecting the texts counts the paints.
        Bar.OnProgressChangeText = [this](QObject* Sender, QString& Txt) {
            EXPECT_EQ(Sender, &Bar);
            Texts.append(Txt);
        };
        Bar.show();
        Pump();
        // The paint caused by showing is discarded, so every test counts from zero.
        Texts.clear();
    }

    TVTProgress Bar;
    QStringList Texts;  // one per paint
};

TEST_F(ProgressTest, PositionPaintsAtOnceAndFollowsItsRules)
{
    Bar.SetPosition(50);  // no event is handled: the bar was painted by the setter
    EXPECT_EQ(Bar.GetPosition(), 50);
    // With an empty statement the text is a space and the percentage: position 50 of the default
    // maximum gives " %50".
    EXPECT_EQ(Texts, QStringList({" %50"}));
    Bar.SetPosition(50);  // the same value: nothing
    Bar.SetPosition(-1);  // negative: nothing
    EXPECT_EQ(Texts.size(), 1);
    // 150 is above Max, so the position stays 50, yet a second paint still happens.
    Bar.SetPosition(150);  // above Max: the value is ignored, the bar still painted
    EXPECT_EQ(Bar.Position(), 50);
    EXPECT_EQ(Texts.size(), 2);
    Bar.SetOriention(vtHorizontal);
    // Changing the orientation resets the position to 0, and a negative minimum is stored as 0.
    EXPECT_EQ(Bar.Position(), 0);
    Bar.SetMin(-3);
    EXPECT_EQ(Bar.Min(), 0);
}

TEST_F(ProgressTest, TextShowsStatementPositionAndPercentage)
{
    Bar.SetMax(10);
    Bar.SetStatement(QStringLiteral("Aktarılıyor"));
    Bar.SetShowPosition(true);
    Bar.SetPosition(5);
    // Max 10 and position 5 give "(5/10)" and 5*100/10 = 50 percent, after the statement.
    EXPECT_EQ(Texts.last(), "Aktarılıyor (5/10) %50");
    Bar.OnProgressChangeText = [](QObject*, QString& Txt) { Txt = QStringLiteral("yarısı"); };
    Bar.Paint();
    // GetPosition gives the percentage from the last paint. A handler that replaces the text does
    // not change it.
    EXPECT_EQ(Bar.GetPosition(), 50);
    // Max 0: no fill and %0.
    Bar.OnProgressChangeText = nullptr;
    Bar.SetMax(0);
    Bar.Paint();
    // With Max 0 the percentage is 0, while the text still shows the raw "5/0".
    EXPECT_EQ(Bar.GetPosition(), 0);
    EXPECT_EQ(Bar.ProgressText(), "Aktarılıyor (5/0) %0");
}

TEST_F(ProgressTest, FillsAndInvertsTheTextBeneath)
{
    const QRgb blue = qRgb(0, 0, 255);
    Bar.SetShowText(false);
    Bar.SetPosition(50);
    const QImage plain = Bar.Picture();
    // Left to right by default: two frames, then blue up to the middle and white after it.
    EXPECT_EQ(plain.pixel(10, 15), blue);
    // On the 200-pixel bar at 50 percent, x=10 lies in the blue fill and x=190 in the white
    // remainder.
    EXPECT_EQ(plain.pixel(190, 15), qRgb(255, 255, 255));
    EXPECT_EQ(plain.pixel(0, 15), vcl::ColorToQColor(vcl::clBtnShadow).rgb());
    // The outer pixel uses the button-shadow colour and the next one is black: two frame lines.
    EXPECT_EQ(plain.pixel(1, 15), qRgb(0, 0, 0));

    Bar.SetShowText(true);
    // A long run of wide letters makes the text cross both the filled and the empty part.
    Bar.SetStatement(QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMM"));
    Bar.Paint();
    const QImage text = Bar.Picture();
    // Where the text is, blue turns yellow and white turns black; elsewhere nothing changed.
    int yellow = 0, black = 0;
    // The loops skip the two frame pixels on each side.
    for (int y = 2; y < 28; ++y)
        for (int x = 2; x < 198; ++x) {
            const QRgb before = plain.pixel(x, y);
            const QRgb after = text.pixel(x, y);
            if (after == qRgb(255, 255, 0) && before == qRgb(0, 0, 255))
                ++yellow;
            if (after == qRgb(0, 0, 0) && before == qRgb(255, 255, 255))
                ++black;
        }
    EXPECT_GT(yellow, 0);
    EXPECT_GT(black, 0);
    // Far from the text nothing changed.
    EXPECT_EQ(text.pixel(4, 4), plain.pixel(4, 4));
    EXPECT_EQ(text.pixel(195, 25), plain.pixel(195, 25));
    Bar.SetStatement(QStringLiteral("Aktarılıyor"));
    Bar.SetShowPosition(true);
    SavePicture(&Bar, QStringLiteral("progress_50.png"));
    // These two pictures are only saved, not checked.
    Bar.SetOriention(vtHorizontal);
    Bar.resize(60, 120);
    Bar.SetShowPosition(false);
    Bar.SetStatement(QString());
    Bar.SetPosition(30);
    SavePicture(&Bar, QStringLiteral("progress_30_bottom_up.png"));
}

TEST_F(ProgressTest, HorizontalFillsFromTheBottom)
{
    Bar.SetOriention(vtHorizontal);
    Bar.SetShowText(false);
    Bar.SetPosition(50);
    const QImage picture = Bar.Picture();
    // With vtHorizontal the fill grows up from the bottom: on a 30-pixel-high bar at 50 percent,
    // y=25 is blue and y=4 is white.
    EXPECT_EQ(picture.pixel(100, 25), qRgb(0, 0, 255));
    EXPECT_EQ(picture.pixel(100, 4), qRgb(255, 255, 255));
}

// --- splitter ----------------------------------------------------------------------------------

class SplitterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Parent.resize(400, 300);
        Side = new QWidget(&Parent);
        Side->resize(120, 300);
        vcl::SetAlign(Side, vcl::alLeft);
        Splitter = new TVtSplitter(&Parent);
        Splitter->SetAlign(vcl::alLeft);
        Splitter->move(200, 0);
        Rest = new QWidget(&Parent);
        vcl::SetAlign(Rest, vcl::alClient);
        Parent.show();
        Pump();
    }

    QWidget Parent;
    QWidget* Side = nullptr;
    TVtSplitter* Splitter = nullptr;
    QWidget* Rest = nullptr;
};

TEST_F(SplitterTest, FindsItsControlAndTogglesItsWidth)
{
    EXPECT_EQ(Splitter->width(), 7);
    EXPECT_EQ(Splitter->x(), 120);
    // Loaded finds the control the splitter sizes, the left-aligned neighbour, and remembers its
    // width of 120.
    Splitter->Loaded();
    ASSERT_EQ(Splitter->Control(), Side);
    EXPECT_EQ(Splitter->ControlWidth(), 120);

    Splitter->Toggle();
    EXPECT_EQ(Side->width(), 1);
    EXPECT_EQ(Splitter->x(), 1);
    // Collapsed, the side is 1 pixel wide, the splitter starts at 1, and the rest starts at 1 + 7
    // = 8.
    EXPECT_EQ(Rest->x(), 8);
    Splitter->Toggle();
    EXPECT_EQ(Side->width(), 120);
    EXPECT_EQ(Splitter->x(), 120);

    // Dragged to one and a half times its width or more, or to less than half: back to it.
    Side->resize(180, Side->height());
    // The thresholds are 120 * 1.5 = 180 and 120 / 2 = 60, so widths of 180 and 59 go back to 120.
    Splitter->Toggle();
    EXPECT_EQ(Side->width(), 120);
    Side->resize(59, Side->height());
    Splitter->Toggle();
    EXPECT_EQ(Side->width(), 120);
    Side->resize(179, Side->height());
    Splitter->Toggle();
    // 179 is below 180 and not below 60, so it counts as an open width and toggling collapses it.
    EXPECT_EQ(Side->width(), 1);
}

TEST_F(SplitterTest, DoubleClickTogglesWithoutDraggingAndADragResizes)
{
    int formDoubleClicks = 0;
    Splitter->OnDblClick = [&formDoubleClicks](QObject*) { ++formDoubleClicks; };
    Splitter->Loaded();
    QTest::mouseDClick(Splitter, Qt::LeftButton, Qt::NoModifier, QPoint(3, 50));
    EXPECT_EQ(formDoubleClicks, 1);
    EXPECT_EQ(Side->width(), 1);
    // A double click toggles and calls OnDblClick but leaves no drag in progress.
    EXPECT_FALSE(Splitter->Sizing());

    QTest::mouseDClick(Splitter, Qt::LeftButton, Qt::NoModifier, QPoint(3, 50));
    EXPECT_EQ(Side->width(), 120);
    QTest::mousePress(Splitter, Qt::LeftButton, Qt::NoModifier, QPoint(3, 50));
    EXPECT_TRUE(Splitter->Sizing());
    QTest::mouseMove(Splitter, QPoint(43, 50));
    QTest::mouseRelease(Splitter, Qt::LeftButton, Qt::NoModifier, QPoint(3, 50));
    // The press at x=3 and the move to x=43 widen the side by 40, from 120 to 160. The release
    // point does not undo the move.
    EXPECT_EQ(Side->width(), 160);
    EXPECT_FALSE(Splitter->Sizing());
}

TEST_F(SplitterTest, TopAlignedTogglesTheHeight)
{
    auto* top = new QWidget(&Parent);
    top->resize(400, 80);
    vcl::SetAlign(top, vcl::alTop);
    auto* bar = new TVtSplitter(&Parent);
    bar->resize(400, 7);
    bar->SetAlign(vcl::alTop);
    bar->move(0, 100);
    top->show();  // made after the parent showed: hidden until shown
    bar->show();
    Pump();
    // The top-aligned bar is moved to y=100 but lands directly under the 80-pixel top control.
    EXPECT_EQ(bar->y(), 80);
    bar->Loaded();
    ASSERT_EQ(bar->Control(), top);
    bar->Toggle();
    EXPECT_EQ(top->height(), 1);
    EXPECT_EQ(bar->y(), 1);
    bar->Toggle();
    EXPECT_EQ(top->height(), 80);
    EXPECT_EQ(bar->y(), 80);
    SavePicture(bar, QStringLiteral("splitter_top.png"));
}

TEST_F(SplitterTest, PaintsAGradientAndGripAndShowsSizingCursorOnlyOverIt)
{
    Splitter->resize(7, 300);
    Splitter->SetVt_ColorA(vcl::clWhite);
    Splitter->SetVt_ColorB(vcl::clBlack);
    const QImage picture = SavePicture(Splitter, QStringLiteral("splitter_left.png"));
    EXPECT_EQ(picture.pixel(0, 10), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(6, 10), qRgb(0, 0, 0));
    // The grip spans rows 130 to 166 of the 300-pixel splitter. Its top row uses the 3D
    // dark-shadow colour and lines inside it are white.
    EXPECT_EQ(Splitter->GripStart(), 130);
    EXPECT_EQ(Splitter->GripEnd(), 166);
    EXPECT_EQ(picture.pixel(2, 130), vcl::ColorToQColor(vcl::cl3DDkShadow).rgb());
    EXPECT_EQ(picture.pixel(4, 132), qRgb(255, 255, 255));

    QTest::mouseMove(Splitter, QPoint(3, 140));
    EXPECT_EQ(Splitter->cursor().shape(), Qt::SizeHorCursor);
    QTest::mouseMove(Splitter, QPoint(3, 20));
    // The sizing cursor appears only over the grip rows; elsewhere the cursor is a pointing hand.
    EXPECT_EQ(Splitter->cursor().shape(), Qt::PointingHandCursor);

    Splitter->setEnabled(false);
    SavePicture(Splitter, QStringLiteral("splitter_disabled.png"));
    // When disabled, the splitter draws no grip: both bounds are 0.
    EXPECT_EQ(Splitter->GripStart(), 0);
    EXPECT_EQ(Splitter->GripEnd(), 0);
}

TEST_F(SplitterTest, AnActionTogglesAndGivesItsShortcutToTheHint)
{
    vcl::TAction action;
    action.SetHint(QStringLiteral("Paneli gizle"));
    action.SetShortCut(vcl::ShortCut(vcl::VK_F1 + 7));
    Splitter->SetAction(&action);
    Splitter->Loaded();
    // The action's shortcut is appended to its hint in brackets: VK_F1 + 7 is F8.
    EXPECT_EQ(Splitter->toolTip(), "Paneli gizle (F8)");
    action.Execute();
    EXPECT_EQ(Side->width(), 1);
}

// --- bit button --------------------------------------------------------------------------------

TEST(TsBitBtnVT, KeepsItsOwnImagesWhenAnActionIsLinked)
{
    vcl::TImageList own;
    vcl::TImageList listImages;
    // Both lists get four 16-pixel images with reds of 0, 60, 120 and 180, so an index points to a
    // distinct image.
    for (vcl::TImageList* list : {&own, &listImages})
        for (int i = 0; i < 4; ++i) {
            QPixmap pixmap(16, 16);
            pixmap.fill(QColor(i * 60, 0, 0));
            list->Add(pixmap);
        }
    vcl::TActionList actions;
    actions.SetImages(&listImages);
    auto* action = new vcl::TAction(&actions);
    action->SetActionList(&actions);
    action->SetCaption(QStringLiteral("Kaydet"));
    action->SetImageIndex(3);
    int executed = 0;
    action->OnExecute = [&executed](vcl::TAction&) { ++executed; };

    QWidget form;
    auto* button = new TsBitBtnVT(&form);
    button->SetImages(&own);
    button->SetImageIndex(1);
    button->SetAction(action);
    EXPECT_EQ(button->Caption(), "Kaydet");
    EXPECT_EQ(button->Images(), &own);
    EXPECT_EQ(button->ImageIndex(), 1);
    action->SetImageIndex(2);
    // This button takes its caption and click from the action but keeps its own list and index,
    // even after the action's index changes.
    EXPECT_EQ(button->ImageIndex(), 1);
    button->click();
    EXPECT_EQ(executed, 1);

    // The skin library's own button takes both from the action.
    auto* plain = new vcl::TsBitBtn(&form);
    plain->SetImages(&own);
    plain->SetAction(action);
    EXPECT_EQ(plain->Images(), &listImages);
    // The library's own button follows the action's list and its index change from 3 to 2, and it
    // is disabled along with the action.
    EXPECT_EQ(plain->ImageIndex(), 2);
    action->setEnabled(false);
    EXPECT_TRUE(plain->testAttribute(Qt::WA_Disabled));
}

// --- base form ---------------------------------------------------------------------------------

class CountingForm : public TVtFormBaseF {
public:
    using TVtFormBaseF::TVtFormBaseF;
    int DurumChanges = 0;
    int PrefixChanges = 0;

protected:
    void DurumKoduChange() override { ++DurumChanges; }
    void PrefixChange() override { ++PrefixChanges; }
};

TEST(TVtFormBaseF, StatusCodeAndPrefixTellTheirChanges)
{
    CountingForm form;
    EXPECT_EQ(form.FormDurumKodu(), -1);
    EXPECT_FALSE(form.VtFormLoaded);
    EXPECT_EQ(form.ClientWidth(), 535);
    EXPECT_EQ(form.ClientHeight(), 397);
    form.SetFormDurumKodu(-1);
    form.SetFormDurumKodu(3);
    form.SetFormDurumKodu(3);
    // Setting -1, the starting value, does nothing; 3 changes it once; a repeated 3 does nothing.
    // That makes one change.
    EXPECT_EQ(form.DurumChanges, 1);
    form.SetFormPrefix(QStringLiteral("A"));
    form.SetFormPrefix(QStringLiteral("A"));
    // Unlike the status code, the prefix reports every assignment, even a repeated one, so there
    // are two.
    EXPECT_EQ(form.PrefixChanges, 2);
}

TEST(TVtFormBaseF, FindsTheSortComboOfTheFrameOrElseOfTheForm)
{
    TVtFormBaseF form;
    EXPECT_EQ(form.GetComboSIRA(), nullptr);
    auto* own = new TVtLangComboBox(&form);
    own->setObjectName(QStringLiteral("ComboSIRA1"));
    vcl::SetOwner(own, &form);
    EXPECT_EQ(form.GetComboSIRA(), own);

    auto* frame = new vcl::TFrame(&form);
    frame->setObjectName(QStringLiteral("FR_FilterSort1"));
    vcl::SetOwner(frame, &form);
    // Once the form owns a frame named FR_FilterSort1, only that frame is searched, so the form's
    // own combo is no longer found.
    EXPECT_EQ(form.GetComboSIRA(), nullptr);
    auto* framed = new TVtLangComboBox(frame);
    framed->setObjectName(QStringLiteral("ComboSIRA1"));
    vcl::SetOwner(framed, frame);
    EXPECT_EQ(form.GetComboSIRA(), framed);
}

TEST(TVtFormBaseF, TheFitAndHideModeTakesTheTitleBarOff)
{
    QTemporaryDir dir;
    test::TFakeVtGenel fake(dir.path());
    // The scope installs the fake for both forms below.
    test::TFakeVtGenelScope scope(fake);
    TVtFormBaseF plain;
    plain.show();
    // Without a linked component in the fit-and-hide mode, the form keeps its normal frame.
    EXPECT_FALSE(plain.windowFlags() & Qt::FramelessWindowHint);

    fake.DisplayMode = afgtSigdirBaslikGizle;
    TVtFormBaseF form;
    form.VtGenelB.SetComponent(&fake);
    form.show();
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    // With the mode set and the fake linked, the form is frameless and has no title.
    EXPECT_FALSE(form.windowFlags() & Qt::WindowTitleHint);
    SavePicture(&form, QStringLiteral("formbase.png"));
}

// --- message dialog picture --------------------------------------------------------------------

TEST(TMessageForm, LooksLikeAMessageBox)
{
    // The arguments are three button codes paired in order with three captions, plus a code
    // matching the first button.
    std::unique_ptr<TMessageForm> form(CreateCustomMessageDialog(
        mtWarning, QStringLiteral("Kayıt"),
        QStringLiteral("Bu belgede kaydedilmemiş değişiklikler var. Çıkmadan önce kaydetmek ister misiniz?"), 6,
        {6, 7, 2}, {QStringLiteral("&Kaydet"), QStringLiteral("Kaydetmeden çık"), QStringLiteral("İptal")}));
    EXPECT_TRUE(form->KeyPreview());
    form->show();
    Pump();
    SavePicture(form.get(), QStringLiteral("messagedialog.png"));
    // Every child widget must lie inside the form; a failure names the child.
    for (QWidget* child : form->findChildren<QWidget*>())
        EXPECT_TRUE(form->rect().contains(child->geometry())) << child->objectName().toStdString();
}

}  // namespace
}  // namespace vt
