/*
 * Maps a level's ordinal to its display text and to the HTML row class built from that text; for
 * example, etCustom1 gives "Custom1" and "log-custom1", and a value outside the eleven gives empty
 * strings.
 */
#include "vtlib/core/log/logrecord.h"

namespace vt {

QString LogLevelText(TLogEventType t)
{
    static const char* const texts[LogEventTypeCount] = {
        "Exception", "Critical", "Error",   "Warning", "Debug",  "Trace",
        "Info",      "Success",  "Done",    "Custom1", "Custom2"};
    const auto i = static_cast<unsigned>(t);
    return i < LogEventTypeCount ? QString::fromLatin1(texts[i]) : QString();
}

QString LogRowClass(TLogEventType t)
{
    const QString text = LogLevelText(t);
    return text.isEmpty() ? QString() : QStringLiteral("log-") + text.toLower();
}

}  // namespace vt
