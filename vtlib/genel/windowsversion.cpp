/*
 * Maps what the operating-system query reports (a caption and a dotted version) to a
 * TWindowsVersion. A fixed table keyed by the first two version numbers gives the class, with a
 * server and a non-server choice per row. A version that no row names is compared as a number
 * against 10 to choose wvNewer or wvOlder.
 */
#include "vtlib/genel/windowsversion.h"

#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"

namespace vt::genel {

TWindowsVersion WindowsVersionOf(const QString& Caption, const QString& Version)
{
    // Lower-casing first makes the test case-blind, so "Microsoft Windows Server" and "SERVER"
    // both count.
    const bool server = Caption.toLower().contains(QStringLiteral("server"));
    const qsizetype first = Version.indexOf(QLatin1Char('.'));
    // Cut at the second dot: "10.0.19045" has dots at 2 and 4, so v is "10.0"; "6.1" has no second
    // dot and stays whole.
    const qsizetype second = first < 0 ? -1 : Version.indexOf(QLatin1Char('.'), first + 1);
    const QString v = second < 0 ? Version : Version.left(second);

    const struct {
        const char* Version;
        TWindowsVersion Server;
        TWindowsVersion Other;
    } classes[] = {
        {"4.0", wvNT40, wvWin95},
        {"4.1", wvWin98, wvWin98},
        {"4.9", wvWinME, wvWinME},
        {"5.0", wvServer2000, wvServer2000},
        {"5.1", wvWinXP, wvWinXP},
        {"5.2", wvServer2003, wvWinXP64},
        {"6.0", wvServer2008, wvVista},
        {"6.1", wvServer2008R2, wvWindows7},
        {"6.2", wvServer2012, wvWindows8},
        {"6.3", wvServer2012R2, wvWindows81},
        {"10.0", wvServer2019, wvWindows10},
    };
    for (const auto& c : classes)
        if (v == QLatin1String(c.Version))
            return server ? c.Server : c.Other;

    TFormatSettings dot = FormatSettings();
    dot.DecimalSeparator = QLatin1Char('.');
    dot.ThousandSeparator = QChar();
    // The dot is forced as decimal separator and no thousands separator is used, so "11.0" reads
    // 11 and gives wvNewer whatever the locale; "10.5" also gives wvNewer, while unparsable text
    // reads 0 and gives wvOlder.
    return StrToFloatDef(v, 0, dot) > 10 ? wvNewer : wvOlder;
}

}  // namespace vt::genel
