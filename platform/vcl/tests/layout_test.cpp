// Layout of forms and controls: a panel lent to a temporary dialog and given back, anchors beside
// Align, size constraints, window states of a top-level form and showing without activation.
#include "windowtest.h"
#include "platform/vcl/button.h"
#include "platform/vcl/controlloan.h"
#include "platform/vcl/form.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/sizeconstraints.h"
#include "tests/support/modaldriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWindow>

#include <gtest/gtest.h>
#include <memory>

namespace vt::vcl {
namespace {

using test::Pump;

// A form holding, hidden, the settings panel it shows in a dialog of its own.
struct TStyleForm {
    TStyleForm()
    {
        Form.SetCaption(QStringLiteral("Görünüm"));
        Form.resize(480, 320);
        auto* header = new TPanel(&Form);
        header->SetCaption(QStringLiteral("Giriş Alanları"));
        header->resize(100, 32);
        header->SetAlign(alTop);
        Panel = new TPanel(&Form);
        Panel->setObjectName(QStringLiteral("PanelFontStyle"));
        Panel->SetBevelOuter(bvNone);
        Panel->setGeometry(20, 50, 353, 217);
        auto* colour = new TButton(QStringLiteral("Arka Plan Rengi"), Panel);
        colour->setGeometry(16, 16, 160, 30);
        auto* font = new TButton(QStringLiteral("Yazı Görünümü"), Panel);
        font->setGeometry(16, 56, 160, 30);
        auto* reset = new TButton(QStringLiteral("Varsayılan Görünümü Yükle"), Panel);
        reset->setGeometry(16, 96, 250, 30);
        Ok = new TButton(QStringLiteral("Tamam"), Panel);
        Ok->setGeometry(92, 172, 80, 30);
        Ok->SetModalResult(mrOk);
        auto* cancel = new TButton(QStringLiteral("İptal"), Panel);
        cancel->setGeometry(182, 172, 80, 30);
        cancel->SetModalResult(mrCancel);
        Panel->hide();
    }

    TForm Form;
    TPanel* Panel;
    TButton* Ok;
};

TEST(ControlLoan, APanelShownInATemporaryDialogIsGivenBack)
{
    TStyleForm owner;
    owner.Form.show();
    Pump();
    const QRect bounds = owner.Panel->geometry();

    // The dialog takes the panel, docked to its client area, and shows it modally.
    auto dialog = std::make_unique<TForm>();
    dialog->SetCaption(QStringLiteral("Görünüm Ayarı"));
    dialog->SetBorderStyle(bsDialog);
    dialog->SetClientWidth(bounds.width() + 5);
    dialog->SetClientHeight(bounds.height() + 10);
    TControlLoan loan;
    loan.Lend(owner.Panel, dialog.get());
    EXPECT_EQ(owner.Panel->parentWidget(), dialog.get());
    EXPECT_TRUE(owner.Panel->isHidden()) << "the loan keeps the panel's own Visible flag";
    owner.Panel->show();
    SetAlign(owner.Panel, alClient);

    vt::test::TModalDriver driver;
    QSize shownAt;
    driver.Handle([&](QWidget* window) {
        shownAt = owner.Panel->size();
        test::SavePicture(window, QStringLiteral("panel_in_dialog.png"));
        vt::test::TModalDriver::PressButton(window, QStringLiteral("Tamam"));
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(shownAt, QSize(bounds.width() + 5, bounds.height() + 10));
    EXPECT_EQ(driver.UnexpectedCount(), 0);

    // Given back: its parent, its place, no Align and hidden, as it was.
    loan.GiveBack();
    EXPECT_FALSE(loan.IsOpen());
    EXPECT_EQ(owner.Panel->parentWidget(), &owner.Form);
    EXPECT_EQ(owner.Panel->geometry(), bounds);
    EXPECT_EQ(GetAlign(owner.Panel), alNone);
    EXPECT_TRUE(owner.Panel->isHidden());
    dialog.reset();
    EXPECT_EQ(owner.Panel->parentWidget(), &owner.Form);

    owner.Panel->show();
    Pump();
    test::SavePicture(&owner.Form, QStringLiteral("panel_given_back.png"));
}

TEST(ControlLoan, TheControlLeavesAHostThatGoesFirst)
{
    TStyleForm owner;
    auto* docked = new TPanel(&owner.Form);
    docked->resize(100, 40);
    docked->SetAlign(alBottom);
    owner.Form.show();
    Pump();
    const QRect bottom = docked->geometry();

    auto* popup = new TForm;
    TControlLoan loan;
    loan.Lend(docked, popup);
    EXPECT_EQ(docked->parentWidget(), popup);
    EXPECT_FALSE(docked->isHidden());
    delete popup;

    // Back where it was, docked again, and alive.
    EXPECT_FALSE(loan.IsOpen());
    EXPECT_EQ(docked->parentWidget(), &owner.Form);
    EXPECT_EQ(GetAlign(docked), alBottom);
    EXPECT_EQ(docked->geometry(), bottom);
    EXPECT_FALSE(docked->isHidden());

    // A loan that ends while open gives the control back too.
    {
        TForm host;
        TControlLoan scoped;
        scoped.Lend(owner.Panel, &host);
    }
    EXPECT_EQ(owner.Panel->parentWidget(), &owner.Form);
}

TEST(Anchors, KeepTheirDistancesWhenTheParentIsResized)
{
    TForm form;
    form.resize(400, 300);
    auto* top = new TPanel(&form);
    top->resize(10, 30);
    top->SetAlign(alTop);
    auto* edit = new QLineEdit(&form);
    edit->setGeometry(10, 40, 300, 24);
    SetAnchors(edit, AnchorSet({akLeft, akTop, akRight}));
    auto* ok = new TButton(QStringLiteral("Tamam"), &form);
    ok->setGeometry(310, 260, 80, 30);
    SetAnchors(ok, AnchorSet({akRight, akBottom}));
    auto* centred = new QLabel(QStringLiteral("Ortada"), &form);
    centred->setGeometry(150, 120, 100, 20);
    SetAnchors(centred, 0);
    auto* plain = new QCheckBox(QStringLiteral("Sabit"), &form);
    plain->setGeometry(10, 270, 80, 20);
    form.show();
    Pump();

    form.resize(600, 400);
    Pump();
    EXPECT_EQ(top->geometry(), QRect(0, 0, 600, 30));
    EXPECT_EQ(edit->geometry(), QRect(10, 40, 500, 24));
    EXPECT_EQ(ok->geometry(), QRect(510, 360, 80, 30));
    EXPECT_EQ(centred->geometry(), QRect(250, 163, 100, 20));  // centre 130 of 300 is 173 of 400
    EXPECT_EQ(plain->geometry(), QRect(10, 270, 80, 20));

    // Moved by code: its new place is what the anchors keep from now on.
    ok->move(400, 300);
    form.resize(500, 350);
    Pump();
    EXPECT_EQ(ok->geometry(), QRect(300, 250, 80, 30));
    // Shrinking below the stretched width leaves it empty, not negative; it comes back.
    form.resize(100, 350);
    Pump();
    EXPECT_EQ(edit->width(), 0);
    form.resize(600, 400);
    Pump();
    EXPECT_EQ(edit->geometry(), QRect(10, 40, 500, 24));

    // Align sets the anchors its edges imply; alNone gives the default back.
    SetAlign(edit, alTop);
    EXPECT_EQ(GetAnchors(edit), AnchorSet({akLeft, akTop, akRight}));
    SetAlign(edit, alClient);
    EXPECT_EQ(GetAnchors(edit), AnchorSet({akLeft, akTop, akRight, akBottom}));
    SetAlign(edit, alNone);
    EXPECT_EQ(GetAnchors(edit), AnchorSet({akLeft, akTop}));
}

TEST(Anchors, FollowAParentResizedWhileHidden)
{
    TForm form;
    form.resize(400, 300);
    auto* ok = new TButton(QStringLiteral("Tamam"), &form);
    ok->setGeometry(310, 260, 80, 30);
    SetAnchors(ok, AnchorSet({akRight, akBottom}));
    form.SetClientWidth(520);
    form.SetClientHeight(330);
    form.show();
    Pump();
    EXPECT_EQ(ok->geometry(), QRect(430, 290, 80, 30));
}

TEST(SizeConstraints, BoundControlsAndForms)
{
    TForm form;
    form.resize(400, 300);
    auto* panel = new TPanel(&form);
    panel->resize(200, 100);
    TSizeConstraints* limits = Constraints(panel);
    EXPECT_EQ(limits, Constraints(panel));
    limits->SetMaxWidth(150);
    EXPECT_EQ(panel->width(), 150);
    limits->SetMinHeight(120);
    EXPECT_EQ(panel->height(), 120);
    panel->resize(500, 50);
    EXPECT_EQ(panel->size(), QSize(150, 120));
    // Docked controls keep within them.
    panel->SetAlign(alClient);
    form.show();
    Pump();
    EXPECT_EQ(panel->width(), 150);
    limits->SetMaxWidth(0);
    Realign(&form);
    EXPECT_EQ(panel->width(), 400);

    // A form's limits bound its frame and last when its border is set again.
    form.Constraints()->SetMinWidth(300);
    form.Constraints()->SetMinHeight(200);
    form.SetWidth(100);
    form.SetHeight(100);
    EXPECT_EQ(form.Width(), 300);
    EXPECT_EQ(form.Height(), 200);
    form.SetBorderStyle(bsSizeable);
    form.SetWidth(250);
    EXPECT_EQ(form.Width(), 300);
}

TEST(Form, WindowStateOfATopLevelForm)
{
    // Before its window exists a form has no frame: its bounds are its inside until it shows.
    TForm form;
    form.SetBounds(30, 40, 320, 200);
    form.SetWindowState(wsMaximized);
    EXPECT_EQ(form.WindowState(), wsMaximized);
    form.show();
    Pump();
    EXPECT_TRUE(form.isMaximized());
    const QRect normal = form.NormalBounds();
    EXPECT_EQ(QSize(normal.width() - (form.Width() - form.ClientWidth()),
                    normal.height() - (form.Height() - form.ClientHeight())),
              QSize(320, 200));
    form.SetWindowState(wsNormal);
    Pump();
    EXPECT_EQ(form.WindowState(), wsNormal);
    EXPECT_EQ(QRect(form.Left(), form.Top(), form.Width(), form.Height()), normal);
    EXPECT_EQ(form.NormalBounds(), normal);
}

TEST(Form, ShowNoActivateAsksTheWindowSystemNotToActivate)
{
    TForm form;
    int activations = 0;
    form.OnActivate = [&](TForm&) { ++activations; };
    form.ShowNoActivate();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.testAttribute(Qt::WA_ShowWithoutActivating));
    ASSERT_TRUE(form.windowHandle());
    EXPECT_TRUE(form.windowHandle()->property("_q_showWithoutActivating").toBool());
    // An ordinary show and activation are heard.
    form.hide();
    form.show();
    form.activateWindow();
    Pump();
    EXPECT_GE(activations, 1);
}

}  // namespace
}  // namespace vt::vcl
