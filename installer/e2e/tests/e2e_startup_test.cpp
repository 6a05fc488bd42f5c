// The installer's start-up as its users meet it: a report library of another version beside the
// program ends it before its window.
#include "e2efixture.h"

#include "platform/rtl/ansi.h"

#include <QFile>

namespace vt::test {
namespace {
// Named apart: the sources of this binary may be compiled as one.
namespace startup {

// Qt's own box, its button in Turkish as the start-up puts Qt's dialogs.
QJsonObject PressTamam()
{
    return AnswerWindow(QStringLiteral("QMessageBox"), QStringLiteral("Tamam"));
}

}  // namespace startup

TEST_F(E2eTest, ReportLibraryOfAnotherVersionEndsTheInstallerWith100BeforeItsWindow)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(VT_REPORTLIB_OLD), ProgramDir + "VtFastreport.dll"));

    const TE2eRun run = Start({startup::PressTamam()});

    EXPECT_FALSE(run.Crashed);
    EXPECT_EQ(run.ExitCode, 100) << run.Errors.toStdString();
    ASSERT_EQ(run.WindowClasses(), QStringList{"QMessageBox"});
    const QJsonObject box = run.Of("window").first();
    EXPECT_EQ(box.value("caption").toString(), "Hata");
    EXPECT_EQ(box.value("text").toString(),
              "DLL :\"VtFastreport.dll\"\nBeklenen versiyon :v26.02.02\nYüklenen versyion: v26.02.01");
    // No main window was made, and the shutdown routines ran before the end.
    EXPECT_TRUE(run.Of("start").isEmpty());
    EXPECT_EQ(run.ReadyCount(), 0);
    EXPECT_EQ(run.Of("shutdown").size(), 1);
    EXPECT_TRUE(ProgramLog().contains("[Error] Hata: DLL :\"VtFastreport.dll\"\r\nBeklenen versiyon :v26.02.02\r\n"
                                      "Yüklenen versyion: v26.02.01"))
        << ProgramLog().toStdString();
}

}  // namespace
}  // namespace vt::test
