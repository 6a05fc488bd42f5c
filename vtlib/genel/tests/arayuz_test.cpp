// The helper component as the controls call it: the component plugs itself in, answers with its
// own folders, translation and messages, says plainly which services it does not have yet, and
// makes the form headers of the controls' popup forms.
#include "vtlib/genel/tests/genelfixture.h"

#include "platform/vcl/component.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/tests/windowtest.h"
#include "tests/support/modaldriver.h"
#include "vtlib/controls/ivtformheader.h"
#include "vtlib/controls/ivtgenel.h"
#include "vtlib/controls/k_panelpopupformf.h"
#include "vtlib/core/base/vtexception.h"
#include "vtlib/genel/vtformheader.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace vt {
namespace {

using ArayuzTest = test::GenelTest;

// The fixture's component is the process-wide default, its service interface points back to it,
// and VtGenelOf maps that component to the same interface.
TEST_F(ArayuzTest, TheComponentPlugsItselfIntoTheControls)
{
    IVtGenel* services = DefaultVtGenel();
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(services, &Genel->Servisler());
    EXPECT_EQ(services->Component(), Genel.get());
    EXPECT_EQ(VtGenelOf(Genel.get()), services);

    // A second component is reached through its link; the process-wide one stays the first.
    TVtGenelCmp second;
    // A link set to another component answers with that component's services, while making a
    // second component leaves the process-wide default on the first one.
    TVtGenelLink link;
    link.SetComponent(&second);
    EXPECT_EQ(link.Get(), &second.Servisler());
    EXPECT_EQ(DefaultVtGenel(), services);
    // Destroying the fixture's component clears the default to null, but OrDefault still gives the
    // linked component's services because the link has a component of its own.
    Genel.reset();
    EXPECT_EQ(DefaultVtGenel(), nullptr);
    EXPECT_EQ(link.OrDefault(), &second.Servisler());
}

// Each folder getter of the interface must equal the component's own getter for the same folder.
TEST_F(ArayuzTest, AnswersWithTheComponentsOwnServices)
{
    Genel->LoginUserName = QStringLiteral("ayse");
    IVtGenel& services = Genel->Servisler();
    EXPECT_EQ(services.ProgramDizini(), Genel->ProgramDizini());
    EXPECT_EQ(services.IniDizini(), Genel->IniDizini());
    EXPECT_EQ(services.GridDizini(), Genel->GridDizini());
    EXPECT_EQ(services.KisayolDizini(), Genel->KisayolDizini());
    EXPECT_EQ(services.TempDizini(), Genel->TempDizini());
    // The database type and form display type are set after the interface reference was taken, so
    // the interface must read the component's current values.
    Genel->SetDatabaseType(dbtSQLServer);
    Genel->FormGosterimTipi = afgtSigdirBaslikGizle;
    EXPECT_EQ(services.DatabaseType(), dbtSQLServer);
    EXPECT_EQ(services.FormGosterimTipi(), afgtSigdirBaslikGizle);
    EXPECT_EQ(services.BalloonHint(), nullptr);

    // LoadTable loads a one-entry translation table, so the translation call maps "Kaydet" to
    // "Save".
    LoadTable({QStringLiteral("Kaydet=Save")});
    EXPECT_EQ(services._(QStringLiteral("Kaydet")), "Save");
    // The result is compared with the component's own upper-casing rather than a fixed text, so
    // the test does not fix how the dotless ı is cased; FUPEng folds the Turkish letters to plain
    // ASCII capitals, "Şişli" to "SISLI".
    EXPECT_EQ(services.VtUpperCase(QStringLiteral("ılık")), Genel->VtUpperCase(QStringLiteral("ılık")));
    EXPECT_EQ(services.FUPEng(QStringLiteral("Şişli")), "SISLI");

    bool hooked = false;
    // The hook only records that it was called with the message text; it also sets AAccept to
    // true.
    Genel->FOnMessageHook = [&hooked](bool& AAccept, TMesajHookType, const QString& AText, int&) {
        hooked = AText == u"Kayıt yok";
        AAccept = true;
    };
    services.MesajBilgi(QStringLiteral("Kayıt yok"), 1, nullptr);
    EXPECT_TRUE(hooked);

    // The grid's expression cells evaluate through the component.
    EXPECT_DOUBLE_EQ(services.ExecuteMathScript(QStringLiteral("2*3+1"), 0), 7.0);
    // The grid's layout names and the skin settings' file name come through the component too.
    EXPECT_EQ(services.MadSifrele(QStringLiteral("Tutar"), QStringLiteral("anahtar")),
              TVtGenelCmp::MadSifrele(QStringLiteral("Tutar"), QStringLiteral("anahtar")));
    // The instance call must equal the static one and give a non-empty text.
    EXPECT_FALSE(services.MadSifrele(QStringLiteral("Tutar"), QStringLiteral("anahtar")).isEmpty());
    EXPECT_EQ(services.GetMachine(), TVtGenelCmp::GetMachine());
}

TEST_F(ArayuzTest, SwitchesAPanelsControlsAndWidensADropDownList)
{
    IVtGenel& services = Genel->Servisler();
    QWidget form;
    form.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    auto* panel = new vcl::TsPanel(&form);
    // The panel and the edit get the form as their owner as well as their Qt parents.
    vcl::SetOwner(panel, &form);
    auto* edit = new QLineEdit(panel);
    vcl::SetOwner(edit, &form);
    // Switching the panel off must disable its child edit, and switching it on must enable the
    // edit again.
    services.ControlsEnabled(panel, false);
    EXPECT_TRUE(edit->testAttribute(Qt::WA_Disabled));
    services.ControlsEnabled(panel, true);
    EXPECT_FALSE(edit->testAttribute(Qt::WA_Disabled));

    auto* combo = new QComboBox(&form);
    combo->addItems({QStringLiteral("Kısa"), QStringLiteral("Çok daha uzun bir seçenek metni")});
    // The list view must be exactly as wide as the longest item measured in the form's font, plus
    // 40; the font is fixed so that this width is the same on every machine.
    services.ComboDropDown(combo);
    EXPECT_EQ(combo->view()->minimumWidth(),
              Genel->GetTextWidth(&form, QStringLiteral("Çok daha uzun bir seçenek metni")) + 40);
}

TEST_F(ArayuzTest, ThePanelDialogReachesTheComponentAndClassLevelServicesNeedOne)
{
    IVtGenel& services = Genel->Servisler();
    QWidget owner;
    auto* panel = new QWidget(&owner);
    panel->resize(120, 40);
    QWidget* shownIn = nullptr;
    test::TModalDriver driver;
    // While the dialog is modal, the driver records the window that holds the panel and then
    // rejects the dialog, which gives mrCancel.
    driver.Handle([&](QWidget* window) {
        shownIn = panel->window();
        qobject_cast<QDialog*>(window)->reject();
    });
    EXPECT_EQ(services.PanelFormGoster(panel, QStringLiteral("Başlık"), true, true, false), vcl::mrCancel);
    // The panel sat in a window other than its owner while shown, and afterwards it is back under
    // its owner.
    EXPECT_NE(shownIn, &owner);
    EXPECT_EQ(panel->parentWidget(), &owner);
    // No modal window other than the expected dialog may have appeared.
    EXPECT_EQ(driver.UnexpectedCount(), 0);

    // With no component left, the class-level interface still strips the '&' accelerator, but it
    // has no component, and a folder request raises an EVtException naming the method.
    Genel.reset();
    IVtGenel& classLevel = VtGenelClass();
    EXPECT_EQ(classLevel.AccellTemizle(QStringLiteral("&Dosya")), "Dosya");
    EXPECT_EQ(classLevel.Component(), nullptr);
    try {
        classLevel.IniDizini();
        FAIL() << "no error";
    } catch (const EVtException& e) {
        EXPECT_EQ(e.Message(), "TVtGenelCmp.IniDizini needs a general helper component");
    }
}

TEST_F(ArayuzTest, TheControlsMakeTheFormHeaderOfThisLibrary)
{
    QWidget form;
    // The form is passed both as parent and as owner, and both must end up on the created header.
    IVTFormHeader* header = CreateFormHeader(&form, &form);
    auto* real = dynamic_cast<TVTFormHeader*>(header);
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->parentWidget(), &form);
    EXPECT_EQ(vcl::Owner(real), &form);
    int changes = 0;
    // Setting the title through the interface must call the change callback exactly once.
    header->SetOnTitleChange([&changes](QObject*) { ++changes; });
    header->SetTitle(QStringLiteral("Filtre"));
    EXPECT_EQ(real->Title(), "Filtre");
    EXPECT_EQ(changes, 1);
}

TEST_F(ArayuzTest, ThePanelPopupFormWithItsRealHeader)
{
    vcl::TForm owner;
    owner.resize(340, 160);
    auto* panel = new vcl::TsPanel(&owner);
    panel->setGeometry(10, 10, 320, 76);
    panel->SetCaption(QString());
    auto* label = new QLabel(QStringLiteral("Başlangıç tarihi ve saati:"), panel);
    label->setGeometry(10, 8, 220, 20);
    auto* edit = new QLineEdit(panel);
    edit->setGeometry(10, 36, 300, 24);
    owner.show();

    TK_PanelPopupFormF popup(Genel.get());
    ASSERT_NE(dynamic_cast<TVTFormHeader*>(popup.VTFormHeader1), nullptr);
    popup.VTFormHeader1->SetTitle(QStringLiteral("Tarih Girişi"));
    // The popup is told the panel and its old parent, so that closing it puts the panel back under
    // the owner.
    popup.ExTsPanel = panel;
    popup.ExTsPanelOldParent = &owner;
    vcl::SetParent(panel, &popup);
    // The panel starts one pixel below the header's panel; for a 24-pixel header, top is 25 and
    // the client height is 25 + 76 = 101.
    const int top = popup.VTFormHeader1->Panel()->height() + 1;
    panel->move(0, top);
    popup.SetClientWidth(panel->width());
    popup.SetClientHeight(top + panel->height());
    popup.show();
    // Pending events are processed so the popup is laid out and painted before its picture is
    // saved.
    vcl::test::Pump();
    const QImage image = vcl::test::SavePicture(&popup, QStringLiteral("k_panelpopupformf_header.png"));
    // The picture is in device pixels, so its height is the client height times the device pixel
    // ratio.
    EXPECT_EQ(image.height(), (top + panel->height()) * image.devicePixelRatio());
    popup.Close();
    EXPECT_EQ(panel->parentWidget(), &owner);
}

}  // namespace
}  // namespace vt
