/*
 * Holds a WebP picture as a QImage laid over a packed pixel block in one of four byte layouts
 * (RGB, RGBA, BGR, BGRA), chosen by FColorSpace. Loading decodes with the libwebp function for the
 * current layout and uses libwebp's buffer in place; saving encodes the block in that layout,
 * either lossless or at FQuality. Blocks this class makes or decodes are wrapped by TakeBlock,
 * whose cleanup frees them with the allocator they came from. Assign copies from another WebP
 * picture or converts any 24- or 32-bit image to BGR or BGRA. Drawing and export go through
 * ScanCreateBitmap and ScanCreatePNG.
 */
#include "vtlib/controls/webpimage.h"

#include "platform/rtl/exception.h"
#include "platform/vcl/graphicformats.h"
#include "vtlib/controls/webplibrary.h"
#include "vtlib/core/base/halt.h"

#include <QIODevice>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace vt {

namespace {

// QImage's ARGB32 is B, G, R, A in memory on the machines the program runs on: the BGRA layout.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the BGRA layout is ARGB32 in memory");

const QString kUnsupportedColorSpace = QStringLiteral("Unsupported colorspace.");

// Gives 0 for any other mode, including MODE_YUV; PixelByteSize reports this value for an empty
// picture.
int BytesPerPixel(WEBP_CSP_MODE ALayout)
{
    switch (ALayout) {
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

// The image format whose memory is the layout.
QImage::Format FormatOf(WEBP_CSP_MODE ALayout)
{
    switch (ALayout) {
    case MODE_RGB:
        return QImage::Format_RGB888;
    case MODE_RGBA:
        return QImage::Format_RGBA8888;
    case MODE_BGR:
        return QImage::Format_BGR888;
    case MODE_BGRA:
        // BGRA maps to ARGB32 only because of the little-endian layout asserted above.
        return QImage::Format_ARGB32;
    default:
        return QImage::Format_Invalid;
    }
}

// The layout of a block of the format (a picture's block is always in one of the four).
WEBP_CSP_MODE LayoutOf(QImage::Format AFormat)
{
    switch (AFormat) {
    case QImage::Format_RGB888:
        return MODE_RGB;
    case QImage::Format_RGBA8888:
        return MODE_RGBA;
    case QImage::Format_BGR888:
        return MODE_BGR;
    default:
        // Any other format falls back to BGRA. CheckBlock relies on FormatOf(LayoutOf(f)) == f
        // holding only for the four block formats: for example, RGB32 goes to BGRA and back to
        // ARGB32, which differs.
        return MODE_BGRA;
    }
}

// The block size of a picture; raises ERangeError past the 32-bit signed range.
qint64 BlockSize(qint64 AWidth, qint64 AHeight, qint64 APixelBytes)
{
    // The arguments are already 64-bit, so the product cannot overflow before the check: 70000 by
    // 70000 by 4 is about 19.6e9, above 2147483647, and raises.
    const qint64 size = AWidth * AHeight * APixelBytes;
    if (AWidth < 0 || AHeight < 0 || size > std::numeric_limits<qint32>::max())
        throw ERangeError(QStringLiteral("Range check error"));
    return size;
}

// A zero-filled block of the program's own; nullptr for no pixels.
quint8* Allocate(int AWidth, int AHeight, int APixelBytes)
{
    const qint64 size = BlockSize(AWidth, AHeight, APixelBytes);
    // A zero width or height gives no block, which TakeBlock turns into an empty image.
    if (size == 0)
        return nullptr;
    // calloc zero-fills the block, so rows or columns added by SetWidth or SetHeight come out as
    // zero bytes.
    auto* block = static_cast<quint8*>(std::calloc(size_t(size), 1));
    if (!block)
        throw std::bad_alloc();
    return block;
}

// Who frees a block once the last image over it goes.
struct TBlockOwner {
    void (*Free)(void*);
    void* Block;
};

// QImage's cleanup callback frees the block with the allocator it came from (std::free for
// calloc'd blocks, libwebp's free for decoded ones), then deletes the owner record.
void ReleaseBlock(void* AOwner)
{
    auto* owner = static_cast<TBlockOwner*>(AOwner);
    owner->Free(owner->Block);
    delete owner;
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

// Copies AImage's rows into a new block without padding.
quint8* CopyRows(const QImage& AImage, int APixelBytes, int AWidth)
{
    quint8* block = Allocate(AWidth, AImage.height(), APixelBytes);
    // Rows are copied only as far as both widths reach; the source's possibly padded rows are read
    // through constScanLine, and the new block is packed. Example at 4 bytes per pixel: narrowing
    // 10 pixels to 6 copies 24 bytes per row, while widening to 12 leaves the last 8 bytes of each
    // row zero.
    const size_t keep = size_t(std::min(AWidth, AImage.width())) * size_t(APixelBytes);
    for (int y = 0; block && y < AImage.height(); ++y)
        std::memcpy(block + qint64(y) * AWidth * APixelBytes, AImage.constScanLine(y), keep);
    return block;
}

}  // namespace

TWebPImage::TWebPImage(QObject* AParent) : vcl::TGraphic("webp", AParent)
{
}

TWebPImage::~TWebPImage() = default;

std::unique_ptr<TWebPImage> TWebPImage::CreateBlank(int AWidth, int AHeight)
{
    auto image = std::make_unique<TWebPImage>();
    // A zero-filled BGRA block, so the new picture is fully transparent black.
    image->TakeBlock(Allocate(AWidth, AHeight, 4), AWidth, AHeight, MODE_BGRA, &std::free);
    return image;
}

std::unique_ptr<vcl::TGraphic> TWebPImage::Clone() const
{
    auto copy = std::make_unique<TWebPImage>();
    // Assign leaves FColorSpace unchanged when the source is empty and never copies FLossless, so
    // both are set here.
    copy->Assign(this);
    copy->FColorSpace = FColorSpace;
    copy->FLossless = FLossless;
    return copy;
}

void TWebPImage::TakeBlock(quint8* ABlock, int AWidth, int AHeight, WEBP_CSP_MODE ALayout, void (*AFree)(void*))
{
    if (!ABlock) {
        SetImage(QImage());
        return;
    }
    // Qt does not copy a buffer passed to this constructor, so the image uses the block in place
    // with a packed row of width times bytes per pixel; the cleanup runs when the last shared copy
    // goes.
    SetImage(QImage(ABlock, AWidth, AHeight, qsizetype(AWidth) * BytesPerPixel(ALayout), FormatOf(ALayout),
                    &ReleaseBlock, new TBlockOwner{AFree, ABlock}));
}

int TWebPImage::PixelByteSize() const
{
    // With pixels present, the size comes from the image depth (24 gives 3, 32 gives 4); an empty
    // picture reports its chosen layout's size.
    return Empty() ? BytesPerPixel(FColorSpace) : Image().depth() / 8;
}

const quint8* TWebPImage::Data() const
{
    return Empty() ? nullptr : Image().constBits();
}

void TWebPImage::SetQuality(float AValue)
{
    FQuality = std::clamp(AValue, 0.0f, 100.0f);
}

void TWebPImage::SetWidth(int AValue)
{
    // Refuses a picture set in a format that is not a block layout, because CopyRows assumes
    // packed pixels of PixelByteSize bytes. An empty picture has height 0, gets no block and stays
    // empty.
    CheckBlock();
    const QImage old = Image();
    quint8* block = CopyRows(old, PixelByteSize(), AValue);
    TakeBlock(block, AValue, old.height(), LayoutOf(old.format()), &std::free);
}

void TWebPImage::SetHeight(int AValue)
{
    CheckBlock();
    const QImage old = Image();
    const int bytes = PixelByteSize();
    quint8* block = Allocate(old.width(), AValue, bytes);
    const size_t line = size_t(old.width()) * size_t(bytes);
    // Rows beyond the old height stay zero, and a smaller height drops the bottom rows.
    for (int y = 0; block && y < std::min(AValue, old.height()); ++y)
        std::memcpy(block + qint64(y) * qint64(line), old.constScanLine(y), line);
    TakeBlock(block, old.width(), AValue, LayoutOf(old.format()), &std::free);
}

void TWebPImage::CheckBlock() const
{
    // The graphic's image can also be set as any image (the base class's Assign takes pixels in
    // any format): only one of the four layouts is a block.
    if (!Empty() && FormatOf(LayoutOf(Image().format())) != Image().format())
        throw Exception(kUnsupportedColorSpace);
}

void TWebPImage::CheckLayout() const
{
    // The encoder reads the block as FColorSpace, so the image's format must be exactly that
    // layout's format; YUV has no encoder here.
    if (FColorSpace == MODE_YUV || (!Empty() && Image().format() != FormatOf(FColorSpace)))
        throw Exception(kUnsupportedColorSpace);
}

void TWebPImage::LoadFromStream(QIODevice& AStream)
{
    const TWebPFunctions& webp = WebPFunctions();
    // Decodes the whole stream from the start, whatever its current position.
    AStream.seek(0);
    const QByteArray data = AStream.readAll();
    // Cleared before the layout check, so an unsupported FColorSpace throws with the old picture
    // already gone.
    SetImage(QImage());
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
    // Data libwebp cannot decode leaves the picture empty, without a word: whoever tries the
    // picture classes in turn asks whether it came out empty.
    if (!block)
        return;
    // Used in place: libwebp's block is the image, and libwebp frees it.
    TakeBlock(block, width, height, FColorSpace, webp.Free);
}

void TWebPImage::SaveToStream(QIODevice& AStream) const
{
    const TWebPFunctions& webp = WebPFunctions();
    // A layout set after the pixels came would make the encoder read past the block.
    CheckLayout();
    const QImage& image = Image();
    uint8_t* output = nullptr;
    size_t size = 0;
    if (!image.isNull()) {
        const int stride = int(image.bytesPerLine());
        if (FLossless) {
            const TWebPFunctions::TEncodeLossless encoders[] = {webp.EncodeLosslessRGB, webp.EncodeLosslessRGBA,
                                                                webp.EncodeLosslessBGR, webp.EncodeLosslessBGRA};
            // The arrays follow libwebp's mode order (MODE_RGB to MODE_BGRA as 0 to 3), so
            // FColorSpace indexes them directly.
            size = encoders[FColorSpace](image.constBits(), image.width(), image.height(), stride, &output);
        } else {
            const TWebPFunctions::TEncode encoders[] = {webp.EncodeRGB, webp.EncodeRGBA, webp.EncodeBGR,
                                                        webp.EncodeBGRA};
            size = encoders[FColorSpace](image.constBits(), image.width(), image.height(), stride, FQuality, &output);
        }
    }
    // A null image leaves size at 0 and also ends here, so an empty picture cannot be saved.
    if (size == 0 || !output) {
        if (output)
            webp.Free(output);
        throw EInvalidGraphic(QStringLiteral("WebP encoding failed."));
    }
    // The encoder's buffer is freed before a short write is reported.
    const qint64 written = AStream.write(reinterpret_cast<const char*>(output), qint64(size));
    webp.Free(output);
    if (written != qint64(size))
        throw EWriteError(QStringLiteral("Stream write error"));
}

void TWebPImage::Assign(const vcl::TGraphic* ASource)
{
    if (ASource == this)
        return;
    // A non-WebP source, or a null one, goes through the QImage overload, which picks BGR or BGRA
    // by bit depth.
    const auto* source = qobject_cast<const TWebPImage*>(ASource);
    if (!source) {
        Assign(ASource ? ASource->Image() : QImage());
        return;
    }
    if (source->Empty()) {
        SetImage(QImage());
        return;
    }
    source->CheckBlock();
    const QImage& image = source->Image();
    const int bytes = source->PixelByteSize();
    // FLossless is not copied, so the target keeps its own setting.
    TakeBlock(CopyRows(image, bytes, image.width()), image.width(), image.height(), LayoutOf(image.format()),
              &std::free);
    FColorSpace = source->FColorSpace;
    FQuality = source->FQuality;
}

void TWebPImage::Assign(const QImage& ASource)
{
    if (ASource.isNull()) {
        SetImage(QImage());
        return;
    }
    WEBP_CSP_MODE layout;
    if (Is24Bit(ASource.format()))
        layout = MODE_BGR;
    else if (Is32Bit(ASource.format()))
        layout = MODE_BGRA;
    else
        throw Exception(QStringLiteral("Pixel format not supported."));
    // Checked before convertToFormat, so an oversized picture raises ERangeError before the
    // converted copy is made.
    BlockSize(ASource.width(), ASource.height(), BytesPerPixel(layout));
    const QImage bitmap = ASource.convertToFormat(FormatOf(layout));
    TakeBlock(CopyRows(bitmap, BytesPerPixel(layout), bitmap.width()), bitmap.width(), bitmap.height(), layout,
              &std::free);
    // FQuality and FLossless keep their previous values.
    FColorSpace = layout;
}

void TWebPImage::AssignTo(vcl::TGraphic* ADest) const
{
    if (!ADest)
        return;
    if (auto* webp = qobject_cast<TWebPImage*>(ADest)) {
        webp->Assign(this);
        return;
    }
    // A PNG target gets the RGB-ordered form from ScanCreatePNG; any other graphic gets the BGR or
    // BGRA bitmap.
    ADest->SetImage(qobject_cast<vcl::TPngImage*>(ADest) ? ScanCreatePNG() : ScanCreateBitmap());
}

void TWebPImage::Draw(QPainter& ACanvas, const QRect& ARect) const
{
    if (Empty())
        return;
    // The picture is scaled into ARect and goes through the same conversion as PNG export.
    ACanvas.drawImage(ARect, ScanCreatePNG());
}

QImage TWebPImage::ScanCreateBitmap() const
{
    // Only BGR and BGRA blocks have a bitmap form, so RGB and RGBA pictures throw here and also
    // cannot be drawn or handed to other graphics.
    if (FColorSpace != MODE_BGR && FColorSpace != MODE_BGRA)
        throw Exception(kUnsupportedColorSpace);
    CheckLayout();
    // A copy of its own: the bitmap outlives the block.
    return Empty() ? QImage() : Image().copy();
}

QImage TWebPImage::ScanCreatePNG() const
{
    if (Image().width() == 0 || Image().height() == 0)
        return QImage();
    const QImage bitmap = ScanCreateBitmap();
    // BGR bytes in memory are Format_BGR888, so a BGR picture is converted to RGB888; BGRA is
    // already ARGB32 and is returned unchanged.
    return FColorSpace == MODE_BGR ? bitmap.convertToFormat(QImage::Format_RGB888) : bitmap;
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
    // Registers the extension with a factory that makes an empty picture, and queues WebPShutdown
    // to unregister it at shutdown.
    vcl::RegisterFileFormat(QStringLiteral("webp"), QStringLiteral("Web Picture"),
                            [] { return std::make_unique<TWebPImage>(); });
    AddShutdownRoutine(&WebPShutdown);
}

void WebPShutdown()
{
    vcl::UnregisterFileFormat(QStringLiteral("webp"));
}

}  // namespace vt
