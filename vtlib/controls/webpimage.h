#pragma once
// The WebP picture: reads and writes WebP through libwebp (bound at first use, see
// webplibrary.h) and keeps the pixels in one block (rows top to bottom, no padding) in one of
// four byte layouts: a block libwebp decoded is kept as it came and freed by libwebp; others are
// the program's own, zero-filled. The block is the graphic's image, so that any other picture
// class takes the pixels by Assign. WebPStartup registers the class for the extension "webp"
// ("Web Picture").

#include "platform/vcl/graphic.h"

#include <QImage>
#include <QtGlobal>

class QPainter;
class QRect;

namespace vt {

// libwebp's names of the byte layouts a picture keeps (bytes per pixel: 3 for RGB and BGR, 4 for
// RGBA and BGRA); MODE_YUV is not handled.
enum WEBP_CSP_MODE { MODE_RGB, MODE_RGBA, MODE_BGR, MODE_BGRA, MODE_YUV };

class TWebPImage : public vcl::TGraphic {
    Q_OBJECT

public:
    // An empty picture: BGRA, quality 85, lossy.
    explicit TWebPImage(QObject* AParent = nullptr);
    ~TWebPImage() override;

    // A BGRA picture of that size, every byte 0; raises ERangeError when the block would pass
    // 2 GB or a size is negative.
    static std::unique_ptr<TWebPImage> CreateBlank(int AWidth, int AHeight);
    std::unique_ptr<vcl::TGraphic> Clone() const override;

    // A new zero-filled block of the new width; each row keeps its first pixels.
    void SetWidth(int AValue);
    // A new zero-filled block of the new height; the first rows are kept.
    void SetHeight(int AValue);

    // Lossy quality 0..100 (writes are clamped).
    float Quality() const { return FQuality; }
    void SetQuality(float AValue);
    // The byte layout; setting it does not convert the pixels.
    WEBP_CSP_MODE ColorSpace() const { return FColorSpace; }
    void SetColorSpace(WEBP_CSP_MODE AValue) { FColorSpace = AValue; }
    bool Lossless() const { return FLossless; }
    void SetLossless(bool AValue) { FLossless = AValue; }
    // Bytes per pixel of the block (of the layout while empty).
    int PixelByteSize() const;
    // The pixel block, nullptr when empty.
    const quint8* Data() const;

    // Decodes the whole stream (from its start, wherever it stands) in ColorSpace's layout. Data
    // libwebp cannot decode leaves the picture empty and raises nothing; MODE_YUV raises
    // Exception "Unsupported colorspace." and leaves it empty too.
    void LoadFromStream(QIODevice& AStream) override;
    // Encodes the block (lossy with Quality, or lossless) at the stream's position. Raises
    // "Unsupported colorspace." for MODE_YUV or a block that is not in the layout, and
    // EInvalidGraphic "WebP encoding failed." when libwebp gives nothing.
    void SaveToStream(QIODevice& AStream) const override;

    // From a WebP picture: size, layout and quality (not Lossless) and a copy of its pixels. From
    // another graphic: its image as a bitmap.
    void Assign(const vcl::TGraphic* ASource);
    // A 24-bit bitmap gives BGR, a 32-bit one BGRA; any other raises "Pixel format not
    // supported." and leaves the picture as it was. A null bitmap empties the picture.
    void Assign(const QImage& ASource);
    // To a WebP picture as its Assign; to a PNG picture its PNG form; to others the bitmap.
    void AssignTo(vcl::TGraphic* ADest) const;
    // Draws the PNG form stretched into ARect; nothing for an empty picture.
    void Draw(QPainter& ACanvas, const QRect& ARect) const;

    // A bitmap of the picture: BGR as 24-bit BGR, BGRA as 32-bit ARGB; raises "Unsupported
    // colorspace." for the other layouts.
    QImage ScanCreateBitmap() const;
    // The picture as a PNG would hold it: BGR as 8-bit RGB, BGRA as 8-bit RGB with alpha; a
    // picture without pixels gives a null image; raises "Unsupported colorspace." for the others.
    QImage ScanCreatePNG() const;

    // Clipboard formats: raise Exception "Not supported.".
    void LoadFromClipboardFormat(quint16 AFormat, quintptr AData, quintptr APalette);
    void SaveToClipboardFormat(quint16& AFormat, quintptr& AData, quintptr& APalette) const;

private:
    // The block, with its size and layout, becomes the picture; AFree releases it with the last
    // copy of the image.
    void TakeBlock(quint8* ABlock, int AWidth, int AHeight, WEBP_CSP_MODE ALayout, void (*AFree)(void*));
    // A zero-filled block of the program's own for AWidth x AHeight in ALayout.
    void TakeNewBlock(int AWidth, int AHeight, WEBP_CSP_MODE ALayout);
    // Raises "Unsupported colorspace." when the image is in none of the four layouts.
    void CheckBlock() const;
    // Raises "Unsupported colorspace." when the block is not in ColorSpace's layout.
    void CheckLayout() const;

    float FQuality = 85;
    WEBP_CSP_MODE FColorSpace = MODE_BGRA;
    bool FLossless = false;
};

// Registers the picture for "webp" ("Web Picture") and WebPShutdown as a shutdown routine; the
// unit's start-up routine.
void WebPStartup();
// Unregisters it; the unit's shutdown routine.
void WebPShutdown();

}  // namespace vt
