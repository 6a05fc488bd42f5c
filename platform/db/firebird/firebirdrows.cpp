#include "platform/db/firebird/firebirdrows_p.h"

#include "platform/db/dbcell_p.h"
#include "platform/db/dberror.h"
#include "platform/db/firebird/fbattachment_p.h"
#include "platform/db/firebird/fbstatement_p.h"
#include "platform/db/firebird/fbcharset_p.h"
#include "platform/db/firebird/fbvalues_p.h"

#include <QDateTime>

#include <cstring>

namespace vt::db {

namespace {

// Julian day of Firebird's day 0 (17 November 1858).
constexpr qint64 kFbRowDay0 = 2400001;

// The name of a type of the client library's descriptors, for an error.
QString FbTypeName(int sqlType)
{
    switch (sqlType) {
    case 32752: return QStringLiteral("INT128");
    case 32760: return QStringLiteral("DECFLOAT(16)");
    case 32762: return QStringLiteral("DECFLOAT(34)");
    case 32756: case 32750: return QStringLiteral("TIME WITH TIME ZONE");
    case 32754: case 32748: return QStringLiteral("TIMESTAMP WITH TIME ZONE");
    default: return QStringLiteral("type %1").arg(sqlType);
    }
}

}  // namespace

TFbRowReader::TFbRowReader(TFbAttachment& attachment, XSQLDA& output, const QList<TDbColumn>& columns)
    : FAttachment(attachment), FOutput(output)
{
    const int n = output.sqld;
    FColumns.resize(size_t(n));
    std::vector<size_t> offsets(static_cast<size_t>(n));
    size_t bytes = 0;
    for (int i = 0; i < n; ++i) {
        const XSQLVAR& v = output.sqlvar[i];
        TColumn& col = FColumns[size_t(i)];
        col.SqlType = v.sqltype & ~1;
        const TFieldType type = i < columns.size() ? columns[i].DataType : ftUnknown;
        switch (col.SqlType) {
        case SQL_SHORT: case SQL_LONG: case SQL_INT64:
            col.Form = v.sqlscale < 0 ? fmScaled : fmInt;
            break;
        case SQL_FLOAT:
            col.Form = fmFloat;
            break;
        case SQL_DOUBLE: case SQL_D_FLOAT:
            col.Form = fmDouble;
            break;
        case SQL_TYPE_DATE:
            col.Form = fmDate;
            break;
        case SQL_TYPE_TIME:
            col.Form = fmTime;
            break;
        case SQL_TIMESTAMP:
            col.Form = fmStamp;
            break;
        case SQL_TEXT: case SQL_VARYING: {
            // The server hands every text over in the attachment's set, and text of character
            // set NONE as it keeps it, which is the bytes of the set the program wrote it in.
            col.Form = (v.sqlsubtype & 0xFF) == fcsOctets ? fmBytes : fmText;
            col.Fixed = col.SqlType == SQL_TEXT;
            break;
        }
        case SQL_BOOLEAN:
            col.Form = fmBool;
            break;
        case SQL_BLOB:
            // A text blob's character set is in its scale.
            col.Form = v.sqlsubtype != 1 || v.sqlscale == fcsOctets ? fmBlob : fmTextBlob;
            // A field of a text type takes the blob's bytes as text, as the memo fields do.
            if (col.Form == fmBlob && (type == ftWideMemo || type == ftMemo))
                col.Form = fmTextBlob;
            break;
        case SQL_ARRAY:
            col.Form = fmArray;
            col.Relation = QByteArray(v.relname, v.relname_length);
            col.Field = QByteArray(v.sqlname, v.sqlname_length);
            break;
        default:
            // A type of a newer server (INT128, DECFLOAT, time zones), which the attachment asks
            // to have in the legacy types; any that still comes is not read as nothing.
            throw EDatabaseError(QStringLiteral("The column %1 has a type the program cannot read: %2")
                                     .arg(i < columns.size() ? columns[i].Name : QString::number(i + 1),
                                          FbTypeName(col.SqlType)));
        }
        offsets[size_t(i)] = bytes;
        bytes += (size_t(std::max<short>(v.sqllen, 0)) + (col.SqlType == SQL_VARYING ? sizeof(short) : 0) + 7) & ~size_t(7);
    }
    FBuffer.reset(new char[bytes + 8]);
    FIndicators.assign(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        output.sqlvar[i].sqldata = FBuffer.get() + offsets[size_t(i)];
        output.sqlvar[i].sqlind = &FIndicators[size_t(i)];
        // Every value comes with its null indicator: the server describes some outputs that may
        // be NULL (DATEADD of a NULL parameter) as never so, and without the indicator hands a
        // NULL over as a value.
        output.sqlvar[i].sqltype = short(output.sqlvar[i].sqltype | 1);
    }
    FCells.resize(size_t(n));
    FTexts.resize(size_t(n));
    FValues.resize(size_t(n));
    for (int i = 0; i < n && i < columns.size(); ++i)
        FCells[size_t(i)].Wide = columns[i].DataType == ftLargeint || columns[i].DataType == ftLongWord;
}

TFbRowReader::~TFbRowReader() = default;

void TFbRowReader::Decode(int i, TDbCell& cell)
{
    const XSQLVAR& v = FOutput.sqlvar[i];
    const TColumn& col = FColumns[size_t(i)];
    if (*v.sqlind) {
        cell.Kind = TDbCell::ckNull;
        return;
    }
    const char* data = v.sqldata;
    QVariant& value = FValues[size_t(i)];
    const auto variant = [&] {
        cell.Kind = TDbCell::ckVariant;
        cell.Value = &value;
    };
    switch (col.Form) {
    case fmInt: case fmScaled: {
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
        cell.Int = raw;
        if (col.Form == fmInt) {
            cell.Kind = TDbCell::ckInt;
        } else {
            cell.Kind = TDbCell::ckScaled;
            cell.Scale = quint8(-v.sqlscale);
        }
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
        cell.Int = kFbRowDay0 + d;
        break;
    }
    case fmTime: {
        ISC_TIME t;
        std::memcpy(&t, data, sizeof t);
        value = QTime(0, 0).addMSecs(int(t / 10));
        variant();
        break;
    }
    case fmStamp: {
        // The day and the time as they are kept: a sink that keeps them as a TDateTime asks no
        // time zone about them.
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, data, sizeof ts);
        cell.Kind = TDbCell::ckStamp;
        cell.Int = kFbRowDay0 + ts.timestamp_date;
        cell.Time = int(ts.timestamp_time / 10);
        break;
    }
    case fmText: case fmBytes: {
        qsizetype length = v.sqllen;
        if (col.SqlType == SQL_VARYING) {
            short s;
            std::memcpy(&s, data, sizeof s);
            length = std::max<qsizetype>(0, s);
            data += sizeof(short);
        }
        if (col.Form == fmBytes) {
            // Bytes as stored: a CHAR OCTETS value keeps its padding, which is part of its value.
            value = QByteArray(data, length);
            variant();
            break;
        }
        // A CHAR field hands its text over without the blanks that pad it; a blank byte is a
        // blank character in UTF-8 and in the single-byte sets whatever precedes it.
        if (col.Fixed) {
            while (length > 0 && data[length - 1] == ' ')
                --length;
        }
        const TDbTextCodec& codec = FAttachment.Codec();
        if (!codec.IsUtf8()) {
            FTexts[size_t(i)] = codec.Decode(data, length);
            cell.Kind = TDbCell::ckText;
            cell.Text = FTexts[size_t(i)];
        } else if (ScanUtf8(data, length, cell.Utf8Form)) {
            cell.Kind = TDbCell::ckUtf8;
            cell.Utf8 = data;
            cell.Utf8Bytes = length;
        } else {
            FTexts[size_t(i)] = QString::fromUtf8(data, length);
            cell.Kind = TDbCell::ckText;
            cell.Text = FTexts[size_t(i)];
        }
        break;
    }
    case fmBool:
        value = QVariant(*data != 0);
        variant();
        break;
    case fmTextBlob: case fmBlob: {
        ISC_QUAD id;
        std::memcpy(&id, data, sizeof id);
        QByteArray bytes = ReadFbBlob(*FTx, id);
        if (col.Form == fmBlob)
            value = QVariant(std::move(bytes));
        else
            value = QVariant(FAttachment.Codec().Decode(bytes));
        variant();
        break;
    }
    case fmArray: {
        ISC_QUAD id;
        std::memcpy(&id, data, sizeof id);
        value = ReadFbArray(*FTx, col.Relation, col.Field, id);
        variant();
        break;
    }
    }
}

bool TFbRowReader::SendRow(IDbRowSink& sink, TFbTransaction& tx)
{
    FTx = &tx;
    const int n = int(FColumns.size());
    for (int i = 0; i < n; ++i)
        Decode(i, FCells[size_t(i)]);
    return SendCells(sink, dynamic_cast<IDbCellSink*>(&sink), FCells.data(), n, FRowValues);
}

void TFbRowReader::SendRows(TFbStatement& statement, IDbRowSink& sink, TFbTransaction& tx)
{
    FTx = &tx;
    IDbCellSink* cellSink = dynamic_cast<IDbCellSink*>(&sink);
    const int n = int(FColumns.size());
    while (statement.Fetch()) {
        for (int i = 0; i < n; ++i)
            Decode(i, FCells[size_t(i)]);
        if (!SendCells(sink, cellSink, FCells.data(), n, FRowValues))
            return;
    }
}

}  // namespace vt::db
