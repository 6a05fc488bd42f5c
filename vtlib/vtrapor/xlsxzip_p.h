#pragma once
// The raw deflate stream under an archive entry: bytes written to it are compressed into the
// archive's file as they come, and their CRC-32 is kept. Destroying it ends the deflate stream.

#include <QIODevice>

#include <zlib.h>

class QFile;

namespace vt {

class TXlsxDeflater : public QIODevice {
public:
    // Raw deflate (no zlib or gzip wrapper) at ALevel into AFile, from its present position.
    TXlsxDeflater(QFile& AFile, int ALevel);
    ~TXlsxDeflater() override;

    // The CRC-32 of every byte received so far.
    quint32 Crc32() const { return FCrc; }
    // Writes the end of the deflate stream; later writes fail. The destructor finishes when this
    // was not called, without reporting a failure.
    void Finish();

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* AData, qint64 ALength) override;

private:
    void Deflate(const char* AData, qint64 ALength, int AFlush);

    QFile& FFile;
    z_stream FZ{};
    bool FOpen = false;
    quint32 FCrc = 0;
    QByteArray FOut;
};

}  // namespace vt
