// The Services API through the client library: the embedded engine's service manager tells its
// root folder; a server that cannot be reached and a service used unattached fail with the
// client library's words; the library tells its version.
#include "platform/db/dberror.h"
#include "platform/db/firebird/fbservices.h"
#include "tests/support/firebirddb.h"

#include <QDir>

#include <gtest/gtest.h>

namespace vt::db {
namespace {

TEST(FbServices, TheEmbeddedServiceManagerTellsTheRootFolder)
{
    vt::test::UseTestFirebirdLock();
    const std::unique_ptr<TFbServices> services = NewFbServices();
    services->Attach(QString(), QString::fromLatin1(vt::test::kFirebirdUser), QString::fromLatin1(vt::test::kFirebirdPassword));
    const QString root = services->RootDirectory();
    EXPECT_TRUE(root.endsWith(u'/')) << root.toStdString();
    EXPECT_TRUE(QDir(root).exists()) << root.toStdString();
    services->Detach();
    EXPECT_THROW(services->RootDirectory(), EIBClientError);
}

TEST(FbServices, AServerThatCannotBeReachedFailsWithTheLibrarysMessage)
{
    const std::unique_ptr<TFbServices> services = NewFbServices();
    // Port 1 of the loopback address: nothing listens there.
    try {
        services->Attach(QStringLiteral("127.0.0.1/1"), QStringLiteral("sysdba"), QStringLiteral("x"));
        ADD_FAILURE() << "attached";
    } catch (const EIBInterBaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("127.0.0.1"))) << e.Message().toStdString();
    }
}

TEST(FbServices, TheClientLibraryTellsItsVersion)
{
    EXPECT_TRUE(FbClientVersion().contains(QStringLiteral("Firebird"))) << FbClientVersion().toStdString();
}

}  // namespace
}  // namespace vt::db
