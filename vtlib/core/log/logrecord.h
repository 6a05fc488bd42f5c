#pragma once
// The logger's levels, level sets, output forms and the queued record.

#include "platform/rtl/datetime.h"

#include <QString>
#include <QtGlobal>

#include <initializer_list>

namespace vt {

// The eleven levels; the ordinal picks the level text and the HTML row class, and is the bit of
// the level in a TLogEventTypes.
enum TLogEventType {
    etException,
    etCritical,
    etError,
    etWarning,
    etDebug,
    etTrace,
    etInfo,
    etSuccess,
    etDone,
    etCustom1,
    etCustom2
};
constexpr int LogEventTypeCount = 11;

// A set of levels in 16 bits, bit n for ordinal n; all eleven together are 2047.
class TLogEventTypes {
public:
    constexpr TLogEventTypes() = default;
    constexpr TLogEventTypes(std::initializer_list<TLogEventType> types)
    {
        for (TLogEventType t : types)
            FBits = static_cast<quint16>(FBits | Bit(t));
    }
    // The set whose bits are bits (7 is exception, critical and error).
    constexpr explicit TLogEventTypes(quint16 bits) : FBits(bits) {}
    constexpr explicit operator quint16() const { return FBits; }
    constexpr quint16 Bits() const { return FBits; }
    // All eleven levels.
    static constexpr TLogEventTypes All() { return TLogEventTypes(quint16(2047)); }

    // True when the set holds t; false for any value outside the eleven.
    constexpr bool Contains(TLogEventType t) const
    {
        return static_cast<unsigned>(t) < LogEventTypeCount && (FBits & Bit(t)) != 0;
    }
    constexpr TLogEventTypes& Include(TLogEventType t)
    {
        FBits = static_cast<quint16>(FBits | Bit(t));
        return *this;
    }
    constexpr TLogEventTypes& Exclude(TLogEventType t)
    {
        FBits = static_cast<quint16>(FBits & ~Bit(t));
        return *this;
    }
    constexpr bool operator==(const TLogEventTypes&) const = default;

private:
    static constexpr quint16 Bit(TLogEventType t)
    {
        return static_cast<unsigned>(t) < 16 ? static_cast<quint16>(1u << t) : quint16(0);
    }
    quint16 FBits = 0;
};

// One text line per record, or one table row per record in an HTML page.
enum TLogFormat { lfText, lfHTML };

// One queued entry.
struct TLogRecord {
    TLogEventType LogType = etException;
    QString Message;
    TDateTime TimeStamp = 0;  // local time of the Log call, to the millisecond
    QString FileName;         // full path of the file the record goes to
    quint32 ThreadID = 0;     // the thread that called Log
    QString Category;         // may be empty
};

// "Exception", "Critical", ... "Custom2"; empty for a value outside the eleven.
QString LogLevelText(TLogEventType t);
// "log-exception", ... "log-custom2"; empty for a value outside the eleven.
QString LogRowClass(TLogEventType t);

}  // namespace vt
