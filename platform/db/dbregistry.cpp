// The data-access classes in the class registry: data sets, fields, parameters, data sources,
// connections, transactions, the IBX faces and scripts, with their enumerations. This file also
// answers what class a data set or a field is, so the answer is the registry's everywhere.

#include "platform/db/adquery.h"
#include "platform/db/connection.h"
#include "platform/db/datasource.h"
#include "platform/db/dbconsts.h"
#include "platform/db/dberror.h"
#include "platform/db/dbrtti.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/ibdataset.h"
#include "platform/db/ibquery.h"
#include "platform/db/ibx.h"
#include "platform/db/memtable.h"
#include "platform/db/params.h"
#include "platform/db/script.h"
#include "platform/db/storedproc.h"
#include "platform/db/transaction.h"
#include "platform/rtti/classbuilder.h"
#include "platform/rtti/typinfo.h"

namespace vt::db {

using rtti::Class;
using rtti::TObjectRef;

// --- what class an object is ------------------------------------------------------------------

QString TDataSet::ClassName() const
{
    return rtti::ClassName(TObjectRef::Of(this));
}

bool TDataSet::InheritsFrom(const QString& className) const
{
    return rtti::InheritsFrom(TObjectRef::Of(this), className);
}

QString TField::ClassName() const
{
    return rtti::ClassName(TObjectRef::Of(this));
}

bool TField::InheritsFrom(const QString& className) const
{
    return rtti::InheritsFrom(TObjectRef::Of(this), className);
}

// --- fields' published properties by name -------------------------------------------------------

namespace {

// The class library's exceptions of property access reach the callers of the field layer as
// EDatabaseError, with the same text.
template <class F>
auto AsDatabaseError(F&& AFunction) -> decltype(AFunction())
{
    try {
        return AFunction();
    } catch (const rtti::EPropertyError& e) {
        DatabaseError(e.Message());
    } catch (const rtti::EPropertyConvertError& e) {
        DatabaseError(e.Message());
    }
}

}  // namespace

QStringList TField::PropertyNames() const
{
    return rtti::GetPropNames(TObjectRef::Of(this));
}

bool TField::HasProperty(const QString& name) const
{
    return rtti::IsPublishedProp(TObjectRef::Of(this), name);
}

Variant TField::GetPropValue(const QString& name) const
{
    return AsDatabaseError([&] { return rtti::GetPropValue(TObjectRef::Of(this), name); });
}

void TField::SetPropValue(const QString& name, const Variant& value)
{
    AsDatabaseError([&] { rtti::SetPropValue(TObjectRef::Of(this), name, value); });
}

namespace {

// --- enumerations -------------------------------------------------------------------------------

void DescribeTypes(rtti::TRegistrar& r)
{
    QStringList fieldTypes;
    for (int t = ftUnknown; t <= ftSingle; ++t)
        fieldTypes.append(QStringLiteral("ft") + FieldTypeName(TFieldType(t)));
    rtti::Enum<TFieldType>(r, "TFieldType", fieldTypes);
    rtti::Enum<TParamType>(r, "TParamType", {"ptUnknown", "ptInput", "ptOutput", "ptInputOutput", "ptResult"});
    rtti::Enum<TDataSetState>(r, "TDataSetState",
                              {"dsInactive", "dsBrowse", "dsEdit", "dsInsert", "dsSetKey", "dsCalcFields", "dsFilter",
                               "dsNewValue", "dsOldValue", "dsCurValue", "dsBlockRead", "dsInternalCalc", "dsOpening"});
    rtti::Enum<TFieldKind>(r, "TFieldKind", {"fkData", "fkCalculated", "fkLookup", "fkInternalCalc", "fkAggregate"});
    rtti::Enum<TAlignment>(r, "TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
    rtti::Enum<TProviderFlag>(r, "TProviderFlag", {"pfInUpdate", "pfInWhere", "pfInKey", "pfHidden"});
    rtti::SetOf<TProviderFlags>(r, "TProviderFlags", "TProviderFlag");
    rtti::Enum<TLocateOption>(r, "TLocateOption", {"loCaseInsensitive", "loPartialKey"});
    rtti::SetOf<TLocateOptions>(r, "TLocateOptions", "TLocateOption");
    rtti::Enum<TDataAction>(r, "TDataAction", {"daFail", "daAbort", "daRetry"});
    rtti::Enum<TUpdateStatus>(r, "TUpdateStatus", {"usUnmodified", "usModified", "usInserted", "usDeleted"});
    rtti::Enum<TUpdateKind>(r, "TUpdateKind", {"ukModify", "ukInsert", "ukDelete"});
    rtti::Enum<TUpdateAction>(r, "TUpdateAction", {"uaFail", "uaAbort", "uaSkip", "uaRetry", "uaApplied"});
    rtti::Enum<TLoadMode>(r, "TLoadMode", {"lmCopy", "lmAppend"});
    rtti::Enum<TADDAptReconcileAction>(r, "TADDAptReconcileAction", {"raSkip", "raAbort"});
    rtti::Enum<TADErrorAction>(r, "TADErrorAction", {"eaDefault", "eaFail", "eaSkip"});
    rtti::Enum<TADTxIsolation>(r, "TADTxIsolation",
                               {"xiUnspecified", "xiDirtyRead", "xiReadCommitted", "xiRepeatableRead", "xiSnapshot",
                                "xiSerializable"});

    rtti::Named<Exception>(r, "EDatabaseError", "DB").Parent("Exception");
    for (const char* name : {"EADDBEngineException", "EIBInterBaseError", "EIBClientError"})
        rtti::Named<Exception>(r, name, "DB").Parent("EDatabaseError");
}

// --- data sets ----------------------------------------------------------------------------------

void DescribeDataSets(rtti::TRegistrar& r)
{
    Class<TDataSet>(r, "TDataSet", "DB")
        .Parent("TComponent")
        .Property("Active", &TDataSet::Active, &TDataSet::SetActive)
        .Property("AutoCalcFields", &TDataSet::AutoCalcFields, &TDataSet::SetAutoCalcFields)
        .Event("BeforeOpen", &TDataSet::BeforeOpen, "TDataSetNotifyEvent", "DataSet")
        .Event("AfterOpen", &TDataSet::AfterOpen, "TDataSetNotifyEvent", "DataSet")
        .Event("BeforeClose", &TDataSet::BeforeClose, "TDataSetNotifyEvent", "DataSet")
        .Event("AfterClose", &TDataSet::AfterClose, "TDataSetNotifyEvent", "DataSet")
        .Event("BeforeInsert", &TDataSet::BeforeInsert, "TDataSetNotifyEvent", "DataSet")
        .Event("AfterInsert", &TDataSet::AfterInsert, "TDataSetNotifyEvent", "DataSet")
        .Event("BeforeEdit", &TDataSet::BeforeEdit, "TDataSetNotifyEvent", "DataSet")
        .Event("AfterEdit", &TDataSet::AfterEdit, "TDataSetNotifyEvent", "DataSet")
        .Event("BeforePost", &TDataSet::BeforePost, "TDataSetNotifyEvent", "DataSet")
        .Event("AfterPost", &TDataSet::AfterPost, "TDataSetNotifyEvent", "DataSet")
        .Event("BeforeCancel", &TDataSet::BeforeCancel, "TDataSetNotifyEvent", "DataSet")
        .Event("AfterCancel", &TDataSet::AfterCancel, "TDataSetNotifyEvent", "DataSet")
        .Event("BeforeDelete", &TDataSet::BeforeDelete, "TDataSetNotifyEvent", "DataSet")
        .Event("AfterDelete", &TDataSet::AfterDelete, "TDataSetNotifyEvent", "DataSet")
        .Event("BeforeScroll", &TDataSet::BeforeScroll, "TDataSetNotifyEvent", "DataSet")
        .Event("AfterScroll", &TDataSet::AfterScroll, "TDataSetNotifyEvent", "DataSet")
        .Event("BeforeRefresh", &TDataSet::BeforeRefresh, "TDataSetNotifyEvent", "DataSet")
        .Event("AfterRefresh", &TDataSet::AfterRefresh, "TDataSetNotifyEvent", "DataSet")
        .Event("OnCalcFields", &TDataSet::OnCalcFields, "TDataSetNotifyEvent", "DataSet")
        .Event("OnDeleteError", &TDataSet::OnDeleteError, "TDataSetErrorEvent", "DataSet, E: EDatabaseError, Action")
        .Event("OnEditError", &TDataSet::OnEditError, "TDataSetErrorEvent", "DataSet, E: EDatabaseError, Action")
        .Event("OnNewRecord", &TDataSet::OnNewRecord, "TDataSetNotifyEvent", "DataSet")
        .Event("OnPostError", &TDataSet::OnPostError, "TDataSetErrorEvent", "DataSet, E: EDatabaseError, Action")
        .Event("OnUpdateError", &TDataSet::OnUpdateError, "TUpdateErrorEvent", "DataSet, E: EDatabaseError, UpdateKind, UpdateAction")
        .Property("State", &TDataSet::State).Public()
        .Property("Bof", &TDataSet::Bof).Public()
        .Property("Eof", &TDataSet::Eof).Public()
        .Property("RecNo", &TDataSet::RecNo, &TDataSet::SetRecNo).Public()
        .Property("RecordCount", &TDataSet::RecordCount).Public()
        .Property("Modified", &TDataSet::Modified).Public()
        .Property("CanModify", &TDataSet::CanModify).Public()
        .Property("ReadOnly", &TDataSet::ReadOnly, &TDataSet::SetReadOnly).Public()
        .Property("FieldCount", &TDataSet::FieldCount).Public()
        .Property("Fields", [](TDataSet& d) -> TFields& { return d.Fields(); }).Public()
        .Property("FieldDefs", [](TDataSet& d) -> TFieldDefs& { return d.FieldDefs(); }).Public()
        .Property("DefaultFields", &TDataSet::DefaultFields).Public()
        .Property("Bookmark", &TDataSet::Bookmark, &TDataSet::SetBookmark).Public()
        .Property("CachedUpdates", &TDataSet::CachedUpdates, &TDataSet::SetCachedUpdates).Public()
        .Property("UpdatesPending", &TDataSet::UpdatesPending).Public()
        .Property("UpdateStatus", &TDataSet::UpdateStatus).Public()
        .Method("Open", &TDataSet::Open)
        .Method("Close", &TDataSet::Close)
        .Method("Refresh", &TDataSet::Refresh)
        .Method("First", &TDataSet::First)
        .Method("Last", &TDataSet::Last)
        .Method("Next", &TDataSet::Next)
        .Method("Prior", &TDataSet::Prior)
        .Method("MoveBy", &TDataSet::MoveBy, "Distance")
        .Method("IsEmpty", &TDataSet::IsEmpty)
        .Method("Append", &TDataSet::Append)
        .Method("Insert", &TDataSet::Insert)
        .Method("Edit", &TDataSet::Edit)
        .Method("Post", &TDataSet::Post)
        .Method("Cancel", &TDataSet::Cancel)
        .Method("Delete", &TDataSet::Delete)
        .Method("CheckBrowseMode", &TDataSet::CheckBrowseMode)
        .Method("UpdateRecord", &TDataSet::UpdateRecord)
        .Method("ClearFields", &TDataSet::ClearFields)
        .Method("AppendRecord", &TDataSet::AppendRecord, "Values")
        .Method("InsertRecord", &TDataSet::InsertRecord, "Values")
        .Method("Locate", &TDataSet::Locate, "KeyFields, KeyValues, Options = []")
        .Method("Lookup", &TDataSet::Lookup, "KeyFields, KeyValues, ResultFields")
        .Method("DisableControls", &TDataSet::DisableControls)
        .Method("EnableControls", &TDataSet::EnableControls)
        .Method("ControlsDisabled", &TDataSet::ControlsDisabled)
        .Method("FieldByName", &TDataSet::FieldByName, "FieldName")
        .Method("FindField", &TDataSet::FindField, "FieldName")
        .Method("GetFieldNames", [](const TDataSet& d, TStringList* list) { list->Assign(d.GetFieldNames()); }, "List")
        .Method("GetBookmark", &TDataSet::GetBookmark)
        .Method("GotoBookmark", &TDataSet::GotoBookmark, "Bookmark")
        .Method("BookmarkValid", &TDataSet::BookmarkValid, "Bookmark")
        .Method("CompareBookmarks", &TDataSet::CompareBookmarks, "Bookmark1, Bookmark2")
        .Method("ApplyUpdates", &TDataSet::ApplyUpdates, "MaxErrors = -1")
        .Method("CommitUpdates", &TDataSet::CommitUpdates)
        .Method("CancelUpdates", &TDataSet::CancelUpdates);

    Class<TMemTable>(r, "TMemTable", "DB")
        .Parent("TDataSet")
        .Method("CreateDataSet", &TMemTable::CreateDataSet)
        .Method("EmptyTable", &TMemTable::EmptyTable)
        .Method("LoadFromDataSet", &TMemTable::LoadFromDataSet, "Source, RecordCount = -1, Mode = lmCopy")
        .Method("CopyFromDataSet", &TMemTable::CopyFromDataSet, "Source");
    Class<TADMemTable>(r, "TADMemTable", "uADCompClient").Parent("TMemTable");
    Class<TJvMemoryData>(r, "TJvMemoryData", "JvMemoryDataset").Parent("TMemTable");

    Class<TCustomQuery>(r, "TCustomQuery", "DB")
        .Parent("TDataSet")
        .Property("SQL", [](TCustomQuery& q) -> TStringList& { return q.SQL(); },
                  [](TCustomQuery& q, TStringList* v) { q.SQL().Assign(v ? v->ToStringList() : QStringList()); })
        .Property("Params", [](TCustomQuery& q) -> TParams& { return q.Params(); })
        .Property("UniDirectional", &TCustomQuery::UniDirectional, &TCustomQuery::SetUniDirectional).Public()
        .Property("ParamCount", &TCustomQuery::ParamCount).Public()
        .Property("Prepared", &TCustomQuery::Prepared).Public()
        .Property("RowsAffected", &TCustomQuery::RowsAffected).Public()
        .Method("ParamByName", &TCustomQuery::ParamByName, "Value")
        .Method("FindParam", &TCustomQuery::FindParam, "Value")
        .Method("Prepare", &TCustomQuery::Prepare)
        .Method("Unprepare", &TCustomQuery::Unprepare)
        .Method("ExecSQL", &TCustomQuery::ExecSQL);

    rtti::Named(r, "TADCustomQuery", "uADCompClient").Parent("TADRdbmsDataSet");
    rtti::Named(r, "TADRdbmsDataSet", "uADCompClient").Parent("TADAdaptedDataSet");
    rtti::Named(r, "TADAdaptedDataSet", "uADCompDataSet").Parent("TADDataSet");
    rtti::Named(r, "TADDataSet", "uADCompDataSet").Parent("TCustomQuery");
    Class<TADQuery>(r, "TADQuery", "uADCompClient")
        .Parent("TADCustomQuery")
        .Property("Connection", &TADQuery::Connection, &TADQuery::SetConnection).AcceptsNil()
        .Property("Transaction", &TADQuery::Transaction, &TADQuery::SetTransaction).AcceptsNil()
        .Property("IndexName", &TADQuery::IndexName, &TADQuery::SetIndexName)
        .Property("CachedUpdates", &TDataSet::CachedUpdates, &TDataSet::SetCachedUpdates)
        .Event("BeforeExecute", &TADQuery::BeforeExecute, "TDataSetNotifyEvent", "DataSet")
        .Event("AfterExecute", &TADQuery::AfterExecute, "TDataSetNotifyEvent", "DataSet")
        .Event("OnExecuteError", &TADQuery::OnExecuteError, "TADExecuteErrorEvent", "ASender, AException: EDatabaseError")
        .Event("OnReconcileError", &TADQuery::OnReconcileError, "TADReconcileErrorEvent",
               "DataSet, E: EDatabaseError, UpdateKind, Action")
        .Method("Reconcile", &TADQuery::Reconcile);

    Class<TADStoredProc>(r, "TADStoredProc", "uADCompClient")
        .Parent("TADRdbmsDataSet")
        .Property("Connection", &TADQuery::Connection, &TADQuery::SetConnection).AcceptsNil()
        .Property("Transaction", &TADQuery::Transaction, &TADQuery::SetTransaction).AcceptsNil()
        .Property("StoredProcName", &TADStoredProc::StoredProcName, &TADStoredProc::SetStoredProcName)
        .Method("Prepare", &TADStoredProc::PrepareProc)
        .Method("ExecProc", &TADStoredProc::ExecProc)
        .Method("ParamByName", &TADStoredProc::ParamByName, "Value");

    rtti::Named(r, "TIBCustomDataSet", "IBCustomDataSet").Parent("TCustomQuery");
    Class<TIBQuery>(r, "TIBQuery", "IBQuery")
        .Parent("TIBCustomDataSet")
        .Property("Database", &TIBQuery::Database, &TIBQuery::SetDatabase).AcceptsNil()
        .Property("Transaction", &TIBQuery::Transaction, &TIBQuery::SetTransaction).AcceptsNil();
    Class<TIBDataSet>(r, "TIBDataSet", "IBCustomDataSet")
        .Parent("TIBCustomDataSet")
        .Property("Database", &TIBQuery::Database, &TIBQuery::SetDatabase).AcceptsNil()
        .Property("Transaction", &TIBQuery::Transaction, &TIBQuery::SetTransaction).AcceptsNil()
        .Property("SelectSQL", [](TIBDataSet& d) -> TStringList& { return d.SelectSQL(); },
                  [](TIBDataSet& d, TStringList* v) { d.SelectSQL().Assign(v ? v->ToStringList() : QStringList()); })
        .Property("InsertSQL", [](TIBDataSet& d) -> TStringList& { return d.InsertSQL(); },
                  [](TIBDataSet& d, TStringList* v) { d.InsertSQL().Assign(v ? v->ToStringList() : QStringList()); })
        .Property("ModifySQL", [](TIBDataSet& d) -> TStringList& { return d.ModifySQL(); },
                  [](TIBDataSet& d, TStringList* v) { d.ModifySQL().Assign(v ? v->ToStringList() : QStringList()); })
        .Property("DeleteSQL", [](TIBDataSet& d) -> TStringList& { return d.DeleteSQL(); },
                  [](TIBDataSet& d, TStringList* v) { d.DeleteSQL().Assign(v ? v->ToStringList() : QStringList()); })
        .Property("RefreshSQL", [](TIBDataSet& d) -> TStringList& { return d.RefreshSQL(); },
                  [](TIBDataSet& d, TStringList* v) { d.RefreshSQL().Assign(v ? v->ToStringList() : QStringList()); })
        .Property("CachedUpdates", &TDataSet::CachedUpdates, &TDataSet::SetCachedUpdates);

    Class<TDataSource>(r, "TDataSource", "DB")
        .Parent("TComponent")
        .Property("AutoEdit", &TDataSource::AutoEdit, &TDataSource::SetAutoEdit)
        .Property("DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet).AcceptsNil()
        .Property("Enabled", &TDataSource::Enabled, &TDataSource::SetEnabled)
        .Event("OnDataChange", &TDataSource::OnDataChange, "TDataChangeEvent", "Sender, Field")
        .Event("OnStateChange", &TDataSource::OnStateChange, "TNotifyEvent", "Sender")
        .Event("OnUpdateData", &TDataSource::OnUpdateData, "TNotifyEvent", "Sender")
        .Property("State", &TDataSource::State).Public()
        .Method("Edit", &TDataSource::Edit);
}

// --- fields -------------------------------------------------------------------------------------

// A field class with its Delphi parent and factory from the field layer's own table.
template <class F>
rtti::TClassBuilder<F> FieldClass(rtti::TRegistrar& r)
{
    auto builder = Class<F>(r, F::ClassInfo.Name, "DB");
    builder.Parent(F::ClassInfo.Parent ? F::ClassInfo.Parent->Name : "TComponent");
    if (F::ClassInfo.Create) {
        builder.Factory([] { return F::ClassInfo.Create().release(); });
        rtti::RegisterClass(&builder.Class());
    } else {
        builder.Abstract();
    }
    return builder;
}

template <class F>
void FloatProperties(rtti::TClassBuilder<F>&& AClass)
{
    AClass.Property("Currency", &TFloatField::Currency, &TFloatField::SetCurrency)
        .Property("MaxValue", &TFloatField::MaxValue, &TFloatField::SetMaxValue)
        .Property("MinValue", &TFloatField::MinValue, &TFloatField::SetMinValue)
        .Property("Precision", &TFloatField::Precision, &TFloatField::SetPrecision);
}

template <class F>
void IntegerRange(rtti::TClassBuilder<F>&& AClass)
{
    AClass.Property("MaxValue", &TIntegerFieldBase::MaxValue, &TIntegerFieldBase::SetMaxValue)
        .Property("MinValue", &TIntegerFieldBase::MinValue, &TIntegerFieldBase::SetMinValue);
}

void DescribeFields(rtti::TRegistrar& r)
{
    rtti::TRootFamily& family = r.Family(typeid(TField));
    family.ClassOf = [](void* root) {
        return rtti::FindRttiClass(QString::fromLatin1(static_cast<TField*>(root)->FieldClass()->Name));
    };
    family.Free = [](void* root) { delete static_cast<TField*>(root); };
    family.GetName = [](void* root) { return static_cast<TField*>(root)->Name(); };
    family.SetName = [](void* root, const QString& name) { static_cast<TField*>(root)->SetName(name); };
    family.GetTag = [](void* root) { return qint64(static_cast<TField*>(root)->Tag()); };
    family.SetTag = [](void* root, qint64 tag) { static_cast<TField*>(root)->SetTag(qintptr(tag)); };

    FieldClass<TField>(r)
        .Property("Alignment", &TField::Alignment, &TField::SetAlignment)
        .Property("DisplayLabel", &TField::DisplayLabel, &TField::SetDisplayLabel)
        .Property("DisplayWidth", &TField::DisplayWidth, &TField::SetDisplayWidth)
        .Property("EditMask", &TField::EditMask, &TField::SetEditMask)
        .Property("FieldKind", &TField::FieldKind, &TField::SetFieldKind)
        .Property("FieldName", &TField::FieldName, &TField::SetFieldName)
        .Property("KeyFields", &TField::KeyFields, &TField::SetKeyFields)
        .Property("LookupDataSet", &TField::LookupDataSet, &TField::SetLookupDataSet).AcceptsNil()
        .Property("LookupKeyFields", &TField::LookupKeyFields, &TField::SetLookupKeyFields)
        .Property("LookupResultField", &TField::LookupResultField, &TField::SetLookupResultField)
        .Property("Origin", &TField::Origin, &TField::SetOrigin)
        .Property("ProviderFlags", &TField::ProviderFlags, &TField::SetProviderFlags)
        .Property("ReadOnly", &TField::ReadOnly, &TField::SetReadOnly)
        .Property("Required", &TField::Required, &TField::SetRequired)
        .Property("Transliterate", &TField::Transliterate, &TField::SetTransliterate)
        .Property("Visible", &TField::Visible, &TField::SetVisible)
        .Event("OnChange", &TField::OnChange, "TFieldNotifyEvent", "Sender")
        .Event("OnGetText", &TField::OnGetText, "TFieldGetTextEvent", "Sender, Text, DisplayText")
        .Event("OnSetText", &TField::OnSetText, "TFieldSetTextEvent", "Sender, Text")
        .Event("OnValidate", &TField::OnValidate, "TFieldNotifyEvent", "Sender")
        .Property("Size", &TField::Size, &TField::SetSize).Public()
        .Property("DataSet", &TField::DataSet).Public()
        .Property("DataType", &TField::DataType).Public()
        .Property("Index", &TField::Index, &TField::SetIndex).Public()
        .Property("FieldNo", &TField::FieldNo).Public()
        .Property("IsNull", &TField::IsNull).Public()
        .Property("Calculated", &TField::Calculated).Public()
        .Property("Lookup", &TField::Lookup).Public()
        .Property("CanModify", &TField::CanModify).Public()
        .Property("ValidChars", &TField::ValidChars, &TField::SetValidChars).Public()
        .Property("DisplayName", &TField::DisplayName).Public()
        .Property("Value", &TField::Value, &TField::SetValue).Public()
        .Property("AsVariant", &TField::AsVariant, &TField::SetAsVariant).Public()
        .Property("AsString", &TField::AsString, &TField::SetAsString).Public()
        .Property("AsInteger", &TField::AsInteger, &TField::SetAsInteger).Public()
        .Property("AsLargeInt", &TField::AsLargeInt, &TField::SetAsLargeInt).Public()
        .Property("AsFloat", &TField::AsFloat, &TField::SetAsFloat).Public()
        .Property("AsCurrency", &TField::AsCurrency, &TField::SetAsCurrency).Public()
        .Property("AsDateTime", &TField::AsDateTime, &TField::SetAsDateTime).Public().Type("TDateTime")
        .Property("AsBoolean", &TField::AsBoolean, &TField::SetAsBoolean).Public()
        .Property("OldValue", &TField::OldValue).Public()
        .Property("DisplayText", &TField::DisplayText).Public()
        .Property("Text", &TField::Text, &TField::SetText).Public()
        .Method("Clear", &TField::Clear)
        .Method("FocusControl", &TField::FocusControl)
        .Method("IsValidChar", &TField::IsValidChar, "InputChar")
        // The class library's TField.Assign clears the field for nil.
        .Method(
            "Assign",
            [](TField& f, TField* source) {
                if (source)
                    f.AssignValue(*source);
                else
                    f.Clear();
            },
            "Source")
        .AcceptsNil("Source");

    FieldClass<TStringField>(r).Property("Size", &TField::Size, &TField::SetSize);
    FieldClass<TWideStringField>(r);
    FieldClass<TGuidField>(r);
    FieldClass<TNumericField>(r)
        .Property("DisplayFormat", &TNumericField::DisplayFormat, &TNumericField::SetDisplayFormat)
        .Property("EditFormat", &TNumericField::EditFormat, &TNumericField::SetEditFormat);
    IntegerRange(FieldClass<TIntegerField>(r));
    FieldClass<TSmallintField>(r);
    FieldClass<TShortintField>(r);
    FieldClass<TByteField>(r);
    FieldClass<TWordField>(r);
    FieldClass<TAutoIncField>(r);
    IntegerRange(FieldClass<TLargeintField>(r));
    IntegerRange(FieldClass<TLongWordField>(r));
    FloatProperties(FieldClass<TFloatField>(r));
    FieldClass<TCurrencyField>(r);
    FloatProperties(FieldClass<TExtendedField>(r));
    FloatProperties(FieldClass<TSingleField>(r));
    FieldClass<TBCDField>(r)
        .Property("Currency", &TBCDField::Currency, &TBCDField::SetCurrency)
        .Property("Precision", &TBCDField::Precision, &TBCDField::SetPrecision)
        .Property("Size", &TField::Size, &TField::SetSize);
    FieldClass<TFMTBCDField>(r)
        .Property("Currency", &TFloatField::Currency, &TFloatField::SetCurrency)
        .Property("Precision", &TFloatField::Precision, &TFloatField::SetPrecision)
        .Property("Size", &TField::Size, &TField::SetSize);
    FieldClass<TBooleanField>(r).Property("DisplayValues", &TBooleanField::DisplayValues,
                                          &TBooleanField::SetDisplayValues);
    FieldClass<TDateTimeField>(r).Property("DisplayFormat", &TDateTimeField::DisplayFormat,
                                           &TDateTimeField::SetDisplayFormat);
    FieldClass<TDateField>(r);
    FieldClass<TTimeField>(r);
    FieldClass<TSQLTimeStampField>(r).Property("DisplayFormat", &TDateTimeField::DisplayFormat,
                                               &TDateTimeField::SetDisplayFormat);
    FieldClass<TSQLTimeStampOffsetField>(r);
    FieldClass<TBinaryField>(r).Property("Size", &TField::Size, &TField::SetSize);
    FieldClass<TBytesField>(r);
    FieldClass<TVarBytesField>(r);
    FieldClass<TBlobField>(r)
        .Property("Size", &TField::Size, &TField::SetSize)
        .Property("BlobSize", &TBlobField::BlobSize).Public()
        .Method("LoadFromFile", &TBlobField::LoadFromFile, "FileName")
        .Method("SaveToFile", &TBlobField::SaveToFile, "FileName");
    FieldClass<TMemoField>(r);
    FieldClass<TWideMemoField>(r);
    FieldClass<TGraphicField>(r);
    FieldClass<TVariantField>(r);
    FieldClass<TObjectField>(r);
    FieldClass<TADTField>(r);
    FieldClass<TArrayField>(r);
    FieldClass<TDataSetField>(r);
    FieldClass<TReferenceField>(r);
    FieldClass<TInterfaceField>(r);
    FieldClass<TIDispatchField>(r);

    r.Family(typeid(TFieldDef)).Free = [](void* root) { delete static_cast<TFieldDef*>(root); };
    Class<TFields>(r, "TFields", "DB")
        .Parent("TObject")
        .Property("Count", &TFields::Count).Public()
        .Method("FieldByName", &TFields::FieldByName, "FieldName")
        .Method("FindField", &TFields::FindField, "FieldName")
        .Method("IndexOf", &TFields::IndexOf, "Field").AcceptsNil("Field");
    Class<TFieldDef>(r, "TFieldDef", "DB")
        .Parent("TCollectionItem")
        .Field("Name", &TFieldDef::Name)
        .Field("DataType", &TFieldDef::DataType)
        .Field("Size", &TFieldDef::Size)
        .Field("Precision", &TFieldDef::Precision)
        .Field("Required", &TFieldDef::Required)
        .Method("CreateField", &TFieldDef::CreateField, "Owner");
    Class<TFieldDefs>(r, "TFieldDefs", "DB")
        .Parent("TCollection")
        .Property("Count", &TFieldDefs::Count).Public()
        .Method("Add", &TFieldDefs::Add, "Name, DataType, Size = 0, Required = False")
        .Method("Find", &TFieldDefs::Find, "Name")
        .Method("IndexOf", &TFieldDefs::IndexOf, "Name")
        .Method("Clear", &TFieldDefs::Clear)
        .Method("Update", &TFieldDefs::Update);
    rtti::Named<TFieldDef>(r, "TCollectionItem", "Classes").Parent("TPersistent");
    rtti::Named<TFieldDefs>(r, "TCollection", "Classes").Parent("TPersistent");
}

// --- parameters, connections, transactions, scripts ----------------------------------------------

void DescribeParams(rtti::TRegistrar& r)
{
    rtti::TRootFamily& family = r.Family(typeid(TParam));
    family.Free = [](void* root) { delete static_cast<TParam*>(root); };
    family.GetName = [](void* root) { return static_cast<TParam*>(root)->Name(); };
    family.SetName = [](void* root, const QString& name) { static_cast<TParam*>(root)->SetName(name); };
    Class<TParam>(r, "TParam", "DB")
        .Parent("TCollectionItem")
        .Property("Name", &TParam::Name, &TParam::SetName)
        .Property("DataType", &TParam::DataType, &TParam::SetDataType)
        .Property("ParamType", &TParam::ParamType, &TParam::SetParamType)
        .Property("Size", &TParam::Size, &TParam::SetSize)
        .Property("Precision", &TParam::Precision, &TParam::SetPrecision)
        .Property("NumericScale", &TParam::NumericScale, &TParam::SetNumericScale)
        .Property("Value", &TParam::Value, &TParam::SetValue)
        .Property("Bound", &TParam::Bound, &TParam::SetBound).Public()
        .Property("IsNull", &TParam::IsNull).Public()
        .Property("AsString", &TParam::AsString, &TParam::SetAsString).Public()
        .Property("AsWideString", &TParam::AsWideString, &TParam::SetAsWideString).Public()
        .Property("AsMemo", &TParam::AsMemo, &TParam::SetAsMemo).Public()
        .Property("AsInteger", &TParam::AsInteger, &TParam::SetAsInteger).Public()
        .Property("AsSmallInt", &TParam::AsInteger, &TParam::SetAsSmallInt).Public()
        .Property("AsWord", &TParam::AsInteger, &TParam::SetAsWord).Public()
        .Property("AsLargeInt", &TParam::AsLargeInt, &TParam::SetAsLargeInt).Public()
        .Property("AsFloat", &TParam::AsFloat, &TParam::SetAsFloat).Public()
        .Property("AsCurrency", &TParam::AsCurrency, &TParam::SetAsCurrency).Public()
        .Property("AsBCD", &TParam::AsBCD, &TParam::SetAsBCD).Public()
        .Property("AsBoolean", &TParam::AsBoolean, &TParam::SetAsBoolean).Public()
        .Property("AsDateTime", &TParam::AsDateTime, &TParam::SetAsDateTime).Public().Type("TDateTime")
        .Property("AsDate", &TParam::AsDate, &TParam::SetAsDate).Public().Type("TDate")
        .Property("AsTime", &TParam::AsTime, &TParam::SetAsTime).Public().Type("TTime")
        .Property("AsSQLTimeStamp", &TParam::AsSQLTimeStamp, &TParam::SetAsSQLTimeStamp).Public().Type("TDateTime")
        .Property("AsBlob", &TParam::AsBlob, &TParam::SetAsBlob).Public()
        .Method("Clear", &TParam::Clear)
        .Method("AssignField", &TParam::AssignField, "Field")
        .Method("AssignFieldValue", &TParam::AssignFieldValue, "Field, Value")
        .Method("Assign", &TParam::Assign, "Source");
    r.Family(typeid(TParams)).Free = [](void* root) { delete static_cast<TParams*>(root); };
    Class<TParams>(r, "TParams", "DB")
        .Parent("TCollection")
        .Property("Count", &TParams::Count).Public()
        .Method("Items", &TParams::Items, "Index")
        .Method("CreateParam", &TParams::CreateParam, "FldType, ParamName, ParamType = ptInput")
        .Method("FindParam", &TParams::FindParam, "Value")
        .Method("ParamByName", &TParams::ParamByName, "Value")
        .Method("Clear", &TParams::Clear)
        .Method("AssignValues", &TParams::AssignValues, "Value")
        .Method("Assign", &TParams::Assign, "Source");
}

void DescribeConnections(rtti::TRegistrar& r)
{
    r.Family(typeid(TADConnection)).Free = [](void* root) { delete static_cast<TADConnection*>(root); };
    r.Family(typeid(TIBDatabase)).Free = [](void* root) { delete static_cast<TIBDatabase*>(root); };
    r.Family(typeid(TIBTransaction)).Free = [](void* root) { delete static_cast<TIBTransaction*>(root); };
    r.Family(typeid(TIBSQL)).Free = [](void* root) { delete static_cast<TIBSQL*>(root); };
    r.Family(typeid(TADScript)).Free = [](void* root) { delete static_cast<TADScript*>(root); };

    rtti::Named<TADConnection>(r, "TADCustomConnection", "uADCompClient").Parent("TComponent");
    Class<TADConnection>(r, "TADConnection", "uADCompClient")
        .Parent("TADCustomConnection")
        .Property("Params", [](TADConnection& c) -> TStringList& { return c.Params(); },
                  [](TADConnection& c, TStringList* v) { c.Params().Assign(v ? v->ToStringList() : QStringList()); })
        .Property("DriverName", &TADConnection::DriverName, &TADConnection::SetDriverName)
        .Property("Connected", &TADConnection::Connected, &TADConnection::SetConnected)
        .Property("LoginPrompt", &TADConnection::LoginPrompt, &TADConnection::SetLoginPrompt)
        .Property("AutoConnect", &TADConnection::AutoConnect, &TADConnection::SetAutoConnect)
        .Event("BeforeConnect", &TADConnection::BeforeConnect, "TNotifyEvent", "Sender")
        .Event("AfterConnect", &TADConnection::AfterConnect, "TNotifyEvent", "Sender")
        .Event("BeforeDisconnect", &TADConnection::BeforeDisconnect, "TNotifyEvent", "Sender")
        .Event("AfterDisconnect", &TADConnection::AfterDisconnect, "TNotifyEvent", "Sender")
        .Event("OnError", &TADConnection::OnError, "TADErrorEvent", "ASender, AException: EDatabaseError")
        .Property("Transaction", &TADConnection::Transaction).Public()
        .Property("InTransaction", &TADConnection::InTransaction).Public()
        .Method("Open", &TADConnection::Open)
        .Method("Close", &TADConnection::Close)
        .Method("StartTransaction", &TADConnection::StartTransaction)
        .Method("Commit", &TADConnection::Commit)
        .Method("Rollback", &TADConnection::Rollback)
        .Method("CommitRetaining", &TADConnection::CommitRetaining)
        .Method("RollbackRetaining", &TADConnection::RollbackRetaining)
        .Method("ExecSQL", [](TADConnection& c, const QString& sql) { return c.ExecSQL(sql); }, "ASQL")
        .Method("ExecSQLScalar", [](TADConnection& c, const QString& sql) { return c.ExecSQLScalar(sql); }, "ASQL")
        .Method("ServerVersion", &TADConnection::ServerVersion);
    Class<TADTransaction>(r, "TADTransaction", "uADCompClient")
        .Parent("TComponent")
        .Property("Connection", &TADTransaction::Connection)
        .Property("Active", &TADTransaction::Active).Public()
        .Method("StartTransaction", &TADTransaction::StartTransaction)
        .Method("Commit", &TADTransaction::Commit)
        .Method("Rollback", &TADTransaction::Rollback)
        .Method("CommitRetaining", &TADTransaction::CommitRetaining)
        .Method("RollbackRetaining", &TADTransaction::RollbackRetaining);
    Class<TADScript>(r, "TADScript", "uADCompScript")
        .Parent("TComponent")
        .Property("Connection", &TADScript::Connection, &TADScript::SetConnection).AcceptsNil()
        .Event("OnProgress", &TADScript::OnProgress, "TADScriptProgressEvent", "ASender, ADone, ATotal")
        .Property("TotalJobDone", &TADScript::TotalJobDone).Public()
        .Property("TotalErrors", &TADScript::TotalErrors).Public()
        .Method("ExecuteAll", &TADScript::ExecuteAll)
        .Method("ExecuteScript", &TADScript::ExecuteScript, "AText");

    Class<TIBDatabase>(r, "TIBDatabase", "IBDatabase")
        .Parent("TComponent")
        .Property("DatabaseName", &TIBDatabase::DatabaseName, &TIBDatabase::SetDatabaseName)
        .Property("Params", [](TIBDatabase& d) -> TStringList& { return d.Params(); },
                  [](TIBDatabase& d, TStringList* v) { d.Params().Assign(v ? v->ToStringList() : QStringList()); })
        .Property("LoginPrompt", &TIBDatabase::LoginPrompt, &TIBDatabase::SetLoginPrompt)
        .Property("Connected", &TIBDatabase::Connected, &TIBDatabase::SetConnected)
        .Property("DefaultTransaction", &TIBDatabase::DefaultTransaction, &TIBDatabase::SetDefaultTransaction).AcceptsNil()
        .Method("Open", &TIBDatabase::Open)
        .Method("Close", &TIBDatabase::Close)
        .Method("EngineVersion", &TIBDatabase::EngineVersion);
    Class<TIBTransaction>(r, "TIBTransaction", "IBDatabase")
        .Parent("TComponent")
        .Property("DefaultDatabase", &TIBTransaction::DefaultDatabase, &TIBTransaction::SetDefaultDatabase).AcceptsNil()
        .Property("Params", [](TIBTransaction& t) -> TStringList& { return t.Params(); },
                  [](TIBTransaction& t, TStringList* v) { t.Params().Assign(v ? v->ToStringList() : QStringList()); })
        .Property("Active", &TIBTransaction::Active, &TIBTransaction::SetActive)
        .Property("InTransaction", &TIBTransaction::InTransaction).Public()
        .Method("StartTransaction", &TIBTransaction::StartTransaction)
        .Method("Commit", &TIBTransaction::Commit)
        .Method("Rollback", &TIBTransaction::Rollback)
        .Method("CommitRetaining", &TIBTransaction::CommitRetaining)
        .Method("RollbackRetaining", &TIBTransaction::RollbackRetaining);
    Class<TIBSQL>(r, "TIBSQL", "IBSQL")
        .Parent("TComponent")
        .Property("Database", &TIBSQL::Database, &TIBSQL::SetDatabase).AcceptsNil()
        .Property("Transaction", &TIBSQL::Transaction, &TIBSQL::SetTransaction).AcceptsNil()
        .Property("SQL", [](TIBSQL& s) -> TStringList& { return s.SQL(); },
                  [](TIBSQL& s, TStringList* v) { s.SQL().Assign(v ? v->ToStringList() : QStringList()); })
        .Property("Open", &TIBSQL::Open).Public()
        .Property("Eof", &TIBSQL::Eof).Public()
        .Property("Bof", &TIBSQL::Bof).Public()
        .Property("RowsAffected", &TIBSQL::RowsAffected).Public()
        .Property("RecordCount", &TIBSQL::RecordCount).Public()
        .Property("FieldCount", &TIBSQL::FieldCount).Public()
        .Method("SetParam", &TIBSQL::SetParam, "Name, Value")
        .Method("ExecQuery", &TIBSQL::ExecQuery)
        .Method("Close", &TIBSQL::Close)
        .Method("Next", &TIBSQL::Next);
}

}  // namespace

VT_RTTI_REGISTRATION(db)
{
    DescribeTypes(r);
    DescribeDataSets(r);
    DescribeFields(r);
    DescribeParams(r);
    DescribeConnections(r);
    for (const char* name : {"TDataSet", "TMemTable", "TADMemTable", "TJvMemoryData", "TADQuery", "TADStoredProc", "TIBQuery", "TIBDataSet",
                             "TDataSource", "TADConnection", "TADTransaction", "TADScript", "TIBDatabase",
                             "TIBTransaction", "TIBSQL", "TParam", "TParams"})
        rtti::RegisterClass(rtti::FindRttiClass(QString::fromLatin1(name)));
}

}  // namespace vt::db
