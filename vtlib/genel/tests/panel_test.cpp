// The panel display: a panel in a modal dialog and given back, a panel in a popup below a control
// (above it at the bottom of the work area), the picture previews and the page-control helpers.
#include "vtlib/genel/tests/genelfixture.h"

#include "vtlib/controls/k_panelpopupformf.h"
#include "vtlib/controls/ivtformheader.h"
#include "vtlib/genel/vtformheader.h"

#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/component.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/form.h"
#include "platform/vcl/graphic.h"
#include "platform/vcl/image.h"
#include "platform/vcl/image32.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/sskinmanager.h"
#include "platform/vcl/tabsheet.h"
#include "platform/vcl/tests/windowtest.h"
#include "tests/support/modaldriver.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace vt::test {
namespace {

using namespace Qt::StringLiterals;
using vcl::test::Pump;

// Each test gets a 500 x 300 owner form holding a hidden 300 x 120 panel with a label, an edit and
// an OK button. Tests check that the panel comes back hidden to this owner.
class PanelTest : public GenelTest {
protected:
    void SetUp() override
    {
        GenelTest::SetUp();
        Owner = std::make_unique<vcl::TForm>();
        Owner->setObjectName(u"SiparisF"_s);
        Owner->resize(500, 300);
        Panel = new vcl::TsPanel(Owner.get());
        Panel->setObjectName(u"PanelAdres"_s);
        vcl::SetOwner(Panel, Owner.get());
        Panel->setGeometry(20, 40, 300, 120);
        Panel->SetCaption(QString());
        auto* label = new vcl::TsLabel(Panel);
        label->setText(u"Teslimat Adresi"_s);
        label->setGeometry(12, 14, 110, 20);
        auto* edit = new QLineEdit(Panel);
        edit->setObjectName(u"EditAdres"_s);
        edit->setGeometry(12, 40, 270, 22);
        Ok = new vcl::TButton(u"Tamam"_s, Panel);
        // Clicking this button ends the modal dialog with mrOk, which the first dialog test
        // expects.
        Ok->SetModalResult(vcl::mrOk);
        Ok->setGeometry(110, 80, 80, 28);
        Panel->hide();
    }

    void TearDown() override
    {
        // The work area is cleared so that areas set in one test do not affect the next.
        vcl::Application().SetWorkArea(QRect());
        Owner.reset();
        GenelTest::TearDown();
    }

    std::unique_ptr<vcl::TForm> Owner;
    vcl::TsPanel* Panel = nullptr;
    vcl::TButton* Ok = nullptr;
};

TEST_F(PanelTest, APanelDialogHasThePanelsSizeAndGivesThePanelBack)
{
    vcl::TForm main;
    main.SetCaption(u"Tamrix Muhasebe"_s);
    // The dialog takes its caption from the main form.
    vcl::Application().SetMainForm(&main);
    TModalDriver driver;
    QSize client;
    int headerHeight = -1;
    QString title;
    bool escape = false;
    // The handler runs while the dialog is modal: it measures the dialog, checks it and ends it
    // with OK.
    driver.Handle([&](QWidget* window) {
        auto* dialog = qobject_cast<vcl::TForm*>(window);
        client = QSize(dialog->ClientWidth(), dialog->ClientHeight());
        auto* header = qobject_cast<TVTFormHeader*>(vcl::FindComponent(dialog, u"VTFormHeader1"_s));
        // A hidden header counts as 0 high.
        headerHeight = header->isHidden() ? 0 : header->height();
        title = header->Title();
        EXPECT_EQ(dialog->Caption(), u"Tamrix Muhasebe"_s);
        EXPECT_EQ(dialog->BorderIcons(), vcl::biSystemMenu);
        EXPECT_EQ(Panel->parentWidget(), dialog);
        EXPECT_FALSE(Panel->isHidden());
        // The panel fills the client area below the header.
        EXPECT_EQ(Panel->geometry(), QRect(0, headerHeight, client.width(), client.height() - headerHeight));
        vcl::test::SavePicture(dialog, u"panelformgoster.png"_s);
        Ok->Click();
    });
    EXPECT_EQ(Genel->PanelFormGoster(Panel, u"Teslimat"_s, true, true, false), vcl::mrOk);
    EXPECT_EQ(title, u"Teslimat"_s);
    EXPECT_EQ(headerHeight, 30);
    // The client is 305 x 160: the panel's 300 plus 5, and the 30 header plus 120 plus 10.
    EXPECT_EQ(client, QSize(305, 30 + 120 + 10));
    EXPECT_EQ(Panel->parentWidget(), Owner.get());
    EXPECT_TRUE(Panel->isHidden());
    EXPECT_EQ(vcl::GetAlign(Panel), vcl::alNone);
    EXPECT_EQ(Panel->size(), QSize(300, 120));

    // Without the old size the panel takes the dialog's client area less 5 and header + 10;
    // without the header that is 0 high. Esc ends the dialog with Cancel.
    driver.Handle([&](QWidget* window) {
        auto* dialog = qobject_cast<vcl::TForm*>(window);
        dialog->SetClientWidth(400);
        dialog->SetClientHeight(200);
        QTest::keyClick(dialog, Qt::Key_Escape);
        escape = true;
    });
    EXPECT_EQ(Genel->PanelFormGoster(Panel, u"Teslimat"_s, false, false, false), vcl::mrCancel);
    EXPECT_TRUE(escape);
    // The client was set to 400 x 200 and there is no header, so the panel becomes 395 x 190.
    EXPECT_EQ(Panel->size(), QSize(400 - 5, 200 - 0 - 10));
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    // The local main form is about to be destroyed, so it is unregistered first.
    vcl::Application().SetMainForm(nullptr);
}

TEST_F(PanelTest, TheDialogOfTheNinthGenerationHasItsColoursAndTheSkinAnimationPauses)
{
    vcl::TsSkinManager skins;
    skins.SetActive(true);
    skins.AnimEffects.FormHide.Active = true;
    TModalDriver driver;
    bool animatedMeanwhile = true;
    int start = 0;
    driver.Handle([&](QWidget* window) {
        // The hide animation is read while the dialog is open; after the dialog it is active
        // again.
        animatedMeanwhile = skins.AnimEffects.FormHide.Active;
        start = qobject_cast<TVTFormHeader*>(vcl::FindComponent(window, u"VTFormHeader1"_s))->StartColor();
        qobject_cast<QDialog*>(window)->reject();
    });
    Genel->PanelFormGoster(Panel, u"Teslimat"_s);
    EXPECT_FALSE(animatedMeanwhile);
    EXPECT_TRUE(skins.AnimEffects.FormHide.Active);
    // The expected start colour depends on whether the reported version is 9.
    EXPECT_EQ(start, Genel->GetTamrixVersion() == 9 ? 9260032 : TVTFormHeader::DefaultStartColor);
}

TEST(PopupPosition, BelowTheControlOrAboveItAtTheEdges)
{
    // The rows trace these rules: below is the control's top plus its height plus 1, so 100 + 22 +
    // 1 = 123; at the right edge x becomes 1024 - 300 - 10 = 714; with no room below, the popup
    // goes above at 700 - 150 - 1 = 549.
    const QRect area(0, 0, 1024, 768);
    const struct {
        const char* Name;
        QPoint Control;
        int ControlHeight;
        QSize Popup;
        QPoint Expected;
    } rows[] = {
        {"below", {100, 100}, 22, {300, 150}, {100, 123}},
        {"at the right edge", {900, 100}, 22, {300, 150}, {1024 - 300 - 10, 123}},
        {"at the bottom: above", {100, 700}, 22, {300, 150}, {100, 700 - 150 - 1}},
        {"at the bottom, overlapping it", {100, 600}, 22, {300, 160}, {100, 600 - 160 - 1}},
        {"at the very bottom, not over its edge", {100, 740}, 25, {300, 100}, {100, 768 - 100 - 10}},
        {"bottom right corner", {950, 720}, 30, {200, 100}, {1024 - 200 - 10, 720 - 100 - 1}},
    };
    // The row at 740 expects 658, which is the area's bottom less the popup's height and 10.
    for (const auto& row : rows)
        EXPECT_EQ(TVtGenelCmp::PopupPosition(row.Control, row.ControlHeight, row.Popup, area), row.Expected) << row.Name;
}

TEST_F(PanelTest, APopupShowsThePanelBelowTheControlAndAboveItNearTheBottom)
{
    Owner->move(100, 500);
    Owner->show();
    Pump();
    auto* edit = new QLineEdit(Owner.get());
    edit->setGeometry(10, 10, 120, 22);
    edit->show();
    const QPoint corner = edit->mapToGlobal(QPoint(0, 0));
    // The work area ends 100 below the edit's top, too little room for the panel and header below
    // it.
    vcl::Application().SetWorkArea(QRect(0, 0, corner.x() + 1000, corner.y() + 100));

    Genel->PanelPopupGoster(Panel, edit, u"Teslimat Adresi"_s, true, true);
    TK_PanelPopupFormF* popup = Genel->PanelPopupForm();
    ASSERT_NE(popup, nullptr);
    Pump();
    // The popup is owned by Genel and keeps the panel and its old parent, which it returns on
    // close.
    EXPECT_EQ(vcl::Owner(popup), Genel.get());
    EXPECT_EQ(popup->ExTsPanel, Panel);
    EXPECT_EQ(popup->ExTsPanelOldParent, Owner.get());
    EXPECT_EQ(Panel->parentWidget(), popup);
    const int header = popup->VTFormHeader1->Panel()->height();
    // The panel sits one pixel below the header.
    EXPECT_EQ(Panel->pos(), QPoint(0, header + 1));
    EXPECT_EQ(popup->VTFormHeader1->Panel()->width(), 300);
    EXPECT_EQ(popup->VTFormHeader1->Title(), u"Teslimat Adresi"_s);
    EXPECT_EQ(QSize(popup->ClientWidth(), popup->ClientHeight()), QSize(300, header + 1 + 120));
    // 100 below the edit's top is not room enough: the popup opens above it.
    EXPECT_EQ(popup->Top(), corner.y() - popup->Height() - 1);
    EXPECT_EQ(popup->Left(), corner.x());
    vcl::test::SavePicture(popup, u"panelpopupgoster.png"_s);

    // Closing gives the panel back; the next popup, without a title, replaces this one.
    popup->Close();
    EXPECT_EQ(Panel->parentWidget(), Owner.get());
    EXPECT_TRUE(Panel->isHidden());
    // With 1000 below the edit there is room, so the next popup opens below.
    vcl::Application().SetWorkArea(QRect(0, 0, corner.x() + 1000, corner.y() + 1000));
    Genel->PanelPopupGoster(Panel, edit, u"Teslimat Adresi"_s, false, false);
    TK_PanelPopupFormF* next = Genel->PanelPopupForm();
    ASSERT_NE(next, popup);
    // With no header the panel starts at y 1.
    EXPECT_EQ(Panel->pos(), QPoint(0, 1));
    EXPECT_TRUE(next->VTFormHeader1->Panel()->isHidden());
    // The popup's top is the edit's top plus its height of 22 plus 1.
    EXPECT_EQ(next->Top(), corner.y() + 22 + 1);
    next->Close();
}

TEST_F(PanelTest, PicturePreviewsAreAsLargeAsThePictureWithinTheWorkArea)
{
    // The 640 x 360 picture fits in the 1000 x 700 work area, so the client equals the picture's
    // size.
    vcl::Application().SetWorkArea(QRect(0, 0, 1000, 700));
    QImage red(640, 360, QImage::Format_RGB32);
    red.fill(Qt::red);
    vcl::TImage image;
    vcl::TBitmap bitmap;
    bitmap.SetImage(red);
    image.Picture()->SetGraphic(&bitmap);
    TModalDriver driver;
    QSize client;
    QPoint at;
    bool centred = false;
    driver.Handle([&](QWidget* window) {
        auto* form = qobject_cast<vcl::TForm*>(window);
        client = QSize(form->ClientWidth(), form->ClientHeight());
        at = QPoint(form->Left(), form->Top());
        auto* shown = window->findChild<vcl::TImage*>();
        centred = shown && shown->Center() && shown->Proportional();
        QTest::keyClick(window, Qt::Key_Escape);
    });
    Genel->FotoGoster(&image);
    EXPECT_EQ(client, QSize(640, 360));
    EXPECT_TRUE(centred);

    // A small picture gets the smallest form, 300 x 300; the Graphics32 kind scales smoothly.
    vcl::TImage32 small;
    QImage blue(120, 80, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    small.SetBitmap(blue);
    QString resampler;
    int width = 0;
    driver.Handle([&](QWidget* window) {
        auto* form = qobject_cast<vcl::TForm*>(window);
        width = form->ClientWidth();
        resampler = window->findChild<vcl::TImage32*>()->Resampler();
        qobject_cast<QDialog*>(window)->reject();
    });
    Genel->FotoGoster32(&small);
    EXPECT_GE(width, 300);
    EXPECT_LT(width, 320);
    EXPECT_EQ(resampler, u"TLinearResampler"_s);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(PanelTest, PageControlAndPanelHelpers)
{
    vcl::TPageControl pages(Owner.get());
    vcl::TTabSheet* sheets[3];
    for (int i = 0; i < 3; ++i) {
        sheets[i] = new vcl::TTabSheet(Owner.get());
        sheets[i]->SetCaption(QString::number(i));
        sheets[i]->SetPageControl(&pages);
    }
    // Every tab is hidden, and the sheet passed in becomes the active page.
    TVtGenelCmp::PageControlHideAllTabs(&pages, sheets[2]);
    for (vcl::TTabSheet* sheet : sheets)
        EXPECT_FALSE(sheet->TabVisible());
    EXPECT_EQ(pages.ActivePage(), sheets[2]);

    // The top-aligned controls' heights, visible ones only.
    auto top = [&](int AHeight, bool AVisible) {
        auto* panel = new vcl::TsPanel(Owner.get());
        vcl::SetOwner(panel, Owner.get());
        panel->resize(100, AHeight);
        vcl::SetAlign(panel, vcl::alTop);
        panel->setVisible(AVisible);
    };
    top(30, true);
    top(25, true);
    top(40, false);
    // The top-aligned panels total 30 + 25 = 55; the hidden 40 is left out.
    EXPECT_EQ(TVtGenelCmp::ControlGetTopStart(Owner.get()), 55);

    // The list holds a null entry as well; the test checks only that the panel is changed.
    TVtGenelCmp::PanelBackground({Panel, nullptr});
    EXPECT_FALSE(Panel->ParentBackground());
}

}  // namespace
}  // namespace vt::test
