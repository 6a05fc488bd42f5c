// The message family: the hook, the boxes as the modal driver reads them, balloons, the aborting
// checks, the confirmations, the dialog with the caller's buttons and the touch-screen
// enlargement.
#include "vtlib/genel/tests/genelfixture.h"

#include "vtlib/controls/jvballoonhint.h"
#include "platform/vcl/windowmessage.h"

#include "platform/db/memtable.h"
#include "platform/rtl/exception.h"
#include "platform/vcl/messagebox.h"
#include "tests/support/modaldriver.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>
#include <memory>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using test::TModalDriver;

// Records every consultation of the hook and answers as told.
struct THookLog {
    struct TCall {
        TMesajHookType Kind;
        QString Text;
    };
    bool Accept = false;
    int Result = 0;
    QList<TCall> Calls;

    TMesajHook Hook()
    {
        return [this](bool& AAccept, TMesajHookType AKind, const QString& AText, int& ADialogResult) {
            Calls.append({AKind, AText});
            if (Accept) {
                AAccept = true;
                ADialogResult = Result;
            }
        };
    }
    QList<TMesajHookType> Kinds() const
    {
        QList<TMesajHookType> kinds;
        for (const TCall& call : Calls)
            kinds.append(call.Kind);
        return kinds;
    }
};

class MesajTest : public test::GenelTest {
protected:
    void SetUp() override
    {
        GenelTest::SetUp();
        Genel->FOnMessageHook = Log.Hook();
    }

    // The standard box the driver saw: its class, caption and text.
    static void ExpectBox(const TModalDriver::TSeen& ASeen, const QString& ACaption, const QString& AText,
                          const QStringList& AButtons)
    {
        EXPECT_EQ(ASeen.ClassName, QStringLiteral("QMessageBox"));
        EXPECT_EQ(ASeen.Caption, ACaption);
        EXPECT_EQ(ASeen.Text, AText);
        EXPECT_EQ(ASeen.Buttons, AButtons);
    }

    THookLog Log;
};

TEST_F(MesajTest, MesajBilgiShowsABoxUnlessTheHookTakesIt)
{
    LoadTable({u"Bilgi=Information"_s});
    TModalDriver driver;
    driver.Press(QStringLiteral("Tamam"));
    Genel->MesajBilgi(u"Kayıt bulunamadı."_s, 1, nullptr);
    ASSERT_EQ(driver.Seen().size(), 1);
    ExpectBox(driver.Seen()[0], u"Kurulum - Information"_s, u"Kayıt bulunamadı."_s, {u"Tamam"_s});
    EXPECT_EQ(Log.Kinds(), QList<TMesajHookType>{mhtMesajBilgi});
    EXPECT_EQ(Log.Calls[0].Text, u"Kayıt bulunamadı."_s);

    Log.Accept = true;
    Genel->MesajBilgi(u"Günlüğe yazıldı."_s, 1, nullptr);
    EXPECT_EQ(driver.Seen().size(), 1);  // no second box
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(MesajTest, BalloonOnlyForAnotherStyleWithAControlAndABalloonHint)
{
    QWidget form;
    auto* edit = new QLineEdit(&form);
    form.show();
    TJvBalloonHint balloon;
    TModalDriver driver;

    // Style 0 but no balloon hint: a box.
    driver.Press(QStringLiteral("Tamam"));
    Genel->MesajBilgi(QStringLiteral("bir"), 0, edit);
    EXPECT_EQ(driver.Seen().size(), 1);

    Genel->SetBalloonHint(&balloon);
    // Style 1 with a control: a box.
    driver.Press(QStringLiteral("Tamam"));
    Genel->MesajBilgi(QStringLiteral("iki"), 1, edit);
    // Style 0 without a control: a box.
    driver.Press(QStringLiteral("Tamam"));
    Genel->MesajBilgi(QStringLiteral("üç"), 0, nullptr);
    EXPECT_EQ(driver.Seen().size(), 3);
    EXPECT_EQ(balloon.ShownCount(), 0);

    // Style 0 with both: a 5-second information balloon at the control, headed "Bilgi".
    Genel->MesajBilgi(QStringLiteral("dört"), 0, edit);
    EXPECT_EQ(driver.Seen().size(), 3);
    ASSERT_EQ(balloon.ShownCount(), 1);
    EXPECT_EQ(balloon.LastShown().Control, edit);
    EXPECT_EQ(balloon.LastShown().Header, QStringLiteral("Bilgi"));
    EXPECT_EQ(balloon.LastShown().Text, u"dört"_s);
    EXPECT_EQ(balloon.LastShown().Icon, ikInformation);
    EXPECT_EQ(balloon.LastShown().VisibleTime, 5000);

    // The "B" variant takes the component's style.
    Genel->SetMesajTipi(1);
    driver.Press(QStringLiteral("Tamam"));
    Genel->MesajBilgiB(QStringLiteral("beş"), edit);
    EXPECT_EQ(driver.Seen().size(), 4);
    Genel->SetMesajTipi(0);
    Genel->MesajBilgiB(QStringLiteral("altı"), edit);
    EXPECT_EQ(balloon.ShownCount(), 2);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(MesajTest, MesajBilgiExitAbortsAfterTheBoxAndAsksTheHookTwice)
{
    QWidget form;
    auto* first = new QLineEdit(&form);
    auto* second = new QLineEdit(&form);
    second->move(0, 30);
    form.show();
    form.activateWindow();
    first->setFocus();
    QApplication::processEvents();
    TModalDriver driver;

    // Condition false: no hook, no abort.
    EXPECT_NO_THROW(Genel->MesajBilgiExit(false, QStringLiteral("yok"), 1, second));
    EXPECT_TRUE(Log.Calls.isEmpty());

    // Declining hook: consulted as the check and again as the information message.
    QWidget* focusedAtBox = nullptr;
    driver.Handle([&](QWidget* window) {
        focusedAtBox = form.focusWidget();
        TModalDriver::PressButton(window, QStringLiteral("Tamam"));
    });
    EXPECT_THROW(Genel->MesajBilgiExit(true, u"Tutar boş olamaz."_s, 1, second), EAbort);
    EXPECT_EQ(Log.Kinds(), (QList<TMesajHookType>{mhtMesajBilgiExit, mhtMesajBilgi}));
    ASSERT_EQ(driver.Seen().size(), 1);
    EXPECT_EQ(driver.Seen()[0].Text, u"Tutar boş olamaz."_s);
    EXPECT_EQ(focusedAtBox, second);

    // Accepting hook: returns normally, once consulted, nothing shown.
    Log.Calls.clear();
    Log.Accept = true;
    EXPECT_NO_THROW(Genel->MesajBilgiExitB(true, QStringLiteral("kabul"), nullptr));
    EXPECT_EQ(Log.Kinds(), QList<TMesajHookType>{mhtMesajBilgiExit});
    EXPECT_EQ(driver.Seen().size(), 1);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(MesajTest, MesajBilgiExitDsEnablesTheControlsOnceAndAbortsEvenWithoutText)
{
    db::TMemTable table;
    table.DisableControls();
    table.DisableControls();
    TModalDriver driver;

    // An empty message shows nothing but still aborts, and gives the controls back once.
    EXPECT_THROW(Genel->MesajBilgiExitDs(&table, true, QString(), 1, nullptr), EAbort);
    EXPECT_TRUE(driver.Seen().isEmpty());
    EXPECT_TRUE(table.ControlsDisabled());
    driver.Press(QStringLiteral("Tamam"));
    EXPECT_THROW(Genel->MesajBilgiExitDs(&table, true, QStringLiteral("Satır seçiniz."), 1, nullptr), EAbort);
    EXPECT_FALSE(table.ControlsDisabled());
    ASSERT_EQ(driver.Seen().size(), 1);
    EXPECT_EQ(driver.Seen()[0].Text, u"Satır seçiniz."_s);
    EXPECT_EQ(Log.Kinds(), (QList<TMesajHookType>{mhtMesajBilgiExit, mhtMesajBilgiExit, mhtMesajBilgi}));

    // Enabled controls stay as they are; a false condition does nothing.
    EXPECT_THROW(Genel->MesajBilgiExitDs(&table, true, QString(), 1, nullptr), EAbort);
    EXPECT_FALSE(table.ControlsDisabled());
    EXPECT_NO_THROW(Genel->MesajBilgiExitDs(&table, false, QStringLiteral("x"), 1, nullptr));
}

TEST_F(MesajTest, MesajBilgiExitFResultRule)
{
    TModalDriver driver;
    EXPECT_TRUE(Genel->MesajBilgiExitF(false, QStringLiteral("yok"), 1, nullptr));
    EXPECT_TRUE(Log.Calls.isEmpty());

    driver.Press(QStringLiteral("Tamam"));
    EXPECT_FALSE(Genel->MesajBilgiExitF(true, QStringLiteral("eksik"), 1, nullptr));
    EXPECT_EQ(Log.Kinds(), (QList<TMesajHookType>{mhtMesajBilgiExitF, mhtMesajBilgi}));
    EXPECT_EQ(driver.Seen().size(), 1);

    Log.Accept = true;
    Log.Result = 1;
    EXPECT_TRUE(Genel->MesajBilgiExitF(true, QStringLiteral("eksik"), 1, nullptr));
    Log.Result = 6;
    EXPECT_FALSE(Genel->MesajBilgiExitF(true, QStringLiteral("eksik"), 1, nullptr));
    EXPECT_EQ(driver.Seen().size(), 1);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(MesajTest, QuestionsAndConfirmations)
{
    TModalDriver driver;
    QList<QString> defaults;
    auto answer = [&](const QString& AButton) {
        driver.Handle([&defaults, AButton](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            defaults.append(box && box->defaultButton() ? box->defaultButton()->objectName() : QString());
            TModalDriver::PressButton(window, AButton);
        });
    };

    // Yes/No with the caller's default button and icon flags.
    answer(QStringLiteral("Evet"));
    EXPECT_EQ(Genel->MesajYESNO(u"Silinsin mi?"_s, vcl::MB_DEFBUTTON2, vcl::MB_ICONQUESTION), vcl::IDYES);
    answer(QStringLiteral("Hayır"));
    EXPECT_EQ(Genel->MesajYESNO(u"Silinsin mi?"_s, 0, vcl::MB_ICONWARNING), vcl::IDNO);
    // Deleting a record: Yes/No, the caller's default.
    answer(QStringLiteral("Evet"));
    EXPECT_EQ(Genel->MesajGosterONAY(mtKayitSil, vcl::MB_DEFBUTTON2), vcl::IDYES);
    // Saving a card form: Yes/No/Cancel, the default button argument ignored.
    answer(QStringLiteral("İptal"));
    EXPECT_EQ(Genel->MesajGosterONAY(mtFormClose, vcl::MB_DEFBUTTON2), vcl::IDCANCEL);

    ASSERT_EQ(driver.Seen().size(), 4);
    ExpectBox(driver.Seen()[0], u"Kurulum Soru"_s, u"Silinsin mi?"_s, {u"Evet"_s, u"Hayır"_s});
    ExpectBox(driver.Seen()[2], u"Soru"_s, u"Bu kaydı silmek istediğinizden emin misiniz?"_s, {u"Evet"_s, u"Hayır"_s});
    ExpectBox(driver.Seen()[3], u"Soru"_s, u"Kart üzerindeki değişiklikleri kaydetmek ister misiniz?"_s,
              {u"Evet"_s, u"Hayır"_s, u"İptal"_s});
    EXPECT_EQ(defaults, (QList<QString>{u"No"_s, u"Yes"_s, u"No"_s, u"Yes"_s}));
    EXPECT_EQ(Log.Kinds(), (QList<TMesajHookType>{mhtMesajYesNo, mhtMesajYesNo, mhtMesajOnay, mhtMesajOnay}));
    EXPECT_EQ(Log.Calls[3].Text, u"Kart üzerindeki değişiklikleri kaydetmek ister misiniz?"_s);

    // An accepting hook answers in place of the box.
    Log.Accept = true;
    Log.Result = vcl::IDNO;
    EXPECT_EQ(Genel->MesajYESNO(u"Silinsin mi?"_s, 0, 0), vcl::IDNO);
    Log.Result = vcl::IDCANCEL;
    EXPECT_EQ(Genel->MesajGosterONAY(mtFormClose, 0), vcl::IDCANCEL);
    EXPECT_EQ(driver.Seen().size(), 4);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(MesajTest, OzelDiyalogShowsTheCallersButtonsWithoutTheHook)
{
    TModalDriver driver;
    driver.Press(QStringLiteral("Birleştir"));
    EXPECT_EQ(Genel->OzelDiyalog(mtConfirmation, QStringLiteral("   "), u"Kayıtlar birleştirilsin mi?"_s,
                                 {u"Birleştir"_s, u"Ayrı Tut"_s, u"Vazgeç"_s}, {10, 20, 30}, 20),
              10);
    driver.Handle([](QWidget* window) { window->close(); });
    EXPECT_EQ(Genel->OzelDiyalog(mtWarning, QStringLiteral("Uyarı"), QStringLiteral("Devam?"), {u"Tamam"_s}, {1}, 1),
              -1);
    ASSERT_EQ(driver.Seen().size(), 2);
    EXPECT_EQ(driver.Seen()[0].Caption, u"Kurulum Soru"_s);  // a blank caption gets the default
    EXPECT_EQ(driver.Seen()[0].Text, u"Kayıtlar birleştirilsin mi?"_s);
    EXPECT_EQ(driver.Seen()[0].Buttons, (QStringList{u"Birleştir"_s, u"Ayrı Tut"_s, u"Vazgeç"_s}));
    EXPECT_EQ(driver.Seen()[1].Caption, u"Uyarı"_s);
    EXPECT_TRUE(Log.Calls.isEmpty());
    EXPECT_EQ(Genel->PostedMethodCount(), 0);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(MesajTest, ExceptionsOfTheHookReachTheCaller)
{
    Genel->FOnMessageHook = [](bool&, TMesajHookType, const QString&, int&) {
        throw EInvalidOperation(QStringLiteral("kanca"));
    };
    EXPECT_THROW(Genel->MesajBilgi(QStringLiteral("x"), 1, nullptr), EInvalidOperation);
    EXPECT_THROW(Genel->MesajYESNO(QStringLiteral("x"), 0, 0), EInvalidOperation);
}

// A standard box shown without a modal loop, as the touch-screen step finds it.
std::unique_ptr<QMessageBox> ShownBox(const QString& AText, const QString& ACaption, int AFlags,
                                     Qt::WindowModality AModality = Qt::ApplicationModal)
{
    std::unique_ptr<QMessageBox> box(vcl::CreateMessageBox(AText, ACaption, AFlags));
    box->setWindowModality(AModality);
    box->show();
    QApplication::processEvents();
    return box;
}

TEST_F(MesajTest, TouchScreenEnlargesTheBoxThatIsUp)
{
    std::unique_ptr<QMessageBox> box = ShownBox(QStringLiteral("Metin"), QStringLiteral("Başlık"),
                                                vcl::MB_YESNO | vcl::MB_ICONQUESTION, Qt::NonModal);
    const QRect before = box->geometry();
    const int buttonHeight = box->findChild<QPushButton*>(QStringLiteral("Yes"))->height();

    // Off: nothing changes.
    vcl::SendWindowMessage(Genel->Handle, TVtGenelCmp::WM_VT_TOUCHSCREEN);
    EXPECT_EQ(box->geometry(), before);

    // On: 25 pixels up and 50 taller, same left edge and width. Another window is the active
    // form, so the box's buttons keep their height.
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &other);
    Genel->TouchScreen = true;
    vcl::SendWindowMessage(Genel->Handle, TVtGenelCmp::WM_VT_TOUCHSCREEN);
    QApplication::processEvents();
    EXPECT_EQ(box->geometry(), QRect(before.x(), before.y() - 25, before.width(), before.height() + 50));
    EXPECT_EQ(box->findChild<QPushButton*>(QStringLiteral("Yes"))->height(), buttonHeight);
    box->hide();

    // No box up: nothing to do.
    EXPECT_NO_THROW(vcl::SendWindowMessage(Genel->Handle, TVtGenelCmp::WM_VT_TOUCHSCREEN));
}

TEST_F(MesajTest, TouchScreenEnlargesTheActiveBoxAndItsButtons)
{
    const QString text = u"Kart üzerindeki değişiklikleri kaydetmek ister misiniz?"_s;
    // The same box shown on its own: where and how big it is before the enlargement.
    QRect plain;
    QMap<QString, QRect> plainButtons;
    {
        std::unique_ptr<QMessageBox> twin = ShownBox(text, u"Soru"_s, vcl::MB_YESNOCANCEL | vcl::MB_ICONQUESTION);
        plain = twin->geometry();
        for (QPushButton* button : twin->findChildren<QPushButton*>())
            plainButtons.insert(button->objectName(), button->geometry());
    }
    ASSERT_EQ(plainButtons.size(), 3);

    Genel->TouchScreen = true;
    TModalDriver driver;
    QRect enlarged;
    QMap<QString, QRect> buttons;
    driver.Handle([&](QWidget* window) {
        // The message posted ahead of the box has been handled by the box's own loop.
        enlarged = window->geometry();
        for (QPushButton* button : window->findChildren<QPushButton*>())
            buttons.insert(button->objectName(), button->geometry());
        TModalDriver::PressButton(window, QStringLiteral("Hayır"));
    });
    ASSERT_EQ(Genel->MesajGosterONAY(mtFormClose, 0), vcl::IDNO);
    EXPECT_EQ(enlarged, QRect(plain.x(), plain.y() - 25, plain.width(), plain.height() + 50));
    for (auto it = plainButtons.cbegin(); it != plainButtons.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QRect was = it.value();
        EXPECT_EQ(buttons.value(it.key()), QRect(was.topLeft(), QSize(was.width(), was.height() + 50)));
    }
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

}  // namespace
}  // namespace vt
