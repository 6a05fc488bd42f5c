// The date and time fields: a TDateTime cut down to what the field's type keeps.

#include "platform/db/fieldclasses.h"

#include "platform/db/fields_p.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace vt::db {

// --- TDateTimeField --------------------------------------------------------------------------

TDateTimeField::TDateTimeField() : TDateTimeField(ftDateTime) {}

// Every other constructor funnels into this one, and the data type picked here decides what
// Normalize, SetAsString, GetText and ToDriver do for the field.
TDateTimeField::TDateTimeField(TFieldType dataType) : TField(dataType) {}

TDateField::TDateField() : TDateTimeField(ftDate) {}
TTimeField::TTimeField() : TDateTimeField(ftTime) {}
TSQLTimeStampField::TSQLTimeStampField() : TDateTimeField(ftTimeStamp) {}
TSQLTimeStampField::TSQLTimeStampField(TFieldType dataType) : TDateTimeField(dataType) {}
TSQLTimeStampOffsetField::TSQLTimeStampOffsetField() : TSQLTimeStampField(ftTimeStampOffset) {}

void TDateTimeField::SetDisplayFormat(const QString& format)
{
    // Setting the same format again returns early, so no PropertyChanged notification is sent.
    if (format == FDisplayFormat)
        return;
    FDisplayFormat = format;
    PropertyChanged(false);
}

// Every value written through SetAsDateTime and every value read from the driver passes here. A
// date field keeps only the day, so 45000.75 becomes 45000.0. A time field gets the fixed day
// DateDelta in place of its own, so only the time of day tells two values apart. Other kinds only
// make the round trip through TTimeStamp.
TDateTime TDateTimeField::Normalize(TDateTime value) const
{
    // Delphi keeps a date as a day number and a time as milliseconds of the day.
    TTimeStamp ts = DateTimeToTimeStamp(value);
    if (DataType() == ftDate)
        ts.Time = 0;
    else if (DataType() == ftTime)
        ts.Date = DateDelta;
    return TimeStampToDateTime(ts);
}

QString TDateTimeField::AsString() const
{
    // Gives the edit text, not the display text, so DisplayFormat never applies here.
    return GetText(false);
}

void TDateTimeField::SetAsString(const QString& value)
{
    // Empty text makes the field null rather than being parsed as some zero date.
    if (value.isEmpty()) {
        Clear();
        return;
    }
    if (DataType() == ftDate)
        SetAsDateTime(StrToDate(value));
    else if (DataType() == ftTime)
        SetAsDateTime(StrToTime(value));
    else
        SetAsDateTime(StrToDateTime(value));
}

Variant TDateTimeField::ToVariant(const QVariant& stored) const
{
    return stored.isNull() ? Null() : Variant::FromDate(stored.toDouble());
}

void TDateTimeField::SetAsVariant(const Variant& value)
{
    if (Empty(value))
        Clear();
    else
        SetAsDateTime(value.ToDateTime());
}

double TDateTimeField::AsFloat() const
{
    return GetData().toDouble();
}

void TDateTimeField::SetAsFloat(double value)
{
    SetAsDateTime(value);
}

TDateTime TDateTimeField::AsDateTime() const
{
    return GetData().toDouble();
}

void TDateTimeField::SetAsDateTime(TDateTime value)
{
    // All setters end here, so Normalize applies whichever route the value takes.
    SetData(Normalize(value));
}

QString TDateTimeField::GetText(bool displayText) const
{
    const QVariant v = GetData();
    if (v.isNull())
        return QString();
    QString format;
    // The display format is used only for display text. For editing, a date field uses
    // ShortDateFormat, a time field uses LongTimeFormat, and any other kind passes an empty
    // format.
    if (displayText && !FDisplayFormat.isEmpty())
        format = FDisplayFormat;
    else if (DataType() == ftDate)
        format = FormatSettings().ShortDateFormat;
    else if (DataType() == ftTime)
        format = FormatSettings().LongTimeFormat;
    return FormatDateTime(format, v.toDouble());
}

QVariant TDateTimeField::ToStored(const QVariant& driverValue) const
{
    if (driverValue.isNull())
        return QVariant();
    // The driver's value type picks the conversion, and each branch ends in the shape Normalize
    // gives, so stored doubles compare the same however they arrived.
    switch (driverValue.typeId()) {
    case QMetaType::QDateTime:
        return Normalize(QDateTimeToDateTime(driverValue.toDateTime()));
    case QMetaType::QDate: {
        // Straight from the calendar: a local QDateTime would ask the time zone for every value.
        const QDate date = driverValue.toDate();
        // A whole day is already in the form Normalize gives, but for a time field.
        TDateTime day = 0;
        if (TryQDateToDateTime(date, day))
            return DataType() == ftTime ? Normalize(day) : day;
        return Normalize(QDateTimeToDateTime(QDateTime(date, QTime(0, 0))));
    }
    case QMetaType::QTime:
        // The time becomes a fraction of a day: 18:00 is 64800000 ms, and 64800000 / MSecsPerDay =
        // 0.75.
        return Normalize(double(driverValue.toTime().msecsSinceStartOfDay()) / MSecsPerDay);
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        // Drivers that keep dates as text (SQLite) write them in ISO form.
        const QString text = driverValue.toString().trimmed();
        // The forms are tried from most to least complete: ISO date-time, then ISO date, then ISO
        // time. So "12:30:00" fails the first two and gives 0.5208 (12.5 / 24), and text that
        // matches none of them goes to StrToDateTime.
        QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (dt.isValid())
            return Normalize(QDateTimeToDateTime(dt));
        const QDate d = QDate::fromString(text, Qt::ISODate);
        if (d.isValid())
            return Normalize(QDateTimeToDateTime(QDateTime(d, QTime(0, 0))));
        const QTime t = QTime::fromString(text, Qt::ISODateWithMs);
        if (t.isValid())
            return Normalize(double(t.msecsSinceStartOfDay()) / MSecsPerDay);
        return Normalize(StrToDateTime(text));
    }
    default: {
        bool ok = false;
        const double d = driverValue.toDouble(&ok);
        // A number is taken as a TDateTime directly; anything that is neither a number nor one of
        // the types above is parsed as text.
        if (!ok)
            return Normalize(StrToDateTime(driverValue.toString()));
        return Normalize(d);
    }
    }
}

QVariant TDateTimeField::ToDriver(const QVariant& stored) const
{
    if (stored.isNull())
        return QVariant();
    const QDateTime dt = DateTimeToQDateTime(stored.toDouble());
    // The Qt type sent back follows the field's kind: a QDate for a date field, a QTime for a time
    // field, and the full QDateTime otherwise.
    if (DataType() == ftDate)
        return dt.date();
    if (DataType() == ftTime)
        return dt.time();
    return dt;
}

void TDateTimeField::AssignProperties(const TField& source)
{
    TField::AssignProperties(source);
    // Only a date-time source has a display format to copy; other sources pass on just the TField
    // properties.
    if (const auto* d = dynamic_cast<const TDateTimeField*>(&source))
        FDisplayFormat = d->FDisplayFormat;
}

}  // namespace vt::db
