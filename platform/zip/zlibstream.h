#pragma once
// zlib streams (RFC 1950: a two-byte header, deflate data, the Adler-32 of the plain bytes), moved
// in pieces of 1024 bytes as the run-time library's compression streams move them.

#include "platform/rtl/exception.h"

#include <QList>

class QIODevice;

namespace vt {

// Data that cannot be compressed (a device that fails).
VT_DECLARE_EXCEPTION(EZCompressionError, Exception);
// Data that is no whole zlib stream: a damaged or plain blob taken as compressed.
VT_DECLARE_EXCEPTION(EZDecompressionError, Exception);

}  // namespace vt

namespace vt::zip {

// The size of the pieces read and written.
inline constexpr int ZlibPieceSize = 1024;

// Compresses what AInput holds from its position to its end into AOutput as one zlib stream at the
// default level. EZCompressionError when a device fails.
void ZlibCompress(QIODevice& AInput, QIODevice& AOutput);
// Decompresses the zlib stream AInput holds from its position and writes the plain bytes to every
// device of AOutputs; what follows the stream's end is not read. EZDecompressionError when the data
// is damaged or ends early, or a device fails.
void ZlibDecompress(QIODevice& AInput, const QList<QIODevice*>& AOutputs);

}  // namespace vt::zip
