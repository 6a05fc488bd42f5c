#pragma once
// Test data sets: one over a fixed result whose store records what reaches it and can refuse
// it, and a recorder of event names.

#include "platform/db/dataset.h"

#include <QStringList>

#include <functional>

namespace vt::db::test {

// A data set whose store is a fixed result and a list of the changes written to it.
class TScriptedDataSet : public TDataSet {
public:
    struct Write {
        TUpdateKind Kind;
        QVariantMap Old;  // field name -> driver value
        QVariantMap New;
    };

    TDbResult Result;
    QList<Write> Writes;
    // Runs before a write is recorded; may throw EDatabaseError to refuse it.
    std::function<void(TApplyRow&)> Store;
    int Fetches = 0;

protected:
    TDbResult InternalFetch() override
    {
        ++Fetches;
        return Result;
    }
    void InternalApplyRow(TApplyRow& row) override
    {
        if (Store)
            Store(row);
        Write write{row.Kind(), {}, {}};
        for (TField* field : Fields()) {
            if (field->FieldKind() != fkData)
                continue;
            write.Old.insert(field->FieldName(), row.OldValue(*field));
            write.New.insert(field->FieldName(), row.NewValue(*field));
        }
        Writes.append(write);
    }
};

// ID (integer key), NAME (string 20), CITY (string 20), with five people.
inline TDbResult PeopleResult()
{
    TDbResult r;
    TDbColumn id{QStringLiteral("ID"), QStringLiteral("PEOPLE.ID"), ftInteger, 0, 0, 0, true, true};
    TDbColumn name{QStringLiteral("NAME"), QStringLiteral("PEOPLE.NAME"), ftString, 20, 0, 0, true, false};
    TDbColumn city{QStringLiteral("CITY"), QStringLiteral("PEOPLE.CITY"), ftString, 20, 0, 0, false, false};
    r.Columns = {id, name, city};
    r.Rows = {
        {1, QStringLiteral("Ayşe"), QStringLiteral("Ankara")},
        {2, QStringLiteral("Burak"), QStringLiteral("İzmir")},
        {3, QStringLiteral("Cem"), QVariant()},
        {4, QStringLiteral("Deniz"), QStringLiteral("ankara")},
        {5, QStringLiteral("Ece"), QStringLiteral("Bursa")},
    };
    return r;
}

// The NAME values from the first record to the last, without moving the cursor.
inline QStringList Names(const TDataSet& ds)
{
    QStringList names;
    for (int row = 0; row < ds.RowCount(); ++row) {
        TDataSet::TRowReader reader(ds, row);
        names.append(ds.FieldByName(QStringLiteral("NAME"))->AsString());
    }
    return names;
}

// Hooks every notify event of a data set and records its name.
inline void RecordEvents(TDataSet& ds, QStringList& log)
{
    const auto hook = [&log](TDataSetNotifyEvent& slot, const char* name) {
        slot = [&log, name](TDataSet&) { log.append(QString::fromLatin1(name)); };
    };
    hook(ds.BeforeOpen, "BeforeOpen");
    hook(ds.AfterOpen, "AfterOpen");
    hook(ds.BeforeClose, "BeforeClose");
    hook(ds.AfterClose, "AfterClose");
    hook(ds.BeforeScroll, "BeforeScroll");
    hook(ds.AfterScroll, "AfterScroll");
    hook(ds.BeforeInsert, "BeforeInsert");
    hook(ds.AfterInsert, "AfterInsert");
    hook(ds.BeforeEdit, "BeforeEdit");
    hook(ds.AfterEdit, "AfterEdit");
    hook(ds.BeforePost, "BeforePost");
    hook(ds.AfterPost, "AfterPost");
    hook(ds.BeforeCancel, "BeforeCancel");
    hook(ds.AfterCancel, "AfterCancel");
    hook(ds.BeforeDelete, "BeforeDelete");
    hook(ds.AfterDelete, "AfterDelete");
    hook(ds.BeforeRefresh, "BeforeRefresh");
    hook(ds.AfterRefresh, "AfterRefresh");
    hook(ds.OnNewRecord, "OnNewRecord");
}

// The message of the EDatabaseError f raises, or a marker when it raises none.
template <typename F>
QString DbErrorOf(F f)
{
    try {
        f();
    } catch (const EDatabaseError& e) {
        return e.Message();
    }
    return QStringLiteral("<no EDatabaseError>");
}

}  // namespace vt::db::test
