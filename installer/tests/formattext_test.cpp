// The one way translated messages get their values.

#include "installer/installerglobals.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(FormatText, TranslationsThatDoNotMatchTheirValuesStillShowThem)
{
    struct TCase {
        const char* Format;
        QStringList Args;
        const char* Expected;
    };
    const TCase cases[] = {
        {"%s için işlem sırasında hata oluştu.\r\n%s", {"Tamrix Muhasebe", "disk dolu"},
         "Tamrix Muhasebe için işlem sırasında hata oluştu.\r\ndisk dolu"},
        // A translation that puts the values the other way round cannot; they stay in order.
        {"Error: %s (%s)", {"a", "b"}, "Error: a (b)"},
        // Upper case as Delphi reads it, and "%%" for a percent sign.
        {"%S: 100%% done", {"x"}, "x: 100% done"},
        // A translation that lost its placeholders: the values follow, a line each.
        {"Download failed.", {"timeout"}, "Download failed.\r\ntimeout"},
        {"Failed for %s.", {"Muhasebe", "disk full"}, "Failed for Muhasebe.\r\ndisk full"},
        // More placeholders than values, or ones of another kind: left as written.
        {"%s and %s", {"one"}, "one and %s"},
        {"%d files, %1 and %s", {"x"}, "%d files, %1 and x"},
        {"trailing %", {}, "trailing %"},
        // What a value holds is never read as a format.
        {"%s: %s", {"%s%s", "b"}, "%s%s: b"},
        {"", {"a"}, "\r\na"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Format);
        EXPECT_EQ(FormatText(QString::fromUtf8(c.Format), c.Args), QString::fromUtf8(c.Expected));
    }
}

}  // namespace
}  // namespace vt
