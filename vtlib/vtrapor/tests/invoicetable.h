#pragma once
// The rows behind the chart report tests' grid.

#include "platform/db/fields.h"
#include "platform/db/memtable.h"

#include <memory>

namespace vt::test {

// An empty table of invoices: ID, TARIH, TUTAR and MUSTERI, the first three coming from the
// statement's "F" table (origins "F.ID", "F.TARIH", "F.TUTAR").
inline std::unique_ptr<db::TMemTable> InvoiceTable()
{
    auto rows = std::make_unique<db::TMemTable>();
    rows->FieldDefs().Add(QStringLiteral("ID"), db::ftInteger);
    rows->FieldDefs().Add(QStringLiteral("TARIH"), db::ftDateTime);
    rows->FieldDefs().Add(QStringLiteral("TUTAR"), db::ftFloat);
    rows->FieldDefs().Add(QStringLiteral("MUSTERI"), db::ftString, 20);
    rows->CreateDataSet();
    for (const char* name : {"ID", "TARIH", "TUTAR"})
        rows->FieldByName(QLatin1String(name))->SetOrigin(QStringLiteral("F.") + QLatin1String(name));
    return rows;
}

}  // namespace vt::test
