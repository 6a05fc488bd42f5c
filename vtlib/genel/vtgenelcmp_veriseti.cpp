// The data-set family of TVtGenelCmp: re-opening with parameters, locating, state checks,
// deleting, temporary tables and the edit form's record navigation.
#include "vtlib/genel/vtgenelcmp_veriseti.h"

#include "vtlib/genel/vtgenelcmp.h"

#include "vtlib/core/data/vtadquery.h"

#include "platform/db/adquery.h"
#include "platform/db/dataset.h"
#include "platform/db/dbrtti.h"
#include "platform/db/ibdataset.h"
#include "platform/db/ibquery.h"
#include "platform/db/ibx.h"
#include "platform/db/sqlscan.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/variant.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/application.h"
#include "platform/vcl/component.h"

#include <QWidget>

namespace vt {

namespace {

using namespace Qt::StringLiterals;

// Puts AfterScroll back however the scope is left.
class TAfterScrollGeri {
public:
    explicit TAfterScrollGeri(db::TDataSet* ADs) : FDs(ADs), FHandler(ADs->AfterScroll) { FDs->AfterScroll = nullptr; }
    ~TAfterScrollGeri() { FDs->AfterScroll = FHandler; }
    TAfterScrollGeri(const TAfterScrollGeri&) = delete;
    TAfterScrollGeri& operator=(const TAfterScrollGeri&) = delete;
    const db::TDataSetNotifyEvent& Handler() const { return FHandler; }

private:
    db::TDataSet* FDs;
    db::TDataSetNotifyEvent FHandler;
};

bool EditVeyaInsert(const db::TDataSet* ADs)
{
    return ADs->State() == db::dsEdit || ADs->State() == db::dsInsert;
}

}  // namespace

// Defined here, so that a program with the component always links this family's registration.
TVtGenelCmpVeriSeti::TVtGenelCmpVeriSeti() = default;

TVtGenelCmp& TVtGenelCmpVeriSeti::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

const TVtGenelCmp& TVtGenelCmpVeriSeti::Cmp() const
{
    return static_cast<const TVtGenelCmp&>(*this);
}

// --- opening and locating --------------------------------------------------------------------

bool TVtGenelCmpVeriSeti::DataSetAcInt(db::TADQuery* Ds, const QList<Variant>& ParamValue)
{
    if (!Ds)
        throw EArgumentException(u"DataSetAcInt: veri seti yok"_s);
    Ds->Close();
    for (int i = 0; i < ParamValue.size(); ++i) {
        db::TParam* param = Ds->Params()[i];
        param->SetDataType(db::ftUnknown);
        param->SetValue(ParamValue[i]);
        if (Cmp().DBIsUnicode() && param->DataType() == db::ftString)
            param->SetAsWideString(VarToStr(ParamValue[i]));
    }
    Ds->Open();
    return Ds->RecordCount() > 0;
}

bool TVtGenelCmpVeriSeti::DataSetAcIntA(TVtAdQuery* Ds, const QList<Variant>& ParamValue, bool Force)
{
    if (!Force && Ds->Active() && !ParamValue.isEmpty()) {
        try {
            const Variant key(Ds->FieldByName(Ds->GetPrimaryKey())->AsLargeInt());
            if (key == ParamValue.first())
                return Ds->RecordCount() > 0;
        } catch (...) {
            // Whatever keeps the key from being read or compared means: open again.
        }
    }
    return DataSetAcInt(Ds, ParamValue);
}

bool TVtGenelCmpVeriSeti::DataSetAcIntIB(db::TDataSet* Ds, const QList<Variant>& ParamValue)
{
    Ds->Close();
    if (auto* query = qobject_cast<db::TIBQuery*>(Ds)) {
        // The data set's statement takes a signed 8-bit value as a floating-point number.
        const bool dataSet = qobject_cast<db::TIBDataSet*>(Ds) != nullptr;
        for (int i = 0; i < ParamValue.size(); ++i) {
            const Variant& value = ParamValue[i];
            query->Params()[i]->SetValue(dataSet && value.VarType() == varShortInt ? Variant(value.ToDouble()) : value);
        }
    }
    Ds->Open();
    return Ds->RecordCount() > 0;
}

bool TVtGenelCmpVeriSeti::DsLocate(db::TDataSet* Ds, const QString& FieldName, const QList<Variant>& Value,
                                   bool DataSetYenile)
{
    db::TDataSetNotifyEvent handler;
    bool found = false;
    {
        TAfterScrollGeri geri(Ds);
        handler = geri.Handler();
        if (DataSetYenile) {
            Ds->Close();
            Ds->Open();
        }
        found = Ds->Locate(FieldName, VarArrayOf(Value), {});
    }
    if (handler)
        handler(*Ds);
    return found;
}

void TVtGenelCmpVeriSeti::DataSetYenile(db::TDataSet* UniDataSet)
{
    if (UniDataSet->FieldDefs().Count() == 0)
        UniDataSet->FieldDefs().Update();
    if (UniDataSet->FieldDefs().Count() == 0)
        throw EListError(u"List index out of bounds (0)"_s);
    const QString key = UniDataSet->FieldDefs()[0].Name;
    const Variant value = UniDataSet->Active() ? UniDataSet->FieldByName(key)->AsVariant() : Null();
    DsLocate(UniDataSet, key, {value}, true);
}

// --- states and deleting ---------------------------------------------------------------------

bool TVtGenelCmpVeriSeti::DsKontrol(db::TDataSet* DataSet, TDsKontrolStateA KontrolDrm)
{
    switch (KontrolDrm) {
    case dksEditInsert: return EditVeyaInsert(DataSet);
    case dksEdit: return DataSet->State() == db::dsEdit;
    case dksInsert: return DataSet->State() == db::dsInsert;
    }
    return false;
}

void TVtGenelCmpVeriSeti::DsPost(db::TDataSet* Ds)
{
    if (EditVeyaInsert(Ds))
        Ds->Post();
}

void TVtGenelCmpVeriSeti::DsCancel(db::TDataSet* Ds)
{
    if (EditVeyaInsert(Ds))
        Ds->Cancel();
}

bool TVtGenelCmpVeriSeti::DataSetDeleteEditKontrol(db::TDataSet* Ds, QWidget* Control)
{
    if (Ds->State() != db::dsEdit)
        return true;
    Cmp().MesajBilgi(Cmp()._(u"Öncelikle kaydı tamamlayınız."_s), Cmp().MesajTipi(), Control);
    return false;
}

void TVtGenelCmpVeriSeti::DetayDsTemizle(db::TDataSet* Ds, bool SoruSorChange)
{
    if (SoruSorChange)
        Cmp().SetSoruSor(false);
    try {
        Ds->First();
        while (!Ds->Eof() && !Ds->IsEmpty())
            Ds->Delete();
    } catch (...) {
        // The question must not stay switched off for the rest of the program.
        if (SoruSorChange)
            Cmp().SetSoruSor(true);
        throw;
    }
    if (SoruSorChange)
        Cmp().SetSoruSor(true);
}

void TVtGenelCmpVeriSeti::DsKayitSil(TVtAdQuery* Ds, db::TADConnection* ConDB1, db::TADConnection* ConDB2,
                                     TStringList* SQLListDB1, TStringList* SQLListDB2)
{
    try {
        vcl::Application().SetCursor(1);
        Cmp().SQLCalistirScr(ConDB1, {SQLListDB1}, false, u";"_s, false);
        if (ConDB2)
            Cmp().SQLCalistirScr(ConDB2, {SQLListDB2}, false, u";"_s, false);
        Cmp().TrsCommit(ConDB1);
        if (ConDB2)
            Cmp().TrsCommit(ConDB2);
        vcl::Application().SetCursor(vcl::crDefault);
    } catch (const std::exception& e) {
        const QString message = ExceptionMessage(e);
        vcl::Application().SetCursor(vcl::crDefault);
        // A rollback that fails too (a connection gone) must not hide the first failure.
        for (db::TADConnection* connection : {ConDB1, ConDB2}) {
            try {
                if (connection)
                    Cmp().TrsRollBack(connection);
            } catch (...) {
            }
        }
        throw Exception(message);
    }
    Ds->Close();
}

void TVtGenelCmpVeriSeti::EmptyTempTable(db::TADConnection* Connection, const QString& TableName, qint64 UserId)
{
    // A name that cannot stand in the statement fails quietly, as a failing statement does.
    if (UserId <= 0 || !genel::IsSQLAdi(TableName, genel::SQLTirnakTuru(Connection)))
        return;
    const QString sql = Cmp().DatabaseType() == dbtSQLServer
                            ? u"DROP TABLE %1%2"_s.arg(TableName, GetTableSuffix(UserId))
                            : u"DELETE FROM %1 WHERE USERID=%2"_s.arg(TableName).arg(UserId);
    Cmp().SQLCalistir1(Connection, sql, Variant(0), false, false);
}

QString TVtGenelCmpVeriSeti::GetTableSuffix(qint64 UserId) const
{
    return Cmp().DatabaseType() == dbtSQLServer ? u"_"_s + QString::number(UserId) : QString();
}

// --- navigation ------------------------------------------------------------------------------

void TVtGenelCmpVeriSeti::DataSetFirstBasla(db::TDataSet* Ds, bool IsNilAfterScroll)
{
    Ds->DisableControls();
    if (IsNilAfterScroll)
        Ds->AfterScroll = nullptr;
    Ds->First();
}

void TVtGenelCmpVeriSeti::DataSetFirstBitir(db::TDataSet* Ds, const std::function<void(db::TDataSet&)>& OnAfterScroll,
                                            bool CallAfterScroll)
{
    Ds->AfterScroll = OnAfterScroll;
    if (OnAfterScroll && CallAfterScroll)
        OnAfterScroll(*Ds);
    while (Ds->ControlsDisabled())
        Ds->EnableControls();
}

void TVtGenelCmpVeriSeti::IlkKayitMesaj(QWidget* AControl)
{
    Cmp().MesajBilgi(Cmp()._(u"Şu an ilk kayıttasınız."_s), Cmp().MesajTipi(), AControl);
}

void TVtGenelCmpVeriSeti::SonKayitMesaj(QWidget* AControl)
{
    Cmp().MesajBilgi(Cmp()._(u"Şu an son kayıttasınız."_s), Cmp().MesajTipi(), AControl);
}

bool TVtGenelCmpVeriSeti::KayitAc(db::TDataSet* Ds, const QString& ABlKodu, qint64 AKey)
{
    if (auto* query = qobject_cast<db::TADQuery*>(Ds))
        DataSetAcInt(query, {Variant(AKey)});
    else if (qobject_cast<db::TIBQuery*>(Ds))
        DataSetAcIntIB(Ds, {Variant(AKey)});
    return Ds->FieldByName(ABlKodu)->AsLargeInt() > 0;
}

qint64 TVtGenelCmpVeriSeti::SonrakiKey(db::TDataSet* Ds, bool AFirst, bool ALast, bool APrior,
                                       const QString& ATable, const QString& ABlKodu, const QString& AEkSart)
{
    QString sql = u"SELECT FIRST 1 %1 FROM %2"_s.arg(ABlKodu, ATable);
    if (AFirst) {
        sql += u" WHERE 1=1 %1 ORDER BY %2 "_s.arg(AEkSart, ABlKodu);
    } else if (ALast) {
        sql += u" WHERE 1=1 %1 ORDER BY %2 DESC"_s.arg(AEkSart, ABlKodu);
    } else {
        const qint64 current = Ds->FieldByName(ABlKodu)->AsLargeInt();
        sql += (APrior ? u" WHERE %1<%2 %3"_s : u" WHERE %1>%2 %3"_s).arg(ABlKodu).arg(current).arg(AEkSart);
        sql += u" ORDER BY "_s + ABlKodu + (APrior ? u" DESC"_s : QString());
    }
    Variant value;
    if (auto* ib = qobject_cast<db::TIBQuery*>(Ds)) {
        db::TIBSQL statement(ib->Database());
        statement.SetTransaction(ib->Transaction());
        value = Cmp().SQLCalistirIB1(&statement, sql, Variant(0), true, false);
    } else if (auto* query = qobject_cast<db::TADQuery*>(Ds)) {
        value = Cmp().SQLCalistir1(query->Connection(), sql, Variant(0), false, false);
    }
    try {
        return value.IsNull() || value.IsEmpty() ? 0 : value.ToInt64();
    } catch (const EVariantError&) {
        return 0;
    }
}

void TVtGenelCmpVeriSeti::DsPriorNext(db::TDataSet* FilterDs, db::TDataSet* Ds, QObject* Sender, QObject* DsFirst,
                                      QObject* DsLast, QObject* DsPrior, QObject* DsNext, QWidget* BtnPrior,
                                      QWidget* BtnNext, const QString& Table, const QString& BlKodu,
                                      const QString& EkSart)
{
    if (EditVeyaInsert(Ds)) {
        Cmp().MesajBilgi(Cmp()._(u"Öncelikle kaydı tamamlayınız."_s), Cmp().MesajTipi(),
                         qobject_cast<QWidget*>(vcl::Owner(BtnPrior)));
        return;
    }
    // Names as the server behind Ds reads them: an IBX data set's is Firebird.
    const auto* query = qobject_cast<const db::TADQuery*>(Ds);
    const db::TSqlQuoting quoting =
        query ? genel::SQLTirnakTuru(query->Connection()) : db::TSqlQuoting::Firebird;
    genel::SQLAdiKontrol(BlKodu, quoting);

    if (FilterDs) {
        const qint64 oldKey = Ds->FieldByName(BlKodu)->AsLargeInt();
        const auto key = [&] { return FilterDs->FieldByName(BlKodu)->AsLargeInt(); };
        if (Sender == DsPrior || Sender == DsNext) {
            const bool prior = Sender == DsPrior;
            // One record at a time, past the records Ds cannot show, until one opens or the list
            // ends.
            for (;;) {
                if (FilterDs->MoveBy(prior ? -1 : 1) == 0) {
                    prior ? IlkKayitMesaj(BtnPrior) : SonKayitMesaj(BtnNext);
                    break;
                }
                if (KayitAc(Ds, BlKodu, key()))
                    break;
            }
        } else if (Sender == DsFirst || Sender == DsLast) {
            Sender == DsFirst ? FilterDs->First() : FilterDs->Last();
            KayitAc(Ds, BlKodu, key());
        }
        // A move that left Ds without a record goes back to where the user was.
        if (Ds->FieldByName(BlKodu)->AsLargeInt() <= 0 && oldKey > 0) {
            FilterDs->Locate(BlKodu, Variant(oldKey), {});
            KayitAc(Ds, BlKodu, oldKey);
        }
        return;
    }

    genel::SQLAdiKontrol(Table, quoting);
    const bool prior = Sender == DsPrior;
    const qint64 next = SonrakiKey(Ds, Sender == DsFirst, Sender == DsLast, prior, Table, BlKodu, EkSart);
    if (next > 0)
        KayitAc(Ds, BlKodu, next);
    else if (prior)
        IlkKayitMesaj(BtnPrior);
    else
        SonKayitMesaj(BtnNext);
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_veriseti)
{
    using namespace vt;
    rtti::Enum<TDsKontrolStateA>(r, "TDsKontrolStateA", {"dksEditInsert", "dksEdit", "dksInsert"});
    rtti::Extend<TVtGenelCmp>(r)
        .Method("DataSetAcInt", &TVtGenelCmp::DataSetAcInt, "Ds, ParamValue")
        .Method("DataSetAcIntA", &TVtGenelCmp::DataSetAcIntA, "Ds, ParamValue, Force")
        .Method("DataSetAcIntIB", &TVtGenelCmp::DataSetAcIntIB, "Ds, ParamValue")
        .Method("DsLocate", &TVtGenelCmp::DsLocate, "Ds, FieldName, Value, DataSetYenile")
        .Method("DataSetYenile", &TVtGenelCmp::DataSetYenile, "UniDataSet")
        .Method("DsKontrol", &TVtGenelCmp::DsKontrol, "DataSet, KontrolDrm").OfInstance()
        .Method("DsPost", &TVtGenelCmp::DsPost, "Ds").OfInstance()
        .Method("DsCancel", &TVtGenelCmp::DsCancel, "Ds").OfInstance()
        .Method("DataSetDeleteEditKontrol", &TVtGenelCmp::DataSetDeleteEditKontrol, "Ds, Control").AcceptsNil("Control")
        .Method("DetayDsTemizle", &TVtGenelCmp::DetayDsTemizle, "Ds, SoruSorChange")
        .Method("DsKayitSil", &TVtGenelCmp::DsKayitSil, "Ds, ConDB1, ConDB2, SQLListDB1, SQLListDB2").AcceptsNil("ConDB2, SQLListDB2")
        .Method("EmptyTempTable", &TVtGenelCmp::EmptyTempTable, "Connection, TableName, UserId")
        .Method("GetTableSuffix", &TVtGenelCmp::GetTableSuffix, "UserId")
        .Method("DataSetFirstBasla", &TVtGenelCmp::DataSetFirstBasla, "Ds, IsNilAfterScroll").OfInstance()
        .Method("DsPriorNext", &TVtGenelCmp::DsPriorNext,
                "FilterDs, Ds, Sender, DsFirst, DsLast, DsPrior, DsNext, BtnPrior, BtnNext, Table, BlKodu, EkSart").AcceptsNil("FilterDs, Sender, DsFirst, DsLast, DsPrior, DsNext");
}
