/*
 * Moves Firebird blobs and arrays between the client API and Qt values, and checks numbers against
 * an integer range at a given scale. For arrays, LookUpArray reads the descriptor and sizes one
 * flat slice. ArrayLevel and ArrayElement walk that slice depth-first into nested QVariantLists,
 * and PutArrayLevel fills it the same way from nested lists, one fixed-size element after another.
 * Blobs are read in chunks up to the length the server reports and written in segments of up to
 * 32767 bytes. Client-API failures go to the attachment's Fail; bad parameter values throw
 * EDatabaseError, whose messages use FbNumberText.
 */
#include "platform/db/firebird/fbvalues_p.h"

#include "platform/db/dbcell_p.h"
#include "platform/db/dbtypes.h"
#include "platform/db/firebird/fbattachment_p.h"
#include "platform/rtl/currencyvariant.h"

#include <QDateTime>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace vt::db {

namespace {

// Julian day of Firebird's day 0 (17 November 1858).
constexpr qint64 kFbValueDay0 = 2400001;

// The array's description, its element count and the bytes one element takes in a slice.
struct TFbArrayShape {
    ISC_ARRAY_DESC Desc{};
    int Count = 1;
    int Element = 0;
};

TFbArrayShape LookUpArray(TFbTransaction& tx, const QByteArray& relation, const QByteArray& field)
{
    TFbArrayShape shape;
    ISC_STATUS_ARRAY status;
    if (isc_array_lookup_bounds(status, tx.Attachment().Db(), tx.Handle(), relation.constData(), field.constData(),
                                &shape.Desc))
        tx.Attachment().Fail(status, QStringLiteral("Could not find array"));
    // Count is the product of the extents: bounds [1:3] and [0:4] give 3 * 5 = 15. An upper bound
    // below the lower counts as 0 elements.
    for (int i = 0; i < shape.Desc.array_desc_dimensions; ++i) {
        const ISC_ARRAY_BOUND& b = shape.Desc.array_desc_bounds[i];
        shape.Count *= std::max(0, b.array_bound_upper - b.array_bound_lower + 1);
    }
    shape.Element = shape.Desc.array_desc_length;
    // A varying element travels as its characters and a closing zero, in its length and two.
    if (shape.Desc.array_desc_dtype == blr_varying || shape.Desc.array_desc_dtype == blr_varying2)
        shape.Element += 2;
    // For example, a VARCHAR(10) element has an Element of 12 bytes.
    return shape;
}

template <typename T>
T FbLoad(const char* p)
{
    // memcpy reads an element at any offset of the slice without needing it to be aligned.
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// One element at p of element bytes, its text in codec, the attachment's set.
QVariant ArrayElement(const ISC_ARRAY_DESC& desc, const char* p, int element, const TDbTextCodec& codec)
{
    // A negative scale marks an exact number: a blr_long holding 12345 at scale -2 goes to
    // ScaledToVariant(12345, 2). Otherwise it is a plain integer.
    const int scale = desc.array_desc_scale;
    switch (desc.array_desc_dtype) {
    case blr_short:
        return scale < 0 ? ScaledToVariant(FbLoad<ISC_SHORT>(p), -scale) : QVariant(int(FbLoad<ISC_SHORT>(p)));
    case blr_long:
        return scale < 0 ? ScaledToVariant(FbLoad<ISC_LONG>(p), -scale) : QVariant(int(FbLoad<ISC_LONG>(p)));
    case blr_int64:
        return scale < 0 ? ScaledToVariant(FbLoad<ISC_INT64>(p), -scale) : QVariant(qlonglong(FbLoad<ISC_INT64>(p)));
    case blr_float:
        return QVariant(double(FbLoad<float>(p)));
    case blr_double: case blr_d_float:
        return QVariant(FbLoad<double>(p));
    case blr_sql_date:
        // A stored 0 is day 0 itself, and 1 is the day after.
        return QVariant(QDate::fromJulianDay(kFbValueDay0 + FbLoad<ISC_DATE>(p)));
    case blr_sql_time:
        // ISC_TIME counts ten-thousandths of a second, and dividing by 10 drops the last digit:
        // 123456 gives 12345 ms, that is 00:00:12.345.
        return QVariant(QTime(0, 0).addMSecs(int(FbLoad<ISC_TIME>(p) / 10)));
    case blr_timestamp: {
        const ISC_TIMESTAMP ts = FbLoad<ISC_TIMESTAMP>(p);
        return QVariant(QDateTime(QDate::fromJulianDay(kFbValueDay0 + ts.timestamp_date),
                                  QTime(0, 0).addMSecs(int(ts.timestamp_time / 10))));
    }
    case blr_bool:
        return QVariant(*p != 0);
    case blr_text: case blr_text2: {
        // CHAR elements are space-padded to full length, so trailing spaces are cut, including any
        // the value itself ended with.
        int length = element;
        while (length > 0 && p[length - 1] == ' ')
            --length;
        return QVariant(codec.Decode(p, length));
    }
    case blr_varying: case blr_varying2: case blr_cstring: case blr_cstring2: {
        // The first zero byte ends the text; without one, all element bytes are text.
        const void* zero = std::memchr(p, 0, size_t(element));
        return QVariant(codec.Decode(p, zero ? int(static_cast<const char*>(zero) - p) : element));
    }
    default:
        // Element types not handled here read as a null QVariant.
        return QVariant();
    }
}

// The elements of dimension dim onwards, from p on.
QVariantList ArrayLevel(const TFbArrayShape& shape, int dim, const char*& p, const TDbTextCodec& codec)
{
    // p is shared by reference across the recursion and advances by Element per leaf, so the last
    // dimension varies fastest: a 2 x 3 array reads as [[e0,e1,e2],[e3,e4,e5]].
    const ISC_ARRAY_BOUND& b = shape.Desc.array_desc_bounds[dim];
    const int n = std::max(0, b.array_bound_upper - b.array_bound_lower + 1);
    QVariantList list;
    list.reserve(n);
    for (int i = 0; i < n; ++i) {
        if (dim + 1 < shape.Desc.array_desc_dimensions) {
            list.append(QVariant(ArrayLevel(shape, dim + 1, p, codec)));
        } else {
            list.append(ArrayElement(shape.Desc, p, shape.Element, codec));
            p += shape.Element;
        }
    }
    return list;
}

[[noreturn]] void ArrayMismatch(const QString& parameter)
{
    throw EDatabaseError(QStringLiteral("The array given for parameter %1 does not match the array's bounds")
                             .arg(parameter));
}

// Writes the elements of values for dimension dim onwards at p, texts in codec.
void PutArrayLevel(const TFbArrayShape& shape, int dim, const QVariantList& values, char*& p,
                   const QString& parameter, const TDbTextCodec& codec)
{
    const ISC_ARRAY_BOUND& b = shape.Desc.array_desc_bounds[dim];
    const int n = std::max(0, b.array_bound_upper - b.array_bound_lower + 1);
    // Each level must have exactly its extent: a list of 2 for a dimension of 3 throws.
    if (values.size() != n)
        ArrayMismatch(parameter);
    const ISC_ARRAY_DESC& d = shape.Desc;
    for (const QVariant& v : values) {
        if (dim + 1 < d.array_desc_dimensions) {
            // Every level but the last must itself be a list.
            if (v.typeId() != QMetaType::QVariantList)
                ArrayMismatch(parameter);
            PutArrayLevel(shape, dim + 1, v.toList(), p, parameter, codec);
            continue;
        }
        // Turns v into an integer at the array's scale within [low, high]. At scale -2, 12.34
        // gives 1234. A null value writes 0.
        const auto whole = [&](qint64 low, qint64 high) {
            qint64 x = 0;
            if (!v.isNull() && !FbExactInteger(v, -d.array_desc_scale, low, high, x))
                throw EDatabaseError(QStringLiteral("Value %1 is out of range for parameter %2")
                                         .arg(FbNumberText(v), parameter));
            return x;
        };
        switch (d.array_desc_dtype) {
        case blr_short: {
            const ISC_SHORT x = ISC_SHORT(whole(std::numeric_limits<ISC_SHORT>::min(), std::numeric_limits<ISC_SHORT>::max()));
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case blr_long: {
            const ISC_LONG x = ISC_LONG(whole(std::numeric_limits<ISC_LONG>::min(), std::numeric_limits<ISC_LONG>::max()));
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case blr_int64: {
            // ISC_INT64 takes the whole qint64 range, so only conversion failures throw here.
            const ISC_INT64 x = whole(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case blr_float: {
            const float x = float(v.toDouble());
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case blr_double: case blr_d_float: {
            const double x = v.toDouble();
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case blr_sql_date: {
            // This is the reverse of the read: the day's Julian number minus day 0.
            const ISC_DATE x = ISC_DATE(v.toDate().toJulianDay() - kFbValueDay0);
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case blr_sql_time: {
            // Milliseconds since midnight times 10, in the ten-thousandths the server counts.
            const ISC_TIME x = ISC_TIME(QTime(0, 0).msecsTo(v.toTime())) * 10;
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case blr_timestamp: {
            const QDateTime dt = v.toDateTime();
            ISC_TIMESTAMP x;
            x.timestamp_date = ISC_DATE(dt.date().toJulianDay() - kFbValueDay0);
            x.timestamp_time = ISC_TIME(QTime(0, 0).msecsTo(dt.time())) * 10;
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case blr_bool:
            *p = v.toBool() ? 1 : 0;
            // One byte, 1 for true and 0 for false.
            break;
        case blr_text: case blr_text2: case blr_varying: case blr_varying2: case blr_cstring: case blr_cstring2: {
            const QString missing = codec.Missing(v.toString());
            // A non-empty result from codec.Missing stops the write, quoting that result in the
            // message.
            if (!missing.isEmpty())
                throw EDatabaseError(QStringLiteral("The value of parameter %1 holds a character that the connection's "
                                                    "character set %2 cannot hold: \"%3\"")
                                         .arg(parameter, codec.Name(), missing));
            const QByteArray text = codec.Encode(v.toString());
            const bool fixed = d.array_desc_dtype == blr_text || d.array_desc_dtype == blr_text2;
            // The limit is array_desc_length bytes after encoding, so a character that takes
            // several bytes counts as several.
            if (text.size() > d.array_desc_length)
                throw EDatabaseError(QStringLiteral("The text '%1' is too long for the array of parameter %2")
                                         .arg(v.toString(), parameter));
            // The slot is pre-filled with spaces for CHAR and zeros for the others, so 'ab' in a
            // CHAR(5) element becomes 'ab   '.
            std::memset(p, fixed ? ' ' : 0, size_t(shape.Element));
            std::memcpy(p, text.constData(), size_t(text.size()));
            break;
        }
        default:
            throw EDatabaseError(QStringLiteral("The array of parameter %1 has elements of an unknown type")
                                     .arg(parameter));
        }
        // Each leaf moves p one element on, matching the layout ArrayLevel reads.
        p += shape.Element;
    }
}

}  // namespace

QByteArray ReadFbBlob(TFbTransaction& tx, ISC_QUAD id)
{
    TFbAttachment& attachment = tx.Attachment();
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    if (isc_open_blob2(status, attachment.Db(), tx.Handle(), &blob, &id, 0, nullptr))
        attachment.Fail(status, QStringLiteral("Unable to open BLOB"));
    // The blob is closed before the read error is reported. The close gets its own status array,
    // so status still holds the read error.
    const auto fail = [&] {
        ISC_STATUS_ARRAY closing;
        isc_close_blob(closing, &blob);
        attachment.Fail(status, QStringLiteral("Unable to read BLOB"));
    };
    QByteArray bytes;
    // The blob's length is known: it is read to that length, without asking for the end-of-blob
    // status past it, which the client library raises as an exception of its own. Without the
    // length it is read to the end.
    qint64 length = -1;
    // The reply is the item byte, a two-byte length, then the value. Only lengths of 1 to 8 bytes
    // are taken as a total.
    char item = isc_info_blob_total_length;
    char info[16] = {};
    if (!isc_blob_info(status, &blob, 1, &item, sizeof info, info) && info[0] == isc_info_blob_total_length) {
        const short len = short(isc_vax_integer(info + 1, 2));
        if (len > 0 && len <= 8)
            length = isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(info + 3), len);
    }
    // 65535 is the most one isc_get_segment call can take, since its length is an unsigned short.
    constexpr unsigned short kChunk = 65535;
    if (length >= 0 && length < qint64(std::numeric_limits<qsizetype>::max())) {
        bytes.reserve(qsizetype(length));
        bytes.resize(qsizetype(length));
        qsizetype at = 0;
        while (at < bytes.size()) {
            unsigned short got = 0;
            const unsigned short want = static_cast<unsigned short>(std::min<qsizetype>(kChunk, bytes.size() - at));
            const ISC_STATUS rc = isc_get_segment(status, &blob, &got, want, bytes.data() + at);
            // isc_segment means only part of a segment fit in the buffer, so more follows; it
            // counts as a good read.
            if (rc != 0 && status[1] != isc_segment) {
                // Any error but end-of-blob goes to fail.
                if (status[1] != isc_segstr_eof)
                    fail();
                // Shorter than it said: what there is.
                bytes.truncate(at + got);
                // If the blob ends early, the bytes are cut to what arrived and the loop stops.
                break;
            }
            at += got;
        }
    } else {
        // With no length known, chunks are appended until end-of-blob.
        char chunk[32767];
        for (;;) {
            unsigned short got = 0;
            const ISC_STATUS rc = isc_get_segment(status, &blob, &got, sizeof chunk, chunk);
            if (rc == 0 || status[1] == isc_segment) {
                bytes.append(chunk, got);
                continue;
            }
            if (status[1] == isc_segstr_eof)
                break;
            fail();
        }
    }
    if (isc_close_blob(status, &blob))
        attachment.Fail(status, QStringLiteral("Unable to read BLOB"));
    return bytes;
}

// Bytes are written in segments of up to 32767: 70000 bytes go as 32767, 32767 and 2466. Empty
// bytes make an empty blob. A failed segment cancels the blob before the error is reported.
ISC_QUAD WriteFbBlob(TFbTransaction& tx, const QByteArray& bytes)
{
    TFbAttachment& attachment = tx.Attachment();
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    ISC_QUAD id{};
    if (isc_create_blob2(status, attachment.Db(), tx.Handle(), &blob, &id, 0, nullptr))
        attachment.Fail(status, QStringLiteral("Unable to create BLOB"));
    constexpr qsizetype kSegment = 32767;
    for (qsizetype at = 0; at < bytes.size(); at += kSegment) {
        const unsigned short n = static_cast<unsigned short>(std::min(kSegment, bytes.size() - at));
        if (isc_put_segment(status, &blob, n, bytes.constData() + at)) {
            ISC_STATUS_ARRAY closing;
            isc_cancel_blob(closing, &blob);
            attachment.Fail(status, QStringLiteral("Unable to write BLOB"));
        }
    }
    if (isc_close_blob(status, &blob))
        attachment.Fail(status, QStringLiteral("Unable to write BLOB"));
    return id;
}

QVariant ReadFbArray(TFbTransaction& tx, const QByteArray& relation, const QByteArray& field, ISC_QUAD id)
{
    const TFbArrayShape shape = LookUpArray(tx, relation, field);
    // The zeroed buffer has one byte more than the slice; length excludes that byte.
    std::vector<char> buffer(size_t(shape.Count) * size_t(shape.Element) + 1, 0);
    ISC_LONG length = ISC_LONG(buffer.size() - 1);
    ISC_STATUS_ARRAY status;
    ISC_ARRAY_DESC desc = shape.Desc;
    if (isc_array_get_slice(status, tx.Attachment().Db(), tx.Handle(), &id, &desc, buffer.data(), &length))
        tx.Attachment().Fail(status, QStringLiteral("Could not get array data"));
    // An array with no dimensions reads as an empty list.
    if (shape.Desc.array_desc_dimensions <= 0)
        return QVariant(QVariantList());
    const char* p = buffer.data();
    return QVariant(ArrayLevel(shape, 0, p, tx.Attachment().Codec()));
}

ISC_QUAD WriteFbArray(TFbTransaction& tx, const QByteArray& relation, const QByteArray& field,
                      const QVariantList& values, const QString& parameter)
{
    const TFbArrayShape shape = LookUpArray(tx, relation, field);
    // Writing needs at least one dimension to hold values.
    if (shape.Desc.array_desc_dimensions <= 0)
        ArrayMismatch(parameter);
    std::vector<char> buffer(size_t(shape.Count) * size_t(shape.Element) + 1, 0);
    char* p = buffer.data();
    PutArrayLevel(shape, 0, values, p, parameter, tx.Attachment().Codec());
    ISC_QUAD id{};
    ISC_LONG length = ISC_LONG(buffer.size() - 1);
    ISC_STATUS_ARRAY status;
    ISC_ARRAY_DESC desc = shape.Desc;
    if (isc_array_put_slice(status, tx.Attachment().Db(), tx.Handle(), &id, &desc, buffer.data(), &length))
        tx.Attachment().Fail(status, QStringLiteral("Could not write array data"));
    return id;
}

bool FbExactInteger(const QVariant& value, int decimals, qint64 low, qint64 high, qint64& result)
{
    // __int128 lets values be scaled and checked without overflowing on the way.
    __int128 raw = 0;
    if (Currency c; QVariantToCurrency(value, c)) {
        raw = c.Scaled();
        // Scaled() is taken to carry four decimals, so shift moves it to decimals places. With 2
        // decimals and Scaled() 123456, shift is -2: the rest of 56 has 2 * 56 >= 100, so raw
        // becomes 1235, rounding half away from zero.
        int shift = decimals - 4;
        // Each step is range-checked at once, so raw cannot grow past __int128.
        for (; shift > 0; --shift) {
            raw *= 10;
            if (raw > high || raw < low)
                return false;
        }
        if (shift < 0) {
            __int128 divisor = 1;
            for (; shift < 0; ++shift)
                divisor *= 10;
            const __int128 rest = raw % divisor;
            raw /= divisor;
            if (2 * rest >= divisor)
                ++raw;
            else if (2 * rest <= -divisor)
                --raw;
        }
    } else {
        switch (value.typeId()) {
        case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Short: case QMetaType::Long:
        case QMetaType::SChar: case QMetaType::Char:
            raw = value.toLongLong();
            break;
        case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::UShort: case QMetaType::ULong:
        case QMetaType::UChar:
            // Unsigned values above the qint64 maximum still fit in __int128 and then fail the
            // range check.
            raw = value.toULongLong();
            break;
        case QMetaType::Double: case QMetaType::Float: {
            // The server's own way from a double: scaled in floating point, then rounded.
            const double scaled = value.toDouble() * std::pow(10.0, decimals);
            if (!std::isfinite(scaled))
                return false;
            // Half-way values round away from zero: 2.5 gives 3 and -2.5 gives -3.
            const double rounded = scaled >= 0 ? std::floor(scaled + 0.5) : std::ceil(scaled - 0.5);
            // 2^63 is exact as a double where the largest 64-bit integer is not.
            if (rounded >= 9223372036854775808.0 || rounded < -9223372036854775808.0)
                return false;
            raw = qint64(rounded);
            // The double is already scaled, so the loop below must not scale it again.
            decimals = 0;
            break;
        }
        default:
            return false;
        }
        // Integers take decimals as whole powers of ten: 7 at 2 decimals gives 700, checked at
        // each step.
        for (; decimals > 0; --decimals) {
            raw *= 10;
            if (raw > high || raw < low)
                return false;
        }
    }
    // The final check also covers values that needed no scaling or were divided down.
    if (raw > high || raw < low)
        return false;
    result = qint64(raw);
    return true;
}

QString FbNumberText(const QVariant& value)
{
    if (Currency c; QVariantToCurrency(value, c))
        return CurrencyToDecimalText(c);
    // Seventeen significant digits show the double exactly as held: 0.1 prints as
    // 0.10000000000000001.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 17);
    return value.toString();
}

}  // namespace vt::db
