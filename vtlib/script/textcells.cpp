/*
 * Keeps script texts in a hash for the whole process, keyed by numbers from NewScriptHandle, so
 * text cells never share a number with boxes or object handles. Find accepts only numbers from 1
 * to the qint32 maximum. Live turns a miss into EArgumentException, so Store, Read and Take fail
 * on a dead number, while Dispose ignores it and Exists reports it.
 */
#include "vtlib/script/textcells.h"

#include "vtlib/script/tointclass.h"

#include "platform/rtl/exception.h"

#include <QHash>

#include <limits>

namespace vt {

namespace {

QHash<qint32, QString>& Cells()
{
    // Allocated once and never deleted, so the table stays usable while static objects are being
    // destroyed.
    static auto* cells = new QHash<qint32, QString>;
    return *cells;
}

QHash<qint32, QString>::iterator Find(qint64 ACell)
{
    QHash<qint32, QString>& cells = Cells();
    // Out-of-range numbers are rejected before the qint32 cast; otherwise 0x100000001 would be cut
    // down to 1.
    if (ACell <= 0 || ACell > std::numeric_limits<qint32>::max())
        return cells.end();
    return cells.find(qint32(ACell));
}

QHash<qint32, QString>::iterator Live(qint64 ACell)
{
    const auto it = Find(ACell);
    if (it == Cells().end())
        throw EArgumentException(QStringLiteral("%1 is no text cell of this program").arg(ACell));
    return it;
}

}  // namespace

qint32 TTextCells::Store(qint64 ACell, const QString& AValue)
{
    if (ACell < 1) {
        const qint32 cell = NewScriptHandle();
        Cells().insert(cell, AValue);
        return cell;
    }
    const auto it = Live(ACell);
    it.value() = AValue;
    return it.key();
}

QString TTextCells::Read(qint64 ACell)
{
    return Live(ACell).value();
}

QString TTextCells::ReadZeroTerminated(qint64 ACell)
{
    const QString text = Read(ACell);
    const qsizetype end = text.indexOf(QChar());
    return end < 0 ? text : text.left(end);
}

QString TTextCells::Take(qint64 ACell)
{
    const auto it = Live(ACell);
    const QString text = it.value();
    Cells().erase(it);
    return text;
}

void TTextCells::Dispose(qint64 ACell)
{
    const auto it = Find(ACell);
    if (it != Cells().end())
        Cells().erase(it);
}

bool TTextCells::Exists(qint64 ACell)
{
    return Find(ACell) != Cells().end();
}

}  // namespace vt
