// The about box: what Execute puts on it, the translation step, the two ways to close it and the
// address labels, all through the box's own modal loop.
#include "vtlib/genel/aboutf.h"
#include "vtlib/genel/vtabout.h"

#include "vtlib/genel/tests/genelfixture.h"
#include "vtlib/genel/tests/previews.h"

#include "platform/rtl/stringlist.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/button.h"
#include "platform/vcl/component.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/smemo.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/timer.h"
#include "tests/support/modaldriver.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QApplication>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using test::GenelTest;
using test::TModalDriver;

// The about box of the window the driver hands over.
TAboutF* Box(QWidget* AWindow)
{
    auto* box = qobject_cast<TAboutF*>(AWindow);
    EXPECT_NE(box, nullptr) << "not the about box: " << AWindow->metaObject()->className();
    return box;
}

// Records the openings of addresses instead of starting a browser.
class OpenerScope {
public:
    OpenerScope()
    {
        FOld = SetAboutOpener([this](const QString& target) { Opened.append(target); });
    }
    ~OpenerScope() { SetAboutOpener(std::move(FOld)); }
    QStringList Opened;

private:
    TAboutOpener FOld;
};

// A language table whose form translation only notes what it was given and what the box showed.
class RecordingTable : public TFileSearch {
public:
    void DilDosyasiYukle(QWidget* Control, bool BackupOriginal) override
    {
        Controls.append(Control);
        if (auto* box = qobject_cast<TAboutF*>(Control)) {
            TitleThen = box->LabelTitle->Caption();
            ShownThen = box->isVisible();
        }
    }
    QList<QWidget*> Controls;
    QString TitleThen;
    bool ShownThen = true;
};

TEST(AboutBox, ExecuteFillsTheBoxAndTamamClosesIt)
{
    TVTAbout about;
    about.SetCaption(u"Tamrix Kurulum Hakkında"_s);
    about.SetProgramName(u"Tamrix Kurulum"_s);
    about.SetProgramVersion(u"Sürüm 26.02.07"_s);
    about.SetUyariMetni(u"Deneme sürümüdür."_s);
    TStringList team;
    team.Add(u"Ayşe Yılmaz"_s);
    team.Add(u"Mehmet Demir"_s);
    about.SetTeam(&team);
    team.Add(u"sonradan eklenen"_s);  // the component holds a copy

    TModalDriver driver;
    QPointer<TAboutF> seen;
    int result = -1;
    driver.Handle([&](QWidget* window) {
        TAboutF* box = Box(window);
        if (!box) {
            window->close();
            return;
        }
        seen = box;
        EXPECT_EQ(box->Caption(), u"Tamrix Kurulum Hakkında"_s);
        EXPECT_EQ(box->LabelTitle->Caption(), u"Tamrix Kurulum"_s);
        EXPECT_EQ(box->LabelVersion->Caption(), u"Sürüm 26.02.07"_s);
        EXPECT_EQ(box->PanelUyari->Caption(), u"Deneme sürümüdür."_s);
        EXPECT_EQ(box->MemoTeam->Lines(), (QStringList{u"Ayşe Yılmaz"_s, u"Mehmet Demir"_s}));
        EXPECT_EQ(box->VtAbout1, &about);

        EXPECT_EQ(box->ClientWidth(), 530);
        EXPECT_EQ(box->ClientHeight(), 570);
        EXPECT_EQ(box->BorderStyle(), vcl::bsSingle);
        EXPECT_EQ(box->Position(), vcl::poScreenCenter);
        EXPECT_EQ(box->ImageVELTROSA->size(), QSize(64, 64));
        EXPECT_EQ(box->PanelUyari->height(), 20);
        EXPECT_EQ(box->PanelUyari->geometry().bottom(), 569);
        // The team list and what would show it stay hidden; its timer never runs.
        EXPECT_TRUE(box->MemoTeam->isHidden());
        EXPECT_TRUE(box->PanelTeam->isHidden());
        EXPECT_TRUE(box->LabelTeam->isHidden());
        EXPECT_FALSE(box->TimerTeam->Enabled());
        // Every control belongs to the box, as the translation walk expects.
        EXPECT_EQ(vcl::FindComponent(box, u"sLabel1"_s), box->sLabel1);
        EXPECT_EQ(vcl::FindComponent(box, u"Kapat"_s), box->Kapat);

        EXPECT_EQ(box->ButtonTamam->Caption(), u"Tamam"_s);
        box->ButtonTamam->Click();
        result = box->ModalResult();
    });
    about.Execute();

    EXPECT_EQ(driver.Pending(), 0);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    EXPECT_EQ(result, vcl::mrOk);
    EXPECT_TRUE(seen.isNull()) << "the box outlived Execute";
    EXPECT_EQ(about.Team()->Count(), 2);
}

TEST(AboutBox, EmptyWarningKeepsTheBoxesOwnText)
{
    const QString designed = TAboutF().PanelUyari->Caption();
    ASSERT_FALSE(designed.trimmed().isEmpty());

    TVTAbout about;
    TModalDriver driver;
    QString shown;
    driver.Handle([&](QWidget* window) {
        if (TAboutF* box = Box(window))
            shown = box->PanelUyari->Caption();
        window->close();
    });
    about.Execute();
    EXPECT_EQ(shown, designed);
}

TEST(AboutBox, EscapeClosesItThroughTheKapatAction)
{
    TVTAbout about;
    TModalDriver driver;
    int result = -1;
    driver.Handle([&](QWidget* window) {
        TAboutF* box = Box(window);
        if (!box) {
            window->close();
            return;
        }
        EXPECT_EQ(box->Kapat->ShortCut(), 27);
        // Shortcuts answer in the active window; the platform reports the activation as an event.
        box->activateWindow();
        QApplication::processEvents();
        // From the focused control, as a user's key press comes.
        QTest::keyClick(box->ButtonTamam, Qt::Key_Escape);
        result = box->ModalResult();
        if (result == vcl::mrNone) {
            ADD_FAILURE() << "Esc left the box open";
            box->reject();
        }
    });
    about.Execute();
    EXPECT_EQ(result, vcl::mrCancel);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST(AboutBox, AddressLabelsOpenTheirAddresses)
{
    OpenerScope opener;
    TVTAbout about;
    TModalDriver driver;
    driver.Handle([&](QWidget* window) {
        TAboutF* box = Box(window);
        if (!box) {
            window->close();
            return;
        }
        for (vcl::TsLabel* link : {box->sLabel1, box->sLabel9, box->sLabel8})
            EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor) << link->objectName().toStdString();
        QTest::mouseClick(box->sLabel1, Qt::LeftButton);
        QTest::mouseClick(box->sLabel9, Qt::LeftButton);
        QTest::mouseClick(box->sLabel8, Qt::LeftButton);
        // Other labels and other buttons open nothing.
        QTest::mouseClick(box->sLabel2, Qt::LeftButton);
        QTest::mouseClick(box->sLabel1, Qt::RightButton);
        box->ButtonTamam->Click();
    });
    about.Execute();
    EXPECT_EQ(opener.Opened, (QStringList{u"https://www.veltrosa.example"_s, u"https://destek.veltrosa.example"_s,
                                          u"mailto:destek@veltrosa.example"_s}));
}

TEST(AboutBox, AddressFromTheCaptionAsItIsWhenItHasAScheme)
{
    OpenerScope opener;
    TAboutF box;
    box.sLabel1->SetCaption(u"http://yardim.veltrosa.example/sss"_s);
    box.sLabel1Click(box.sLabel1);
    box.sLabel8->SetCaption(u"satis@veltrosa.example"_s);
    box.sLabel8Click(box.sLabel8);
    EXPECT_EQ(opener.Opened,
              (QStringList{u"http://yardim.veltrosa.example/sss"_s, u"mailto:satis@veltrosa.example"_s}));
}

TEST_F(GenelTest, AboutBoxIsTranslatedOnceFilledAndBeforeItShows)
{
    RecordingTable table;
    Genel->SetFileSearch(&table);
    TVTAbout about;
    about.SetProgramName(u"Tamrix Kurulum"_s);
    TModalDriver driver;
    QWidget* shown = nullptr;
    driver.Handle([&](QWidget* window) {
        shown = window;
        window->close();
    });

    // Without the helper component nothing translates it.
    about.Execute();
    EXPECT_TRUE(table.Controls.isEmpty());

    about.SetVtGenel(Genel.get());
    driver.Handle([&](QWidget* window) {
        shown = window;
        window->close();
    });
    about.Execute();
    ASSERT_EQ(table.Controls.size(), 1);
    EXPECT_EQ(table.Controls.first(), shown);
    EXPECT_EQ(table.TitleThen, u"Tamrix Kurulum"_s);
    EXPECT_FALSE(table.ShownThen);
    Genel->SetFileSearch(nullptr);
}

TEST(AboutBox, PreviewForTheEye)
{
    TAboutF box;
    box.SetCaption(u"Tamrix Kurulum Hakkında"_s);
    box.LabelTitle->SetCaption(u"Tamrix Kurulum"_s);
    box.LabelVersion->SetCaption(u"Sürüm 26.02.07"_s);
    const QImage image = box.grab().toImage();
    EXPECT_EQ(image.size(), QSize(530, 570));
    EXPECT_TRUE(test::LooksDrawn(image));
    EXPECT_TRUE(test::SavePreview(image, u"aboutbox.png"_s));

    const QImage logo = TAboutF::LogoPixmap().toImage();
    EXPECT_TRUE(test::LooksDrawn(logo));
    EXPECT_TRUE(test::SavePreview(logo, u"aboutbox_logo.png"_s));
}

}  // namespace
}  // namespace vt
