#pragma once
// Delphi's TPrintDialog and TPrinterSetupDialog over Qt's print dialogs, which choose among the
// system's (CUPS) printers. Both work on one printer for the whole program, as the class library's
// dialogs work on its Printer: what the setup dialog chooses (printer, paper, orientation) is what
// the print dialog starts from.
//
// TPrintDialog shows Copies, Collate, the page range (PrintRange with FromPage and ToPage, within
// MinPage..MaxPage) and PrintToFile, and keeps what the user confirms. Options holds
// 1 << option for each TPrintDialogOption: poPageNums offers the page range, poSelection the
// selection, poPrintToFile the file output, which poDisablePrintToFile takes away again.

#include <QObject>

class QPrinter;

namespace vt::vcl {

// Delphi's TPrintDialogOption and TPrintRange, in their order.
enum TPrintDialogOption { poPrintToFile, poPageNums, poSelection, poWarning, poHelp, poDisablePrintToFile };
enum TPrintRange { prAllPages, prSelection, prPageNums };

// The program's printer, which both dialogs set up.
QPrinter& DialogPrinter();

class TPrintDialog : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCommonDialog TComponent")
    Q_PROPERTY(bool Collate READ Collate WRITE SetCollate)
    Q_PROPERTY(int Copies READ Copies WRITE SetCopies)
    Q_PROPERTY(int FromPage READ FromPage WRITE SetFromPage)
    Q_PROPERTY(int MinPage READ MinPage WRITE SetMinPage)
    Q_PROPERTY(int MaxPage READ MaxPage WRITE SetMaxPage)
    Q_PROPERTY(int Options READ Options WRITE SetOptions)
    Q_PROPERTY(bool PrintToFile READ PrintToFile WRITE SetPrintToFile)
    Q_PROPERTY(int PrintRange READ PrintRange WRITE SetPrintRange)
    Q_PROPERTY(int ToPage READ ToPage WRITE SetToPage)

public:
    explicit TPrintDialog(QObject* AOwner = nullptr);

    bool Collate() const { return FCollate; }
    void SetCollate(bool AValue) { FCollate = AValue; }
    // 1 after creation.
    int Copies() const { return FCopies; }
    void SetCopies(int AValue) { FCopies = AValue; }
    int FromPage() const { return FFromPage; }
    void SetFromPage(int AValue) { FFromPage = AValue; }
    int MinPage() const { return FMinPage; }
    void SetMinPage(int AValue) { FMinPage = AValue; }
    int MaxPage() const { return FMaxPage; }
    void SetMaxPage(int AValue) { FMaxPage = AValue; }
    int Options() const { return FOptions; }
    void SetOptions(int AValue) { FOptions = AValue; }
    bool PrintToFile() const { return FPrintToFile; }
    void SetPrintToFile(bool AValue) { FPrintToFile = AValue; }
    TPrintRange PrintRange() const { return FPrintRange; }
    void SetPrintRange(int AValue) { FPrintRange = TPrintRange(AValue); }
    int ToPage() const { return FToPage; }
    void SetToPage(int AValue) { FToPage = AValue; }

    // Shows the dialog modally; true (and the settings those chosen) when the user confirmed it.
    bool Execute();

private:
    bool FCollate = false;
    int FCopies = 1;
    int FFromPage = 0;
    int FMinPage = 0;
    int FMaxPage = 0;
    int FOptions = 0;
    bool FPrintToFile = false;
    TPrintRange FPrintRange = prAllPages;
    int FToPage = 0;
};

class TPrinterSetupDialog : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCommonDialog TComponent")

public:
    explicit TPrinterSetupDialog(QObject* AOwner = nullptr);

    // Shows the page setup of the program's printer modally; true when the user confirmed it.
    bool Execute();
};

}  // namespace vt::vcl
