// The installer and the folders it works in, as its users meet them: a first start in an installer
// folder the user cannot write, and the folder chooser of a download-only run.
#include "e2efixture.h"

#include "platform/rtl/ansi.h"
#include "tests/support/httpserver.h"
#include "tests/support/lockedfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

namespace vt::test {
namespace {
// Named apart: the sources of this binary may be compiled as one.
namespace folders {

QJsonObject PressOk()
{
    return AnswerWindow(QStringLiteral("QMessageBox"), QStringLiteral("OK"));
}

QJsonObject CloseWhenReady()
{
    return WhenReady({{"close", true}});
}

}  // namespace folders

using namespace folders;

TEST_F(E2eTest, FirstStartInAFolderThatCannotBeWrittenSaysWhyOnceNamesTheLogAndEnds)
{
    // Nothing at all can be made beside the program: the log goes to the user's own folder.
    TLockedFolder locked(ProgramDir.chopped(1));
    if (!locked.Locked())
        GTEST_SKIP() << "this machine cannot lock a folder";
    const QString log = Path("state/Tamrix/Logs/kurulum.log");

    const TE2eRun run = Start({AnswerWindow("TK_KurulumTipF", "sButton2"),
                               AnswerWindow("TK_KontrolPanelBilgiF", "sButton1",
                                            {{"EditIP", "127.0.0.1"}, {"EditPORT", "3056"}}),
                               PressOk()},
                              {{"XDG_STATE_HOME", Path("state")}});

    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    // One "Tamam", one message, and the user is out: no second round of the same questions.
    EXPECT_EQ(run.WindowClasses(), (QStringList{"TK_KurulumTipF", "TK_KontrolPanelBilgiF", "QMessageBox"}));
    EXPECT_EQ(run.WindowTexts().value(2), "Kurulum ayarları şu klasöre kaydedilemedi: " + ProgramDir.chopped(1)
                                              + "\r\nBu klasöre yazma izniniz yok.\r\nAyrıntılar günlük dosyasında: " + log);
    EXPECT_TRUE(FromAnsi(ReadFile(log)).contains("[Error] Ayarlar kaydedilemedi: Unable to write to " + ProgramDir
                                                 + "settings.ini (" + locked.Reason() + ')'))
        << ReadFile(log).toStdString();
    EXPECT_FALSE(QFileInfo::exists(ProgramDir + "settings.ini"));
    EXPECT_EQ(run.ReadyCount(), 0);
}

TEST_F(E2eTest, DownloadFolderChooserWithoutAFolderOpensAtTheUsersHome)
{
    TLoopbackHttpServer panel;
    panel.setFile("/setupfiles.json", R"({"qvcsetup":"26.04.04"})");
    panel.setFile("/qvcsetup.exe", SetupScript("QVC", "26.04.04"));
    WriteSettings({{"INSTALLTYPE", "2"}, {"KPIP", "127.0.0.1"}, {"KPGUNCELLEMEPORT", QString::number(panel.port())}});

    // The installer runs from its own folder; the user leaves the chooser without a choice.
    const TE2eRun run = Start({WhenReady({{"check", QJsonObject{{"CheckBoxDownload", true}}},
                                          {"tick", QJsonArray{"QVC"}},
                                          {"press", "ButtonIslem"}}),
                               QJsonObject{{"window", "QFileDialog"}, {"reject", true}}, CloseWhenReady()});

    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    ASSERT_EQ(run.WindowClasses(), QStringList{"QFileDialog"});
    const QJsonObject chooser = run.Of("window").first();
    EXPECT_EQ(chooser.value("caption").toString(), "Download Klasörü Seçiniz");
    // The fixture's HOME; the program's folder is where it was started.
    EXPECT_EQ(chooser.value("folder").toString(), QDir(Path("home")).absolutePath());
    EXPECT_EQ(panel.requestCount("/qvcsetup.exe"), 0) << "no folder, no download";
}

}  // namespace
}  // namespace vt::test
