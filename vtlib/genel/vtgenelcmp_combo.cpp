// The combo family of TVtGenelCmp.
#include "vtlib/genel/vtgenelcmp_combo.h"

#include "vtlib/controls/vtduallistdialog.h"
#include "vtlib/core/data/vtadquery.h"
#include "vtlib/core/data/vtibquery.h"
#include "vtlib/genel/vtgenelcmp.h"
#include "vtlib/genel/vtgenelcmp_rtti_p.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/dbrtti.h"
#include "platform/db/fields.h"
#include "platform/db/ibx.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/application.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "platform/vcl/properties.h"
#include "platform/vcl/scombobox.h"

#include <QAbstractItemView>
#include <QComboBox>

#include <memory>

namespace vt {

namespace genel {

int DropDownWidth(const QList<int>& ATextWidths)
{
    int width = 0;
    for (int w : ATextWidths)
        if (w > width)
            width = w + 40;
    return width;
}

}  // namespace genel

namespace {

// The texts of the first field (and of the second, or the first again for a one-column result)
// of every record from the current one on.
struct TRows {
    QStringList First;
    QStringList Second;
};

TRows ReadRows(db::TDataSet* ADataSet)
{
    TRows rows;
    if (!ADataSet || !ADataSet->Active() || ADataSet->FieldCount() == 0)
        return rows;
    db::TField* first = ADataSet->Fields().Field(0);
    db::TField* second = ADataSet->FieldCount() > 1 ? ADataSet->Fields().Field(1) : first;
    while (!ADataSet->Eof()) {
        rows.First.append(first->AsString());
        rows.Second.append(second->AsString());
        ADataSet->Next();
    }
    return rows;
}

// Gives ACombo these items, none chosen (Qt would choose the first one added).
void SetItems(QComboBox* ACombo, const QStringList& AItems)
{
    ACombo->clear();
    ACombo->addItems(AItems);
    ACombo->setCurrentIndex(-1);
}

void FillValueCombos(db::TDataSet* ADataSet, const QList<QComboBox*>& ACombos, bool ABlank)
{
    const TRows rows = ReadRows(ADataSet);
    const QStringList head = ABlank ? QStringList{QString()} : QStringList();
    for (QComboBox* combo : ACombos) {
        if (!combo)
            continue;
        SetItems(combo, head + rows.First);
        vcl::TStringsRef values = vcl::GetStringsProp(combo, QStringLiteral("Values"));
        if (values.IsValid())
            values.Assign(head + rows.Second);
    }
    if (ADataSet)
        ADataSet->Close();
}

}  // namespace

TVtGenelCmpCombo::TVtGenelCmpCombo() = default;

TVtGenelCmp& TVtGenelCmpCombo::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

template <class F>
void TVtGenelCmpCombo::WithQuery(TDBLink AConnection, const QString& ASql, F&& AFill)
{
    std::unique_ptr<db::TDataSet> query;
    if (AConnection.Connection())
        query.reset(Cmp().QueryCreate(AConnection.Connection(), ASql, true, &Cmp()));
    else if (AConnection.Database())
        query.reset(Cmp().QueryCreateIB(AConnection.Database(), ASql, true));
    else
        return;
    AFill(query.get());
}

// --- drop-down width -----------------------------------------------------------------------------

void TVtGenelCmpCombo::ComboBoxAutoDropDownWidht(QObject* Sender)
{
    auto* combo = qobject_cast<QComboBox*>(Sender);
    if (!combo)
        return;
    QWidget* form = vcl::GetParentForm(combo);
    QList<int> widths;
    for (int i = 0; i < combo->count(); ++i)
        widths.append(TVtGenelCmp::GetTextWidth(form, combo->itemText(i)));
    // The drop-down list is never narrower than the combo box itself.
    combo->view()->setMinimumWidth(genel::DropDownWidth(widths));
}

void TVtGenelCmpCombo::ComboDropDown(QObject* Sender)
{
    ComboBoxAutoDropDownWidht(Sender);
}

// --- combo boxes and lists from a query ----------------------------------------------------------

void TVtGenelCmpCombo::ComboVeriAktarBase(db::TDataSet* DataSet, const QList<QComboBox*>& Combo, bool BosSatir,
                                          TStringList* KodList)
{
    const TRows rows = ReadRows(DataSet);
    const QStringList head = BosSatir ? QStringList{QStringLiteral(" ")} : QStringList();
    for (QComboBox* combo : Combo)
        if (combo)
            SetItems(combo, head + rows.First);
    if (KodList)
        KodList->Assign(head + rows.Second);
    if (DataSet)
        DataSet->Close();
}

void TVtGenelCmpCombo::ComboVeriAktar(db::TADConnection* Connection, const QString& SQLStr,
                                      const QList<QComboBox*>& Combo, bool BosSatir, TStringList* KodList)
{
    WithQuery(Connection, SQLStr, [&](db::TDataSet* query) { ComboVeriAktarBase(query, Combo, BosSatir, KodList); });
}

void TVtGenelCmpCombo::ComboVeriAktarIB(db::TIBDatabase* Connection, const QString& SQLStr,
                                        const QList<QComboBox*>& Combo, bool BosSatir, TStringList* KodList)
{
    WithQuery(Connection, SQLStr, [&](db::TDataSet* query) { ComboVeriAktarBase(query, Combo, BosSatir, KodList); });
}

void TVtGenelCmpCombo::ComboVeriAktarB(db::TADConnection* Connection, const QString& SQLStr,
                                       const QList<QComboBox*>& Combo)
{
    WithQuery(Connection, SQLStr, [&](db::TDataSet* query) { FillValueCombos(query, Combo, false); });
}

void TVtGenelCmpCombo::ComboVeriAktarC(TDBLink Connection, const QString& SQLStr, const QList<QComboBox*>& Combo,
                                       bool BosSatir)
{
    WithQuery(Connection, SQLStr, [&](db::TDataSet* query) { ComboVeriAktarCBase(query, Combo, BosSatir); });
}

void TVtGenelCmpCombo::ComboVeriAktarCBase(db::TDataSet* DataSet, const QList<QComboBox*>& Combo, bool BosSatir)
{
    FillValueCombos(DataSet, Combo, BosSatir);
}

void TVtGenelCmpCombo::StringsVeriAktar(TDBLink Connection, const QString& SQLStr, bool BosSatir,
                                        const QList<TStringList*>& Lists)
{
    // The lists are the query's rows: without a connection there is no query to fill them from.
    if (!Connection.Connection() && !Connection.Database())
        throw EArgumentException(QStringLiteral("StringsVeriAktar: bağlantı yok"));
    WithQuery(Connection, SQLStr, [&](db::TDataSet* query) {
        for (TStringList* list : Lists) {
            if (!list)
                continue;
            list->BeginUpdate();
            list->Clear();
            if (BosSatir)
                list->Add(QString());
        }
        const int fields = query->Active() ? query->FieldCount() : 0;
        while (fields > 0 && !query->Eof()) {
            for (int i = 0; i < Lists.size() && i < fields; ++i)
                if (Lists.at(i))
                    Lists.at(i)->Add(query->Fields().Field(i)->AsString());
            query->Next();
        }
        for (TStringList* list : Lists)
            if (list)
                list->EndUpdate();
    });
}

void TVtGenelCmpCombo::PickListVeriAktar(db::TADConnection* Connection, const QString& SQLStr, vcl::TColumn* Column)
{
    if (!Column)
        return;
    WithQuery(Connection, SQLStr, [&](db::TDataSet* query) { Column->SetPickList(ReadRows(query).First); });
}

void TVtGenelCmpCombo::PickListVeriAktarIB(db::TIBDatabase* Connection, const QString& SQLStr, vcl::TColumn* Column)
{
    if (!Column)
        return;
    WithQuery(Connection, SQLStr, [&](db::TDataSet* query) { Column->SetPickList(ReadRows(query).First); });
}

// --- user names ----------------------------------------------------------------------------------

void TVtGenelCmpCombo::PersonelComboYukle(const QList<QComboBox*>& Combo)
{
    QStringList users;
    if (const TStringList* list = Cmp().Server_UserList)
        for (int i = 0; i < list->Count(); ++i)
            users.append(list->Strings(i));
    const QString dbUser = Cmp().DBUserName();
    for (QComboBox* combo : Combo) {
        if (!combo)
            continue;
        QStringList items = users;
        if (qobject_cast<vcl::TsComboBox*>(combo))
            items.prepend(QStringLiteral(" "));
        if (!dbUser.trimmed().isEmpty())
            items.insert(qMin<qsizetype>(1, items.size()), dbUser);
        SetItems(combo, items);
    }
}

// --- choice lists ---------------------------------------------------------------------------------

void TVtGenelCmpCombo::DualListAyarla(TStringList* SourceList, db::TField* DBField, const QString& BlockName,
                                      const QString& Title, const QString& SourceCaption, const QString& DestCaption)
{
    if (!DBField)
        return;
    const auto dialog = std::make_unique<TVtDualListDialog>(vcl::Application().AsOwner());
    dialog->VtGenel.SetComponent(&Cmp());
    dialog->SetTitle(Title);
    dialog->SetLabel1Caption(SourceCaption);
    dialog->SetLabel2Caption(DestCaption);
    dialog->SetCaption_BtnOK(Cmp()._(QStringLiteral("Tamam")));
    dialog->SetCaption_BtnCnc(Cmp()._(QStringLiteral("İptal")));

    const QString stored = BlockName.isEmpty() ? DBField->AsString() : TVtGenelCmp::BlobGetPart(DBField, BlockName);
    TStringList chosen;
    chosen.SetText(QString(stored).replace(QLatin1Char('|'), QStringLiteral("\r\n")));
    TStringList offered;
    if (SourceList)
        offered.Assign(*SourceList);
    for (int i = 0; i < chosen.Count(); ++i) {
        const int at = offered.IndexOf(chosen.Strings(i));
        if (at >= 0)
            offered.Delete(at);
    }
    dialog->SetList1(offered.ToStringList());
    dialog->SetList2(chosen.ToStringList());
    if (!dialog->Execute())
        return;

    // Every item ends with "|", the last one too, as the stored lists always have.
    QString text;
    for (const QString& item : dialog->List2())
        text += item + QLatin1Char('|');
    if (DBField->DataSet())
        DBField->DataSet()->Edit();
    if (BlockName.isEmpty())
        DBField->SetAsString(text);
    else
        TVtGenelCmp::BlobSetPart(DBField, BlockName, text);
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_combo)
{
    using namespace vt;
    rtti::Extend<TVtGenelCmp>(r)
        .Method("ComboVeriAktarBase", &TVtGenelCmp::ComboVeriAktarBase, "DataSet, Combo, BosSatir, KodList = nil")
        .Method("ComboVeriAktar", &TVtGenelCmp::ComboVeriAktar, "Connection, SQLStr, Combo, BosSatir, KodList = nil")
        .Method("ComboVeriAktarIB", &TVtGenelCmp::ComboVeriAktarIB, "Connection, SQLStr, Combo, BosSatir, KodList = nil")
        .Method("ComboVeriAktarB", &TVtGenelCmp::ComboVeriAktarB, "Connection, SQLStr, Combo")
        .Method("ComboVeriAktarC", &TVtGenelCmp::ComboVeriAktarC, "Connection, SQLStr, Combo, BosSatir").AcceptsNil("Connection")
        .Method("ComboVeriAktarCBase", &TVtGenelCmp::ComboVeriAktarCBase, "DataSet, Combo, BosSatir")
        .Method("StringsVeriAktar", &TVtGenelCmp::StringsVeriAktar, "Connection, SQLStr, BosSatir, Lists")
        .Method("PersonelComboYukle", &TVtGenelCmp::PersonelComboYukle, "Combo").AcceptsNil("Combo")
        .Method("ComboBoxAutoDropDownWidht", &TVtGenelCmp::ComboBoxAutoDropDownWidht, "Sender")
        .Method("ComboDropDown", &TVtGenelCmp::ComboDropDown, "Sender")
        .Method("PickListVeriAktar", &TVtGenelCmp::PickListVeriAktar, "Connection, SQLStr, Column")
        .Method("PickListVeriAktarIB", &TVtGenelCmp::PickListVeriAktarIB, "Connection, SQLStr, Column")
        .Method("DualListAyarla", &TVtGenelCmp::DualListAyarla,
                "SourceList, DBField, BlockName, Title, SourceCaption, DestCaption");
}
