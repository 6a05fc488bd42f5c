#pragma once
// The rows of a Firebird statement read from the client library's output buffers: every column
// kind, exact numerics exactly, text in the attachment's character set (the connection's
// "CharacterSet"), OCTETS as bytes, blobs and arrays in the statement's own transaction. Not part
// of the public face.

#include "platform/db/dbcell_p.h"
#include "platform/db/dbtypes.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

#include <ibase.h>

namespace vt::db {

class TFbAttachment;
class TFbStatement;
class TFbTransaction;

class TFbRowReader {
public:
    // Points the entries of output (a prepared statement's output descriptor) at buffers of the
    // reader, for as long as the statement runs; columns are their descriptions (one per entry).
    // The reader reads text in the character set of attachment, which outlives it. Raises
    // EDatabaseError naming the column and its type when a column has a type it cannot read.
    TFbRowReader(TFbAttachment& attachment, XSQLDA& output, const QList<TDbColumn>& columns);
    ~TFbRowReader();
    TFbRowReader(const TFbRowReader&) = delete;
    TFbRowReader& operator=(const TFbRowReader&) = delete;

    // Hands the row in the buffers to sink (as cells when it takes them), its blobs and arrays
    // read in tx, the statement's transaction; returns sink's answer. Raises the engine's failure
    // of a blob or an array.
    bool SendRow(IDbRowSink& sink, TFbTransaction& tx);
    // Every row the executed select statement still has, to sink, until the rows or sink end.
    void SendRows(TFbStatement& statement, IDbRowSink& sink, TFbTransaction& tx);

private:
    // How a column's values are read.
    enum TForm : quint8 {
        fmInt, fmScaled, fmFloat, fmDouble, fmDate, fmTime, fmStamp, fmText, fmBytes, fmBool,
        fmTextBlob, fmBlob, fmArray
    };
    struct TColumn {
        TForm Form = fmInt;
        int SqlType = 0;
        bool Fixed = false;  // CHAR: trailing blanks go
        QByteArray Relation;  // an array's table and column
        QByteArray Field;
    };
    void Decode(int i, TDbCell& cell);

    TFbAttachment& FAttachment;
    TFbTransaction* FTx = nullptr;
    XSQLDA& FOutput;
    std::vector<TColumn> FColumns;
    std::unique_ptr<char[]> FBuffer;
    std::vector<short> FIndicators;
    std::vector<TDbCell> FCells;
    std::vector<QString> FTexts;
    std::vector<QVariant> FValues;
    std::vector<QVariant> FRowValues;
};

}  // namespace vt::db
