#pragma once
// The printers and print queues of the system, in place of the Windows spooler: CUPS through its
// command-line programs, "lpstat" to ask and "lp" to print (package cups-client). They are looked
// up in PATH, so tests put programs of their own first there. lp prints PDF files itself, as the
// Windows PDF readers did.

#include <QString>
#include <QStringList>

namespace vt::win {

// The system's default printer; empty when there is none or CUPS cannot be asked.
QString DefaultPrinter();
// The printers the system knows, in CUPS's order; empty when there are none.
QStringList Printers();
// The default printer, else the first printer of the list; empty when there is none.
QString CurrentPrinter();
// The number of jobs in APrinter's queue; -1 when the queue cannot be asked.
int PrintJobCount(const QString& APrinter);

// Hands AFile to APrinter's queue (with ARaw unchanged, for the printer's own language) and waits
// up to ATimeoutMs for lp to take it, keeping the windows working. 0 once lp has queued it; else
// lp's exit code, ENOENT when AFile or lp is missing, ENODEV when APrinter is empty, ETIMEDOUT when
// lp did not finish in time (it is then left running).
int PrintFile(const QString& AFile, const QString& APrinter, bool ARaw, int ATimeoutMs);

}  // namespace vt::win
