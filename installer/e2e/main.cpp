// The end-to-end host: the installer itself, with a driver that plays a script against its
// windows and logs what it sees (e2edriver.h). The tests copy it into a fixture tree under the
// installer's name and start it there.
#include "installer/e2e/e2edriver.h"
#include "installer/e2e/observationlog.h"
#include "installer/installermain.h"
#include "vtlib/core/net/utils_web.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    const int code = vt::InstallerMain(argc, argv, [](vt::TAnaFormF* AWindow) {
        // The tests' web service presents a certificate of their own making.
        const QString ca = qEnvironmentVariable("TAMRIX_E2E_CA_FILE");
        if (!ca.isEmpty())
            vt::SetWebHttpSettings({ca, 0, 0});
        new vt::e2e::TE2eDriver(AWindow, QCoreApplication::instance());
    });
    vt::e2e::Observe(QStringLiteral("exit"), {{QStringLiteral("code"), code}});
    return code;
}
