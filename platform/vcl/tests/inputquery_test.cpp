// The input dialog: its caption, prompt and buttons as a test reads them, the text given back on
// "Tamam" and kept on "İptal", and the masked edit of a password, drawn.
#include "windowtest.h"

#include "platform/vcl/inputquery.h"
#include "tests/support/modaldriver.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace vt::vcl {
namespace {

using namespace Qt::StringLiterals;

TEST(InputQuery, TamamGivesTheTextAndIptalKeepsTheValue)
{
    // The driver answers the dialogs in the order they open: the first meets the handler below,
    // the second is answered by pressing İptal.
    vt::test::TModalDriver driver;
    driver.Handle([](QWidget* AWindow) {
        // The edit, found by object name, must start with the caller's value, fully selected and
        // unmasked.
        auto* edit = AWindow->findChild<QLineEdit*>(u"Edit"_s);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), "eski");
        EXPECT_EQ(edit->selectedText(), "eski");
        EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
        edit->setText(u"yeni değer"_s);
        EXPECT_TRUE(vt::test::TModalDriver::PressButton(AWindow, u"OK"_s));
    });
    driver.Press(u"İptal"_s);

    QString value = u"eski"_s;
    EXPECT_TRUE(InputQuery(u"Başlık"_s, u"Değer giriniz"_s, value));
    EXPECT_EQ(value, u"yeni değer"_s);
    // The second dialog is cancelled, so the call returns false and leaves the value as the first
    // call gave it back.
    EXPECT_FALSE(InputQuery(u"Başlık"_s, u"Değer giriniz"_s, value));
    EXPECT_EQ(value, u"yeni değer"_s);

    // Both dialogs are recorded; only the first one's caption, prompt and buttons, Tamam then
    // İptal, are checked.
    ASSERT_EQ(driver.Seen().size(), 2);
    EXPECT_EQ(driver.Seen()[0].Caption, u"Başlık"_s);
    EXPECT_EQ(driver.Seen()[0].Text, u"Değer giriniz"_s);
    EXPECT_EQ(driver.Seen()[0].Buttons, (QStringList{u"Tamam"_s, u"İptal"_s}));
}

TEST(InputQuery, APasswordIsMasked)
{
    vt::test::TModalDriver driver;
    driver.Handle([](QWidget* AWindow) {
        auto* edit = AWindow->findChild<QLineEdit*>(u"Edit"_s);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        edit->setText(u"gizli"_s);
        AWindow->adjustSize();
        test::SavePicture(AWindow, u"inputquery.png"_s);
        EXPECT_TRUE(vt::test::TModalDriver::PressButton(AWindow, u"Tamam"_s));
    });
    QString value;
    // The value starts empty; the fourth argument true asks for the masked edit checked above.
    EXPECT_TRUE(InputQuery(u"Admin Girişi"_s, u"Giriş Şifresi"_s, value, true));
    EXPECT_EQ(value, "gizli");
}

}  // namespace
}  // namespace vt::vcl
