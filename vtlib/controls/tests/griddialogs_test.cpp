// The data grid's print-column chooser and its list report (printed to PDF and read back with
// pdftotext), and the table customisation dialog: its list, moves, drag, check-all, font and
// colour, its refusal of a layout without a shown column, and what "Tamam" and the grid's
// Customize make of it. Both dialogs are drawn into PNG files.

#include "vtlib/controls/tests/fakevtgenel.h"
#include "vtlib/controls/customizeform.h"
#include "vtlib/controls/vt_secciktif.h"
#include "vtlib/controls/vtlistreport.h"
#include "vtlib/controls/vtrxdbgrid.h"

#include "platform/db/datasource.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/memtable.h"
#include "platform/rtl/inifiles.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/button.h"
#include "platform/vcl/checklistbox.h"
#include "platform/vcl/column.h"
#include "platform/vcl/form.h"
#include "platform/vcl/jvcalcedit.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/slistbox.h"
#include "platform/vcl/sstatusbar.h"
#include "platform/vcl/tests/windowtest.h"
#include "platform/vcl/timer.h"
#include "tests/support/modaldriver.h"

#include <QColorDialog>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vt {
namespace {

using vcl::test::Pump;
using vcl::test::SavePicture;

// Returns the file's whole content, or an empty array when it cannot be opened, so a missing
// layout file makes the caller's contains() check fail instead of stopping the test.
QByteArray ReadLayout(const QString& AFileName)
{
    QFile file(AFileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Four fields with display labels and four records, under a grid that shows only ACIKLAMA, KOD and
// TUTAR. BIRIM is in the table but has no column, which lets the chooser tests tell grid-driven
// widths from untouched ones.
class GridDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake.User = QStringLiteral("ADMIN");
        // Names the field, gives it a UTF-8 label (the labels hold Turkish letters) and hands it
        // to the table; the pointer AddField returns lets the caller chain SetSize.
        const auto add = [&](std::unique_ptr<db::TField> field, const char* name, const char* label) {
            field->SetFieldName(QString::fromLatin1(name));
            field->SetDisplayLabel(QString::fromUtf8(label));
            return table.AddField(std::move(field));
        };
        add(std::make_unique<db::TStringField>(), "ACIKLAMA", "Açıklama")->SetSize(30);
        add(std::make_unique<db::TIntegerField>(), "KOD", "Kod");
        add(std::make_unique<db::TFloatField>(), "TUTAR", "Tutar");
        add(std::make_unique<db::TStringField>(), "BIRIM", "Birim")->SetSize(5);
        table.CreateDataSet();
        // Codes come out as 10, 20, 30, 40 and amounts as 1.5, 3.0, 4.5, 6.0; the apostrophe in
        // the second text is what PdfWords must unescape, and its "defteri" is what the list
        // report must cut away.
        const char* texts[] = {"Kalem", "Ali'nin defteri", "Silgi", "Cetvel"};
        for (int i = 0; i < 4; ++i)
            table.AppendRecord({QString::fromUtf8(texts[i]), (i + 1) * 10, 1.5 * (i + 1), QStringLiteral("ad")});
        table.First();
        source.SetDataSet(&table);

        grid = new TVTRXDBGrid(&form);
        grid->setObjectName(QStringLiteral("Grid1"));
        // The form is made the grid's owner as well as its Qt parent.
        vcl::SetOwner(grid, &form);
        // Widths are in pixels; the chooser test turns 120 and 50 into character widths with the
        // grid font's average character width.
        const QList<QPair<const char*, int>> columns{{"ACIKLAMA", 120}, {"KOD", 50}, {"TUTAR", 80}};
        for (const auto& [name, width] : columns) {
            vcl::TColumn* column = grid->Columns()->Add();
            column->SetFieldName(QString::fromLatin1(name));
            column->SetWidth(width);
        }
        grid->SetDataSource(&source);
        // The grid reports through fake, so the tests read its messages and translations back from
        // fake.Messages and fake.Translations.
        grid->SetVtGenel1(&fake);
        grid->resize(400, 160);
    }
    // Item texts in row order, so whole lists can be compared at once.
    QStringList Items(const QListWidget* AList) const
    {
        QStringList items;
        for (int i = 0; i < AList->count(); ++i)
            items.append(AList->item(i)->text());
        return items;
    }
    // Field names of the real grid's columns in order; the customisation tests compare this before
    // and after the dialog.
    QStringList Order() const
    {
        QStringList names;
        for (int i = 0; i < grid->Columns()->Count(); ++i)
            names.append(grid->Columns()->Items(i)->FieldName());
        return names;
    }
    // The same for the dialog's own working grid, which the dialog reorders in step with its check
    // list.
    QStringList WorkingOrder(const TCustomizeForm& AForm) const
    {
        QStringList names;
        for (int i = 0; i < AForm.RxDBGrid1->Columns()->Count(); ++i)
            names.append(AForm.RxDBGrid1->Columns()->Items(i)->FieldName());
        return names;
    }

    // Members are built in this order and destroyed in reverse: dir exists before fake takes its
    // path, and the form, with the grid it parents, goes before source, table and fake.
    QTemporaryDir dir;
    test::TFakeVtGenel fake{dir.path()};
    test::TFakeVtGenelScope scope{fake};
    db::TMemTable table;
    db::TDataSource source;
    vcl::TForm form;
    // Owned by the form; the fixture never deletes it.
    TVTRXDBGrid* grid = nullptr;
};

// --- the print-column chooser ------------------------------------------------------------------

TEST_F(GridDialogsTest, TheChooserOffersEveryFieldAndTakesTheGridsWidths)
{
    // Read before the chooser runs, to show later that a field without a grid column keeps its
    // width.
    const int birim = table.FieldByName(QStringLiteral("BIRIM"))->DisplayWidth();
    TVt_SecCiktiF chooser;
    chooser.Grid = grid;
    chooser.VtGenel.SetComponent(&fake);
    // FormShow is called directly, so the lists are filled without a window; show comes only for
    // the picture.
    chooser.FormShow();
    EXPECT_EQ(Items(chooser.SrcList), (QStringList{"ACIKLAMA", "BIRIM", "KOD", "TUTAR"}));
    EXPECT_TRUE(fake.Translated.contains(&chooser));
    const int average = QFontMetrics(grid->font()).averageCharWidth();
    ASSERT_GT(average, 0);
    // Pixels become characters with half a character added and three pixels taken off; with an
    // average of 7 pixels, (120 + 3 - 3) / 7 = 17 characters, and KOD gets (50 + 3 - 3) / 7 = 7.
    EXPECT_EQ(table.FieldByName(QStringLiteral("ACIKLAMA"))->DisplayWidth(), (120 + average / 2 - 3) / average);
    EXPECT_EQ(table.FieldByName(QStringLiteral("KOD"))->DisplayWidth(), (50 + average / 2 - 3) / average);
    // A field the grid does not show keeps its width.
    EXPECT_EQ(table.FieldByName(QStringLiteral("BIRIM"))->DisplayWidth(), birim);
    // The chosen list is still empty, so only Include has anything to act on.
    EXPECT_TRUE(chooser.IncludeBtn->isEnabled());
    EXPECT_FALSE(chooser.ExcludeBtn->isEnabled());

    chooser.show();
    Pump();
    SavePicture(&chooser, QStringLiteral("vt_secciktif.png"));
}

// The field list sorts as a sorted list box: without case, in the Turkish alphabet.
TEST_F(GridDialogsTest, TheChooserListsTheFieldsAsASortedListBox)
{
    // A table of field names only, chosen to test the sort: mixed case, a shared prefix and a
    // Turkish capital.
    db::TMemTable fields;
    for (const char* name : {"adres", "BOY", "Ad", "ÇIKIS", "DURUM"}) {
        auto field = std::make_unique<db::TStringField>();
        field->SetFieldName(QString::fromUtf8(name));
        fields.AddField(std::move(field));
    }
    fields.CreateDataSet();
    db::TDataSource fieldSource;
    fieldSource.SetDataSet(&fields);
    TVTRXDBGrid fieldGrid;
    fieldGrid.SetDataSource(&fieldSource);
    TVt_SecCiktiF chooser;
    chooser.Grid = &fieldGrid;
    chooser.FormShow();
    // "Ad" comes before "adres" because case is ignored and it is a prefix; "ÇIKIS" sits between
    // "BOY" and "DURUM", where a plain code-point sort would put it last.
    const QStringList sorted{"Ad", "adres", "BOY", "ÇIKIS", "DURUM"};
    EXPECT_EQ(Items(chooser.SrcList), sorted);

    // What comes back takes its place again; the chosen list keeps the order of choosing.
    chooser.SrcList->setCurrentRow(3, QItemSelectionModel::ClearAndSelect);
    // Rows 3 ("ÇIKIS") and 1 ("adres") are selected; Include moves them in list order, not in the
    // order they were picked.
    chooser.SrcList->item(1)->setSelected(true);
    chooser.IncludeBtn->click();
    EXPECT_EQ(Items(chooser.DstList), (QStringList{"adres", "ÇIKIS"}));
    // The rest are appended after the earlier choices, in their source order.
    chooser.IncAllBtn->click();
    EXPECT_EQ(Items(chooser.DstList), (QStringList{"adres", "ÇIKIS", "Ad", "BOY", "DURUM"}));
    // Everything returns and is sorted again, giving the starting list back.
    chooser.ExAllBtn->click();
    EXPECT_EQ(Items(chooser.SrcList), sorted);
    chooser.show();
    Pump();
    SavePicture(&chooser, QStringLiteral("vt_secciktif_sorted.png"));
}

TEST_F(GridDialogsTest, TheChooserMovesFieldsAndRefusesAnEmptyPreview)
{
    TVt_SecCiktiF chooser;
    chooser.Grid = grid;
    chooser.VtGenel.SetComponent(&fake);
    chooser.FormShow();

    // The last item moved: the new last one is selected.
    chooser.SrcList->setCurrentRow(3, QItemSelectionModel::ClearAndSelect);
    // TUTAR was the last row; after it moves, row 2 (KOD) becomes current and selected.
    chooser.IncludeBtn->click();
    EXPECT_EQ(Items(chooser.DstList), QStringList{"TUTAR"});
    EXPECT_EQ(chooser.SrcList->currentRow(), 2);
    EXPECT_TRUE(chooser.SrcList->item(2)->isSelected());
    // Several selected items go in list order; the item at the former index is selected.
    chooser.SrcList->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    // The source is now ACIKLAMA, BIRIM, KOD; rows 0 and 2 go across, BIRIM slides to row 0 and is
    // current, being the item at the former index.
    chooser.SrcList->item(2)->setSelected(true);
    chooser.IncludeBtn->click();
    EXPECT_EQ(Items(chooser.DstList), (QStringList{"TUTAR", "ACIKLAMA", "KOD"}));
    EXPECT_EQ(Items(chooser.SrcList), QStringList{"BIRIM"});
    EXPECT_EQ(chooser.SrcList->currentRow(), 0);
    EXPECT_TRUE(chooser.ExcludeBtn->isEnabled());

    chooser.IncAllBtn->click();
    EXPECT_EQ(Items(chooser.DstList), (QStringList{"TUTAR", "ACIKLAMA", "KOD", "BIRIM"}));
    // With the source empty, both include buttons are disabled.
    EXPECT_FALSE(chooser.IncludeBtn->isEnabled());
    EXPECT_FALSE(chooser.IncAllBtn->isEnabled());
    chooser.ExAllBtn->click();
    // The source list sorts what comes back.
    EXPECT_EQ(Items(chooser.SrcList), (QStringList{"ACIKLAMA", "BIRIM", "KOD", "TUTAR"}));
    EXPECT_FALSE(chooser.ExcludeBtn->isEnabled());
    EXPECT_FALSE(chooser.ExAllBtn->isEnabled());

    // The translation proves the message goes through fake; type 1 with no control differs from
    // the find dialog's miss, which is type 2 at the dialog.
    fake.Translations.insert(QStringLiteral("Seçili çıktı için en az 1 alan seçilmelidir"), QStringLiteral("Bir alan seçin"));
    chooser.BtnOnIzleme->click();
    ASSERT_EQ(fake.Messages.size(), 1);
    EXPECT_EQ(fake.Messages[0].Text, QStringLiteral("Bir alan seçin"));
    EXPECT_EQ(fake.Messages[0].Type, 1);
    EXPECT_EQ(fake.Messages[0].Control, nullptr);
}

TEST_F(GridDialogsTest, ThePreviewShowsTheReportWithTheControlsDisabled)
{
    TVt_SecCiktiF chooser;
    chooser.Grid = grid;
    chooser.FormShow();
    chooser.IncAllBtn->click();
    // Each Handle answers one modal window, in the order the windows open; Pending counts answers
    // not yet used and UnexpectedCount windows with no answer waiting.
    test::TModalDriver driver;
    bool previewed = false;
    driver.Handle([&](QWidget* AWindow) {
        previewed = qobject_cast<QPrintPreviewDialog*>(AWindow) != nullptr;
        EXPECT_EQ(AWindow->windowTitle(), QStringLiteral("Liste"));
        // While the preview is up, the table's controls are disabled; after it closes they are
        // enabled again.
        EXPECT_TRUE(table.ControlsDisabled());
        AWindow->resize(700, 500);
        Pump();
        SavePicture(AWindow, QStringLiteral("vt_secciktif_preview.png"));
        // Rejecting closes the preview without printing.
        static_cast<QDialog*>(AWindow)->reject();
    });
    chooser.BtnOnIzleme->click();
    EXPECT_TRUE(previewed);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    EXPECT_FALSE(table.ControlsDisabled());

    // The grid opens the chooser modally, with its helper component, and frees it.
    driver.Handle([&](QWidget* AWindow) {
        auto* shown = qobject_cast<TVt_SecCiktiF*>(AWindow);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->Grid, grid);
        EXPECT_EQ(shown->VtGenel.Component(), &fake);
        EXPECT_EQ(Items(shown->SrcList).size(), 4);
        EXPECT_TRUE(test::TModalDriver::PressButton(AWindow, QStringLiteral("Kapat")));
    });
    // SeciliCikti opens the chooser modally; the handler checks its grid, its helper and its four
    // fields, then presses Kapat, and Pending 0 shows the answer was used.
    grid->SeciliCikti();
    EXPECT_EQ(driver.Pending(), 0);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

// The words pdftotext finds in a PDF, with their left edges in points.
struct TPdfWord {
    QString Text;
    // xMin and xMax of the word's box, in PDF points as pdftotext -bbox gives them.
    double Left;
    double Right;
};

// Runs pdftotext -bbox writing to standard output ("-"), then pulls each word element's xMin, xMax
// and text with one pattern; y positions are not used.
QList<TPdfWord> PdfWords(const QString& AFile)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), AFile, QStringLiteral("-")});
    // After 30 seconds without an end the list is empty, which the caller's non-empty assertion
    // turns into a failure.
    if (!process.waitForFinished(30000))
        return {};
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    // Static, so the pattern is compiled once for all calls.
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)"[^>]*>([^<]*)</word>)re"));
    QList<TPdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        QString text = match.captured(3);
        // Only these two entities are turned back into characters, enough for "Ali'nin"; any other
        // entity stays as written.
        text.replace(QStringLiteral("&apos;"), QStringLiteral("'")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.append({text, match.captured(1).toDouble(), match.captured(2).toDouble()});
    }
    return words;
}

TEST_F(GridDialogsTest, TheListReportPrintsTheChosenFieldsInTheirWidths)
{
    // Without pdftotext the PDF cannot be read back, so the test is skipped, not failed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // The report uses display widths: TUTAR gets 12 characters and ACIKLAMA 5, which cuts both its
    // head and its texts.
    table.FieldByName(QStringLiteral("TUTAR"))->SetDisplayWidth(12);
    table.FieldByName(QStringLiteral("ACIKLAMA"))->SetDisplayWidth(5);
    // 150 more rows make the report run past one page, which the page-count checks need.
    for (int i = 0; i < 150; ++i)
        table.AppendRecord({QStringLiteral("Satır%1").arg(i), i, 2.0 * i, QStringLiteral("ad")});
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = dir.filePath(QStringLiteral("liste.pdf"));
    printer.setOutputFileName(file);
    // "YOK" names no field of the table.
    TVtListReport report(table, {QStringLiteral("TUTAR"), QStringLiteral("ACIKLAMA"), QStringLiteral("YOK")},
                         QStringLiteral("Liste"), 8);
    const int pages = report.Print(printer);
    EXPECT_GT(pages, 1);
    // Printing walks the table to its end and leaves the cursor there.
    EXPECT_TRUE(table.Eof());

    // The first page as a picture beside the test binary, to be looked at.
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"),
                                                   QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                   QStringLiteral("1"), QStringLiteral("-singlefile"), file,
                                                   QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vtlistreport"))});

    const QList<TPdfWord> words = PdfWords(file);
    ASSERT_FALSE(words.isEmpty());
    QStringList texts;
    for (const TPdfWord& word : words)
        texts.append(word.Text);
    // The title is printed once, at the top of the first page, while the heads repeat on every
    // page, so "Tutar" appears once per page.
    EXPECT_EQ(texts.first(), QStringLiteral("Liste"));
    EXPECT_EQ(texts.count(QStringLiteral("Liste")), 1);
    // The column heads on every page, in the chosen order.
    EXPECT_EQ(texts.count(QStringLiteral("Tutar")), pages);
    // "Açıklama" has eight letters and the column five characters, so the full word never appears.
    EXPECT_EQ(texts.count(QStringLiteral("Açıklama")), 0) << "the head is cut at the column's width";
    const qsizetype head = texts.indexOf(QStringLiteral("Tutar"));
    ASSERT_GE(head, 0);
    // The second column starts where the first one's 12 characters and the gap end.
    const double charPoints = QFontMetricsF(report.Font(), &printer).averageCharWidth() * 72.0 / printer.resolution();
    // Twelve characters of TUTAR plus one of gap; at 3 points a character the second column starts
    // 39 points to the right.
    const double second = words[head].Left + 13 * charPoints;
    EXPECT_NEAR(words[head + 1].Left, second, 1.0);
    // The first record: its amount, then its text cut at five average characters.
    EXPECT_EQ(texts[head + 2], QStringLiteral("1,5"));
    const QString cut = texts[head + 3];
    // Clipping is in average widths, so fewer than five glyphs may show; at least three and a
    // prefix of "Kalem" is required.
    EXPECT_TRUE(cut.size() >= 3 && QStringLiteral("Kalem").startsWith(cut)) << cut.toStdString();
    // The second record's text is cut before its second word.
    EXPECT_FALSE(texts.contains(QStringLiteral("defteri")));
    // From the head onwards, every word that starts in the second column must end within its five
    // characters, with half a point to spare.
    for (const TPdfWord& word : words.mid(head))
        if (word.Left > second - 1) {
            EXPECT_LE(word.Right, second + 5 * charPoints + 0.5) << word.Text.toStdString();
        }
}

// --- the customisation dialog --------------------------------------------------------------------

TEST_F(GridDialogsTest, TheCustomisationDialogShowsTheColumnsAndMovesThemInStep)
{
    // Hidden KOD shows unchecked, the new title shows in its item, TUTAR becomes current, and
    // fixed columns and row height fill the two number edits.
    grid->Columns()->Items(1)->SetVisible(false);
    grid->Columns()->Items(0)->Title()->SetCaption(QStringLiteral("Ürün Adı"));
    grid->SetSelectedField(table.FieldByName(QStringLiteral("TUTAR")));
    grid->SetFixedCols(1);
    grid->SetAutoSizeRows(false);
    grid->SetRowsHeight(21);
    TCustomizeForm dialog;
    dialog.Grid = grid;
    dialog.VtGenel.SetComponent(&fake);
    fake.Translations.insert(QStringLiteral("Tablo Özelleştirme"), QStringLiteral("Table"));
    dialog.FormShow();
    EXPECT_EQ(dialog.Caption(), QStringLiteral("Table"));
    // An item is the column's title, a hyphen and the field name; an unchanged title shows the
    // field's display label.
    EXPECT_EQ(Items(dialog.CheckListBox1), (QStringList{"Ürün Adı-ACIKLAMA", "Kod-KOD", "Tutar-TUTAR"}));
    EXPECT_TRUE(dialog.CheckListBox1->Checked(0));
    EXPECT_FALSE(dialog.CheckListBox1->Checked(1));
    EXPECT_EQ(dialog.CheckListBox1->currentRow(), 2);
    EXPECT_TRUE(dialog.BtnYukari->isEnabled());
    EXPECT_EQ(dialog.FieldNameList()->ToStringList(), (QStringList{"ACIKLAMA", "KOD", "TUTAR"}));
    EXPECT_EQ(WorkingOrder(dialog), (QStringList{"ACIKLAMA", "KOD", "TUTAR"}));
    EXPECT_EQ(dialog.RxDBGrid1->Columns()->Items(0)->Width(), 120);
    EXPECT_EQ(dialog.StatusBar1->Panels()->Items(0)->Text(), QStringLiteral("Toplam Sütun Sayısı : "));
    EXPECT_EQ(dialog.StatusBar1->Panels()->Items(1)->Text(), QStringLiteral("3"));
    EXPECT_EQ(dialog.RxCalcEdit1->Value(), 1);
    EXPECT_EQ(dialog.CalcEditSYukseklik->Value(), 21);

    // Two moves up take Tutar from row 2 to row 0, and the current row follows it.
    dialog.BtnYukari->click();
    dialog.BtnYukari->click();
    EXPECT_EQ(Items(dialog.CheckListBox1), (QStringList{"Tutar-TUTAR", "Ürün Adı-ACIKLAMA", "Kod-KOD"}));
    EXPECT_EQ(dialog.CheckListBox1->currentRow(), 0);
    // Not past the top; the check marks travel with their items.
    dialog.BtnYukari->click();
    EXPECT_EQ(dialog.CheckListBox1->currentRow(), 0);
    EXPECT_FALSE(dialog.CheckListBox1->Checked(2));
    EXPECT_EQ(dialog.FieldNameList()->ToStringList(), (QStringList{"TUTAR", "ACIKLAMA", "KOD"}));
    EXPECT_EQ(WorkingOrder(dialog), (QStringList{"TUTAR", "ACIKLAMA", "KOD"}));
    // Moves the current row 0 down to row 1, in the list and the working grid alike.
    dialog.BtnAsagi->click();
    EXPECT_EQ(WorkingOrder(dialog), (QStringList{"ACIKLAMA", "TUTAR", "KOD"}));
    EXPECT_EQ(dialog.CheckListBox1->currentRow(), 1);

    // A drag from the list itself is taken and scrolls; one from elsewhere is not.
    QListWidget stranger;
    // DragOver's result is whether the drag is taken; only a drag from the list itself starts the
    // move timer.
    EXPECT_FALSE(dialog.CheckListBox1DragOver(&stranger));
    EXPECT_FALSE(dialog.TimerMOVE->Enabled());
    EXPECT_TRUE(dialog.CheckListBox1DragOver(dialog.CheckListBox1));
    EXPECT_TRUE(dialog.TimerMOVE->Enabled());
    // Set by hand as a drag would; row 2 (KOD) dropped onto row 0's centre lands first and becomes
    // current.
    dialog.MovingIndex = 2;
    dialog.CheckListBox1DragDrop(dialog.CheckListBox1->visualItemRect(dialog.CheckListBox1->item(0)).center());
    EXPECT_EQ(Items(dialog.CheckListBox1), (QStringList{"Kod-KOD", "Ürün Adı-ACIKLAMA", "Tutar-TUTAR"}));
    EXPECT_EQ(dialog.CheckListBox1->currentRow(), 0);
    EXPECT_EQ(WorkingOrder(dialog), (QStringList{"KOD", "ACIKLAMA", "TUTAR"}));
    EXPECT_EQ(dialog.FieldNameList()->ToStringList(), (QStringList{"KOD", "ACIKLAMA", "TUTAR"}));

    // The check box checks or unchecks all and says what it does next.
    dialog.CheckBox1->SetChecked(true);
    dialog.CheckBox1->click();
    EXPECT_EQ(dialog.CheckBox1->Caption(), QStringLiteral("Hepsini İşaretle"));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(dialog.CheckListBox1->Checked(i));
    dialog.CheckBox1->click();
    EXPECT_EQ(dialog.CheckBox1->Caption(), QStringLiteral("Hepsini Kaldır"));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(dialog.CheckListBox1->Checked(i));

    // Nothing selected: the item buttons are off.
    dialog.CheckListBox1->clearSelection();
    // No current row either; SetButtons is called by hand to recompute the buttons.
    dialog.CheckListBox1->setCurrentRow(-1);
    dialog.SetButtons();
    EXPECT_FALSE(dialog.BtnYukari->isEnabled());
    EXPECT_FALSE(dialog.BtnRenk->isEnabled());
}

TEST_F(GridDialogsTest, TheMoveTimerScrollsTowardsTheMouseWhileADragRuns)
{
    // Forty more columns give 43 items, enough to need a scroll bar, which the assertion checks.
    for (int i = 0; i < 40; ++i)
        grid->Columns()->Add()->SetFieldName(QStringLiteral("KOD"));
    TCustomizeForm dialog;
    dialog.Grid = grid;
    dialog.FormShow();
    dialog.show();
    Pump();
    QScrollBar* bar = dialog.CheckListBox1->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Starts the timer; the cursor is then put below the list, above it and inside it for three
    // ticks.
    dialog.CheckListBox1DragOver(dialog.CheckListBox1);
    QCursor::setPos(dialog.CheckListBox1->mapToGlobal(QPoint(10, dialog.CheckListBox1->height() + 20)));
    dialog.TimerMOVETimer();
    // Below the list, one tick scrolls one single step down; above it, back to 0 with the timer
    // still on; inside, the timer stops.
    EXPECT_EQ(bar->value(), bar->singleStep());
    QCursor::setPos(dialog.CheckListBox1->mapToGlobal(QPoint(10, -20)));
    dialog.TimerMOVETimer();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(dialog.TimerMOVE->Enabled());
    QCursor::setPos(dialog.CheckListBox1->mapToGlobal(QPoint(10, 10)));
    dialog.TimerMOVETimer();
    EXPECT_FALSE(dialog.TimerMOVE->Enabled());
    // After a drop the timer stops at its next tick.
    dialog.CheckListBox1DragOver(dialog.CheckListBox1);
    // A drop at a point on no item; the tick after it stops the timer all the same.
    dialog.CheckListBox1DragDrop(QPoint(-5, -5));
    dialog.TimerMOVETimer();
    EXPECT_FALSE(dialog.TimerMOVE->Enabled());
}

TEST_F(GridDialogsTest, TamamRefusesALayoutWithoutAShownColumn)
{
    TCustomizeForm dialog;
    dialog.Grid = grid;
    test::TModalDriver driver;
    // Runs once the dialog shows; Tamam opens the message box answered by the next handler, and
    // the dialog stays open, so only Vazgec ends it.
    driver.Handle([&](QWidget*) {
        dialog.CheckBox1->click();  // unchecks all
        dialog.BtnTamam->click();
        Pump();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.ModalResult(), vcl::mrNone);
        dialog.BtnVazgec->click();
    });
    driver.Handle([](QWidget* ABox) {
        auto* box = qobject_cast<QMessageBox*>(ABox);
        ASSERT_NE(box, nullptr);
        box->buttons().first()->click();
    });
    EXPECT_EQ(dialog.ShowModal(), vcl::mrCancel);
    // Both windows are recorded in opening order; the second is the message box.
    ASSERT_EQ(driver.Seen().size(), 2);
    EXPECT_EQ(driver.Seen()[1].Text, QStringLiteral("En az bir tane alan seçmelisiniz"));
    EXPECT_EQ(driver.Seen()[1].Caption, QStringLiteral("Bilgi"));
    // The refused layout never reached the grid: order and visibility are as before.
    EXPECT_EQ(Order(), (QStringList{"ACIKLAMA", "KOD", "TUTAR"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(grid->Columns()->Items(i)->Visible());
}

TEST_F(GridDialogsTest, CustomizeAppliesTheDialogAndSavesTheUserLayout)
{
    // Counts OnCustomize calls, to show it fires only after Tamam.
    int customized = 0;
    grid->OnCustomize = [&](QObject*) { ++customized; };
    grid->SetAutoSizeRows(true);
    const int rowHeight = grid->RowsHeight();
    // The layout file sits beside the user ini file with an ".agr" extension; it is removed first,
    // so its existence later means this test saved it.
    const QString layout = QFileInfo(grid->GetIniFileNameUser()).path() + u'/' +
                           QFileInfo(grid->GetIniFileNameUser()).completeBaseName() + QStringLiteral(".agr");
    QFile::remove(layout);
    test::TModalDriver driver;
    // Cancelled: nothing changes and nothing is saved.
    driver.Handle([&](QWidget* AWindow) {
        auto* dialog = qobject_cast<TCustomizeForm*>(AWindow);
        ASSERT_NE(dialog, nullptr);
        // Moves row 0 down, then cancels.
        dialog->CheckListBox1->setCurrentRow(0);
        dialog->BtnAsagi->click();
        dialog->BtnVazgec->click();
    });
    grid->Customize();
    EXPECT_EQ(Order(), (QStringList{"ACIKLAMA", "KOD", "TUTAR"}));
    EXPECT_EQ(customized, 0);
    EXPECT_FALSE(QFile::exists(layout));

    driver.Handle([&](QWidget* AWindow) {
        auto* dialog = qobject_cast<TCustomizeForm*>(AWindow);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->VtGenel.Component(), &fake);
        dialog->resize(dialog->size());
        SavePicture(dialog, QStringLiteral("customizeform.png"));
        // ACIKLAMA goes below KOD, TUTAR (row 2) is unchecked, two columns are fixed and the row
        // height is left as it was.
        dialog->CheckListBox1->setCurrentRow(0);
        dialog->BtnAsagi->click();
        dialog->CheckListBox1->SetChecked(2, false);
        dialog->RxCalcEdit1->SetValue(2);
        dialog->CalcEditSYukseklik->SetValue(rowHeight);
        dialog->BtnTamam->click();
    });
    grid->Customize();
    EXPECT_EQ(driver.Pending(), 0);
    EXPECT_EQ(Order(), (QStringList{"KOD", "ACIKLAMA", "TUTAR"}));
    EXPECT_FALSE(grid->Columns()->Items(2)->Visible());
    EXPECT_EQ(grid->FixedCols(), 2);
    // An unchanged row height leaves the automatic sizing as it was.
    EXPECT_TRUE(grid->AutoSizeRows());
    EXPECT_EQ(customized, 1);
    ASSERT_TRUE(QFile::exists(layout));
    // Each field has its own section with CRLF line ends; KOD is saved at index 0.
    EXPECT_TRUE(ReadLayout(layout).contains("[KOD]\r\nINDEX=0"));

    // The font dialog (with its colour list) and the colour dialog, answered below, give the
    // working column what was chosen, the font's colour too; a changed row height switches the
    // automatic sizing off.
    grid->Columns()->Items(1)->SetFontColor(vcl::clGreen);
    driver.Handle([&](QWidget* AWindow) {
        auto* dialog = qobject_cast<TCustomizeForm*>(AWindow);
        ASSERT_NE(dialog, nullptr);
        // Row 1 is now ACIKLAMA; BtnFont and BtnRenk open the font and colour dialogs answered by
        // the next two handlers, in that order.
        dialog->CheckListBox1->setCurrentRow(1);
        dialog->BtnFont->click();
        dialog->BtnRenk->click();
        dialog->CalcEditSYukseklik->SetValue(rowHeight + 7);
        dialog->BtnTamam->click();
    });
    driver.Handle([](QWidget* AFont) {
        auto* fonts = AFont->findChild<QFontDialog*>();
        auto* colors = AFont->findChild<QComboBox*>(QStringLiteral("ColorList"));
        // Another kind of window is recorded as a failure and rejected, so the run goes on.
        if (!fonts || !colors) {
            ADD_FAILURE() << "no font dialog with a colour list: " << AFont->metaObject()->className();
            qobject_cast<QDialog*>(AFont)->reject();
            return;
        }
        EXPECT_EQ(colors->currentData().toInt(), vcl::clGreen) << "starts at the column's colour";
        fonts->setCurrentFont(QFont(QStringLiteral("DejaVu Serif"), 13));
        colors->setCurrentIndex(colors->findData(vcl::clNavy));
        SavePicture(AFont, QStringLiteral("customizeform_font.png"));
        EXPECT_TRUE(test::TModalDriver::PressButton(AFont, QStringLiteral("OK")));
    });
    driver.Handle([](QWidget* AColor) {
        auto* colors = qobject_cast<QColorDialog*>(AColor);
        ASSERT_NE(colors, nullptr);
        colors->setCurrentColor(QColor(0x11, 0x22, 0x33));
        colors->accept();
    });
    grid->Customize();
    EXPECT_EQ(driver.Pending(), 0);
    EXPECT_EQ(grid->Columns()->Items(1)->Font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(grid->Columns()->Items(1)->Font().pointSize(), 13);
    EXPECT_EQ(grid->Columns()->Items(1)->FontColor(), vcl::clNavy);
    // The font colour is saved by its name under the field's section.
    EXPECT_EQ(TMemIniFile(layout).ReadString(QStringLiteral("ACIKLAMA"), QStringLiteral("FONT_COLOR"), QString()),
              QStringLiteral("clNavy"));
    // The background is compared after the same QColor conversion.
    EXPECT_EQ(grid->Columns()->Items(1)->Color(), vcl::QColorToColor(QColor(0x11, 0x22, 0x33)));
    EXPECT_EQ(customized, 2);
    EXPECT_FALSE(grid->AutoSizeRows());
    EXPECT_EQ(grid->RowsHeight(), rowHeight + 7);

    // Without an open data set there is no dialog.
    table.Close();
    grid->Customize();
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

}  // namespace
}  // namespace vt
