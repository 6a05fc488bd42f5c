// The computer family: the version class of a caption and version, the install date and version
// class fed by a management service put in place, the computer name with its registry value.
#include "vtlib/genel/tests/genelfixture.h"

#include "platform/win/registry.h"
#include "platform/win/tests/winfixture.h"

#include <QRegularExpression>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <optional>

namespace vt {
namespace {

using namespace Qt::StringLiterals;

// Each row pairs a caption and version string with the class WindowsVersionOf should give. Where
// two rows share a version, the caption decides: 6.1.7601 gives wvWindows7 or wvServer2008R2, and
// 5.2.3790 gives wvWinXP64 or wvServer2003. Versions above the known ones (11.0.1, 10.5) give
// wvNewer. Unparsable, empty or too-old versions give wvOlder.
TEST(WindowsVersionOf, ClassOfCaptionAndVersion)
{
    const struct {
        const char* Caption;
        const char* Version;
        TWindowsVersion Class;
    } rows[] = {
        {"Microsoft Windows 11 Pro", "10.0.22631", wvWindows10},
        {"Microsoft Windows Server 2022 Standard", "10.0.20348", wvServer2019},
        {"Microsoft Windows 7 Professional", "6.1.7601", wvWindows7},
        {"Microsoft Windows Server 2008 R2", "6.1.7601", wvServer2008R2},
        {"Microsoft Windows 8.1", "6.3.9600", wvWindows81},
        {"Microsoft Windows XP", "5.1.2600", wvWinXP},
        {"Microsoft Windows XP Professional x64", "5.2.3790", wvWinXP64},
        {"Microsoft Windows Server 2003", "5.2.3790", wvServer2003},
        {"Microsoft Windows NT Server", "4.0", wvNT40},
        {"Microsoft Windows 95", "4.0.950", wvWin95},
        {"Windows 98", "4.10.1998", wvOlder},  // "4.10" is no "4.1"
        {"Windows 98", "4.1", wvWin98},
        {"Windows ME", "4.90.3000", wvOlder},
        {"Windows 2000", "5.0.2195", wvServer2000},
        {"Vista", "6.0.6002", wvVista},
        {"Windows 12", "11.0.1", wvNewer},
        {"Windows 10.5", "10.5", wvNewer},
        {"Windows NT 3.51", "3.51", wvOlder},
        {"", "", wvOlder},
        {"x", "not a number", wvOlder},
    };
    // The caption and version are streamed after a mismatch so the failing row can be found among
    // the twenty.
    for (const auto& row : rows)
        EXPECT_EQ(genel::WindowsVersionOf(QString::fromUtf8(row.Caption), QString::fromUtf8(row.Version)), row.Class)
            << row.Caption << " " << row.Version;
}

class BilgisayarTest : public test::GenelTest {
protected:
    void TearDown() override
    {
        // An empty source means "no management service", so the next test does not inherit this
        // test's answers; this runs before the base teardown.
        genel::SetWbemSource({});
        test::GenelTest::TearDown();
    }
    // A management service that answers the operating-system query with these instances.
    void Service(const genel::TWbemResult& AInstances)
    {
        // AInstances is captured by value, so the lambda keeps its own list after Service returns.
        // Whatever the query text, it records the text and answers with the same instances.
        genel::SetWbemSource([this, AInstances](const QString& AQuery) -> std::optional<genel::TWbemResult> {
            Queries.append(AQuery);
            return AInstances;
        });
    }
    // Filled only by the lambda that Service installs, and never cleared, so it grows across calls
    // within one test.
    QStringList Queries;
};

// TearDown of the previous test, or no SetWbemSource call at all, leaves no source. Each query
// then gives no value, and the install date is the empty string.
TEST_F(BilgisayarTest, WithoutAManagementServiceTheAnswersAreTheFailureAnswers)
{
    EXPECT_FALSE(Genel->GetWIN32_WBEM(u"Win32_Process"_s).has_value());
    EXPECT_FALSE(Genel->GetWIN32_WBEM_Windows().has_value());
    EXPECT_EQ(Genel->GetWindowsInstallDate(), "");
    // This system is no Windows: it counts as the newest known one.
    EXPECT_EQ(Genel->GetWindowsVersion(), wvWindows10);
}

TEST_F(BilgisayarTest, TheLastOperatingSystemInstanceGivesTheInstallDateAndTheVersionClass)
{
    // Two instances are given in order; the expectations below show that only the second one,
    // Server 2012 R2 at 6.3.9600, is used.
    Service({{{u"Caption"_s, u"Microsoft Windows 7"_s}, {u"Version"_s, u"6.1.7601"_s},
              {u"InstallDate"_s, u"20100101000000.000000+120"_s}},
             {{u"Caption"_s, u"Microsoft Windows Server 2012 R2"_s}, {u"Version"_s, u"6.3.9600"_s},
              {u"InstallDate"_s, u"20200115093000.000000+180"_s}}});
    // Only the first 14 characters of "20200115093000.000000+180" are kept, dropping the fraction
    // and the "+180" offset.
    EXPECT_EQ(Genel->GetWindowsInstallDate(), "20200115093000");
    EXPECT_EQ(Genel->GetWindowsVersion(), wvServer2012R2);
    // Only the first recorded query is checked; the version lookup may send more.
    EXPECT_EQ(Queries.first(), "SELECT * FROM CIM_OperatingSystem");

    // An empty instance list has no last instance, so the install date falls back to "".
    Service({});
    EXPECT_EQ(Genel->GetWindowsInstallDate(), "");
    // A throwing source must not escape GetWIN32_WBEM; the failure turns into an empty optional.
    genel::SetWbemSource([](const QString&) -> std::optional<genel::TWbemResult> { throw std::runtime_error("x"); });
    EXPECT_FALSE(Genel->GetWIN32_WBEM(u"Win32_BIOS"_s).has_value());
}

TEST_F(BilgisayarTest, TheRegistrysComputerNameReplacesTheHostName)
{
    // While the guard lives, the environment variable points the registry at a "reg" folder under
    // the test path. Nothing has been written there yet, so the host name is the answer.
    test::TEnvGuard registryRoot("TAMRIX_REGISTRY_ROOT", Path(u"reg"_s));
    EXPECT_EQ(Genel->GetMachine(), QSysInfo::machineHostName());

    win::TRegistry registry;
    registry.SetRootKey(win::HKEY_LOCAL_MACHINE);
    // The second argument allows the key to be created, since the fresh folder has none.
    ASSERT_TRUE(registry.OpenKey(u"SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ComputerName"_s, true));
    registry.WriteString(u"ComputerName"_s, u"MUHASEBE-PC"_s);
    EXPECT_EQ(Genel->GetMachine(), "MUHASEBE-PC");
    // The free function reads the same registry value as the member.
    EXPECT_EQ(genel::GetMachine(), "MUHASEBE-PC");
}

TEST_F(BilgisayarTest, UserAndLocalAddressAreThoseOfThisProcessAndHost)
{
    EXPECT_FALSE(Genel->GetWindowsCurrentUser().isEmpty());
    EXPECT_FALSE(Genel->Is64BitOS()) << "a 64-bit build runs under no emulation";
    const QString ip = Genel->GetLocalIP();
    // A host with no usable address gives an empty string, which is not checked. The pattern only
    // checks four dot-separated groups of one to three digits, not their range.
    if (!ip.isEmpty()) {
        EXPECT_TRUE(QRegularExpression(u"^\\d{1,3}(\\.\\d{1,3}){3}$"_s).match(ip).hasMatch()) << ip.toStdString();
    }
}

}  // namespace
}  // namespace vt
