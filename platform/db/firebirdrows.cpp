/*
 * Reads the rows of a statement the QIBASE driver has already executed, straight from the client
 * library, into buffers of its own. CanReadFirebirdRows first checks that each column has a form
 * matching both its Firebird type and its field type. ReadFirebirdRows then describes the
 * statement into a fresh descriptor, lays out one buffer for all columns, and fetches row after
 * row, handing each to the sink as cells until the cursor or the sink ends. Blobs are read by id
 * through TBlobReader, in a transaction of its own that starts on the first blob.
 */
#include "platform/db/firebirdrows_p.h"

#include "platform/db/dbcell_p.h"
#include "platform/db/dberror.h"

#include <QDateTime>
#include <QVariant>

#include <ibase.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace vt::db {

namespace {

// How a column's values are read; fmNone: not at all (the driver reads the rows).
enum TFbForm : quint8 {
    // The form fixes both how a column's bytes are read and which cell kind results; fmNone on any
    // column makes CanReadFirebirdRows refuse the statement and makes ReadFirebirdRows raise.
    fmNone, fmInt, fmNumber, fmFloat, fmDouble, fmDate, fmTime, fmStamp, fmText, fmBool, fmMemo, fmBytes
};

// Julian day of Firebird's day 0 (17 November 1858).
constexpr qint64 kFirebirdDay0 = 2400001;

// Field types that take an unscaled Firebird integer as ckInt.
bool IsIntegerType(TFieldType t)
{
    switch (t) {
    case ftSmallint: case ftInteger: case ftWord: case ftShortint: case ftByte: case ftAutoInc:
    case ftLargeint: case ftLongWord:
        return true;
    default:
        return false;
    }
}

// Field types that take FLOAT, DOUBLE or an exact numeric; ftBCD and ftCurrency count here, so a
// NUMERIC read into them keeps its exact digits as ckScaled.
bool IsFloatType(TFieldType t)
{
    switch (t) {
    case ftFloat: case ftBCD: case ftFMTBcd: case ftCurrency: case ftSingle: case ftExtended:
        return true;
    default:
        return false;
    }
}

// Field types that take CHAR, VARCHAR or a blob as text (fmText or fmMemo).
bool IsTextType(TFieldType t)
{
    switch (t) {
    case ftString: case ftWideString: case ftMemo: case ftWideMemo: case ftFmtMemo:
    case ftFixedChar: case ftFixedWideChar:
        return true;
    default:
        return false;
    }
}

// The form a column is read in, matching what QIBASE gives for its type and what the back end
// makes of that for the column's field type.
TFbForm FormOf(const TFirebirdColumn& fc, const TDbColumn& c)
{
    switch (fc.SqlType) {
    // Example: NUMERIC(9,2) arrives as SQL_LONG with length 4 and scale -2. With an ftBCD field it
    // becomes fmNumber, and a stored 123.45 reaches the sink as ckScaled with Int 12345 and Scale
    // 2; with an integer field it is refused.
    case SQL_SHORT: case SQL_LONG: case SQL_INT64: {
        const int bytes = fc.SqlType == SQL_SHORT ? 2 : fc.SqlType == SQL_LONG ? 4 : 8;
        // The length must equal the integer's own width (2, 4 or 8), because the decoder copies
        // exactly that many bytes from the slot.
        if (fc.Length != bytes)
            return fmNone;
        // An exact numeric with decimals is read exactly (QIBASE would scale it into a double);
        // an unscaled one stays an integer, which a floating-point field takes as its double.
        if (fc.Scale < 0)
            return IsFloatType(c.DataType) ? fmNumber : fmNone;
        // An unscaled integer with a floating-point field takes fmNumber, which the decoder turns
        // into ckFloat because its scale is not negative.
        if (IsIntegerType(c.DataType))
            return fmInt;
        return IsFloatType(c.DataType) ? fmNumber : fmNone;
    }
    case SQL_FLOAT:
        // FLOAT and DOUBLE need their 4 and 8 bytes and a floating-point field; the date and time
        // types need their matching field type exactly.
        return fc.Length == 4 && IsFloatType(c.DataType) ? fmFloat : fmNone;
    case SQL_DOUBLE:
        return fc.Length == 8 && IsFloatType(c.DataType) ? fmDouble : fmNone;
    case SQL_TYPE_DATE:
        return c.DataType == ftDate ? fmDate : fmNone;
    case SQL_TYPE_TIME:
        return c.DataType == ftTime ? fmTime : fmNone;
    case SQL_TIMESTAMP:
        return c.DataType == ftDateTime || c.DataType == ftTimeStamp ? fmStamp : fmNone;
    case SQL_TEXT: case SQL_VARYING:
        return IsTextType(c.DataType) ? fmText : fmNone;
    case SQL_BOOLEAN:
        // BOOLEAN is one byte, and the decoder reads any nonzero byte as true.
        return fc.Length == 1 && c.DataType == ftBoolean ? fmBool : fmNone;
    case SQL_BLOB:
        // Only a blob stored with a table's row is accepted, since TBlobReader reads blobs by id
        // in a separate transaction.
        if (!fc.TableBlob)
            return fmNone;
        if (IsTextType(c.DataType))
            return fmMemo;
        // Binary field types get the blob's raw bytes, while text field types get fmMemo above.
        return c.DataType == ftBlob || c.DataType == ftGraphic || c.DataType == ftTypedBinary ? fmBytes : fmNone;
    default:
        return fmNone;
    }
}

// Per-column state fixed once before fetching: the form, the SQL type without its nullable bit,
// and two flags taken from the field type.
struct TFbColumn {
    TFbForm Form = fmNone;
    int SqlType = 0;
    bool Wide = false;   // a 64-bit integer field
    bool Fixed = false;  // CHAR: trailing blanks go
};

// The descriptor is allocated with calloc, because XSQLDA_LENGTH(n) sizes it to the column count,
// so it must be released with free.
struct TSqldaFree {
    void operator()(XSQLDA* p) const { std::free(p); }
};

// The engine's error of a fetch, as the back end reports QIBASE's.
[[noreturn]] void ThrowFetchError(const ISC_STATUS* status)
{
    // The trimmed status text becomes the message, with a fixed text when the status yields none;
    // an SQLCODE of -1 is passed on as 0.
    const ISC_LONG sqlcode = isc_sqlcode(status);
    QString text = FirebirdStatusText(status).trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Could not fetch next item");
    throw EADDBEngineException(text, sqlcode == -1 ? 0 : int(sqlcode), QString());
}

// The blobs of one fetch, read by their ids in a read-only transaction of their own on the
// statement's attachment (the transaction QIBASE runs the statement in is not handed out; a
// blob stored with a persistent table's row is read by its id in any transaction).
class TBlobReader {
public:
    // Holds only the attachment handle; the transaction starts on the first Read, so a row set
    // without blobs never starts one.
    explicit TBlobReader(isc_db_handle db) : FDb(db) {}
    ~TBlobReader()
    {
        // Ends the transaction, if one was started, by committing it; it only ever read.
        if (FTr) {
            ISC_STATUS_ARRAY status;
            isc_commit_transaction(status, &FTr);
        }
    }
    TBlobReader(const TBlobReader&) = delete;
    TBlobReader& operator=(const TBlobReader&) = delete;

    QByteArray Read(ISC_QUAD id)
    {
        ISC_STATUS_ARRAY status;
        if (!FTr) {
            // Read-only and read committed with record versions: each read sees what is committed
            // at that moment, and nowait makes a lock conflict fail at once instead of waiting.
            static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                       isc_tpb_rec_version, isc_tpb_nowait};
            if (isc_start_transaction(status, &FTr, 1, &FDb, short(sizeof tpb), tpb))
                ThrowFetchError(status);
        }
        isc_blob_handle blob = 0;
        if (isc_open_blob2(status, &FDb, &FTr, &blob, &id, 0, nullptr))
            ThrowFetchError(status);
        QByteArray bytes;
        char item = isc_info_blob_total_length;
        char info[16] = {};
        // Asks for the blob's total length so the array can be reserved up front. The reply is the
        // item byte, then a 2-byte length, then the value in that many bytes, both little-endian
        // as isc_vax_integer reads them. If the call fails or answers another item, the array
        // simply grows as segments arrive.
        if (!isc_blob_info(status, &blob, 1, &item, sizeof info, info) && info[0] == isc_info_blob_total_length) {
            const short len = short(isc_vax_integer(info + 1, 2));
            bytes.reserve(qsizetype(isc_vax_integer(info + 3, len)));
        }
        for (;;) {
            unsigned short got = 0;
            const ISC_STATUS rc = isc_get_segment(status, &blob, &got, sizeof FChunk, FChunk);
            // A return of 0 means a whole segment fit, and isc_segment means the chunk filled
            // while the segment goes on; both keep their bytes. isc_segstr_eof ends the blob.
            if (rc == 0 || status[1] == isc_segment) {
                bytes.append(FChunk, got);
                continue;
            }
            if (status[1] == isc_segstr_eof)
                break;
            // The blob is closed with a status array of its own, so that status still holds the
            // read's error for ThrowFetchError.
            ISC_STATUS_ARRAY closing;
            isc_close_blob(closing, &blob);
            ThrowFetchError(status);
        }
        if (isc_close_blob(status, &blob))
            ThrowFetchError(status);
        return bytes;
    }

private:
    isc_db_handle FDb;
    isc_tr_handle FTr = 0;
    // One chunk is reused for every segment of every blob; its 32768 bytes fit the unsigned short
    // size the segment call takes.
    char FChunk[32768];
};

}  // namespace

// Both lists must be non-empty and of equal length, and each column needs a form, so a single
// unreadable column refuses the whole statement before any row is fetched.
bool CanReadFirebirdRows(const TFirebirdStatement& statement, const QList<TDbColumn>& columns)
{
    if (statement.Columns.isEmpty() || statement.Columns.size() != columns.size())
        return false;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (FormOf(statement.Columns[i], columns[i]) == fmNone)
            return false;
    }
    return true;
}

void ReadFirebirdRows(const QVariant& handle, const QVariant& dbHandle, const TFirebirdStatement& statement,
                      const QList<TDbColumn>& columns, IDbRowSink& sink)
{
    // The handle travels inside a QVariant; its type must be exactly as wide as isc_stmt_handle
    // before its bytes are read as one.
    if (!handle.isValid() || handle.metaType().sizeOf() != int(sizeof(isc_stmt_handle)))
        throw EDatabaseError(QStringLiteral("Cannot fetch the rows"));
    isc_stmt_handle stmt = *static_cast<const isc_stmt_handle*>(handle.constData());
    // A missing attachment handle becomes an error only when a blob column has a value to read.
    const bool hasDb = dbHandle.isValid() && dbHandle.metaType().sizeOf() == int(sizeof(isc_db_handle));
    std::unique_ptr<TBlobReader> blobs;
    const int n = int(columns.size());

    // An output descriptor of our own over one buffer: the statement's message is described
    // again, so QIBASE's own buffers are never written.
    std::unique_ptr<XSQLDA, TSqldaFree> da(static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n))));
    if (!da)
        throw std::bad_alloc();
    // sqln gives the room in the descriptor; describing fills sqld with the statement's own count,
    // and any count other than n raises.
    da->version = SQLDA_VERSION1;
    da->sqln = short(n);
    ISC_STATUS_ARRAY status;
    if (isc_dsql_describe(status, &stmt, SQLDA_VERSION1, da.get()) || da->sqld != n)
        ThrowFetchError(status);

    std::vector<TFbColumn> cols(static_cast<size_t>(n));
    std::vector<size_t> offsets(static_cast<size_t>(n));
    size_t bytes = 0;
    for (int i = 0; i < n; ++i) {
        const XSQLVAR& v = da->sqlvar[i];
        TFbColumn& col = cols[size_t(i)];
        col.SqlType = v.sqltype & ~1;
        // The saved description takes the type, length and scale of the fresh describe, so the
        // form rests on what the fetch will actually write; a column that no longer has a form
        // raises before any fetch.
        TFirebirdColumn fc = statement.Columns[i];
        fc.SqlType = col.SqlType;
        fc.Length = v.sqllen;
        fc.Scale = v.sqlscale;
        col.Form = FormOf(fc, columns[i]);
        if (col.Form == fmNone)
            throw EDatabaseError(QStringLiteral("Cannot fetch the rows"));
        col.Wide = columns[i].DataType == ftLargeint || columns[i].DataType == ftLongWord;
        // Trailing blanks are trimmed according to the field type, not the SQL type, so a CHAR
        // column read into an ftString field keeps its padding.
        col.Fixed = columns[i].DataType == ftFixedChar || columns[i].DataType == ftFixedWideChar;
        offsets[size_t(i)] = bytes;
        // Each slot is rounded up to 8 bytes: a SMALLINT (2) takes 8, and a VARCHAR(10) with its
        // 2-byte length prefix takes 16, so each slot starts 8-aligned.
        bytes += (size_t(v.sqllen) + (col.SqlType == SQL_VARYING ? sizeof(short) : 0) + 7) & ~size_t(7);
    }
    std::unique_ptr<char[]> buffer(new char[bytes + 8]);
    std::vector<short> indicators(static_cast<size_t>(n), 0);
    // Each entry gets an indicator, but below only entries whose type carries the nullable bit
    // have it consulted.
    for (int i = 0; i < n; ++i) {
        da->sqlvar[i].sqldata = buffer.get() + offsets[size_t(i)];
        da->sqlvar[i].sqlind = &indicators[size_t(i)];
    }

    IDbCellSink* cellSink = dynamic_cast<IDbCellSink*>(&sink);
    std::vector<TDbCell> cells(static_cast<size_t>(n));
    std::vector<QString> texts(static_cast<size_t>(n));
    std::vector<QVariant> values(static_cast<size_t>(n));
    std::vector<QVariant> rowValues;
    // The cells are reused for every row, so the per-column Wide flag is set once here.
    for (int i = 0; i < n; ++i)
        cells[size_t(i)].Wide = cols[size_t(i)].Wide;
    for (;;) {
        // A fetch returns 100 when the cursor has no rows left; any other nonzero code, or an
        // error left in the status vector, raises.
        const ISC_STATUS rc = isc_dsql_fetch(status, &stmt, SQLDA_VERSION1, da.get());
        if (rc == 100)
            return;
        if (rc || (status[0] == 1 && status[1] > 0))
            ThrowFetchError(status);
        for (int i = 0; i < n; ++i) {
            const XSQLVAR& v = da->sqlvar[i];
            const TFbColumn& col = cols[size_t(i)];
            TDbCell& cell = cells[size_t(i)];
            if ((v.sqltype & 1) && *v.sqlind) {
                cell.Kind = TDbCell::ckNull;
                continue;
            }
            const char* data = v.sqldata;
            switch (col.Form) {
            // fmNumber with a scale of 0 or more becomes ckFloat, so a BIGINT 7 read into an
            // ftFloat field reaches the sink as 7.0.
            case fmInt: case fmNumber: {
                qint64 raw = 0;
                if (col.SqlType == SQL_SHORT) {
                    ISC_SHORT s;
                    std::memcpy(&s, data, sizeof s);
                    raw = s;
                } else if (col.SqlType == SQL_LONG) {
                    ISC_LONG l;
                    std::memcpy(&l, data, sizeof l);
                    raw = l;
                } else {
                    ISC_INT64 l;
                    std::memcpy(&l, data, sizeof l);
                    raw = l;
                }
                if (col.Form == fmInt) {
                    cell.Kind = TDbCell::ckInt;
                    cell.Int = raw;
                } else if (v.sqlscale < 0) {
                    cell.Kind = TDbCell::ckScaled;
                    cell.Int = raw;
                    cell.Scale = quint8(-v.sqlscale);
                } else {
                    cell.Kind = TDbCell::ckFloat;
                    cell.Float = double(raw);
                }
                break;
            }
            case fmBool:
                values[size_t(i)] = QVariant(*data != 0);
                cell.Kind = TDbCell::ckVariant;
                cell.Value = &values[size_t(i)];
                break;
            case fmMemo: case fmBytes: {
                // The blob reader is made on the first blob of the whole read and then serves
                // every later row.
                if (!blobs) {
                    if (!hasDb)
                        throw EDatabaseError(QStringLiteral("Cannot fetch the rows"));
                    blobs = std::make_unique<TBlobReader>(*static_cast<const isc_db_handle*>(dbHandle.constData()));
                }
                ISC_QUAD id;
                std::memcpy(&id, data, sizeof id);
                QByteArray bytes = blobs->Read(id);
                // A text blob comes as the driver's back end hands it on: UTF-8 made text.
                values[size_t(i)] = col.Form == fmMemo ? QVariant(QString::fromUtf8(bytes)) : QVariant(std::move(bytes));
                cell.Kind = TDbCell::ckVariant;
                cell.Value = &values[size_t(i)];
                break;
            }
            case fmFloat: {
                float f;
                std::memcpy(&f, data, sizeof f);
                cell.Kind = TDbCell::ckFloat;
                cell.Float = double(f);
                break;
            }
            case fmDouble:
                cell.Kind = TDbCell::ckFloat;
                std::memcpy(&cell.Float, data, sizeof cell.Float);
                break;
            case fmDate: {
                ISC_DATE d;
                std::memcpy(&d, data, sizeof d);
                cell.Kind = TDbCell::ckDate;
                cell.Int = kFirebirdDay0 + d;
                break;
            }
            case fmTime: {
                ISC_TIME t;
                std::memcpy(&t, data, sizeof t);
                // ISC_TIME counts ten-thousandths of a second since midnight. Dividing by 10 gives
                // milliseconds: 450000000 becomes 45000000 ms, which is 12:30:00, and the last
                // digit is dropped.
                values[size_t(i)] = QTime(0, 0).addMSecs(int(t / 10));
                cell.Kind = TDbCell::ckVariant;
                cell.Value = &values[size_t(i)];
                break;
            }
            case fmStamp: {
                ISC_TIMESTAMP ts;
                std::memcpy(&ts, data, sizeof ts);
                // Unlike a date, a timestamp goes out as a QDateTime variant built from the Julian
                // day and the milliseconds of the day.
                values[size_t(i)] = QDateTime(QDate::fromJulianDay(kFirebirdDay0 + ts.timestamp_date),
                                              QTime(0, 0).addMSecs(int(ts.timestamp_time / 10)));
                cell.Kind = TDbCell::ckVariant;
                cell.Value = &values[size_t(i)];
                break;
            }
            case fmText: {
                // A CHAR fills all sqllen bytes, while a VARCHAR begins with a 2-byte length that
                // the text follows.
                qsizetype length = v.sqllen;
                if (col.SqlType == SQL_VARYING) {
                    short s;
                    std::memcpy(&s, data, sizeof s);
                    length = std::max<qsizetype>(0, s);
                    data += sizeof(short);
                }
                // A CHAR field hands its text over without the blanks that pad it; a blank byte
                // is a blank character in UTF-8 whatever precedes it.
                if (col.Fixed) {
                    while (length > 0 && data[length - 1] == ' ')
                        --length;
                }
                if (ScanUtf8(data, length, cell.Utf8Form)) {
                    cell.Kind = TDbCell::ckUtf8;
                    // The cell points into the fetch buffer, which the next fetch overwrites, so
                    // the pointer holds only while the sink handles this row.
                    cell.Utf8 = data;
                    cell.Utf8Bytes = length;
                } else {
                    // Text that ScanUtf8 does not accept is converted with QString::fromUtf8 and
                    // held in texts, one string per column, reused on each row.
                    texts[size_t(i)] = QString::fromUtf8(data, length);
                    cell.Kind = TDbCell::ckText;
                    cell.Text = texts[size_t(i)];
                }
                break;
            }
            case fmNone:
                break;
            }
        }
        // A false answer from SendCells ends the reading with no further fetch.
        if (!SendCells(sink, cellSink, cells.data(), n, rowValues))
            return;
    }
}

}  // namespace vt::db
