#pragma once
// What the tests of the grid's find, tab-order and full-screen dialogs share: a memory table of
// stock cards (text, number, wide text, date fields) under a data grid on a form, and the helper
// component's stand-in with a scratch folder.

#include "vtlib/controls/tests/fakevtgenel.h"
#include "vtlib/controls/vtrxdbgrid.h"

#include "platform/db/datasource.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/memtable.h"
#include "platform/rtl/datetime.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vt::test {

class GridDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake.User = QStringLiteral("ADMIN");
        const auto add = [&](std::unique_ptr<db::TField> field, const char* name) {
            field->SetFieldName(QString::fromLatin1(name));
            return table.AddField(std::move(field));
        };
        add(std::make_unique<db::TStringField>(), "ADI")->SetSize(40);
        add(std::make_unique<db::TIntegerField>(), "KOD");
        add(std::make_unique<db::TWideStringField>(), "ACIKLAMA")->SetSize(60);
        add(std::make_unique<db::TDateField>(), "TARIH");
        table.CreateDataSet();
        source.SetDataSet(&table);

        form.setObjectName(QStringLiteral("StokF"));
        form.SetCaption(QStringLiteral("Stok Kartları"));
        form.resize(520, 300);
        grid = new TVTRXDBGrid(&form);
        grid->setObjectName(QStringLiteral("Grid1"));
        vcl::SetOwner(grid, &form);
        grid->setGeometry(8, 8, 500, 280);
        for (const char* name : {"ADI", "KOD", "ACIKLAMA", "TARIH"})
            grid->Columns()->Add()->SetFieldName(QString::fromLatin1(name));
        grid->SetDataSource(&source);
        grid->SetVtGenel1(&fake);
    }

    // Appends a record: a name, a code, a description and a date (days after 2024-01-01).
    void Add(const QString& AName, int ACode, const QString& AText, int ADay = 0)
    {
        table.AppendRecord({AName, ACode, AText, Variant::FromDate(EncodeDate(2024, 1, 1) + ADay)});
    }

    QTemporaryDir dir;
    TFakeVtGenel fake{dir.path()};
    TFakeVtGenelScope scope{fake};
    db::TMemTable table;
    db::TDataSource source;
    vcl::TForm form;
    TVTRXDBGrid* grid = nullptr;
};

}  // namespace vt::test
