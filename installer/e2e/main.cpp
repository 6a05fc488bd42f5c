// The end-to-end host: the installer itself, with a driver that plays a script against its
// windows and logs what it sees (e2edriver.h). The tests copy it into a fixture tree under the
// installer's name and start it there.
#include "installer/e2e/e2edriver.h"
#include "installer/e2e/observationlog.h"
#include "installer/installermain.h"
#include "platform/vcl/vclapplication.h"
#include "vtlib/core/net/utils_web.h"

int main(int argc, char** argv)
{
    // The application (the framework's own, as the installer makes it) and the driver come before
    // the installer's start-up, so that a window the start-up shows, before the main window exists,
    // is answered and logged too.
    vt::vcl::TVclApplication app(argc, argv);
    auto* driver = new vt::e2e::TE2eDriver(&app);
    const int code = vt::InstallerMain(argc, argv, [driver](vt::TAnaFormF* AWindow) {
        // The tests' web service presents a certificate of their own making.
        const QString ca = qEnvironmentVariable("TAMRIX_E2E_CA_FILE");
        if (!ca.isEmpty())
            vt::SetWebHttpSettings({ca, 0, 0});
        driver->SetWindow(AWindow);
    });
    vt::e2e::Observe(QStringLiteral("exit"), {{QStringLiteral("code"), code}});
    return code;
}
