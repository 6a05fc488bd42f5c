#pragma once
// A data grid on a shown form over a memory table with a field of each kind the grid's editors
// and footer care about, with the helper component faked: what the grid's input, panel, footer
// and picture tests start from.

#include "vtlib/controls/tests/fakevtgenel.h"
#include "vtlib/controls/vtrxdbgrid.h"

#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/db/memtable.h"
#include "platform/vcl/column.h"
#include "platform/vcl/form.h"
#include "platform/vcl/tests/windowtest.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vt::test {

class GridFixture : public ::testing::Test {
protected:
    // Fields in column order.
    static constexpr const char* kFields[] = {"ADI", "TARIH", "SAAT", "DAMGA", "ANI", "AKTIF", "DURUM", "TIP", "TUTAR", "NOTLAR"};

    void SetUp() override
    {
        fake.User = QStringLiteral("ADMIN");
        table.FieldDefs().Add("ADI", db::ftString, 30);
        table.FieldDefs().Add("TARIH", db::ftDate);
        table.FieldDefs().Add("SAAT", db::ftTime);
        table.FieldDefs().Add("DAMGA", db::ftTimeStamp);
        table.FieldDefs().Add("ANI", db::ftDateTime);
        table.FieldDefs().Add("AKTIF", db::ftBoolean);
        table.FieldDefs().Add("DURUM", db::ftInteger);
        table.FieldDefs().Add("TIP", db::ftString, 5);
        table.FieldDefs().Add("TUTAR", db::ftFloat);
        table.FieldDefs().Add("NOTLAR", db::ftMemo);
        table.CreateDataSet();
        source.setObjectName(QStringLiteral("KaynakDS"));
        vcl::SetOwner(&source, &form);
        source.SetDataSet(&table);

        form.setObjectName(QStringLiteral("SiparisF"));
        form.resize(760, 300);
        grid = new TVTRXDBGrid(&form);
        grid->setObjectName(QStringLiteral("Grid1"));
        vcl::SetOwner(grid, &form);
        grid->setGeometry(10, 10, 740, 280);
        for (const char* name : kFields) {
            vcl::TColumn* column = grid->Columns()->Add();
            column->SetFieldName(QString::fromLatin1(name));
            column->SetWidth(70);
        }
        grid->SetDataSource(&source);
    }

    void TearDown() override
    {
        delete grid;
        vcl::SetOwner(&source, nullptr);
    }

    // Appends records of (ADI, TARIH, SAAT, DAMGA, ANI, AKTIF, DURUM, TIP, TUTAR, NOTLAR).
    void Add(const QList<Variant>& AValues) { table.AppendRecord(AValues); }

    // Three records of every kind; the cursor on the first.
    void Fill()
    {
        const TDateTime day = EncodeDate(2024, 3, 15);
        Add({QStringLiteral("Kalem"), day, EncodeTime(9, 30, 0, 0), day + EncodeTime(14, 5, 0, 0),
             day + EncodeTime(8, 0, 0, 0), true, 1, QStringLiteral("P"), 12.5, QStringLiteral("ilk not")});
        Add({QStringLiteral("Silgi"), day + 1, EncodeTime(10, 0, 0, 0), day + 1, day + 1, false, 0, QStringLiteral("T"),
             -3.0, Variant()});
        Add({QStringLiteral("Defter"), day + 2, EncodeTime(11, 15, 0, 0), day + 2, day + 2, true, 1, QStringLiteral("P"),
             40.0, QStringLiteral("<HTML><b>kalın</b></HTML>")});
        table.First();
    }

    // Shows the form, makes it the active window and gives the grid the focus.
    void Show()
    {
        form.show();
        QApplication::setActiveWindow(&form);
        form.activateWindow();
        vcl::test::Pump();
        grid->setFocus();
        vcl::test::Pump();
    }

    // Makes the cell of AField on the current record current.
    void Go(const char* AField)
    {
        grid->SetSelectedField(table.FieldByName(QString::fromLatin1(AField)));
        vcl::test::Pump();
    }

    db::TField* Field(const char* AName) const { return table.FieldByName(QString::fromLatin1(AName)); }
    vcl::TColumn* Column(const char* AField) const
    {
        for (int i = 0; i < grid->Columns()->Count(); ++i)
            if (grid->Columns()->Items(i)->FieldName() == QLatin1String(AField))
                return grid->Columns()->Items(i);
        return nullptr;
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
