#include "vtlib/controls/webpimage.h"

#include "platform/rtl/exception.h"
#include "vtlib/core/base/halt.h"

#include <QIODevice>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace vt {

namespace {

// The ARGB32 layout is B, G, R, A in memory on the machines the program runs on, which is the
// picture's BGRA: scan lines are copied whole.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "scan lines are copied as BGRA");

const QString kUnsupportedColorSpace = QStringLiteral("Unsupported colorspace.");

int BytesPerPixel(WEBP_CSP_MODE AMode)
{
    switch (AMode) {
    case MODE_RGB:
    case MODE_BGR:
        return 3;
    case MODE_RGBA:
    case MODE_BGRA:
        return 4;
    default:
        return 0;
    }
}

// The block size of a picture; raises ERangeError past the 32-bit signed range.
qint64 BlockSize(qint64 AWidth, qint64 AHeight, qint64 APixelBytes)
{
    const qint64 size = AWidth * AHeight * APixelBytes;
    if (AWidth < 0 || AHeight < 0 || size > std::numeric_limits<qint32>::max())
        throw ERangeError(QStringLiteral("Range check error"));
    return size;
}

bool Is24Bit(QImage::Format AFormat)
{
    return AFormat == QImage::Format_RGB888 || AFormat == QImage::Format_BGR888;
}

bool Is32Bit(QImage::Format AFormat)
{
    switch (AFormat) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return true;
    default:
        return false;
    }
}

}  // namespace

TWebPImage::TWebPImage() = default;

TWebPImage::~TWebPImage()
{
    Release();
}

std::unique_ptr<TWebPImage> TWebPImage::CreateBlank(int AWidth, int AHeight)
{
    auto image = std::make_unique<TWebPImage>();
    image->FData = image->Allocate(AWidth, AHeight);
    image->FWidth = AWidth;
    image->FHeight = AHeight;
    return image;
}

void TWebPImage::Release()
{
    if (FData) {
        if (FLibMem && FLibFree)
            FLibFree(FData);
        else if (!FLibMem)
            std::free(FData);
    }
    FData = nullptr;
    FWidth = 0;
    FHeight = 0;
    FLibMem = false;
    FLibFree = nullptr;
}

quint8* TWebPImage::Allocate(int AWidth, int AHeight) const
{
    const qint64 size = BlockSize(AWidth, AHeight, FPixelByteSize);
    if (size == 0)
        return nullptr;
    auto* block = static_cast<quint8*>(std::calloc(size_t(size), 1));
    if (!block)
        throw std::bad_alloc();
    return block;
}

void TWebPImage::SetQuality(float AValue)
{
    FQuality = std::clamp(AValue, 0.0f, 100.0f);
}

void TWebPImage::SetWidth(int AValue)
{
    quint8* block = Allocate(AValue, FHeight);
    const int keep = std::min(FWidth, AValue) * FPixelByteSize;
    if (block && FData)
        for (int y = 0; y < FHeight; ++y)
            std::memcpy(block + qint64(y) * AValue * FPixelByteSize, FData + qint64(y) * FWidth * FPixelByteSize,
                        size_t(keep));
    const int height = FHeight;
    Release();
    FData = block;
    FWidth = AValue;
    FHeight = height;
}

void TWebPImage::SetHeight(int AValue)
{
    quint8* block = Allocate(FWidth, AValue);
    const qint64 keep = std::min(BlockSize(FWidth, FHeight, FPixelByteSize), BlockSize(FWidth, AValue, FPixelByteSize));
    if (block && FData)
        std::memcpy(block, FData, size_t(keep));
    const int width = FWidth;
    Release();
    FData = block;
    FWidth = width;
    FHeight = AValue;
}

void TWebPImage::LoadFromStream(QIODevice& AStream)
{
    const TWebPFunctions& webp = WebPFunctions();
    AStream.seek(0);
    const QByteArray data = AStream.readAll();
    Release();
    TWebPFunctions::TDecode decode = nullptr;
    switch (FColorSpace) {
    case MODE_RGB:
        decode = webp.DecodeRGB;
        break;
    case MODE_RGBA:
        decode = webp.DecodeRGBA;
        break;
    case MODE_BGR:
        decode = webp.DecodeBGR;
        break;
    case MODE_BGRA:
        decode = webp.DecodeBGRA;
        break;
    default:
        throw Exception(kUnsupportedColorSpace);
    }
    int width = 0, height = 0;
    uint8_t* block = decode(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()), &width, &height);
    // Whoever detects pictures by trying each kind needs to hear that this is none.
    if (!block)
        throw Exception(QStringLiteral("Not a WebP picture."));
    FData = block;
    FWidth = width;
    FHeight = height;
    FPixelByteSize = BytesPerPixel(FColorSpace);
    FLibMem = true;
    FLibFree = webp.Free;
}

void TWebPImage::SaveToStream(QIODevice& AStream) const
{
    const TWebPFunctions& webp = WebPFunctions();
    // A layout set after the pixels came would make the encoder read past the block.
    if (BytesPerPixel(FColorSpace) != FPixelByteSize)
        throw Exception(kUnsupportedColorSpace);
    const int stride = FWidth * FPixelByteSize;
    uint8_t* output = nullptr;
    size_t size = 0;
    const uint8_t* pixels = FData;
    if (FLossless) {
        const TWebPFunctions::TEncodeLossless encoders[] = {webp.EncodeLosslessRGB, webp.EncodeLosslessRGBA,
                                                            webp.EncodeLosslessBGR, webp.EncodeLosslessBGRA};
        if (pixels)
            size = encoders[FColorSpace](pixels, FWidth, FHeight, stride, &output);
    } else {
        const TWebPFunctions::TEncode encoders[] = {webp.EncodeRGB, webp.EncodeRGBA, webp.EncodeBGR, webp.EncodeBGRA};
        if (pixels)
            size = encoders[FColorSpace](pixels, FWidth, FHeight, stride, FQuality, &output);
    }
    if (size == 0 || !output) {
        if (output)
            webp.Free(output);
        throw Exception(QStringLiteral("WebP encoding failed."));
    }
    const qint64 written = AStream.write(reinterpret_cast<const char*>(output), qint64(size));
    webp.Free(output);
    if (written != qint64(size))
        throw EWriteError(QStringLiteral("Stream write error"));
}

void TWebPImage::Assign(const vcl::TGraphic& ASource)
{
    if (&ASource == this)
        return;
    const auto* source = dynamic_cast<const TWebPImage*>(&ASource);
    if (!source) {
        Assign(ASource.ToImage());
        return;
    }
    Release();
    if (source->Empty())
        return;
    FPixelByteSize = source->FPixelByteSize;
    FColorSpace = source->FColorSpace;
    FQuality = source->FQuality;
    FData = Allocate(source->FWidth, source->FHeight);
    if (FData)
        std::memcpy(FData, source->FData, size_t(BlockSize(source->FWidth, source->FHeight, FPixelByteSize)));
    FWidth = source->FWidth;
    FHeight = source->FHeight;
}

void TWebPImage::Assign(const QImage& ASource)
{
    if (ASource.isNull()) {
        Release();
        return;
    }
    QImage bitmap;
    WEBP_CSP_MODE mode;
    if (Is24Bit(ASource.format())) {
        bitmap = ASource.convertToFormat(QImage::Format_BGR888);
        mode = MODE_BGR;
    } else if (Is32Bit(ASource.format())) {
        bitmap = ASource.convertToFormat(QImage::Format_ARGB32);
        mode = MODE_BGRA;
    } else {
        throw Exception(QStringLiteral("Pixel format not supported."));
    }
    const int pixelBytes = BytesPerPixel(mode);
    BlockSize(bitmap.width(), bitmap.height(), pixelBytes);
    Release();
    FColorSpace = mode;
    FPixelByteSize = pixelBytes;
    FData = Allocate(bitmap.width(), bitmap.height());
    FWidth = bitmap.width();
    FHeight = bitmap.height();
    const size_t line = size_t(FWidth) * size_t(FPixelByteSize);
    for (int y = 0; FData && y < FHeight; ++y)
        std::memcpy(FData + qint64(y) * qint64(line), bitmap.constScanLine(y), line);
}

void TWebPImage::AssignTo(vcl::TGraphic& ADest) const
{
    if (auto* webp = dynamic_cast<TWebPImage*>(&ADest)) {
        webp->Assign(*this);
        return;
    }
    ADest.Assign(ADest.ClassName() == QLatin1String("TPngImage") ? ScanCreatePNG() : ScanCreateBitmap());
}

void TWebPImage::Draw(QPainter& ACanvas, const QRect& ARect) const
{
    if (Empty())
        return;
    ACanvas.drawImage(ARect, ScanCreatePNG());
}

QImage TWebPImage::ScanCreateBitmap() const
{
    QImage::Format format;
    if (FColorSpace == MODE_BGR && FPixelByteSize == 3)
        format = QImage::Format_BGR888;
    else if (FColorSpace == MODE_BGRA && FPixelByteSize == 4)
        format = QImage::Format_ARGB32;
    else
        throw Exception(kUnsupportedColorSpace);
    if (!FData)
        return QImage();
    QImage bitmap(FWidth, FHeight, format);
    const size_t line = size_t(FWidth) * size_t(FPixelByteSize);
    for (int y = 0; y < FHeight; ++y)
        std::memcpy(bitmap.scanLine(y), FData + qint64(y) * qint64(line), line);
    return bitmap;
}

QImage TWebPImage::ScanCreatePNG() const
{
    if (FWidth == 0 || FHeight == 0)
        return QImage();
    const QImage bitmap = ScanCreateBitmap();
    return bitmap.convertToFormat(FColorSpace == MODE_BGR ? QImage::Format_RGB888 : QImage::Format_ARGB32);
}

void TWebPImage::LoadFromClipboardFormat(quint16, quintptr, quintptr)
{
    throw Exception(QStringLiteral("Not supported."));
}

void TWebPImage::SaveToClipboardFormat(quint16&, quintptr&, quintptr&) const
{
    throw Exception(QStringLiteral("Not supported."));
}

void WebPStartup()
{
    vcl::RegisterFileFormat(QStringLiteral("webp"), QStringLiteral("Web Picture"),
                            [] { return std::make_unique<TWebPImage>(); });
    AddShutdownRoutine(&WebPShutdown);
}

void WebPShutdown()
{
    vcl::UnregisterFileFormat(QStringLiteral("webp"));
}

}  // namespace vt
