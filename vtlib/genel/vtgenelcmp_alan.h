#pragma once
// The field family of TVtGenelCmp: display formats of numeric fields, dates with a missing date as
// null, fields replaced by wide or other field classes, field classes by name, tagged parts of
// blob texts, copying records between data sets, cloning a data set, and the user-defined fields
// of a module (tables OZELALANGRUP and OZELALANTANIM) added to a data set and its grid.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h). Fields change only while
// their data set is closed, as in the class library: the routines that replace or add fields
// raise EDatabaseError on an open data set (FieldToUnicode closes and re-opens the ones it takes).

#include "vtlib/genel/vtgeneltypes.h"

#include "platform/rtl/datetime.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;

namespace vt {

class TVtAdQuery;
class TVtGenelCmp;
class Variant;
namespace db {
class TADConnection;
class TDataSet;
class TField;
struct TFieldClassInfo;
using TFieldClass = const TFieldClassInfo*;
}  // namespace db
namespace vcl {
class TDBGrid;
}

// DataSetClone's optional steps: told of each record appended to the target before it is posted;
// asked whether the source's current record is copied (AAccept starts true).
using TDataSetCloneAfterAppend = std::function<void(db::TDataSet* ATarget)>;
using TDataSetCloneFilter = std::function<void(bool& AAccept, db::TDataSet* ASource)>;

class TVtGenelCmpAlan {
public:
    // --- fields --------------------------------------------------------------------------------
    // Sets DisplayFormat and EditFormat of each field that publishes DisplayFormat (EditFormat
    // where it publishes that too).
    static void FieldHassAyarla(const QList<db::TField*>& Field, const QString& DisplayFormat,
                                const QString& EditFormat);
    // The formats for BasamakSayisi decimals (at most ten zeros): 2 gives ",0.00;-,0.00" and
    // "0.00;-0.00"; DecimalVar := BasamakSayisi.
    static void HassasiyetBul(QString& DispVar, QString& EditVar, qint16& DecimalVar, int BasamakSayisi);
    // Gives each numeric field of DestDs the formats of the double-precision float field of the
    // same name in SourceDs.
    static void HassasiyetKopyala(db::TDataSet* SourceDs, db::TDataSet* DestDs);
    // The field's old value as an integer; a null old value gives the current AsInteger when
    // Default is -1, else 0.
    static int FieldOldValueInt(db::TField* Field, int Default);
    // The date as a date Variant, Null when it is not above 0.
    static Variant DBDateValueAktar(TDateTime Date);
    // The field takes Date when it is above 0, else it is cleared.
    static void DBDateValueAktar2(db::TField* Field, TDateTime Date);
    // Replaces every SQL time-stamp field of the closed Ds by a field of FieldClass with the same
    // FieldName at the same position (no other property). EArgumentException, with nothing
    // changed, for no class or an abstract one.
    static void DataSetTimeStampToDate(db::TDataSet* Ds, db::TFieldClass FieldClass);
    // With DBIsUnicode or ForceChange: the string and memo fields of every AnyDAC query Form owns,
    // and of every memory data set it owns that holds no record, become wide (FieldToUnicodeA);
    // an open one is closed meanwhile and opened again.
    void FieldToUnicode(QObject* Form, bool ForceChange);
    // With DBIsUnicode or aForceChange: a string field becomes a TWideStringField, a memo a
    // TWideMemoField, in its place, with its name, size, labels, origin, flags, kind and text and
    // change handlers (a string field also its Tag). Its data set must be closed.
    void FieldToUnicodeA(QObject* AForm, db::TField* aSourceField, bool aForceChange);
    // The field class of that name among the 36 the framework knows ("TStringField" ...
    // "TSingleField"), trimmed and in any case; nullptr for any other text.
    static db::TFieldClass StrToFieldClass(const QString& FieldClass);
    // The tagged block BlockName of the field's text (StringGetPart).
    static QString BlobGetPart(db::TField* BlobField, const QString& BlockName);
    // Puts the field's data set into edit and its text's block BlockName to Value (StringSetPart);
    // not posted.
    static void BlobSetPart(db::TField* BlobField, const QString& BlockName, const QString& Value);

    // --- records -------------------------------------------------------------------------------
    // Copies the current record of SourceDs into the record DestDs edits (nothing unless it is in
    // edit, insert or set-key): every field whose name is not in NotFieldName (exact case) and
    // that DestDs has and can write; a time-stamp destination only takes a date above 0.
    static void AssignDsRecord(db::TDataSet* SourceDs, db::TDataSet* DestDs, const QStringList& NotFieldName);
    // Appends a record to SourceDs filled from the first row of DestSql, read on Connection (an
    // AnyDAC connection or an IBX database); the record is left unposted.
    void ActiveAssignDsRecord(TDBLink Connection, TVtAdQuery* SourceDs, const QString& DestSql,
                              const QStringList& NotFieldName);
    // Appends a copy of the current record, without the fields named in NotFieldName (exact
    // case); not posted.
    static void DuplicateDsRecord(db::TDataSet* Ds, const QStringList& NotFieldName);
    // Copies records of ASourceDS into ATargetDS, or into a new memory table (owned by the
    // caller) with the source's fields but ANotFields; returns the target. With AllRecord every
    // record AFilter accepts is appended and posted, the source back on its record afterwards;
    // without it the source's current record goes into the target's current one, posted with
    // AutoPost. EArgumentException without a source.
    static db::TDataSet* DataSetClone(db::TDataSet* ASourceDS, db::TDataSet* ATargetDS, bool AllRecord,
                                      bool AutoPost, const QStringList& ANotFields,
                                      const TDataSetCloneAfterAppend& AAfterAppend = {},
                                      const TDataSetCloneFilter& AFilter = {});
    // Adds the user-defined fields of Modul to the closed FDataset (field "OZELALANTANIM_" +
    // key, unless it is there already) and, when Grid is given, a column each to Grid.
    void OzelAlanTanimCreate(db::TADConnection* Connection, db::TDataSet* FDataset, const QString& Modul,
                             vcl::TDBGrid* Grid);

protected:
    TVtGenelCmpAlan();
    ~TVtGenelCmpAlan() = default;
    TVtGenelCmpAlan(const TVtGenelCmpAlan&) = delete;
    TVtGenelCmpAlan& operator=(const TVtGenelCmpAlan&) = delete;

private:
    TVtGenelCmp& Cmp();
};

}  // namespace vt
