// The installer and the folders it works in, as its users meet them: the folder chooser of a
// download-only run, a first start in an installer folder the user cannot write, and a "TEMP"
// folder that cannot be made.
#include "e2efixture.h"

#include "tests/support/httpserver.h"

#include <QDir>
#include <QJsonDocument>

namespace vt::test {
namespace {
// Named apart: the sources of this binary may be compiled as one.
namespace folders {

QJsonObject CloseWhenReady()
{
    return WhenReady({{"close", true}});
}

}  // namespace folders

using namespace folders;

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
