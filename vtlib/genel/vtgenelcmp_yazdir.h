#pragma once
// The printing family of TVtGenelCmp: a PDF file printed silently on the default printer, and a
// file sent unchanged to a printer.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h). Printers and queues are
// those of the system's print service (platform/win/printers.h), whose lp prints PDF files itself.
// Main thread only: the waits keep the windows working. None of these needs a component.

#include <QString>

namespace vt {

class TVtGenelCmpYazdir {
public:
    // Prints the PDF file on the default printer (else the first printer) and returns once the
    // print queue has taken it, or the waits have run out: up to 5 s for the file to become
    // readable and non-empty, up to TimeOutMS for lp to hand it over, up to 5 s for the job to show
    // in the queue and up to 10 s for the queue to shrink back. Tells the debug output the file,
    // printer, method and times. False for a blank name, a file that does not become ready, no
    // printer, or lp refusing the file; the queue watch never fails the call.
    static bool PDFYazdir(const QString& FileName, unsigned TimeOutMS);
    // Sends the file unchanged (raw) to PrinterName, or to the default (else first) printer when it
    // is empty. 0 on success, else the failure's error code.
    static int SpoolFile(const QString& FileName, const QString& PrinterName);

protected:
    TVtGenelCmpYazdir();
    ~TVtGenelCmpYazdir() = default;
    TVtGenelCmpYazdir(const TVtGenelCmpYazdir&) = delete;
    TVtGenelCmpYazdir& operator=(const TVtGenelCmpYazdir&) = delete;
};

}  // namespace vt
