// The chart report commands of the grid tools form: designing, renaming, previewing and deleting
// reports, with the definition lines they write and the refusals that keep the dialog open.

#include "vtlib/vtrapor/grfraportasarim.h"

#include "platform/db/datasource.h"
#include "platform/db/memtable.h"
#include "platform/rtl/inifiles.h"
#include "platform/vcl/column.h"
#include "platform/vcl/form.h"
#include "platform/vcl/labelededit.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/sbitbtn.h"
#include "platform/vcl/slistbox.h"
#include "platform/vcl/sspeedbutton.h"
#include "platform/vcl/tests/windowtest.h"
#include "tests/support/modaldriver.h"
#include "vtlib/controls/vtfiltrecombobox.h"
#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/genel/tests/genelfixture.h"
#include "vtlib/vtrapor/tests/invoicetable.h"
#include "vtlib/vtrapor/vtgrafikf.h"

#include "platform/vcl/color.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace vt {
namespace {

// The definition line the first test writes for "Ciro": the report name, the group field, each
// design row as field=operation=colour, an empty item, then the analysis kind after [ANALIZGUN].
// The kind is stored one below the combo's item index, so index 3 is written as 2 and the
// untouched index 0 as -1, as the other tests' lines show.
const QString kCiro = QStringLiteral("Ciro=F.TARIH,F.TUTAR=1=255,F.ID=2=16711680,,[ANALIZGUN]=2");

// The left button pressed, released, pressed again as a double click and released over the view's
// cell, as the mouse delivers them.
void DoubleClick(QAbstractItemView* AView, const QModelIndex& AIndex)
{
    // An index from DesignCell that matched no title is invalid; the assertion stops the helper
    // before it sends events to an empty rectangle.
    ASSERT_TRUE(AIndex.isValid());
    QWidget* port = AView->viewport();
    const QPoint at = AView->visualRect(AIndex).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease}) {
        // A release reports no button held, while the press and the double click report the left
        // one, matching what the view expects from a real mouse.
        const bool up = type == QEvent::MouseButtonRelease;
        QMouseEvent event(type, at, port->mapToGlobal(at), Qt::LeftButton, up ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(port, &event);
    }
}

// Builds an invoice form whose grid has four titled columns over a one-record table, plus the
// tools form on which the design dialog under test is made.
class GrfRaporTasarimTest : public test::GenelTest {
protected:
    void SetUp() override
    {
        GenelTest::SetUp();
        // One record is appended so the grid has a current row and values of each kind for the
        // dialog to offer.
        Rows = test::InvoiceTable();
        Rows->AppendRecord({Variant(1), Variant::FromDate(45000), Variant(10.0), Variant(QStringLiteral("A"))});

        Form = std::make_unique<vcl::TForm>();
        // The form and grid object names make up the definition file's name,
        // FaturaF_GridFatura.ini, that File() reads back.
        Form->setObjectName(QStringLiteral("FaturaF"));
        Source = new db::TDataSource(Form.get());
        Source->SetDataSet(Rows.get());
        Grid = new TVTRXDBGrid(Form.get());
        Grid->setObjectName(QStringLiteral("GridFatura"));
        Grid->SetDataSource(Source);
        const QStringList titles{"Fatura No", "Tarih", "Tutar", "Müşteri"};
        const QStringList fields{"ID", "TARIH", "TUTAR", "MUSTERI"};
        for (int i = 0; i < fields.size(); ++i) {
            vcl::TColumn* column = Grid->Columns()->Add();
            column->SetFieldName(fields.at(i));
            column->Title()->SetCaption(titles.at(i));
        }
        Tools = std::make_unique<vcl::TForm>();
        Tools->setObjectName(QStringLiteral("K_VtRxDBGridGenelF"));
        // Every test drives this object; its dialogs are answered by a TModalDriver handler
        // registered before the command that opens them.
        Tasarim = new TGrfRaporTasarim(Tools.get(), Genel.get());
    }

    void TearDown() override
    {
        // The tools form goes first and the table last, because the grid's data source still
        // points at Rows while the form exists.
        Tools.reset();
        Form.reset();
        Rows.reset();
        GenelTest::TearDown();
    }

    // The file under the ini folder's Graphics directory that holds one line per saved chart
    // report of this grid.
    QString File() const { return Genel->IniDizini() + QStringLiteral("Graphics/FaturaF_GridFatura.ini"); }

    // Writes ready-made definitions before a test opens a dialog; the directory is created first
    // because a fresh ini folder has no Graphics subdirectory.
    void Definitions(const QString& ALines)
    {
        QDir().mkpath(Genel->IniDizini() + QStringLiteral("Graphics"));
        QFile file(File());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The lines go under an empty section header, the section that Stored reads with an empty
        // section name.
        file.write((QStringLiteral("[]\r\n") + ALines).toUtf8());
    }

    // Returns an empty string when the report has no line, which the rename and delete tests use
    // to see a definition removed.
    QString Stored(const QString& AName) const { return TMemIniFile(File()).ReadString(QString(), AName, QString()); }

    // In the design dialog: a row of the field with the operation and colour.
    void AddRow(const QString& AField, int AIslem, int AColor)
    {
        // This button starts a new design row, leaving the table in an editing state for the field
        // writes below; the posted record is what the save later writes out.
        Tasarim->sSpeedButton2->click();
        db::TMemTable& table = *Tasarim->GrfRapor_M;
        table.FieldByName(QStringLiteral("FIELD_NAME"))->SetAsString(AField);
        table.FieldByName(QStringLiteral("ISLEM_TURU"))->SetAsInteger(AIslem);
        table.FieldByName(QStringLiteral("COLOR"))->SetAsInteger(AColor);
        table.Post();
    }

    // The design grid's cell of the current row under the title.
    QModelIndex DesignCell(const QString& ATitle) const
    {
        // The column is found by its title text, so a renamed title makes the helper return an
        // invalid index.
        QAbstractItemModel* model = Tasarim->VTRXDBGrid1->model();
        // The row is the memory table's current row, so the cell is always that of the row being
        // edited or last posted.
        for (int column = 0; column < model->columnCount(); ++column)
            if (model->headerData(column, Qt::Horizontal).toString() == ATitle)
                return model->index(Tasarim->GrfRapor_M->CurrentRow(), column);
        return {};
    }

    // A double click on "Veri Alanı" of the current row, then one on the caption in the field list
    // that pops up.
    void ChooseField(const QString& ACaption)
    {
        // The list must pop up on the double click; if it does not, the assertion ends the helper
        // before any caption is searched.
        DoubleClick(Tasarim->VTRXDBGrid1, DesignCell(QStringLiteral("Veri Alanı")));
        ASSERT_TRUE(Tasarim->ListBoxFieldList->isVisible()) << "the field list pops up";
        const QList<QListWidgetItem*> found = Tasarim->ListBoxFieldList->findItems(ACaption, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        DoubleClick(Tasarim->ListBoxFieldList,
                    Tasarim->ListBoxFieldList->model()->index(Tasarim->ListBoxFieldList->row(found.first()), 0));
        EXPECT_FALSE(Tasarim->ListBoxFieldList->isVisible()) << "the choice closes the list";
    }

    void ChooseGroup(const QString& AStored)
    {
        // Values holds the stored field names, such as F.TARIH or MUSTERI, while Items holds the
        // column titles; IndexOf gives -1 for a name not offered.
        const int index = Tasarim->ComboBoxYatayField->Values()->IndexOf(AStored);
        Tasarim->ComboBoxYatayField->SetItemIndex(index);
        // Emitting activated runs the dialog's reaction to a user's pick, which shows or hides the
        // date analysis panel and resizes the header.
        emit Tasarim->ComboBoxYatayField->activated(index);
    }

    std::unique_ptr<db::TMemTable> Rows;
    std::unique_ptr<vcl::TForm> Form;
    db::TDataSource* Source = nullptr;
    TVTRXDBGrid* Grid = nullptr;
    std::unique_ptr<vcl::TForm> Tools;
    TGrfRaporTasarim* Tasarim = nullptr;
};

TEST_F(GrfRaporTasarimTest, ANewReportWritesItsDefinitionLine)
{
    test::TModalDriver driver;
    QStringList groups;
    QStringList numbers;
    // The handler runs while the modal design dialog opened by GrfEkleClick is on screen;
    // everything inside it acts on the live dialog.
    driver.Handle([&](QWidget* AWindow) {
        // Captured before any change: the group combo offers all four columns, the value list only
        // ID and TUTAR as title=stored name pairs.
        groups = Tasarim->ComboBoxYatayField->Items();
        for (int i = 0; i < Tasarim->ListBoxFieldList->count(); ++i)
            numbers.append(Tasarim->ListBoxFieldList->item(i)->text() + u'=' +
                           Tasarim->ListBoxFieldListValue->item(i)->text());
        // The padded name is trimmed on saving, so the definition is stored under "Ciro".
        Tasarim->EditGrfAdi->setText(QStringLiteral("  Ciro "));
        ChooseGroup(QStringLiteral("F.TARIH"));
        // A date group shows the analysis panel and makes the header 97 high, against 68 for a
        // text group in the refusal test.
        EXPECT_FALSE(Tasarim->TrhPanelAnaliz->isHidden());
        EXPECT_EQ(Tasarim->PanelHeader->height(), 97);
        Tasarim->ComboBoxAnlzTipi->SetItemIndex(3);
        AddRow(QStringLiteral("F.TUTAR"), 1, 255);
        AddRow(QStringLiteral("F.ID"), 2, 16711680);
        // The display fields are filled from the posted values: F.ID shows its title "Fatura No"
        // and operation 2 shows "Sayısı".
        EXPECT_EQ(Tasarim->GrfRapor_M->FieldByName(QStringLiteral("FIELD_NAME_STR"))->AsString(), QStringLiteral("Fatura No"));
        EXPECT_EQ(Tasarim->GrfRapor_M->FieldByName(QStringLiteral("ISLEM_TURU_STR"))->AsString(), QStringLiteral("Sayısı"));
        vcl::test::SavePicture(AWindow, QStringLiteral("grfraportasarim.png"));
        // The save button writes the line and closes the dialog, which lets GrfEkleClick return.
        Tasarim->sBitBtnAS2->click();
    });
    Tasarim->GrfEkleClick(Grid);
    EXPECT_EQ(groups, QStringList({"Fatura No", "Tarih", "Tutar", "Müşteri"}));
    EXPECT_EQ(numbers, QStringList({"Fatura No=F.ID", "Tutar=F.TUTAR"}));
    EXPECT_EQ(Stored(QStringLiteral("Ciro")), kCiro);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(GrfRaporTasarimTest, EveryRefusalKeepsTheDialogOpen)
{
    // Two reports are on file so that "aDET" can collide with "Adet" once every earlier check
    // passes.
    Definitions(QStringLiteral("Ciro=") + kCiro + QStringLiteral("\r\nAdet=Adet=MUSTERI,F.ID=2=0,,[ANALIZGUN]=-1\r\n"));
    test::TModalDriver driver;
    QStringList messages;
    // Each refusal shows one message box, answered with "Tamam" by a nested handler, and must
    // leave the design window visible.
    const auto refused = [&](QWidget* AWindow) {
        driver.Handle([&](QWidget* ABox) {
            messages.append(test::TModalDriver::TextsOf(ABox));
            test::TModalDriver::PressButton(ABox, QStringLiteral("Tamam"));
        });
        Tasarim->sBitBtnAS2->click();
        EXPECT_FALSE(AWindow->isHidden());
    };
    driver.Handle([&](QWidget* AWindow) {
        // The checks run in a fixed order, one refusal each. A blank name, one with "=" and one
        // with "," fail on the name. "aDET" passes that check but has no group, and once a group
        // is chosen there is no row. Only then is the name matched against "Adet", ignoring case.
        refused(AWindow);
        Tasarim->EditGrfAdi->setText(QStringLiteral("Ay=Yıl"));
        refused(AWindow);
        Tasarim->EditGrfAdi->setText(QStringLiteral("Kar, Zarar"));
        refused(AWindow);
        Tasarim->EditGrfAdi->setText(QStringLiteral("aDET"));
        refused(AWindow);
        ChooseGroup(QStringLiteral("MUSTERI"));
        EXPECT_TRUE(Tasarim->TrhPanelAnaliz->isHidden()) << "a text group has no analysis";
        // Picking a text group resets the analysis kind to the first item, which is stored as -1.
        EXPECT_EQ(Tasarim->ComboBoxAnlzTipi->ItemIndex(), 0);
        EXPECT_EQ(Tasarim->PanelHeader->height(), 68);
        refused(AWindow);
        AddRow(QStringLiteral("F.TUTAR"), 1, 255);
        refused(AWindow);
        Tasarim->BtnTasarimIptal->click();
    });
    Tasarim->GrfEkleClick(Grid);
    const QString eksik = QStringLiteral("Eksik/Geçersiz bilgi girişi : ");
    EXPECT_EQ(messages, QStringList({eksik + "Grafik Rapor Adı", eksik + "Grafik Rapor Adı", eksik + "Grafik Rapor Adı",
                                     eksik + "Gruplanacak Veri Alanı", "En az 1 veri alanı giriniz.",
                                     "Bu isimde bir rapor mevcut.\r\nLütfen rapor adını değiştirin."}));
    // None of the refused attempts wrote to the file, and the cancel leaves both lines as they
    // were.
    EXPECT_EQ(Stored(QStringLiteral("Adet")), QStringLiteral("Adet=MUSTERI,F.ID=2=0,,[ANALIZGUN]=-1")) << "nothing written";
    EXPECT_EQ(Stored(QStringLiteral("Ciro")), kCiro);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(GrfRaporTasarimTest, RedesigningKeepsOrRenamesTheReport)
{
    Definitions(QStringLiteral("Ciro=") + kCiro + QStringLiteral("\r\n"));
    test::TModalDriver driver;
    // The report list dialog comes first in each command; with a single report the take button
    // picks it even though nothing was selected.
    const auto list = [&] {
        driver.Handle([&](QWidget*) {
            EXPECT_EQ(Tasarim->ListBoxRaporlar->count(), 1);
            Tasarim->sBitBtnAS5->click();  // one report: taken without a choice
        });
    };
    list();
    driver.Handle([&](QWidget*) {
        EXPECT_EQ(Tasarim->EditGrfAdi->text(), QStringLiteral("Ciro"));
        // Loading the saved line restores both design rows and turns the stored kind 2 back into
        // item index 3.
        EXPECT_EQ(Tasarim->GrfRapor_M->RecordCount(), 2);
        EXPECT_EQ(Tasarim->ComboBoxAnlzTipi->ItemIndex(), 3);
        Tasarim->sBitBtnAS2->click();  // its own name is allowed
    });
    Tasarim->GrfOnizlemeClick(grkTasarla, Grid);
    EXPECT_EQ(Stored(QStringLiteral("Ciro")), kCiro);

    list();
    driver.Handle([&](QWidget*) {
        Tasarim->EditGrfAdi->setText(QStringLiteral("Satış"));
        Tasarim->sBitBtnAS2->click();
    });
    Tasarim->GrfOnizlemeClick(grkTasarla, Grid);
    // A rename removes the old line and writes the new name both as key and at the head of the
    // value, before the rest of the same definition.
    EXPECT_EQ(Stored(QStringLiteral("Ciro")), QString());
    EXPECT_EQ(Stored(QStringLiteral("Satış")), QStringLiteral("Satış") + kCiro.mid(4));
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(GrfRaporTasarimTest, DeletingAsksFirstAndAnEmptyFileIsTold)
{
    Definitions(QStringLiteral("Ciro=") + kCiro + QStringLiteral("\r\nAdet=Adet=MUSTERI,F.ID=2=0,,[ANALIZGUN]=-1\r\n"));
    test::TModalDriver driver;
    const auto choose = [&](const QString& AName) {
        driver.Handle([&, AName](QWidget*) {
            // The list is sorted by name, so "Adet" is the first item although the file lists
            // "Ciro" first.
            EXPECT_EQ(Tasarim->ListBoxRaporlar->item(0)->text(), QStringLiteral("Adet")) << "sorted";
            Tasarim->ListBoxRaporlar->setCurrentRow(AName == u"Adet" ? 0 : 1);
            Tasarim->sBitBtnAS5->click();
        });
    };
    choose(QStringLiteral("Ciro"));
    // The answer "Hayır" to the delete question leaves the definition in place.
    driver.Press(QStringLiteral("Hayır"));
    Tasarim->GrfOnizlemeClick(grkSil, Grid);
    EXPECT_EQ(Stored(QStringLiteral("Ciro")), kCiro);
    EXPECT_EQ(driver.Seen().last().Text,
              QStringLiteral("Grafik raporu silinecek.\r\nGrafik Rapor Adı : Ciro\r\nDevam etmek istiyor musunuz?"));
    choose(QStringLiteral("Ciro"));
    driver.Press(QStringLiteral("Evet"));
    Tasarim->GrfOnizlemeClick(grkSil, Grid);
    EXPECT_EQ(Stored(QStringLiteral("Ciro")), QString());
    choose(QStringLiteral("Adet"));
    driver.Press(QStringLiteral("Evet"));
    Tasarim->GrfOnizlemeClick(grkSil, Grid);
    EXPECT_EQ(Stored(QStringLiteral("Adet")), QString());

    // With both reports deleted, preview only tells that none is saved, and no list dialog opens.
    driver.Press(QStringLiteral("Tamam"));
    Tasarim->GrfOnizlemeClick(grkOnizleme, Grid);
    EXPECT_EQ(driver.Seen().last().Text, QStringLiteral("Kayıtlı grafik rapor yok"));
}

TEST_F(GrfRaporTasarimTest, DesignRowsTakeRandomColoursAndRefuseABlankField)
{
    test::TModalDriver driver;
    QString refusal;
    driver.Handle([&](QWidget*) {
        // Twenty new rows check that each random colour keeps every byte below 255 and that the
        // operation starts at 1; Cancel drops each unposted row.
        for (int i = 0; i < 20; ++i) {
            Tasarim->sSpeedButton2->click();
            const int color = Tasarim->GrfRapor_M->FieldByName(QStringLiteral("COLOR"))->AsInteger();
            EXPECT_LT(color & 0xFF, 255);
            EXPECT_LT((color >> 8) & 0xFF, 255);
            EXPECT_LT((color >> 16) & 0xFF, 255);
            EXPECT_EQ(Tasarim->GrfRapor_M->FieldByName(QStringLiteral("ISLEM_TURU"))->AsInteger(), 1);
            Tasarim->GrfRapor_M->Cancel();
        }
        Tasarim->sSpeedButton2->click();
        // The handler is registered before Post because the refusal is a modal box shown during
        // the post, which then throws.
        driver.Handle([&](QWidget* ABox) {
            refusal = test::TModalDriver::TextsOf(ABox);
            test::TModalDriver::PressButton(ABox, QStringLiteral("Tamam"));
        });
        EXPECT_ANY_THROW(Tasarim->GrfRapor_M->Post());
        Tasarim->GrfRapor_M->Cancel();
        Tasarim->BtnTasarimIptal->click();
    });
    Tasarim->GrfEkleClick(Grid);
    EXPECT_EQ(refusal, QStringLiteral("Veri alanını seçiniz."));
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(GrfRaporTasarimTest, ANewReportIsMadeWithTheMouseAlone)
{
    test::TModalDriver driver;
    int firstColor = -1;
    QRgb drawn = 0;
    driver.Handle([&](QWidget* AWindow) {
        db::TMemTable& table = *Tasarim->GrfRapor_M;
        // A row added and deleted again before it was ever posted.
        Tasarim->sSpeedButton2->click();
        driver.Press(QStringLiteral("Evet"));
        Tasarim->sSpeedButton1->click();
        EXPECT_EQ(table.RowCount(), 0) << "the added row is deleted";

        Tasarim->EditGrfAdi->setText(QStringLiteral("Ciro"));
        ChooseGroup(QStringLiteral("F.TARIH"));
        Tasarim->sSpeedButton2->click();
        firstColor = table.FieldByName(QStringLiteral("COLOR"))->AsInteger();
        // The viewport is repainted before it is grabbed so the picture shows the unposted row's
        // colour cell.
        Tasarim->VTRXDBGrid1->viewport()->repaint();
        const QImage picture = Tasarim->VTRXDBGrid1->viewport()->grab().toImage();
        drawn = picture.pixel(Tasarim->VTRXDBGrid1->visualRect(DesignCell(QStringLiteral("Renk"))).center());
        ChooseField(QStringLiteral("Tutar"));
        // Choosing a field from the list also posts the row, so no separate save of the row is
        // needed.
        EXPECT_EQ(table.State(), db::dsBrowse) << "the chosen field posts the row";
        EXPECT_EQ(table.FieldByName(QStringLiteral("FIELD_NAME"))->AsString(), QStringLiteral("F.TUTAR"));

        // The second row: its operation and colour first, its field last.
        Tasarim->sSpeedButton2->click();
        // A double click on the operation cell moves it from the default 1 to 2, shown as
        // "Sayısı".
        DoubleClick(Tasarim->VTRXDBGrid1, DesignCell(QStringLiteral("İşlem Türü")));
        EXPECT_EQ(table.FieldByName(QStringLiteral("ISLEM_TURU_STR"))->AsString(), QStringLiteral("Sayısı"));
        // The colour cell opens a colour dialog; blue chosen there is stored as 16711680 in the
        // definition line.
        driver.Handle([](QWidget* ADialog) {
            auto* colors = qobject_cast<QColorDialog*>(ADialog);
            ASSERT_NE(colors, nullptr);
            colors->setCurrentColor(QColor(0, 0, 255));
            colors->accept();
        });
        DoubleClick(Tasarim->VTRXDBGrid1, DesignCell(QStringLiteral("Renk")));
        ChooseField(QStringLiteral("Fatura No"));
        EXPECT_EQ(table.RecordCount(), 2);
        vcl::test::SavePicture(AWindow, QStringLiteral("grfraportasarim_fareyle.png"));
        Tasarim->sBitBtnAS2->click();
    });
    Tasarim->GrfEkleClick(Grid);
    EXPECT_EQ(drawn, vcl::ColorToQColor(firstColor).rgb()) << "the colour of the row being added is drawn";
    // The untouched analysis index 0 is written as -1, and the first row keeps its random colour.
    EXPECT_EQ(Stored(QStringLiteral("Ciro")), QStringLiteral("Ciro=F.TARIH,F.TUTAR=1=%1,F.ID=2=16711680,,[ANALIZGUN]=-1")
                                                  .arg(firstColor));
    // The first box seen is the design dialog itself, so the delete question comes second.
    EXPECT_EQ(driver.Seen().value(1).Text, QStringLiteral("Bu kaydı silmek istediğinizden emin misiniz?"));
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(GrfRaporTasarimTest, ABlankAddedRowIsRefusedBeforeTheDialogCloses)
{
    test::TModalDriver driver;
    QStringList messages;
    bool openAfterRefusal = false;
    int rowsAfterRefusal = 0;
    driver.Handle([&](QWidget* AWindow) {
        Tasarim->EditGrfAdi->setText(QStringLiteral("Ciro"));
        ChooseGroup(QStringLiteral("MUSTERI"));
        // The first row is completed, then a second row is started and left without a field.
        Tasarim->sSpeedButton2->click();
        ChooseField(QStringLiteral("Tutar"));
        Tasarim->sSpeedButton2->click();
        driver.Handle([&](QWidget* ABox) {
            messages.append(test::TModalDriver::TextsOf(ABox));
            test::TModalDriver::PressButton(ABox, QStringLiteral("Tamam"));
        });
        // The modal result is looked at only once the click has been handled, so the window's
        // state is read after the pending events ran; a "İptal" pressed before that would overwrite
        // an accepted "Tamam".
        Tasarim->sBitBtnAS2->click();
        QCoreApplication::processEvents();
        openAfterRefusal = !AWindow->isHidden();
        // The refused save must keep the dialog open and both rows in the table, including the
        // unfinished one.
        rowsAfterRefusal = Tasarim->GrfRapor_M->RowCount();
        // The user finishes the row and tries again.
        ChooseField(QStringLiteral("Fatura No"));
        Tasarim->sBitBtnAS2->click();
        QCoreApplication::processEvents();
        // Cancels only if the second save did not close the dialog, so GrfEkleClick returns either
        // way.
        if (!AWindow->isHidden())
            Tasarim->BtnTasarimIptal->click();
    });
    Tasarim->GrfEkleClick(Grid);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Veri alanını seçiniz.")});
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(rowsAfterRefusal, 2) << "both rows kept";
    // The colours are random, so only their digits are matched; both rows keep the default
    // operation 1.
    const QRegularExpression stored(QStringLiteral("^Ciro=MUSTERI,F\\.TUTAR=1=\\d+,F\\.ID=1=\\d+,,\\[ANALIZGUN\\]=-1$"));
    EXPECT_TRUE(stored.match(Stored(QStringLiteral("Ciro"))).hasMatch()) << Stored(QStringLiteral("Ciro")).toStdString();
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(GrfRaporTasarimTest, TheReportListActsOnTheSelectedNameOnly)
{
    Definitions(QStringLiteral("Ciro=") + kCiro + QStringLiteral("\r\nAdet=Adet=MUSTERI,F.ID=2=0,,[ANALIZGUN]=-1\r\n"));
    test::TModalDriver driver;
    // Each of the three commands opens the report list and acts on nothing when no item is
    // selected.
    for (const TGrfRaporKomut komut : {grkSil, grkTasarla, grkOnizleme}) {
        driver.Handle([&](QWidget*) {
            // Taking the focus makes the first row current, which chooses nothing.
            QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
            QCoreApplication::sendEvent(Tasarim->ListBoxRaporlar, &focus);
            EXPECT_EQ(Tasarim->ListBoxRaporlar->currentRow(), 0);
            EXPECT_TRUE(Tasarim->ListBoxRaporlar->selectedItems().isEmpty());
            Tasarim->sBitBtnAS5->click();
        });
        Tasarim->GrfOnizlemeClick(komut, Grid);
    }
    // Only the three list dialogs were seen: no delete question, no design dialog and no preview
    // followed them.
    EXPECT_EQ(driver.Seen().size(), 3) << "no question, no design, no preview";
    EXPECT_EQ(Stored(QStringLiteral("Adet")), QStringLiteral("Adet=MUSTERI,F.ID=2=0,,[ANALIZGUN]=-1"));

    driver.Handle([&](QWidget*) {
        // Item 1 is "Ciro" because the list is sorted; selecting it makes the delete ask about
        // that report alone.
        Tasarim->ListBoxRaporlar->item(1)->setSelected(true);
        Tasarim->sBitBtnAS5->click();
    });
    driver.Press(QStringLiteral("Evet"));
    Tasarim->GrfOnizlemeClick(grkSil, Grid);
    EXPECT_EQ(driver.Seen().last().Text,
              QStringLiteral("Grafik raporu silinecek.\r\nGrafik Rapor Adı : Ciro\r\nDevam etmek istiyor musunuz?"));
    EXPECT_EQ(Stored(QStringLiteral("Ciro")), QString());
    EXPECT_EQ(Stored(QStringLiteral("Adet")), QStringLiteral("Adet=MUSTERI,F.ID=2=0,,[ANALIZGUN]=-1"));
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

}  // namespace
}  // namespace vt
