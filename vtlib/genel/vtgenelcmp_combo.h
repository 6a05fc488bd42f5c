#pragma once
// The combo family of TVtGenelCmp: the drop-down width of a combo box, combo boxes, value combos,
// string lists and grid pick lists filled from a query, the user names offered in combo boxes, and
// a choice list edited with the two-list chooser and kept in a blob field.
//
// A query below is made through QueryCreate or QueryCreateIB (SQL dialect and the connection's
// transaction as there), read from its first record to its last and freed; database errors reach
// the caller. The first and second field are the first and second column of the result. A value
// combo is a combo box with a string list "Values" beside its items (TVtDBComboBox,
// TVtFiltreComboBox); items of a combo box that has none are filled alone. A filled combo box has
// no item chosen. Nil combo boxes and lists are skipped.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h). Main thread only.

#include "vtlib/genel/vtgeneltypes.h"

#include <QList>
#include <QString>

class QComboBox;
class QObject;

namespace vt {

class TStringList;
class TVtGenelCmp;
namespace db {
class TADConnection;
class TDataSet;
class TField;
class TIBDatabase;
}  // namespace db
namespace vcl {
class TColumn;
}

namespace genel {

// The drop-down width for items of the given text widths, in item order: a running width that
// starts at 0 and becomes a text's width + 40 whenever that text is wider than it.
int DropDownWidth(const QList<int>& ATextWidths);

}  // namespace genel

class TVtGenelCmpCombo {
public:
    // --- drop-down width -------------------------------------------------------------------------
    // Sender's drop-down list becomes at least genel::DropDownWidth of its items' widths in the
    // font of the combo box's form (GetTextWidth) wide. Nothing when Sender is no combo box.
    void ComboBoxAutoDropDownWidht(QObject* Sender);
    // The same, as the handler of a combo box's drop-down.
    void ComboDropDown(QObject* Sender);

    // --- combo boxes and lists from a query --------------------------------------------------------
    // Empties each combo box and KodList; with BosSatir both get a single blank " " first. Then each
    // combo box gets the first field of every record, and KodList (when given) the second field
    // (the first when the result has one column) once per record, so that KodList[i] is the code
    // of item i. Closes DataSet (a closed data set adds no records).
    void ComboVeriAktarBase(db::TDataSet* DataSet, const QList<QComboBox*>& Combo, bool BosSatir,
                            TStringList* KodList = nullptr);
    // ComboVeriAktarBase over a query of SQLStr on Connection.
    void ComboVeriAktar(db::TADConnection* Connection, const QString& SQLStr, const QList<QComboBox*>& Combo,
                        bool BosSatir, TStringList* KodList = nullptr);
    // ComboVeriAktarBase over an IBX query of SQLStr on Connection.
    void ComboVeriAktarIB(db::TIBDatabase* Connection, const QString& SQLStr, const QList<QComboBox*>& Combo,
                          bool BosSatir, TStringList* KodList = nullptr);
    // Each value combo's items and values are emptied, then get the first and the second field of
    // every record (the first field twice when the result has one column).
    void ComboVeriAktarB(db::TADConnection* Connection, const QString& SQLStr, const QList<QComboBox*>& Combo);
    // ComboVeriAktarCBase over a query of SQLStr on a connection or an IBX database; nothing for
    // an empty link.
    void ComboVeriAktarC(TDBLink Connection, const QString& SQLStr, const QList<QComboBox*>& Combo, bool BosSatir);
    // As ComboVeriAktarB over an open data set; with BosSatir both lists get an empty text first.
    // Closes DataSet.
    void ComboVeriAktarCBase(db::TDataSet* DataSet, const QList<QComboBox*>& Combo, bool BosSatir);
    // Each list is emptied (with BosSatir, given an empty first line), then list i gets the text of
    // field i of every record; lists beyond the fields get nothing. EArgumentException for an empty
    // link: there is no query to fill them from.
    void StringsVeriAktar(TDBLink Connection, const QString& SQLStr, bool BosSatir, const QList<TStringList*>& Lists);
    // Column's pick list becomes the first field of every record.
    void PickListVeriAktar(db::TADConnection* Connection, const QString& SQLStr, vcl::TColumn* Column);
    void PickListVeriAktarIB(db::TIBDatabase* Connection, const QString& SQLStr, vcl::TColumn* Column);

    // --- user names --------------------------------------------------------------------------------
    // Each combo box's items become Server_UserList; a skinned one (TsComboBox) gets a blank " "
    // first, and a DBUserName that is not blank goes second.
    void PersonelComboYukle(const QList<QComboBox*>& Combo);

    // --- choice lists ------------------------------------------------------------------------------
    // Lets the user choose among SourceList with the two-list chooser (TVtDualListDialog, titled
    // Title, its lists captioned SourceCaption and DestCaption). The chosen items are kept in
    // DBField (in its block BlockName when that is given, else as its whole text) as one text, each
    // item followed by "|"; they start chosen and are offered no more among SourceList. On OK the
    // field's data set is put into edit and the choice stored (not posted); on cancel nothing is.
    void DualListAyarla(TStringList* SourceList, db::TField* DBField, const QString& BlockName, const QString& Title,
                        const QString& SourceCaption, const QString& DestCaption);

protected:
    TVtGenelCmpCombo();
    ~TVtGenelCmpCombo() = default;
    TVtGenelCmpCombo(const TVtGenelCmpCombo&) = delete;
    TVtGenelCmpCombo& operator=(const TVtGenelCmpCombo&) = delete;

private:
    TVtGenelCmp& Cmp();
    // Runs AFill over a query of ASql on AConnection and frees the query; nothing without a link.
    template <class F>
    void WithQuery(TDBLink AConnection, const QString& ASql, F&& AFill);
};

}  // namespace vt
