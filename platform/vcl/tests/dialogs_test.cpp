// The common dialogs answered by the modal driver (the file, print and printer setup dialogs), the
// find and replace windows pressed as a user would, and the canvas drawing on a bitmap by the
// class library's rules for figures, text and pixels.
#include "platform/vcl/canvas.h"
#include "platform/vcl/finddialog.h"
#include "platform/vcl/font.h"
#include "platform/vcl/graphic.h"
#include "platform/vcl/opendialog.h"
#include "platform/vcl/printdialog.h"
#include "platform/vcl/tests/windowtest.h"
#include "tests/support/modaldriver.h"
#include "tests/support/tempdir.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace vt::vcl {
namespace {

using vt::test::TModalDriver;

// Each row pairs a pipe-separated filter with what QtFilters must return. Pairs are joined by
// ";;", and the semicolons inside a pattern become spaces. A description that already ends with
// its own patterns in parentheses gets nothing more added (row 4), while other parentheses get the
// patterns appended (row 3). An empty filter gives an empty string.
TEST(OpenDialog, FilterTextTakesQtsForm)
{
    const struct {
        const char* Delphi;
        const char* Qt;
    } rows[] = {
        {"Metin dosyaları (*.txt)|*.txt|Tümü|*.*", "Metin dosyaları (*.txt);;Tümü (*.*)"},
        {"Resimler|*.png;*.jpg", "Resimler (*.png *.jpg)"},
        {"Excel (2007)|*.xlsx", "Excel (2007) (*.xlsx)"},
        {"Resimler (*.png;*.jpg)|*.png;*.jpg", "Resimler (*.png;*.jpg)"},
        {"", ""},
    };
    // Streaming the input after EXPECT_EQ names the failing row in the test output.
    for (const auto& row : rows)
        EXPECT_EQ(TOpenDialog::QtFilters(QString::fromUtf8(row.Delphi)), QString::fromUtf8(row.Qt)) << row.Delphi;
}

// The fixture supplies a temporary directory through Path() and files through WriteFile.
class FileDialogTest : public vt::test::TempDirTest {};

TEST_F(FileDialogTest, OpenStartsWhereAskedAndKeepsTheChoice)
{
    // Files matching each of the two filters, so either filter has something to show.
    for (const char* name : {"a.txt", "b.txt", "c.csv"})
        WriteFile(QString::fromLatin1(name), "x");
    TOpenDialog dialog;
    dialog.SetInitialDir(Path());
    dialog.SetFilter(QStringLiteral("Metin (*.txt)|*.txt|Virgüllü|*.csv"));
    // The index counts from 1, so 2 picks "Virgüllü|*.csv", which the chooser shows as "Virgüllü
    // (*.csv)".
    dialog.SetFilterIndex(2);
    dialog.SetFileName(QStringLiteral("c.csv"));
    dialog.SetTitle(QStringLiteral("Dosya Seç"));
    TModalDriver driver;
    // Handle registers the callback that Execute's modal window is given to. An ASSERT inside it
    // ends only the lambda, not the test.
    driver.Handle([&](QWidget* window) {
        auto* chooser = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Dosya Seç"));
        // Both sides are canonicalised so that two spellings of the same directory compare equal.
        EXPECT_EQ(QDir(chooser->directory()).canonicalPath(), QDir(Path()).canonicalPath());
        EXPECT_EQ(chooser->selectedNameFilter(), QStringLiteral("Virgüllü (*.csv)"));
        EXPECT_EQ(chooser->acceptMode(), QFileDialog::AcceptOpen);
        // With no options set the chooser is in AnyFile mode; the multi-select and must-exist
        // options below change it.
        EXPECT_EQ(chooser->fileMode(), QFileDialog::AnyFile);
        vcl::test::SavePicture(window, QStringLiteral("opendialog.png"));
        // Going back to the first filter here is what makes FilterIndex read 1 after Execute.
        chooser->selectNameFilter(QStringLiteral("Metin (*.txt)"));
        chooser->selectFile(QStringLiteral("a.txt"));
        // accept is called through QDialog, where it is public.
        static_cast<QDialog*>(chooser)->accept();
    });
    EXPECT_TRUE(dialog.Execute());
    // Canonical paths again, because FileName is a full path built from the chosen directory.
    EXPECT_EQ(QFileInfo(dialog.FileName()).canonicalFilePath(), QFileInfo(Path(QStringLiteral("a.txt"))).canonicalFilePath());
    EXPECT_EQ(dialog.Files()->Count(), 1);
    EXPECT_EQ(dialog.FilterIndex(), 1);

    // Several files may be chosen with ofAllowMultiSelect, only existing ones with ofFileMustExist.
    dialog.SetOptions(dialog.Options() | (1 << ofAllowMultiSelect));
    driver.Handle([](QWidget* window) {
        EXPECT_EQ(qobject_cast<QFileDialog*>(window)->fileMode(), QFileDialog::ExistingFiles);
        qobject_cast<QDialog*>(window)->reject();
    });
    // A rejected dialog makes Execute return false.
    EXPECT_FALSE(dialog.Execute());
    // SetOptions replaces the whole mask, so multi-select is gone and only ofFileMustExist is set.
    dialog.SetOptions((1 << ofFileMustExist));
    driver.Handle([](QWidget* window) {
        EXPECT_EQ(qobject_cast<QFileDialog*>(window)->fileMode(), QFileDialog::ExistingFile);
        qobject_cast<QDialog*>(window)->reject();
    });
    EXPECT_FALSE(dialog.Execute());
    // The two rejected runs leave FileName as the first, accepted run set it.
    EXPECT_TRUE(dialog.FileName().endsWith(u"a.txt"));
    // Checks the driver met no window other than the ones handled above.
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

// A bare name typed into the save chooser comes back with DefaultExt appended: "rapor" becomes
// "rapor.txt".
TEST_F(FileDialogTest, SaveAddsTheDefaultExtension)
{
    TSaveDialog dialog;
    dialog.SetInitialDir(Path());
    dialog.SetDefaultExt(QStringLiteral("txt"));
    TModalDriver driver;
    driver.Handle([](QWidget* window) {
        auto* chooser = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(chooser->objectName(), QStringLiteral("SaveDialog"));
        chooser->selectFile(QStringLiteral("rapor"));
        static_cast<QDialog*>(chooser)->accept();
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(QFileInfo(dialog.FileName()).fileName(), QStringLiteral("rapor.txt"));
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

// The dialog's properties are put on the shared DialogPrinter before it shows, and they are read
// back from it only when it is confirmed.
TEST(PrintDialog, ShowsTheSettingsAndKeepsWhatIsConfirmed)
{
    TPrintDialog dialog;
    dialog.SetCopies(2);
    // The poPageNums bit is what turns on Qt's PrintPageRange option; PrintToFile stays off
    // because no bit asked for it.
    dialog.SetOptions(1 << poPageNums);
    dialog.SetMinPage(1);
    dialog.SetMaxPage(9);
    dialog.SetFromPage(2);
    dialog.SetToPage(3);
    dialog.SetPrintRange(prPageNums);
    TModalDriver driver;
    driver.Handle([](QWidget* window) {
        auto* print = qobject_cast<QPrintDialog*>(window);
        ASSERT_NE(print, nullptr);
        // The same printer object is handed to every run, and the setup dialog below uses it too.
        EXPECT_EQ(print->printer(), &DialogPrinter());
        EXPECT_TRUE(print->testOption(QAbstractPrintDialog::PrintPageRange));
        EXPECT_FALSE(print->testOption(QAbstractPrintDialog::PrintToFile));
        EXPECT_EQ(print->minPage(), 1);
        EXPECT_EQ(print->maxPage(), 9);
        EXPECT_EQ(print->printer()->copyCount(), 2);
        EXPECT_EQ(print->printer()->fromPage(), 2);
        EXPECT_EQ(print->printer()->toPage(), 3);
        print->reject();
    });
    // After a reject the properties keep the values set above.
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Copies(), 2);
    // What the user chose is on the printer when the dialog is confirmed.
    driver.Handle([](QWidget* window) {
        auto* print = qobject_cast<QPrintDialog*>(window);
        print->printer()->setCopyCount(4);
        print->printer()->setPrintRange(QPrinter::AllPages);
        // done(QDialog::Accepted) ends the dialog as an OK would, through a public call.
        print->done(QDialog::Accepted);
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Copies(), 4);
    EXPECT_EQ(dialog.PrintRange(), prAllPages);
    // Choosing all pages changes PrintRange, but FromPage keeps its earlier 2.
    EXPECT_EQ(dialog.FromPage(), 2);

    TPrinterSetupDialog setup;
    driver.Handle([](QWidget* window) {
        auto* page = qobject_cast<QPageSetupDialog*>(window);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->printer(), &DialogPrinter());
        page->reject();
    });
    // Cancel and confirm of the setup dialog map straight onto Execute's result.
    EXPECT_FALSE(setup.Execute());
    driver.Handle([](QWidget* window) { qobject_cast<QDialog*>(window)->done(QDialog::Accepted); });
    EXPECT_TRUE(setup.Execute());
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

// Looks up a named child of type W; a null window yields null. A missing part records a failure
// carrying its name, and the function still returns, so the caller gets nullptr.
template <class W>
W* Part(QDialog* AWindow, const char* AName)
{
    W* part = AWindow ? AWindow->findChild<W*>(QString::fromLatin1(AName)) : nullptr;
    EXPECT_NE(part, nullptr) << AName;
    return part;
}

// Each option is a bit position. For example {frDown, frMatchCase} gives (1 << frDown) | (1 <<
// frMatchCase), a repeated option sets its bit once, and an empty list gives 0.
int Bits(std::initializer_list<TFindOption> AOptions)
{
    int bits = 0;
    for (TFindOption o : AOptions)
        bits |= 1 << o;
    return bits;
}

// The find window is modeless: Execute returns true at once, leaves the window open through
// Window(), and runs OnFind on each FindNext click.
TEST(FindDialog, StaysOpenAndRunsOnFindWithTheWindowsChoices)
{
    TFindDialog dialog;
    dialog.SetFindText(QStringLiteral("eski"));
    int finds = 0;
    int optionsSeen = 0;
    QString textSeen;
    // The handler copies Options and FindText as they are at the moment of the click.
    dialog.OnFind = [&](QObject* sender) {
        EXPECT_EQ(sender, &dialog);
        ++finds;
        optionsSeen = dialog.Options();
        textSeen = dialog.FindText();
    };
    EXPECT_TRUE(dialog.Execute());
    QDialog* window = dialog.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Bul"));
    // Searching down is the default direction.
    EXPECT_TRUE(Part<QRadioButton>(window, "Down")->isChecked());
    auto* edit = Part<QLineEdit>(window, "FindText");
    EXPECT_EQ(edit->text(), QStringLiteral("eski"));
    edit->clear();
    // An empty search text disables FindNext.
    EXPECT_FALSE(Part<QPushButton>(window, "FindNext")->isEnabled());
    edit->setText(QStringLiteral("ara"));
    Part<QCheckBox>(window, "MatchCase")->setChecked(true);
    vcl::test::Pump();
    vcl::test::SavePicture(window, QStringLiteral("finddialog.png"));
    Part<QPushButton>(window, "FindNext")->click();
    EXPECT_EQ(finds, 1);
    EXPECT_EQ(textSeen, QStringLiteral("ara"));
    // A FindNext click adds frFindNext to the mask, and the window's checked choices add their own
    // bits.
    EXPECT_EQ(optionsSeen, Bits({frDown, frFindNext, frMatchCase}));
    Part<QRadioButton>(window, "Up")->setChecked(true);
    Part<QPushButton>(window, "FindNext")->click();
    // There is no bit for up; choosing Up only clears frDown.
    EXPECT_EQ(optionsSeen, Bits({frFindNext, frMatchCase}));
    Part<QPushButton>(window, "Cancel")->click();
    // Cancel closes the window, and Window() then returns nullptr.
    EXPECT_EQ(dialog.Window(), nullptr);

    // Hidden and disabled choices.
    dialog.SetOptions(Bits({frHideUpDown, frDisableMatchCase, frWholeWord}));
    dialog.Execute();
    window = dialog.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Part<QGroupBox>(window, "Direction")->isHidden());
    EXPECT_FALSE(Part<QCheckBox>(window, "MatchCase")->isEnabled());
    EXPECT_TRUE(Part<QCheckBox>(window, "WholeWord")->isChecked());
    // CloseDialog closes the window from code, with the same result as Cancel.
    dialog.CloseDialog();
    EXPECT_EQ(dialog.Window(), nullptr);
}

// The replace window has no direction group. Replace and ReplaceAll each run OnReplace with their
// own bit, and FindNext runs OnFind.
TEST(FindDialog, ReplaceButtonsRunOnReplaceWithTheirOption)
{
    TReplaceDialog dialog;
    QList<int> replaced;
    int finds = 0;
    dialog.OnReplace = [&](QObject*) { replaced.append(dialog.Options()); };
    dialog.OnFind = [&](QObject*) { ++finds; };
    dialog.SetReplaceText(QStringLiteral("yeni"));
    dialog.Execute();
    QDialog* window = dialog.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Değiştir"));
    EXPECT_EQ(window->findChild<QGroupBox*>(QStringLiteral("Direction")), nullptr);
    Part<QLineEdit>(window, "FindText")->setText(QStringLiteral("eski"));
    Part<QLineEdit>(window, "ReplaceText")->setText(QStringLiteral("daha yeni"));
    vcl::test::Pump();
    vcl::test::SavePicture(window, QStringLiteral("replacedialog.png"));
    Part<QPushButton>(window, "Replace")->click();
    Part<QPushButton>(window, "ReplaceAll")->click();
    Part<QPushButton>(window, "FindNext")->click();
    // frDown is still set although the window has no direction choice.
    EXPECT_EQ(replaced, (QList<int>{Bits({frDown, frReplace}), Bits({frDown, frReplaceAll})}));
    EXPECT_EQ(finds, 1);
    // The texts typed in the window are what the properties return afterwards.
    EXPECT_EQ(dialog.FindText(), QStringLiteral("eski"));
    EXPECT_EQ(dialog.ReplaceText(), QStringLiteral("daha yeni"));
}

TEST(Canvas, DrawsFiguresTextAndPixelsByTheClassLibrarysRules)
{
    TBitmap bitmap;
    // A newly sized bitmap is white to its last pixel, (79, 49).
    SetBitmapSize(&bitmap, 80, 50);
    EXPECT_EQ(bitmap.Width(), 80);
    EXPECT_EQ(bitmap.Image().pixelColor(79, 49), QColor(Qt::white));
    TCanvas* canvas = BitmapCanvas(&bitmap);
    // The canvas is kept per bitmap, so asking twice returns the same object.
    ASSERT_EQ(BitmapCanvas(&bitmap), canvas);

    // Outline with the pen on the edge pixels, up to but not including (X2, Y2); brush inside.
    canvas->Pen()->SetColor(clRed);
    canvas->Brush()->SetColor(clYellow);
    // The pen covers x 2..11 and y 2..9, so (11, 9) is red and (12, 10) is left white; (6, 5) is
    // inside and gets the brush.
    canvas->Rectangle(2, 2, 12, 10);
    EXPECT_EQ(canvas->Pixel(2, 2), clRed);
    EXPECT_EQ(canvas->Pixel(11, 9), clRed);
    EXPECT_EQ(canvas->Pixel(12, 10), clWhite);
    EXPECT_EQ(canvas->Pixel(6, 5), clYellow);
    // FillRect: the brush only, right and bottom excluded.
    canvas->Brush()->SetColor(clBlue);
    // QRect(20, 2, 10, 8) covers x 20..29 and y 2..9, hence blue at (29, 9) and white at (30, 10).
    canvas->FillRect(QRect(20, 2, 10, 8));
    EXPECT_EQ(canvas->Pixel(20, 2), clBlue);
    EXPECT_EQ(canvas->Pixel(29, 9), clBlue);
    EXPECT_EQ(canvas->Pixel(30, 10), clWhite);
    // FrameRect: a frame in the brush's colour.
    canvas->Brush()->SetColor(clGreen);
    // QRect(34, 2, 8, 8) gives edges at x 34 and 41 and y 2 and 9; the inside, such as (37, 5), is
    // not filled.
    canvas->FrameRect(QRect(34, 2, 8, 8));
    EXPECT_EQ(canvas->Pixel(34, 2), clGreen);
    EXPECT_EQ(canvas->Pixel(41, 9), clGreen);
    EXPECT_EQ(canvas->Pixel(37, 5), clWhite);
    // A line leaves the pen at its end.
    canvas->MoveTo(2, 20);
    canvas->LineTo(40, 20);
    EXPECT_EQ(canvas->PenPos(), QPoint(40, 20));
    EXPECT_EQ(canvas->Pixel(20, 20), clRed);
    // pmXor turns white to the pen's complement and back.
    canvas->Pen()->SetMode(pmXor);
    canvas->Pen()->SetColor(clWhite);
    canvas->MoveTo(2, 24);
    canvas->LineTo(40, 24);
    // White xor white gives black, and a second pass over the same pixels gives white back.
    EXPECT_EQ(canvas->Pixel(20, 24), clBlack);
    canvas->MoveTo(2, 24);
    canvas->LineTo(40, 24);
    EXPECT_EQ(canvas->Pixel(20, 24), clWhite);
    // The mode goes back to copy so the drawing after this is not xor-ed.
    canvas->Pen()->SetMode(pmCopy);
    // Text on the brush's colour, the pen position moved to its end.
    canvas->Brush()->SetColor(clAqua);
    canvas->Font()->SetColor(clNavy);
    canvas->TextOut(2, 28, QStringLiteral("Şekil"));
    // TextOut moves the pen position right by the text's width: 2 plus TextWidth, with y staying
    // 28.
    EXPECT_EQ(canvas->PenPos(), QPoint(2 + canvas->TextWidth(QStringLiteral("Şekil")), 28));
    // The text's top-left pixel is background, drawn in the brush colour.
    EXPECT_EQ(canvas->Pixel(2, 28), clAqua);
    EXPECT_GT(canvas->TextHeight(QStringLiteral("Ş")), 0);
    // With a clear brush the ellipse is only an outline, so its centre (64, 16) stays white.
    canvas->Brush()->SetStyle(bsClear);
    canvas->Pen()->SetColor(clPurple);
    canvas->Ellipse(50, 2, 78, 30);
    // (63, 2) lies on the top of the outline, in the middle of the box 50..78 wide.
    EXPECT_EQ(canvas->Pixel(63, 2), clPurple);
    EXPECT_EQ(canvas->Pixel(64, 16), clWhite);
    canvas->SetPixel(79, 49, clFuchsia);
    EXPECT_EQ(canvas->Pixel(79, 49), clFuchsia);
    // Pixel returns -1 outside the bitmap; x 80 is one past the width.
    EXPECT_EQ(canvas->Pixel(80, 0), -1);
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("canvas.png"));
    // The picture is saved beside the test executable, scaled up to 320 by 200.
    EXPECT_TRUE(bitmap.Image().scaled(320, 200).save(file));

    // A canvas made on its own has nothing to draw on.
    TCanvas loose;
    // A canvas with no bitmap throws when asked to draw and reads every pixel as -1.
    EXPECT_THROW(loose.Rectangle(0, 0, 5, 5), EInvalidOperation);
    EXPECT_EQ(loose.Pixel(0, 0), -1);
}

}  // namespace
}  // namespace vt::vcl
