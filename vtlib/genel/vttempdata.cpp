// The temporary data set in a local SQLite file: its table, its connection, and the files the
// process has open.
#include "vtlib/genel/vttempdata.h"

#include "vtlib/genel/vtgenelcmp.h"
#include "vtlib/genel/vtgenelcmp_veriseti_p.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/fieldclasses.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

namespace vt {

namespace {

using namespace Qt::StringLiterals;

// The unit's table counter: one sequence for the life of the process.
std::atomic<int> GTabloSayaci{0};

// Which objects of the process have which file open. Linux, unlike Windows, lets a file that a
// connection holds be deleted, and that connection's writes would then fail; so an object deletes
// its file only while no other object has it open.
class TAcikDosyalar {
public:
    static TAcikDosyalar& Instance()
    {
        static TAcikDosyalar instance;
        return instance;
    }
    void Acildi(const void* AOwner, const QString& APath)
    {
        std::lock_guard lock(FLock);
        FOpen[AOwner] = APath;
    }
    void Kapandi(const void* AOwner)
    {
        std::lock_guard lock(FLock);
        FOpen.erase(AOwner);
    }
    bool BaskasiAcik(const void* AOwner, const QString& APath) const
    {
        std::lock_guard lock(FLock);
        for (const auto& [owner, path] : FOpen) {
            if (owner != AOwner && path == APath)
                return true;
        }
        return false;
    }

private:
    mutable std::mutex FLock;
    std::map<const void*, QString> FOpen;
};

// A name as SQLite reads it: a plain identifier as it is, anything else quoted.
QString SqlAdi(const QString& AName)
{
    if (IsValidIdent(AName))
        return AName;
    return u'"' + QString(AName).replace(u'"', u"\"\""_s) + u'"';
}

bool SinifMi(db::TFieldClass AClass, const db::TFieldClassInfo& AOf)
{
    return AClass == &AOf;
}

// The column type of a field in the table the opening builds: the first class of the list the
// field belongs to.
QString AcilisTipi(const db::TField& AField)
{
    const db::TFieldClass cls = AField.FieldClass();
    const auto is = [cls](const db::TFieldClassInfo& AOf) { return db::ClassInheritsFrom(cls, &AOf); };
    const QString size = QString::number(AField.Size());
    if (is(db::TWideStringField::ClassInfo))
        return u"NVARCHAR("_s + size + u')';
    if (is(db::TStringField::ClassInfo))
        return u"VARCHAR("_s + size + u')';
    if (is(db::TSmallintField::ClassInfo) || is(db::TIntegerField::ClassInfo) || is(db::TWordField::ClassInfo) ||
        is(db::TAutoIncField::ClassInfo))
        return u"INTEGER"_s;
    if (is(db::TLargeintField::ClassInfo))
        return u"BIGINT"_s;
    if (is(db::TBooleanField::ClassInfo))
        return u"BOOLEAN"_s;
    if (is(db::TFloatField::ClassInfo) || is(db::TCurrencyField::ClassInfo) || is(db::TBCDField::ClassInfo) ||
        is(db::TFMTBCDField::ClassInfo))
        return u"FLOAT"_s;
    if (is(db::TDateField::ClassInfo))
        return u"DATE"_s;
    if (is(db::TTimeField::ClassInfo))
        return u"TIME"_s;
    if (is(db::TDateTimeField::ClassInfo))
        return u"DATETIME"_s;
    if (is(db::TSQLTimeStampField::ClassInfo))
        return u"TIMESTAMP"_s;
    if (is(db::TWideMemoField::ClassInfo))
        return u"NTEXT"_s;
    if (is(db::TBlobField::ClassInfo) || is(db::TMemoField::ClassInfo) || is(db::TGraphicField::ClassInfo))
        return u"BLOB"_s;
    return QString();
}

// The class a field copied from a field of class ASource gets: the nearest class the table holds.
db::TFieldClass KopyaSinifi(db::TFieldClass ASource)
{
    static const db::TFieldClass kListed[] = {
        &db::TStringField::ClassInfo,   &db::TWideStringField::ClassInfo, &db::TSmallintField::ClassInfo,
        &db::TIntegerField::ClassInfo,  &db::TWordField::ClassInfo,       &db::TAutoIncField::ClassInfo,
        &db::TLargeintField::ClassInfo, &db::TBooleanField::ClassInfo,    &db::TFloatField::ClassInfo,
        &db::TCurrencyField::ClassInfo, &db::TBCDField::ClassInfo,        &db::TFMTBCDField::ClassInfo,
        &db::TTimeField::ClassInfo,     &db::TDateTimeField::ClassInfo,   &db::TSQLTimeStampField::ClassInfo,
        &db::TBlobField::ClassInfo,     &db::TMemoField::ClassInfo,       &db::TGraphicField::ClassInfo,
    };
    for (db::TFieldClass cls = ASource; cls; cls = cls->Parent) {
        if (cls == &db::TDateField::ClassInfo)
            return &db::TDateTimeField::ClassInfo;
        if (std::find(std::begin(kListed), std::end(kListed), cls) != std::end(kListed))
            return cls;
    }
    return nullptr;
}

}  // namespace

TVtTempData::TVtTempData(QObject* AOwner) : TVtAdQuery(AOwner), FVt_SQL(std::make_unique<TStringList>())
{
    FTableName = ClassName() + u'_' + QString::number(++GTabloSayaci);
}

TVtTempData::~TVtTempData()
{
    try {
        Kapat();
    } catch (...) {
        // A commit that fails while the object goes has no one left to tell.
    }
    if (FAdConnection) {
        FAdConnection->AfterConnect = nullptr;
        FAdConnection->AfterDisconnect = nullptr;
    }
    TAcikDosyalar::Instance().Kapandi(this);
    SetConnection(nullptr);
    FAdTempQuery.reset();
    FAdConnection.reset();
}

void TVtTempData::SetDatabaseName(const QString& AValue)
{
    const QString name = QString(AValue).replace(u'\\', u'/');
    if (name == FDatabaseName)
        return;
    FDatabaseName = name;
    if (FAdConnection) {
        Close();
        FAdConnection->Close();
        FAdConnection->Params().SetValues(u"Database"_s, FDatabaseName);
    }
}

void TVtTempData::SetVT_SQL(TStringList* AValue)
{
    FVt_SQL->Clear();
    if (AValue)
        FVt_SQL->AddStrings(*AValue);
}

QString TVtTempData::DosyaYolu() const
{
    return QDir::cleanPath(QFileInfo(FDatabaseName).absoluteFilePath());
}

// --- statements --------------------------------------------------------------------------------

QString TVtTempData::CreateFieldColumn(db::TFieldClass FieldType, const QString& FieldName, int FieldSize)
{
    QString type;
    const QString size = FieldSize > 0 ? u'(' + QString::number(FieldSize) + u')' : QString();
    if (SinifMi(FieldType, db::TWideStringField::ClassInfo))
        type = u"NVARCHAR"_s + size;
    else if (SinifMi(FieldType, db::TStringField::ClassInfo))
        type = u"VARCHAR"_s + size;
    else if (SinifMi(FieldType, db::TSmallintField::ClassInfo) || SinifMi(FieldType, db::TIntegerField::ClassInfo) ||
             SinifMi(FieldType, db::TWordField::ClassInfo) || SinifMi(FieldType, db::TAutoIncField::ClassInfo))
        type = u"INTEGER"_s;
    else if (SinifMi(FieldType, db::TLargeintField::ClassInfo))
        type = u"BIGINT"_s;
    else if (SinifMi(FieldType, db::TBooleanField::ClassInfo))
        type = u"BOOLEAN"_s;
    else if (SinifMi(FieldType, db::TFloatField::ClassInfo) || SinifMi(FieldType, db::TCurrencyField::ClassInfo) ||
             SinifMi(FieldType, db::TBCDField::ClassInfo) || SinifMi(FieldType, db::TFMTBCDField::ClassInfo))
        type = u"FLOAT"_s;
    else if (SinifMi(FieldType, db::TDateField::ClassInfo))
        type = u"DATE"_s;
    else if (SinifMi(FieldType, db::TTimeField::ClassInfo))
        type = u"TIME"_s;
    else if (SinifMi(FieldType, db::TDateTimeField::ClassInfo))
        type = u"DATETIME"_s;
    else if (SinifMi(FieldType, db::TSQLTimeStampField::ClassInfo))
        type = u"TIMESTAMP"_s;
    else if (SinifMi(FieldType, db::TWideMemoField::ClassInfo) || SinifMi(FieldType, db::TBlobField::ClassInfo) ||
             SinifMi(FieldType, db::TMemoField::ClassInfo) || SinifMi(FieldType, db::TGraphicField::ClassInfo))
        type = u"BLOB"_s;
    return SqlAdi(FieldName) + u' ' + type;
}

QString TVtTempData::CreateTableStatement(const db::TDataSet& ADataSet, const QString& ATableName)
{
    QStringList columns;
    for (int i = 0; i < ADataSet.FieldCount(); ++i) {
        const db::TField* field = ADataSet.Fields()[i];
        if (field->FieldKind() != db::fkData)
            continue;
        QString type = AcilisTipi(*field);
        QString key;
        if (i == 0) {
            // SQLite takes AUTOINCREMENT on an INTEGER key alone: a 64-bit key is one (SQLite's
            // integers are 64-bit), and a key of any other type is a plain one.
            if (type == u"BIGINT"_s)
                type = u"INTEGER"_s;
            key = type == u"INTEGER"_s ? u"  NOT NULL PRIMARY KEY AUTOINCREMENT"_s : u"  NOT NULL PRIMARY KEY"_s;
        }
        columns.append(SqlAdi(field->FieldName()) + u' ' + type + key);
    }
    return u"CREATE TABLE "_s + SqlAdi(ATableName) + u" ("_s + columns.join(u", "_s) + u')';
}

void TVtTempData::Calistir(const QString& ASql)
{
    FAdTempQuery->Close();
    FAdTempQuery->SQL().SetText(ASql);
    FAdTempQuery->ExecSQL();
}

bool TVtTempData::TabloVar()
{
    // Names are compared as SQLite compares them: without regard to case.
    FAdTempQuery->Close();
    FAdTempQuery->SQL().SetText(u"SELECT * FROM SQLITE_MASTER WHERE NAME="_s + QuotedStr(FTableName) +
                                u" COLLATE NOCASE"_s);
    FAdTempQuery->Open();
    const bool exists = !FAdTempQuery->IsEmpty();
    FAdTempQuery->Close();
    return exists;
}

bool TVtTempData::YapiUyumlu()
{
    FAdTempQuery->Close();
    FAdTempQuery->SQL().SetText(u"SELECT * FROM "_s + SqlAdi(FTableName));
    FAdTempQuery->Open();
    bool matches = true;
    for (const db::TField* field : Fields()) {
        if (field->FieldKind() == db::fkData && !FAdTempQuery->FindField(field->FieldName()))
            matches = false;
    }
    FAdTempQuery->Close();
    return matches;
}

bool TVtTempData::KolonVar(const QString& AColumn)
{
    FAdTempQuery->Close();
    FAdTempQuery->SQL().SetText(u"SELECT * FROM "_s + SqlAdi(FTableName) + u" WHERE 1=0"_s);
    FAdTempQuery->Open();
    const bool exists = FAdTempQuery->FindField(AColumn) != nullptr;
    FAdTempQuery->Close();
    return exists;
}

// --- opening and closing -------------------------------------------------------------------------

void TVtTempData::SetActive(bool active)
{
    if (active == Active())
        return;
    if (active)
        Ac();
    else
        Kapat();
}

void TVtTempData::BaglantiKur()
{
    if (FAdConnection) {
        FAdConnection->Close();
    } else {
        FAdConnection = std::make_unique<db::TADConnection>();
        FAdConnection->SetLoginPrompt(false);
        FAdConnection->Params().Add(u"Database="_s + FDatabaseName);
        FAdConnection->Params().Add(u"DriverId=SQLite"_s);
        FAdConnection->AfterConnect = [this](db::TADConnection* ASender) {
            const QString database = ASender->Params().Values(u"Database"_s);
            TAcikDosyalar::Instance().Acildi(this, QDir::cleanPath(QFileInfo(database).absoluteFilePath()));
        };
        FAdConnection->AfterDisconnect = [this](db::TADConnection*) { TAcikDosyalar::Instance().Kapandi(this); };
    }
    const QString path = DosyaYolu();
    if (FDatabaseDelete && QFile::exists(path) && !TAcikDosyalar::Instance().BaskasiAcik(this, path))
        QFile::remove(path);  // a file that cannot go is used as it is
    FAdConnection->Open();
}

void TVtTempData::Ac()
{
    if (FTableName.isEmpty())
        FTableName = ClassName() + u'_' + QString::number(++GTabloSayaci);
    QDir().mkpath(QFileInfo(DosyaYolu()).absolutePath());
    BaglantiKur();
    if (!FAdTempQuery) {
        FAdTempQuery = std::make_unique<TVtAdQuery>();
        FAdTempQuery->SetConnection(FAdConnection.get());
    }

    const bool exists = TabloVar();
    bool hasDataFields = false;
    for (const db::TField* field : Fields())
        hasDataFields = hasDataFields || field->FieldKind() == db::fkData;
    const bool matches = !exists || !hasDataFields || YapiUyumlu();
    if (FieldCount() == 0) {
        if (!exists) {
            // Nothing to show: the data set stays closed, and so does its file.
            FAdConnection->Close();
            return;
        }
    } else if (FTableDelete || !matches) {
        if (exists)
            Calistir(u"DROP TABLE "_s + SqlAdi(FTableName));
        Calistir(CreateTableStatement(*this, FTableName));
    } else if (!exists) {
        Calistir(CreateTableStatement(*this, FTableName));
    }

    SetConnection(FAdConnection.get());
    if (!Trim(FVt_SQL->Text()).isEmpty())
        SQL().Assign(FVt_SQL->ToStringList());
    else
        SQL().SetText(u"SELECT * FROM "_s + SqlAdi(FTableName));
    if (!FAdConnection->InTransaction())
        FAdConnection->StartTransaction();
    TVtAdQuery::SetActive(true);
    // The rows are fetched whole, so the transaction they were read in ends here: left open, it
    // would hold SQLite's shared lock on the file and keep every other connection to it (another
    // object on the same file) from writing. Posts and deletes commit by themselves.
    FAdConnection->Commit();
}

void TVtTempData::Kapat()
{
    if (!Active())
        return;
    if (FAdConnection && FAdConnection->InTransaction())
        FAdConnection->Commit();
    TVtAdQuery::SetActive(false);
    if (FAdConnection)
        FAdConnection->Close();
}

void TVtTempData::InternalApplyRow(db::TApplyRow& row)
{
    TVtAdQuery::InternalApplyRow(row);
    if (FAdConnection && FAdConnection->InTransaction())
        FAdConnection->Commit();
}

// --- structure and records -------------------------------------------------------------------

void TVtTempData::EmptyDataSet()
{
    if (State() == db::dsInsert)
        Cancel();
    if (!Active() || RecordCount() == 0)
        return;
    Calistir(u"DELETE FROM "_s + SqlAdi(FTableName));
    if (FAdConnection->InTransaction())
        FAdConnection->Commit();
    Close();
    Open();
}

db::TField* TVtTempData::CreateField(db::TFieldClass FieldType, const QString& FieldName, int FieldSize, int Index)
{
    std::unique_ptr<db::TField> field = db::CreateField(FieldType);
    if (!field)
        throw EArgumentException(u"TVtTempData.CreateField: alan sınıfı yok"_s);
    const QString column = CreateFieldColumn(FieldType, FieldName, FieldSize);
    Close();
    // The first opening sets up the connection and the helper query; this object keeps that one
    // connection for good, so the helper and the data set always reach the same file.
    if (!FAdConnection) {
        Open();
        Close();
    }
    FAdConnection->Open();

    field->SetName(Name() + FieldName);
    field->SetFieldName(FieldName);
    field->SetFieldKind(db::fkData);
    if (FieldSize > 0 && (SinifMi(FieldType, db::TStringField::ClassInfo) ||
                          SinifMi(FieldType, db::TWideStringField::ClassInfo)))
        field->SetSize(FieldSize);
    db::TField* added = Index >= 0 ? InsertField(Index, std::move(field)) : AddField(std::move(field));
    // A table kept from an earlier run may have the column already.
    if (TabloVar() && !KolonVar(FieldName))
        Calistir(u"ALTER TABLE "_s + SqlAdi(FTableName) + u" ADD "_s + column);
    Open();
    return added;
}

void TVtTempData::CopyStructure(db::TDataSet* SourceDataSet)
{
    if (!SourceDataSet->Active())
        SourceDataSet->Open();
    if (SourceDataSet->FieldCount() == 0)
        return;
    Open();
    Close();
    {
        genel::TKontrolKilidi kilit(this);
        for (const db::TField* source : SourceDataSet->Fields()) {
            if (FindField(source->FieldName()))
                continue;
            if (const db::TFieldClass cls = KopyaSinifi(source->FieldClass()))
                CreateField(cls, source->FieldName(), source->Size(), -1);
        }
    }
    Open();
}

void TVtTempData::CopyRecord(TVtGenelCmp* VtGenel, db::TDataSet* Source, const QStringList& NotFieldName,
                             bool AllRecords)
{
    if (Source->RecordCount() == 0)
        return;
    bool shared = false;
    for (const db::TField* field : Source->Fields())
        shared = shared || FindField(field->FieldName()) != nullptr;
    if (!shared)
        return;
    const auto kopyala = [&] {
        Append();
        VtGenel->AssignDsRecord(Source, this, NotFieldName);
        Post();
    };
    if (!AllRecords) {
        kopyala();
        return;
    }
    genel::TKontrolKilidi kilit(this);
    genel::TKontrolKilidi kaynakKilit(Source);
    for (Source->First(); !Source->Eof(); Source->Next())
        kopyala();
}

}  // namespace vt
