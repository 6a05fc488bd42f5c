/*
 * Maps TPrintDialog's and TPrinterSetupDialog's fields onto Qt's print and page setup dialogs over
 * the one printer that DialogPrinter returns: Execute writes the fields into that printer, runs
 * the dialog modally and, on acceptance, reads the printer's state back.
 */
#include "platform/vcl/printdialog.h"

#include "platform/vcl/application.h"
#include "platform/vcl/component.h"

#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

namespace vt::vcl {

QPrinter& DialogPrinter()
{
    // Kept for the life of the program, as the class library's Printer is.
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

TPrintDialog::TPrintDialog(QObject* AOwner)
{
    if (AOwner)
        SetOwner(this, AOwner);
}

bool TPrintDialog::Execute()
{
    QPrinter& printer = DialogPrinter();
    // Tests one option bit: poSelection is 2, so it counts as set when FOptions has 1 << 2 = 4.
    const auto has = [this](TPrintDialogOption AOption) { return (FOptions & (1 << AOption)) != 0; };
    // A Copies of 0 or less still asks for one copy.
    printer.setCopyCount(qMax(FCopies, 1));
    printer.setCollateCopies(FCollate);
    printer.setPrintRange(FPrintRange == prSelection  ? QPrinter::Selection
                          : FPrintRange == prPageNums ? QPrinter::PageRange
                                                      : QPrinter::AllPages);
    // Only an ordered range with a positive start is passed: 3..5 is, 5..3 or 0..5 are not, and
    // the printer then keeps its last range.
    if (FFromPage > 0 && FToPage >= FFromPage)
        printer.setFromTo(FFromPage, FToPage);
    // Without PrintToFile, a file name left from an earlier run is cleared, so the dialog starts
    // on the printer.
    if (!FPrintToFile)
        printer.setOutputFileName(QString());
    QPointer<QPrintDialog> dialog = new QPrintDialog(&printer, Application().ActiveForm());
    dialog->setObjectName(QStringLiteral("PrintDialog"));
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintCollateCopies;
    if (has(poPageNums))
        options |= QAbstractPrintDialog::PrintPageRange;
    if (has(poSelection))
        options |= QAbstractPrintDialog::PrintSelection;
    if (has(poPrintToFile) && !has(poDisablePrintToFile))
        options |= QAbstractPrintDialog::PrintToFile;
    dialog->setOptions(options);
    if (FMinPage > 0 || FMaxPage > 0)
        dialog->setMinMax(FMinPage, FMaxPage);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // The QPointer is null when the dialog was deleted while exec ran its event loop; then nothing
    // is read back.
    if (!dialog)
        return false;
    // Deleted here, since the parent form would otherwise keep it.
    delete dialog.data();
    if (!accepted)
        return false;
    FCopies = printer.copyCount();
    FCollate = printer.collateCopies();
    FPrintToFile = !printer.outputFileName().isEmpty();
    switch (printer.printRange()) {
    case QPrinter::Selection: FPrintRange = prSelection; break;
    case QPrinter::PageRange:
        FPrintRange = prPageNums;
        // FromPage and ToPage change only for a page range; other ranges leave their last values.
        FFromPage = printer.fromPage();
        FToPage = printer.toPage();
        break;
    default: FPrintRange = prAllPages; break;
    }
    return true;
}

TPrinterSetupDialog::TPrinterSetupDialog(QObject* AOwner)
{
    if (AOwner)
        SetOwner(this, AOwner);
}

bool TPrinterSetupDialog::Execute()
{
    QPointer<QPageSetupDialog> dialog = new QPageSetupDialog(&DialogPrinter(), Application().ActiveForm());
    dialog->setObjectName(QStringLiteral("PrinterSetupDialog"));
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog)
        return false;
    delete dialog.data();
    return accepted;
}

}  // namespace vt::vcl
