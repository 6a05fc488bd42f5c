// A small program that starts as the installer does: it states that it is product QVA of
// generation 9 with the version check on. Built twice, with the catalogue's release version and
// with an older one. Argument 1: the log file. Prints the release version when it got through.
#include "vtlib/core/product/appinfolist.h"
#include "vtlib/core/base/halt.h"
#include "vtlib/core/startup/helpervt.h"
#include "vtlib/core/log/logger.h"
#include "vtlib/core/product/sabitler.h"
#include "vtlib/core/product/tamrixapp.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <log file>\n", argv[0]);
        return 2;
    }
    vt::AppInfoListStartup();
    vt::HelperVtStartup();
    vt::TVtLogger::Instance()->SetDefaultLogFile(QString::fromLocal8Bit(argv[1]));
    vt::SabitlerStartup();
    vt::TranslatorStartup();
    vt::TamrixAppStartup();

    QString surum;
    vt::TTamrixApp::SetDefaultApp(QStringLiteral("QVA"), surum, 9, true);
    std::printf("started %s\n", qPrintable(surum));
    std::fflush(stdout);
    vt::RunShutdownRoutines();
    return 0;
}
