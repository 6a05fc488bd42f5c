#pragma once
// The text cells of scripts (StrToPString and its friends): texts a script keeps or hands around
// by number. A cell's number is a handle from a table of live cells, never a memory address, so
// a number that names no cell is never read or freed as one. Main thread only.

#include <QString>

namespace vt {

class TTextCells {
public:
    // Stores the text in the cell ACell, or in a new cell when ACell is below 1; the cell's
    // number. EArgumentException for any other number that names no live cell.
    static qint32 Store(qint64 ACell, const QString& AValue);
    // The cell's text; EArgumentException for a number that names no live cell.
    static QString Read(qint64 ACell);
    // The cell's text up to its first #0, as a zero-terminated string is read.
    static QString ReadZeroTerminated(qint64 ACell);
    // Read, then the cell is freed.
    static QString Take(qint64 ACell);
    // Frees the cell; nothing for a number that names none.
    static void Dispose(qint64 ACell);
    // Whether the number names a live cell.
    static bool Exists(qint64 ACell);
};

}  // namespace vt
