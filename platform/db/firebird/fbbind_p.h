#pragma once
// The parameters of a Firebird statement, each bound as a value of the type the server describes
// for its place, as IBX binds its XSQLDA. Not part of the public face.
//
// - A Currency (an ftCurrency or ftBCD parameter) is the exact value of its place: at an exact
//   numeric or integer place the scaled integer of the place's decimals (rounded half away from
//   zero, as the server rounds), at a floating-point place its double, at a text place its text
//   ("120.01"); beyond the place's range it is refused with the value and the parameter named.
//   Whole and floating-point numbers go the same way.
// - A text at a place that is no text (a number, a date, a Boolean) goes as text and the server
//   converts it; a text it cannot read ("1,5", "abc") fails with the server's conversion error,
//   which names the parameter. An empty text there is NULL.
// - Text goes in the attachment's character set (the connection's "CharacterSet"), which the
//   server transliterates to the place's own; a character the set has no byte for is refused
//   with the parameter named. Bytes at a text place go as they are.
// - Blobs and arrays are written in the statement's transaction.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

#include <ibase.h>

namespace vt::db {

class TFbAttachment;
class TFbTransaction;

class TFbParamBinder {
public:
    explicit TFbParamBinder(TFbAttachment& attachment) : FAttachment(attachment) {}

    // Binds values to the places of input in order, as the server described them (blobs and
    // arrays are written in tx); names[i] names value i in errors (a "?" without a name is named
    // by its number). Raises EDatabaseError when the count differs from the statement's places or
    // a value does not fit its place; nothing is bound then.
    void Bind(TFbTransaction& tx, XSQLDA& input, const QVariantList& values, const QStringList& names);
    // Raises the failure of the statement's execute: the attachment's, with the parameter named
    // whose text the server could not convert.
    [[noreturn]] void FailExecute(const ISC_STATUS* status);

private:
    struct TPlace {
        QByteArray Data;
        short Null = 0;
        bool Text = false;  // a text bound to a place that is no text
        QString Name;
        QString Value;
    };
    void BindOne(XSQLVAR& var, TPlace& place, const QVariant& value);
    void SetText(XSQLVAR& var, TPlace& place, const QByteArray& bytes, int charset);
    [[noreturn]] void Refuse(const TPlace& place, const QVariant& value) const;
    // The bytes of text in the attachment's set; refuses a character the set has no byte for.
    QByteArray Encode(const TPlace& place, const QString& text) const;

    TFbAttachment& FAttachment;
    TFbTransaction* FTx = nullptr;
    std::vector<TPlace> FPlaces;
};

}  // namespace vt::db
