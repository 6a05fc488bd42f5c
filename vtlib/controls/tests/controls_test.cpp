// The bit button's click gate, the custom message dialog and the balloon hint.
#include "vtlib/controls/jvballoonhint.h"
#include "vtlib/controls/vtalphacontrol.h"
#include "vtlib/controls/vtcustomdialogs.h"

#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/form.h"
#include "platform/vcl/component.h"
#include "tests/support/modaldriver.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>
#include <memory>

namespace vt {
namespace {

using test::TModalDriver;

// TickCount is swapped for a lambda reading now, so the test drives time. A click counts only when
// now - LatestClickTime, in unsigned 32-bit arithmetic, is at least 500. Trace: 100000 is taken;
// 100300 is 300 after it and dropped; 100500 is exactly 500 after and taken; 101100 is taken.
TEST(TsBitBtnVT, DropsAClickWithin500msOfTheLastAcceptedOne)
{
    TsBitBtnVT button;
    quint32 now = 100000;
    button.TickCount = [&now] { return now; };
    int clicks = 0;
    // OnClick receives the button itself as Sender.
    button.OnClick = [&clicks, &button](vcl::TButton& Sender) {
        EXPECT_EQ(&Sender, &button);
        ++clicks;
    };

    button.click();
    now += 300;  // too soon: dropped, and it does not move the gate
    button.click();
    EXPECT_EQ(clicks, 1);
    now += 200;  // 500 ms after the accepted one
    button.click();
    EXPECT_EQ(clicks, 2);
    now += 600;
    button.click();
    EXPECT_EQ(clicks, 3);
    // Only accepted clicks move LatestClickTime, so it now equals the last accepted tick.
    EXPECT_EQ(button.LatestClickTime, now);

    // The tick count wraps after 49.7 days; the unsigned difference still counts right.
    button.LatestClickTime = 0xFFFFFF00u;
    // 0x10 - 0xFFFFFF00 wraps to 0x110, which is 272 and under 500, so the click is dropped; 0x200
    // below gives 0x300, which is 768, and is taken.
    now = 0x10u;  // 272 ms later
    button.click();
    EXPECT_EQ(clicks, 3);
    now = 0x200u;  // 768 ms later
    button.click();
    EXPECT_EQ(clicks, 4);
}

// LatestClickTime set 100 before now puts the first press inside the gate. It must leave
// ModalResult at mrNone and the form open; after now += 500 the gap is 600, the second press is
// taken, and ShowModal returns mrOk.
TEST(TsBitBtnVT, GivesItsFormTheModalResultOnlyForAnAcceptedClick)
{
    vcl::TForm form;
    auto* button = new TsBitBtnVT(&form);
    button->setObjectName(QStringLiteral("VtWinButton1"));
    button->setText(QStringLiteral("Tamam"));
    button->SetModalResult(vcl::mrOk);
    quint32 now = 100000;
    button->TickCount = [&now] { return now; };
    button->LatestClickTime = now - 100;  // a click was just taken

    TModalDriver driver;
    driver.Handle([&](QWidget* window) {
        TModalDriver::PressButton(window, QStringLiteral("Tamam"));  // dropped: the form stays
        // Flushes posted events so a close queued by the press would already show in isVisible.
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.ModalResult(), vcl::mrNone);
        now += 500;
        TModalDriver::PressButton(window, QStringLiteral("Tamam"));
    });
    EXPECT_EQ(form.ShowModal(), vcl::mrOk);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

// Buttons are direct TButton children in child order; the tests index them as the first and second
// button.
class MessageDialogTest : public ::testing::Test {
protected:
    static QList<vcl::TButton*> Buttons(TMessageForm* form)
    {
        return form->findChildren<vcl::TButton*>(Qt::FindDirectChildrenOnly);
    }
};

TEST_F(MessageDialogTest, DefaultButtonResultsAndTheTitleBarClose)
{
    // The arguments are kind, title, message, default result 7, results {6, 7} and captions. The
    // default 7 makes the second button the default one, and the form's owner is the application.
    std::unique_ptr<TMessageForm> form(CreateCustomMessageDialog(
        mtConfirmation, QStringLiteral("Kurulum Soru"), QStringLiteral("Devam edilsin mi?"), 7, {6, 7},
        {QStringLiteral("&Evet"), QStringLiteral("&Hayır")}));
    EXPECT_EQ(vcl::Owner(form.get()), vcl::Application().AsOwner());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kurulum Soru"));
    ASSERT_NE(form->Message, nullptr);
    EXPECT_EQ(form->Message->objectName(), QStringLiteral("Message"));
    EXPECT_EQ(form->Message->text(), QStringLiteral("Devam edilsin mi?"));
    EXPECT_NE(form->findChild<QLabel*>(QStringLiteral("Image")), nullptr);

    const QList<vcl::TButton*> buttons = Buttons(form.get());
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(vcl::Tag(buttons[0]), 6);
    EXPECT_EQ(vcl::Tag(buttons[1]), 7);
    EXPECT_FALSE(buttons[0]->isDefault());
    EXPECT_TRUE(buttons[1]->isDefault());
    // One row: same top, left to right, centred in the client area.
    EXPECT_EQ(buttons[0]->y(), buttons[1]->y());
    EXPECT_LT(buttons[0]->x(), buttons[1]->x());
    // Centring means the gap left of the first button equals the gap right of the last.
    EXPECT_EQ(buttons[0]->x(), form->width() - (buttons[1]->x() + buttons[1]->width()));

    TModalDriver driver;
    driver.Handle([&buttons](QWidget* window) {
        // The default button has the focus when the dialog comes up.
        EXPECT_EQ(window->focusWidget(), buttons[1]);
        TModalDriver::PressButton(window, QStringLiteral("Evet"));
    });
    EXPECT_EQ(form->ShowModal(), 6);
    driver.Handle([](QWidget* window) {
        // No button is the cancel button: Escape closes nothing.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(window, &escape);
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(window->isVisible());
        window->close();  // the title bar's close
    });
    // FModalResult is preset to -1. ShowModal returning -1 shows the title bar close gave no
    // button result.
    form->FModalResult = -1;
    EXPECT_EQ(form->ShowModal(), -1);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

// The buttons get at least a minimum width taken from the font, or the width of the longest
// caption plus 20. Both dialogs use the same button widths for every button.
TEST_F(MessageDialogTest, SizesFromTheFontAndWidensButtonsForALongCaption)
{
    const QString longCaption = QStringLiteral("Değişiklikleri kaydetmeden çık");
    std::unique_ptr<TMessageForm> shortForm(
        CreateCustomMessageDialog(mtCustom, QStringLiteral("A"), QStringLiteral("Metin"), 1, {1, 2},
                                  {QStringLiteral("Tamam"), QStringLiteral("İptal")}));
    std::unique_ptr<TMessageForm> longForm(
        CreateCustomMessageDialog(mtWarning, QStringLiteral("A"), QStringLiteral("Metin"), 1, {1, 2},
                                  {QStringLiteral("Tamam"), longCaption}));

    const QFontMetrics fm(shortForm->font());
    QString letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters += QLatin1Char(c);
    for (char c = 'a'; c <= 'z'; ++c)
        letters += QLatin1Char(c);
    // cx is the average advance over the 52 letters A–Z and a–z. minWidth turns 50 of its
    // quarter-units into pixels with rounding; for example, cx 7 gives (350+2)/4 = 88.
    const int cx = fm.horizontalAdvance(letters) / 52;
    const int minWidth = (50 * cx + 2) / 4;

    // Short captions keep the minimum width; no icon for the custom kind.
    for (vcl::TButton* button : Buttons(shortForm.get()))
        EXPECT_EQ(button->width(), minWidth);
    EXPECT_EQ(shortForm->findChild<QLabel*>(QStringLiteral("Image")), nullptr);
    // The long caption widens every button to its width plus 20.
    const int longWidth = fm.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, longCaption).width() + 20;
    ASSERT_GT(longWidth, minWidth);
    for (vcl::TButton* button : Buttons(longForm.get()))
        EXPECT_EQ(button->width(), longWidth);
    // The icon stands left of the message, the form is centred on the screen.
    const auto* image = longForm->findChild<QLabel*>(QStringLiteral("Image"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), QSize(32, 32));
    EXPECT_GT(longForm->Message->x(), image->x() + 32);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The form's centre must lie within one pixel of the screen's horizontal centre.
    EXPECT_LE(std::abs(longForm->x() + longForm->width() / 2 - screen.width() / 2), 1);

    // A long message wraps at half the screen's width.
    std::unique_ptr<TMessageForm> wrapped(CreateCustomMessageDialog(
        mtInformation, QStringLiteral("A"), QStringList(60, QStringLiteral("kelimeler")).join(QLatin1Char(' ')),
        1, {1}, {QStringLiteral("Tamam")}));
    // Sixty words cannot fit on one line at half the screen's width, so the message wraps to more
    // than one line's height.
    EXPECT_LE(wrapped->Message->width(), screen.width() / 2);
    EXPECT_GT(wrapped->Message->height(), fm.height());
    EXPECT_TRUE(wrapped->Message->wordWrap());
}

// Ctrl+Shift+C must leave the clipboard alone. Ctrl+C writes title, message and button line, each
// framed by a 27-dash divider with CR LF. Captions lose their "&" and are each followed by three
// spaces.
TEST_F(MessageDialogTest, CtrlCCopiesTheDialogAsTextAndCtrlShiftCNothing)
{
    std::unique_ptr<TMessageForm> form(CreateCustomMessageDialog(
        mtError, QStringLiteral("Hata"), QStringLiteral("Bağlantı kurulamadı."), 1, {1, 2},
        {QStringLiteral("&Tekrar"), QStringLiteral("Vazgeç")}));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("önceki"));

    QKeyEvent ctrlShiftC(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(form.get(), &ctrlShiftC);
    EXPECT_EQ(clipboard->text(), QStringLiteral("önceki"));

    QKeyEvent ctrlC(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(form.get(), &ctrlC);
    const QString divider = QString(27, QLatin1Char('-')) + QStringLiteral("\r\n");
    EXPECT_EQ(clipboard->text(), divider + QStringLiteral("Hata\r\n") + divider
                                     + QStringLiteral("Bağlantı kurulamadı.\r\n") + divider
                                     + QStringLiteral("Tekrar   Vazgeç   \r\n") + divider);
}

// ShowBalloon records the control, header, text, icon and visible time it was given. The text
// comes back exactly as passed, markup and "<" included.
TEST(TJvBalloonHint, RecordsWhatItShowedAndTreatsTextsAsPlain)
{
    QWidget form;
    auto* edit = new QLabel(&form);
    form.show();
    TJvBalloonHint balloon(&form);
    EXPECT_EQ(vcl::Owner(&balloon), &form);
    balloon.ShowBalloon(edit, QStringLiteral("Bilgi"), QStringLiteral("<b>1 < 2</b>"), ikInformation, 5000);
    EXPECT_EQ(balloon.ShownCount(), 1);
    EXPECT_EQ(balloon.LastShown().Control, edit);
    EXPECT_EQ(balloon.LastShown().Header, QStringLiteral("Bilgi"));
    EXPECT_EQ(balloon.LastShown().Text, QStringLiteral("<b>1 < 2</b>"));
    EXPECT_EQ(balloon.LastShown().Icon, ikInformation);
    EXPECT_EQ(balloon.LastShown().VisibleTime, 5000);
    balloon.CancelHint();
}

}  // namespace
}  // namespace vt
