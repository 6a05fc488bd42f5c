#pragma once
// A data grid on a form over a memory table of every field kind the tools form's exports and
// import care about, with the helper component in a scratch program folder, a popup owner that
// made the tools form, and the messages the component would show caught.

#include "vtlib/genel/tests/genelfixture.h"

#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/controls/vtrxdbgridpopup.h"
#include "vtlib/vtrapor/k_vtrxdbgridgenelf.h"

#include "platform/db/datasource.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/memtable.h"
#include "platform/rtl/datetime.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"
#include "platform/vcl/popupmenu.h"

#include <memory>

namespace vt::test {

class GridToolsTest : public GenelTest {
protected:
    // Fields in column order.
    static constexpr const char* kFields[] = {"KOD", "ADI", "TUTAR", "ADET", "TARIH", "NOTLAR", "DURUM"};

    void SetUp() override
    {
        GenelTest::SetUp();
        Genel->FOnMessageHook = [this](bool& AAccept, TMesajHookType AType, const QString& AText, int&) {
            Messages.append(AText);
            // The aborting check is left to the component, which then shows it as information.
            AAccept = AType != mhtMesajBilgiExit;
        };
        VtGridToolsFormStartup();
        Popup = std::make_unique<TVtRxDBGridPopup>();
        Popup->SetComponent(Genel.get());
        Tools = qobject_cast<TK_VtRxDBGridGenelF*>(VtGridToolsForm());
        ASSERT_NE(Tools, nullptr);

        Form = std::make_unique<vcl::TForm>();
        Form->setObjectName(QStringLiteral("SiparisF"));
        Form->resize(760, 320);
        Table = std::make_unique<db::TMemTable>();
        Add(std::make_unique<db::TStringField>(), "KOD", 10);
        Add(std::make_unique<db::TStringField>(), "ADI", 30);
        static_cast<db::TFloatField*>(Add(std::make_unique<db::TFloatField>(), "TUTAR"))
            ->SetDisplayFormat(QStringLiteral("#,##0.00"));
        Add(std::make_unique<db::TIntegerField>(), "ADET");
        static_cast<db::TDateTimeField*>(Add(std::make_unique<db::TDateTimeField>(), "TARIH"))
            ->SetDisplayFormat(QStringLiteral("dd.mm.yyyy"));
        Add(std::make_unique<db::TMemoField>(), "NOTLAR");
        Add(std::make_unique<db::TIntegerField>(), "DURUM")->OnGetText = [](db::TField& AField, QString& AText, bool) {
            AText = AField.AsInteger() == 1 ? QStringLiteral("Açık") : QStringLiteral("Kapalı");
        };
        Table->CreateDataSet();
        Source = std::make_unique<db::TDataSource>();
        Source->SetDataSet(Table.get());

        Grid = MakeGrid(Form.get(), "Grid1", kFields, Source.get());
        Grid->setGeometry(10, 10, 740, 300);
    }

    void TearDown() override
    {
        delete Grid;
        Form.reset();
        Source.reset();
        Table.reset();
        Popup.reset();
        SetVtGridToolsFormClass(nullptr);
        GenelTest::TearDown();
    }

    db::TField* Add(std::unique_ptr<db::TField> AField, const char* AName, int ASize = 0)
    {
        AField->SetFieldName(QString::fromLatin1(AName));
        if (ASize)
            AField->SetSize(ASize);
        return Table->AddField(std::move(AField));
    }

    // A grid owned by AOwner with one column per field name, titled in lower case.
    template <size_t N>
    static TVTRXDBGrid* MakeGrid(QWidget* AOwner, const char* AName, const char* const (&AFields)[N],
                                 db::TDataSource* ASource)
    {
        auto* grid = new TVTRXDBGrid(AOwner);
        grid->setObjectName(QString::fromLatin1(AName));
        vcl::SetOwner(grid, AOwner);
        for (const char* name : AFields) {
            vcl::TColumn* column = grid->Columns()->Add();
            column->SetFieldName(QString::fromLatin1(name));
            column->Title()->SetCaption(QString::fromLatin1(name).toLower());
            column->SetWidth(70);
        }
        grid->SetDataSource(ASource);
        return grid;
    }

    // Three records: (KOD, ADI, TUTAR, ADET, TARIH, NOTLAR, DURUM).
    void Fill()
    {
        const TDateTime day = EncodeDate(2024, 3, 15);
        Table->AppendRecord({QStringLiteral("001"), QStringLiteral("Kalem"), 1234.5, 3, day, QStringLiteral("ilk\nnot"), 1});
        Table->AppendRecord({QStringLiteral("002"), QStringLiteral("Silgi"), -2.25, 10, day + 1, Variant(), 0});
        Table->AppendRecord({QStringLiteral("003"), QStringLiteral("Defter"), 0.0, 0, day + 2, QStringLiteral("son"), 1});
        Table->First();
    }

    // The menu popped up over AGrid.
    void PopUp(TVTRXDBGrid* AGrid)
    {
        Tools->PopupGrid->SetPopupComponent(AGrid);
        Tools->PopupGridPopup();
    }

    vcl::TColumn* Column(const char* AField) const
    {
        for (int i = 0; i < Grid->Columns()->Count(); ++i)
            if (Grid->Columns()->Items(i)->FieldName() == QLatin1String(AField))
                return Grid->Columns()->Items(i);
        return nullptr;
    }

    std::unique_ptr<TVtRxDBGridPopup> Popup;
    TK_VtRxDBGridGenelF* Tools = nullptr;
    std::unique_ptr<vcl::TForm> Form;
    std::unique_ptr<db::TMemTable> Table;
    std::unique_ptr<db::TDataSource> Source;
    TVTRXDBGrid* Grid = nullptr;
    QStringList Messages;
};

}  // namespace vt::test
