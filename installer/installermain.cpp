#include "installer/installermain.h"

#include "installer/anaformf.h"
#include "installer/installerlist.h"
#include "platform/vcl/application.h"
#include "platform/vcl/sweblabel.h"
#include "platform/vcl/vclapplication.h"
#include "vtlib/core/product/appinfolist.h"
#include "vtlib/core/settings/caches.h"
#include "vtlib/core/base/debugtrace.h"
#include "vtlib/core/base/exceptiontracking.h"
#include "vtlib/core/base/halt.h"
#include "vtlib/core/startup/helpervt.h"
#include "vtlib/core/startup/reportdll.h"
#include "vtlib/core/product/sabitler.h"
#include "vtlib/core/product/tamrixapp.h"
#include "vtlib/controls/webpimage.h"
#include "vtlib/genel/vtgenelcmp.h"

#include <QApplication>
#include <QPointer>

#include <memory>

namespace vt {

int InstallerMain(int argc, char** argv, const std::function<void(TAnaFormF*)>& AOnMainWindow)
{
    // The application object comes first: the units' start-up routines need it. What escapes an
    // event handler is shown, and the installer goes on.
    std::unique_ptr<QApplication> ownApp;
    if (!QApplication::instance())
        ownApp = std::make_unique<vcl::TVclApplication>(argc, argv);

    // The units' start-up routines, in the program's order; the installer's product list last.
    AppInfoListStartup();
    HelperVtStartup();
    DebugTraceStartup();
    SabitlerStartup();
    TranslatorStartup();
    TamrixAppStartup();
    // A report library of another version ends the program here, before any window.
    ReportDllStartup();
    ExceptionTrackingStartup();
    WebPStartup();
    InitInstallerList();

    // 1. The persistent settings cache.
    GlobalCache()->LoadFile();
    // 2. The application object exists already. 3. Product QVA of generation 9, whose full name
    // becomes the application's title; a program whose version does not match ends here.
    TTamrixApp::SetDefaultApp(QStringLiteral("QVA"), 9, true);

    // The rows' news links open through the desktop's opener.
    vcl::TsWebLabel::SetOpener(&TVtGenelCmp::WebTo);

    // 4. The main window and the message loop.
    QPointer<TAnaFormF> form = new TAnaFormF(nullptr);
    vcl::Application().SetMainForm(form);
    form->show();
    if (AOnMainWindow)
        AOnMainWindow(form);
    const int exitCode = QApplication::exec();

    // The units' shutdown routines free the product list and save the settings cache; the main
    // window goes last, with the application.
    RunShutdownRoutines();
    delete form.data();
    vcl::TsWebLabel::SetOpener({});
    return exitCode;
}

}  // namespace vt
