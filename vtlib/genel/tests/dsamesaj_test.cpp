// The don't-show-again dialog across runs, its countdown, a "DSA.ini" that cannot be written, and
// pictures of the dialogs as a user sees them.
#include "vtlib/genel/tests/genelfixture.h"

#include "vtlib/controls/vtalphacontrol.h"
#include "vtlib/controls/vtcustomdialogs.h"
#include "vtlib/genel/k_dsa_mesajf.h"
#include "vtlib/genel/tests/previews.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/inifiles.h"
#include "tests/support/modaldriver.h"

#include <QApplication>
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/timer.h"
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using test::TModalDriver;

class DSATest : public test::GenelTest {
protected:
    void SetUp() override
    {
        GenelTest::SetUp();
        Genel->LoginUserName = QStringLiteral("ayse");
    }

    QString DSAIni() const { return Program() + "Settings/Ini/ayse/DSA.ini"; }
    QString Stored(const QString& AName) const
    {
        return TMemIniFile(DSAIni()).ReadString(QStringLiteral("DSA"), AName, QStringLiteral("(yok)"));
    }
};

TEST_F(DSATest, ATickedBoxHidesTheMessageForGood)
{
    TModalDriver driver;
    driver.Handle([](QWidget* window) {
        auto* form = qobject_cast<TK_DSA_MesajF*>(window);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->LabelMesaj->text(), u"Yedek alınmadı."_s);
        EXPECT_FALSE(form->CheckDSA->isChecked());
        EXPECT_EQ(form->CheckDSA->text(), u"Bu mesajı bir daha gösterme"_s);
        EXPECT_EQ(form->VtWinButton1->text(), u"Tamam"_s);
        EXPECT_EQ(form->focusWidget(), form->VtWinButton1);
        // No countdown: its label is hidden and the dialog is lower by its strip.
        EXPECT_TRUE(form->LabelOTOKAPAT->isHidden());
        EXPECT_FALSE(form->JvTimer1->Enabled());
        EXPECT_EQ(form->size(), QSize(344, 147));
        EXPECT_FALSE(form->Image1->pixmap().isNull());
        form->CheckDSA->setChecked(true);
        TModalDriver::PressButton(window, QStringLiteral("Tamam"));
    });
    Genel->DSAMesajGoster(u"Yedek alınmadı."_s, QStringLiteral("YedekUyari"));
    ASSERT_EQ(driver.Seen().size(), 1);
    EXPECT_EQ(Stored(QStringLiteral("YedekUyari")), QStringLiteral("0"));

    // The second run shows nothing and leaves the file as it was.
    const QByteArray before = ReadFile(DSAIni());
    const QDateTime modified = QFileInfo(DSAIni()).lastModified();
    Genel->DSAMesajGoster(u"Yedek alınmadı."_s, QStringLiteral("YedekUyari"));
    EXPECT_EQ(driver.Seen().size(), 1);
    EXPECT_EQ(ReadFile(DSAIni()), before);
    EXPECT_EQ(QFileInfo(DSAIni()).lastModified(), modified);

    // Another message, closed by the title bar with the box unticked: stored as "show".
    driver.Handle([](QWidget* window) { window->close(); });
    Genel->DSAMesajGoster(QStringLiteral("Başka"), QStringLiteral("Baska"));
    EXPECT_EQ(driver.Seen().size(), 2);
    EXPECT_EQ(Stored(QStringLiteral("Baska")), QStringLiteral("1"));
    EXPECT_EQ(Stored(QStringLiteral("YedekUyari")), QStringLiteral("0"));
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(DSATest, CountdownShowsTheSecondsLeftAndClosesAtZero)
{
    LoadTable({u"saniye sonra pencere kapanacaktır.=seconds until this window closes."_s});
    TModalDriver driver;
    QStringList labels;
    // Five seconds: the first tick leaves four, and the dialog stays.
    driver.Handle([&labels](QWidget* window) {
        auto* form = qobject_cast<TK_DSA_MesajF*>(window);
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->JvTimer1->Enabled());
        EXPECT_EQ(form->JvTimer1->Interval(), 1000);
        EXPECT_FALSE(form->LabelOTOKAPAT->isHidden());
        EXPECT_TRUE(form->LabelOTOKAPAT->text().isEmpty());
        form->JvTimer1Timer();
        labels.append(form->LabelOTOKAPAT->text());
        EXPECT_TRUE(form->isVisible());
        TModalDriver::PressButton(window, QStringLiteral("Tamam"));
    });
    Genel->DSAMesajGoster(QStringLiteral("Beş"), QStringLiteral("Bes"), true, 5);

    // One second: the first tick closes the dialog and stores the ticked box.
    bool closedByTick = false;
    driver.Handle([&](QWidget* window) {
        auto* form = qobject_cast<TK_DSA_MesajF*>(window);
        ASSERT_NE(form, nullptr);
        form->CheckDSA->setChecked(true);
        form->JvTimer1Timer();
        labels.append(form->LabelOTOKAPAT->text());
        QCoreApplication::sendPostedEvents();  // the form closes once the tick's event is done
        closedByTick = !form->isVisible();
        EXPECT_FALSE(form->JvTimer1->Enabled());
    });
    Genel->DSAMesajGoster(QStringLiteral("Bir"), QStringLiteral("Bir"), true, 1);
    EXPECT_TRUE(closedByTick);
    EXPECT_EQ(labels, (QStringList{u"4 seconds until this window closes."_s, u"0 seconds until this window closes."_s}));
    EXPECT_EQ(Stored(QStringLiteral("Bes")), QStringLiteral("1"));
    EXPECT_EQ(Stored(QStringLiteral("Bir")), QStringLiteral("0"));
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(DSATest, AnUnwritableFileRaisesOnceTheDialogIsGone)
{
    // A folder where "DSA.ini" should be: it reads as "show", and the close cannot write it.
    QDir().mkpath(DSAIni());
    TModalDriver driver;
    driver.Press(QStringLiteral("Tamam"));
    EXPECT_THROW(Genel->DSAMesajGoster(QStringLiteral("Mesaj"), QStringLiteral("Ad")), EIniFileException);
    EXPECT_EQ(driver.Seen().size(), 1);
    // The dialog was closed and freed before the error came out.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TK_DSA_MesajF*>(window), nullptr);
}

TEST_F(DSATest, RendersTheDialogsToPictures)
{
    TModalDriver driver;
    QImage dsa;
    driver.Handle([&dsa](QWidget* window) {
        auto* form = qobject_cast<TK_DSA_MesajF*>(window);
        ASSERT_NE(form, nullptr);
        form->JvTimer1Timer();
        dsa = window->grab().toImage();
        TModalDriver::PressButton(window, QStringLiteral("Tamam"));
    });
    Genel->DSAMesajGoster(u"Yedekleme 3 gündür yapılmadı. Lütfen veritabanınızın yedeğini alınız."_s,
                          QStringLiteral("Yedek"), true, 10);
    EXPECT_TRUE(test::LooksDrawn(dsa));
    EXPECT_TRUE(test::SavePreview(dsa, QStringLiteral("dsa_mesaj.png")));

    std::unique_ptr<TMessageForm> dialog(CreateCustomMessageDialog(
        mtConfirmation, u"Kurulum Soru"_s, u"Seçilen kayıtlar birleştirilsin mi?\nBu işlem geri alınamaz."_s, 20,
        {10, 20, 30}, {u"&Birleştir"_s, u"Ayrı Tut"_s, u"Vazgeç"_s}));
    dialog->show();
    QApplication::processEvents();
    const QImage custom = dialog->grab().toImage();
    dialog->hide();
    EXPECT_TRUE(test::LooksDrawn(custom));
    EXPECT_TRUE(test::SavePreview(custom, QStringLiteral("ozel_diyalog.png")));
}

}  // namespace
}  // namespace vt
