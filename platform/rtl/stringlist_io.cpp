// TStringList's loading and saving: bytes, streams and files.
#include "platform/rtl/stringlist.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/stringlist_p.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <cerrno>
#include <cstring>

namespace vt {

namespace {

// Gives the C library's message for an errno value, decoded with the local 8-bit codec, for the
// error LoadFromFile raises on a directory.
QString OsErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

void TStringList::LoadFromBytes(const QByteArray& Bytes, TEncoding Encoding)
{
    // The list stays marked in use while a handler may run. Detect returns the length of the
    // byte-order mark, and only the bytes after it are decoded.
    const TInUse inUse(this, ChangeMark(*this));
    const int preamble = TEncoding::Detect(Bytes, Encoding, FDefaultEncoding);
    const QString text = Encoding.GetString(Bytes.sliced(preamble));
    // SetText's Clear and Adds run inside one update, so OnChanging and OnChange fire once. The
    // catch ends the update before rethrowing, so UpdateCount does not stay raised after a
    // failure.
    BeginUpdate();
    try {
        FWriteBOM = preamble > 0;
        FEncoding = Encoding;
        SetText(text);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

QByteArray TStringList::SaveToBytes(TEncoding Encoding) const
{
    // The encoding is chosen in this order: the one given, then the one the last load found, then
    // DefaultEncoding, then the ANSI default.
    if (Encoding.IsNil())
        Encoding = FEncoding.IsNil() ? FDefaultEncoding : FEncoding;
    if (Encoding.IsNil())
        Encoding = TEncoding::Default();
    QByteArray out = FWriteBOM ? Encoding.GetPreamble() : QByteArray();
    out += Encoding.GetBytes(Text());
    return out;
}

void TStringList::LoadFromStream(QIODevice& Stream, TEncoding Encoding)
{
    LoadFromBytes(Stream.readAll(), Encoding);
}

void TStringList::SaveToStream(QIODevice& Stream, TEncoding Encoding) const
{
    const QByteArray bytes = SaveToBytes(Encoding);
    // A short write, or QIODevice's -1 on error, differs from the size and raises.
    if (Stream.write(bytes) != bytes.size())
        throw EWriteError(QStringLiteral("Stream write error"));
}

void TStringList::LoadFromFile(const QString& FileName, TEncoding Encoding)
{
    QFile file(FileName);
    // A directory is refused before any open, with the C library's message for EISDIR.
    if (QFileInfo(FileName).isDir())
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, OsErrorText(EISDIR)));
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    // A read error after a successful open raises EReadError instead of loading partial data.
    if (file.error() != QFileDevice::NoError)
        throw EReadError(QStringLiteral("Stream read error"));
    LoadFromBytes(bytes, Encoding);
}

void TStringList::SaveToFile(const QString& FileName, TEncoding Encoding) const
{
    // The bytes are built in full before the file is touched.
    SaveFileReplacing(FileName, SaveToBytes(Encoding));
}

}  // namespace vt
