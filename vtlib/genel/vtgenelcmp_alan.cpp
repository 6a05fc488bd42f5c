// The field family of TVtGenelCmp: formats, dates, field replacement, blob parts, record copying,
// cloning and the user-defined fields of a module.
#include "vtlib/genel/vtgenelcmp_alan.h"

#include "vtlib/genel/vtgenelcmp.h"
#include "vtlib/genel/vtgenelcmp_veriseti_p.h"
#include "vtlib/genel/vtgenelcmp_rtti_p.h"

#include "vtlib/core/data/vtadquery.h"
#include "vtlib/core/data/vtibquery.h"
#include "vtlib/core/data/vtmemorydata.h"

#include "platform/db/dataset.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/memtable.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "platform/vcl/dbgrid.h"

#include <memory>

namespace vt {

namespace {

using namespace Qt::StringLiterals;

// The field classes StrToFieldClass knows, in the order they are tried.
constexpr const char* kFieldClassNames[] = {
    "TStringField",       "TSmallintField",   "TIntegerField",   "TWordField",       "TBooleanField",
    "TFloatField",        "TCurrencyField",   "TBCDField",       "TDateField",       "TTimeField",
    "TDateTimeField",     "TBytesField",      "TVarBytesField",  "TAutoIncField",    "TBlobField",
    "TMemoField",         "TGraphicField",    "TWideStringField", "TLargeIntField",  "TADTField",
    "TArrayField",        "TReferenceField",  "TDataSetField",   "TVariantField",    "TInterfaceField",
    "TIDispatchField",    "TGuidField",       "TSQLTimeStampField", "TFMTBcdField",  "TWideMemoField",
    "TLongWordField",     "TShortintField",   "TByteField",      "TExtendedField",   "TSQLTimeStampOffsetField",
    "TSingleField",
};

bool Yazilabilir(const db::TDataSet* ADs)
{
    const db::TDataSetState state = ADs->State();
    return state == db::dsEdit || state == db::dsInsert || state == db::dsSetKey;
}

// The class a user-defined field of type code AVeriTipi gets; nullptr for a code without one.
db::TFieldClass OzelAlanSinifi(int AVeriTipi, bool AUnicode, bool AHafizada)
{
    switch (AVeriTipi) {
    case 1: case 7: case 8:
        return AUnicode ? &db::TWideStringField::ClassInfo : &db::TStringField::ClassInfo;
    case 2: return &db::TIntegerField::ClassInfo;
    case 3: return &db::TFloatField::ClassInfo;
    case 4: return AHafizada ? &db::TDateField::ClassInfo : &db::TSQLTimeStampField::ClassInfo;
    case 5: return AHafizada ? &db::TTimeField::ClassInfo : &db::TSQLTimeStampField::ClassInfo;
    case 6: return &db::TSmallintField::ClassInfo;
    default: return nullptr;
    }
}

}  // namespace

// Defined here, so that a program with the component always links this family's registration.
TVtGenelCmpAlan::TVtGenelCmpAlan() = default;

TVtGenelCmp& TVtGenelCmpAlan::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

// --- fields ----------------------------------------------------------------------------------

void TVtGenelCmpAlan::FieldHassAyarla(const QList<db::TField*>& Field, const QString& DisplayFormat,
                                      const QString& EditFormat)
{
    for (db::TField* field : Field) {
        if (!field || !field->HasProperty(u"DisplayFormat"_s))
            continue;
        field->SetPropValue(u"DisplayFormat"_s, Variant(DisplayFormat));
        // Date fields publish DisplayFormat alone.
        if (field->HasProperty(u"EditFormat"_s))
            field->SetPropValue(u"EditFormat"_s, Variant(EditFormat));
    }
}

void TVtGenelCmpAlan::HassasiyetBul(QString& DispVar, QString& EditVar, qint16& DecimalVar, int BasamakSayisi)
{
    DecimalVar = qint16(BasamakSayisi);
    const QString zeros = QString(qBound(0, BasamakSayisi, 10), u'0');
    DispVar = u",0."_s + zeros + u";-,0."_s + zeros;
    EditVar = u"0."_s + zeros + u";-0."_s + zeros;
}

void TVtGenelCmpAlan::HassasiyetKopyala(db::TDataSet* SourceDs, db::TDataSet* DestDs)
{
    for (db::TField* source : SourceDs->Fields()) {
        if (source->DataType() != db::ftFloat)
            continue;
        auto* dest = dynamic_cast<db::TNumericField*>(DestDs->FindField(source->FieldName()));
        if (!dest)
            continue;
        const auto* numeric = static_cast<const db::TNumericField*>(source);
        dest->SetDisplayFormat(numeric->DisplayFormat());
        dest->SetEditFormat(numeric->EditFormat());
    }
}

int TVtGenelCmpAlan::FieldOldValueInt(db::TField* Field, int Default)
{
    return TVtGenelCmp::VarToInteger(Field->OldValue(), Default == -1 ? Field->AsInteger() : 0);
}

Variant TVtGenelCmpAlan::DBDateValueAktar(TDateTime Date)
{
    return Date > 0 ? Variant::FromDate(Date) : Null();
}

void TVtGenelCmpAlan::DBDateValueAktar2(db::TField* Field, TDateTime Date)
{
    if (Date > 0)
        Field->SetAsDateTime(Date);
    else
        Field->Clear();
}

void TVtGenelCmpAlan::DataSetTimeStampToDate(db::TDataSet* Ds, db::TFieldClass FieldClass)
{
    if (!db::CreateField(FieldClass))
        throw EArgumentException(u"DataSetTimeStampToDate: alan sınıfı yok"_s);
    for (int i = Ds->FieldCount() - 1; i >= 0; --i) {
        db::TField* old = Ds->Fields()[i];
        if (!db::ClassInheritsFrom(old->FieldClass(), &db::TSQLTimeStampField::ClassInfo))
            continue;
        std::unique_ptr<db::TField> field = db::CreateField(FieldClass);
        field->SetFieldName(old->FieldName());
        Ds->ReplaceField(old, std::move(field));
    }
}

void TVtGenelCmpAlan::FieldToUnicode(QObject* Form, bool ForceChange)
{
    if (!Cmp().DBIsUnicode() && !ForceChange)
        return;
    for (QObject* component : vcl::Components(Form)) {
        auto* ds = qobject_cast<db::TDataSet*>(component);
        if (!ds)
            continue;
        const bool memory = qobject_cast<db::TJvMemoryData*>(ds) || qobject_cast<db::TADMemTable*>(ds);
        if (!qobject_cast<TVtAdQuery*>(ds) && !(memory && ds->RecordCount() == 0))
            continue;
        const bool active = ds->Active();
        ds->Close();
        for (int i = ds->FieldCount() - 1; i >= 0; --i)
            FieldToUnicodeA(Form, ds->Fields()[i], ForceChange);
        if (active)
            ds->Open();
    }
}

void TVtGenelCmpAlan::FieldToUnicodeA(QObject* AForm, db::TField* aSourceField, bool aForceChange)
{
    Q_UNUSED(AForm);  // the data set owns its fields here, whoever asks for them
    if (!Cmp().DBIsUnicode() && !aForceChange)
        return;
    db::TDataSet* ds = aSourceField->DataSet();
    if (!ds)
        return;
    std::unique_ptr<db::TField> field;
    const bool text = aSourceField->DataType() == db::ftString;
    if (text)
        field = std::make_unique<db::TWideStringField>();
    else if (aSourceField->DataType() == db::ftMemo)
        field = std::make_unique<db::TWideMemoField>();
    else
        return;
    field->SetSize(aSourceField->Size());
    field->SetFieldName(aSourceField->FieldName());
    field->SetDisplayLabel(aSourceField->DisplayLabel());
    field->SetOrigin(aSourceField->Origin());
    field->SetReadOnly(aSourceField->ReadOnly());
    field->SetRequired(aSourceField->Required());
    field->SetTransliterate(aSourceField->Transliterate());
    field->SetVisible(aSourceField->Visible());
    field->SetFieldKind(aSourceField->FieldKind());
    field->OnGetText = aSourceField->OnGetText;
    field->OnSetText = aSourceField->OnSetText;
    field->OnChange = aSourceField->OnChange;
    if (text)
        field->SetTag(aSourceField->Tag());
    field->SetName(aSourceField->Name());
    ds->ReplaceField(aSourceField, std::move(field));
}

db::TFieldClass TVtGenelCmpAlan::StrToFieldClass(const QString& FieldClass)
{
    const QString name = Trim(FieldClass);
    for (const char* known : kFieldClassNames) {
        if (SameText(name, QLatin1String(known)))
            return db::FieldClassByName(QLatin1String(known));
    }
    return nullptr;
}

QString TVtGenelCmpAlan::BlobGetPart(db::TField* BlobField, const QString& BlockName)
{
    return TVtGenelCmp::StringGetPart(BlobField->AsString(), BlockName);
}

void TVtGenelCmpAlan::BlobSetPart(db::TField* BlobField, const QString& BlockName, const QString& Value)
{
    BlobField->DataSet()->Edit();
    BlobField->SetAsString(TVtGenelCmp::StringSetPart(BlobField->AsString(), BlockName, Value));
}

// --- records ---------------------------------------------------------------------------------

void TVtGenelCmpAlan::AssignDsRecord(db::TDataSet* SourceDs, db::TDataSet* DestDs, const QStringList& NotFieldName)
{
    if (!Yazilabilir(DestDs))
        return;
    for (db::TField* source : SourceDs->Fields()) {
        if (NotFieldName.contains(source->FieldName(), Qt::CaseSensitive))
            continue;
        db::TField* dest = DestDs->FindField(source->FieldName());
        if (!dest || dest->ReadOnly())
            continue;
        if (db::ClassInheritsFrom(dest->FieldClass(), &db::TSQLTimeStampField::ClassInfo)) {
            const TDateTime value = source->AsDateTime();
            if (value > 0)
                dest->SetAsDateTime(value);
        } else {
            dest->SetAsVariant(source->AsVariant());
        }
    }
}

void TVtGenelCmpAlan::ActiveAssignDsRecord(TDBLink Connection, TVtAdQuery* SourceDs, const QString& DestSql,
                                           const QStringList& NotFieldName)
{
    std::unique_ptr<db::TDataSet> query;
    if (Connection.Connection())
        query.reset(Cmp().QueryCreate(Connection.Connection(), DestSql, true));
    else
        query.reset(Cmp().QueryCreateIB(Connection.Database(), DestSql, true));
    SourceDs->Append();
    AssignDsRecord(query.get(), SourceDs, NotFieldName);
}

void TVtGenelCmpAlan::DuplicateDsRecord(db::TDataSet* Ds, const QStringList& NotFieldName)
{
    QList<Variant> values;
    for (db::TField* field : Ds->Fields())
        values.append(field->AsVariant());
    Ds->Append();
    for (int i = 0; i < Ds->FieldCount() && i < values.size(); ++i) {
        db::TField* field = Ds->Fields()[i];
        if (!NotFieldName.contains(field->FieldName(), Qt::CaseSensitive))
            field->SetAsVariant(values[i]);
    }
}

db::TDataSet* TVtGenelCmpAlan::DataSetClone(db::TDataSet* ASourceDS, db::TDataSet* ATargetDS, bool AllRecord,
                                            bool AutoPost, const QStringList& ANotFields,
                                            const TDataSetCloneAfterAppend& AAfterAppend,
                                            const TDataSetCloneFilter& AFilter)
{
    if (!ASourceDS)
        throw EArgumentException(u"DataSetClone: kaynak veri seti yok"_s);
    std::unique_ptr<db::TDataSet> made;
    if (!ATargetDS) {
        made = std::make_unique<db::TADMemTable>();
        for (db::TField* source : ASourceDS->Fields()) {
            if (ANotFields.contains(source->FieldName(), Qt::CaseSensitive))
                continue;
            std::unique_ptr<db::TField> field = db::CreateField(source->FieldClass());
            if (!field)
                continue;
            field->AssignProperties(*source);
            made->AddField(std::move(field));
        }
        ATargetDS = made.get();
    }
    {
        genel::TKontrolKilidi source(ASourceDS);
        genel::TKontrolKilidi target(ATargetDS);
        if (!ATargetDS->Active())
            ATargetDS->Open();
        if (AllRecord) {
            const db::TBookmark bookmark = ASourceDS->GetBookmark();
            ASourceDS->First();
            while (!ASourceDS->Eof()) {
                bool accept = true;
                if (AFilter)
                    AFilter(accept, ASourceDS);
                if (accept) {
                    ATargetDS->Append();
                    AssignDsRecord(ASourceDS, ATargetDS, ANotFields);
                    if (AAfterAppend)
                        AAfterAppend(ATargetDS);
                    ATargetDS->Post();
                }
                ASourceDS->Next();
            }
            ATargetDS->First();
            ASourceDS->GotoBookmark(bookmark);
        } else {
            if (!Yazilabilir(ATargetDS))
                ATargetDS->Edit();
            AssignDsRecord(ASourceDS, ATargetDS, ANotFields);
            if (AutoPost)
                ATargetDS->Post();
        }
    }
    return made ? made.release() : ATargetDS;
}

void TVtGenelCmpAlan::OzelAlanTanimCreate(db::TADConnection* Connection, db::TDataSet* FDataset, const QString& Modul,
                                          vcl::TDBGrid* Grid)
{
    const std::unique_ptr<TVtAdQuery> query(Cmp().QueryCreate(
        Connection,
        u"SELECT MODUL, OT.BLKODU BLTANIMKODU, UZUNLUK, VERITIPI, OT.BASLIK, SECENEKLER FROM OZELALANGRUP OG, "
        "OZELALANTANIM OT WHERE OG.BLKODU=OT.BLGRUPKODU AND MODUL="_s + QuotedStr(Modul),
        false));
    const bool memory = qobject_cast<TVtMemoryData*>(FDataset) != nullptr;
    for (query->First(); !query->Eof(); query->Next()) {
        const QString name = u"OZELALANTANIM_"_s + query->FieldByName(u"BLTANIMKODU"_s)->AsString();
        if (FDataset->FindField(name))
            continue;
        const int type = query->FieldByName(u"VERITIPI"_s)->AsInteger();
        // A type code the framework has no field for is left out rather than guessed.
        std::unique_ptr<db::TField> field = db::CreateField(OzelAlanSinifi(type, Cmp().DBIsUnicode(), memory));
        if (!field)
            continue;
        const QString title = query->FieldByName(u"BASLIK"_s)->AsString();
        if (field->DataType() == db::ftString || field->DataType() == db::ftWideString)
            field->SetSize(query->FieldByName(u"UZUNLUK"_s)->AsInteger());
        field->SetFieldName(name);
        field->SetFieldKind(db::fkData);
        field->SetDisplayLabel(title);
        FDataset->AddField(std::move(field));
        if (!Grid)
            continue;
        vcl::TColumn* column = Grid->Columns()->Add();
        column->SetFieldName(name);
        column->Title()->SetCaption(title);
        if (type == 4) {
            column->SetWidth(70);
        } else if (type == 5) {
            column->SetWidth(55);
            column->SetDropDownRows(99);
        }
        TStringList choices;
        choices.SetText(query->FieldByName(u"SECENEKLER"_s)->AsString());
        column->SetPickList(choices.ToStringList());
    }
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_alan)
{
    using namespace vt;
    rtti::Extend<TVtGenelCmp>(r)
        .Method("HassasiyetBul", &TVtGenelCmp::HassasiyetBul, "DispVar, EditVar, DecimalVar, BasamakSayisi").OfInstance()
        .Method("FieldHassAyarla", &TVtGenelCmp::FieldHassAyarla, "Field, DisplayFormat, EditFormat").OfInstance().AcceptsNil("Field")
        .Method("HassasiyetKopyala", &TVtGenelCmp::HassasiyetKopyala, "SourceDs, DestDs").OfInstance()
        .Method("FieldOldValueInt", &TVtGenelCmp::FieldOldValueInt, "Field, Default").OfInstance()
        .Method("DBDateValueAktar", &TVtGenelCmp::DBDateValueAktar, "Date: TDate").OfInstance()
        .Method("DBDateValueAktar2", &TVtGenelCmp::DBDateValueAktar2, "Field, Date: TDateTime").OfInstance()
        .Method("FieldToUnicode", &TVtGenelCmp::FieldToUnicode, "Form, ForceChange")
        .Method("FieldToUnicodeA", &TVtGenelCmp::FieldToUnicodeA, "AForm, aSourceField, aForceChange")
        // Usable without an instance, as the class library has it.
        .Method("StrToFieldClass",
                +[](const QString& FieldClass) -> const rtti::TRttiClass* {
                    const db::TFieldClass found = TVtGenelCmp::StrToFieldClass(FieldClass);
                    return found ? rtti::FindRttiClass(QString::fromLatin1(found->Name)) : nullptr;
                },
                "FieldClass")
        .Method("BlobGetPart", &TVtGenelCmp::BlobGetPart, "BlobField, BlockName").OfInstance()
        .Method("BlobSetPart", &TVtGenelCmp::BlobSetPart, "BlobField, BlockName, Value").OfInstance()
        .Method("AssignDsRecord", &TVtGenelCmp::AssignDsRecord, "SourceDs, DestDs, NotFieldName").OfInstance()
        .Method("ActiveAssignDsRecord", &TVtGenelCmp::ActiveAssignDsRecord,
                "Connection, SourceDs, DestSql, NotFieldName")
        .Method("DuplicateDsRecord", &TVtGenelCmp::DuplicateDsRecord, "Ds, NotFieldName").OfInstance()
        .Method("DataSetClone",
                [](TVtGenelCmp& AGenel, db::TDataSet* ASourceDS, db::TDataSet* ATargetDS, bool AllRecord,
                   bool AutoPost, const QStringList& ANotFields) {
                    return AGenel.DataSetClone(ASourceDS, ATargetDS, AllRecord, AutoPost, ANotFields);
                },
                "ASourceDS, ATargetDS, AllRecord, AutoPost, ANotFields").AcceptsNil("ATargetDS")
        .Method("OzelAlanTanimCreate", &TVtGenelCmp::OzelAlanTanimCreate, "Connection, FDataset, Modul, Grid").AcceptsNil("Grid");
}
