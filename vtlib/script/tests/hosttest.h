#pragma once
// Script hosts as the host tests use them: each test has its own program folder and helper
// component (GenelTest); each host declares every global class and, besides the host's own
// library, a Print routine that collects what its scripts print.

#include "vtlib/genel/tests/genelfixture.h"
#include "vtlib/script/vtpascalscript.h"

#include <QStringList>

#include <memory>

namespace vt::test {

class TTestHost {
public:
    explicit TTestHost(TVtGenelCmp* AVtGenel, QObject* AOwner = nullptr);
    TTestHost(const TTestHost&) = delete;
    TTestHost& operator=(const TTestHost&) = delete;

    // Compiles and expects success (the errors in the failure message otherwise).
    void Compile(const QString& AScript);
    // Runs the script procedure through ExecEvent.
    void Run(const QString& AProcedure);

    // Owned unless an owner was given.
    TVtPascalScript* Host;
    std::unique_ptr<TVtPascalScript> Owned;
    // What Print printed, one item a call.
    QStringList Out;
};

class HostTest : public GenelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TTestHost> NewHost(QObject* AOwner = nullptr) { return std::make_unique<TTestHost>(Genel.get(), AOwner); }
};

}  // namespace vt::test
