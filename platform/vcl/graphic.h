#pragma once
// The class library's picture classes over QImage: one class per file format (bitmap, JPEG, PNG,
// GIF, icon), each reading only its own format, so that a caller can try the classes in turn to
// find what a stream holds. Assigning one graphic to another takes the pixels, whatever the two
// formats: a JPEG image assigned a bitmap is that bitmap, encoded as JPEG when saved.
//
// Windows metafiles do not exist here: there is no class for them, and such data reads as no
// picture.

#include "platform/rtl/exception.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

class QIODevice;
class QImageWriter;

namespace vt {

// Data that is no picture of the class that reads it, or a picture that cannot be written.
VT_DECLARE_EXCEPTION(EInvalidGraphic, Exception);

}  // namespace vt

namespace vt::vcl {

namespace detail {
// Where a bitmap keeps the size given last while one side of it is 0 (dynamic properties).
extern const char kBitmapWidthProperty[];
extern const char kBitmapHeightProperty[];
}  // namespace detail

class TGraphic : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TInterfacedPersistent TPersistent")
public:
    // The pixels; a null image while the graphic is empty.
    const QImage& Image() const { return FImage; }
    void SetImage(const QImage& AImage) { FImage = AImage; }
    bool Empty() const { return FImage.isNull(); }
    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }

    // Reads a picture of this class's format from the stream's position on. EInvalidGraphic when
    // the data is not one; the graphic then keeps what it held.
    virtual void LoadFromStream(QIODevice& Stream);
    // LoadFromStream of the file; EFOpenError when it cannot be opened.
    void LoadFromFile(const QString& FileName);
    // Writes the picture in this class's format. EInvalidGraphic for an empty graphic or a format
    // that cannot be written here.
    virtual void SaveToStream(QIODevice& Stream) const;
    // SaveToStream into the file, which is created or replaced; EFCreateError when it cannot be.
    void SaveToFile(const QString& FileName) const;
    // Takes the pixels of Source and the size it keeps (see BitmapSize); nullptr empties the
    // graphic to 0 x 0.
    void Assign(const TGraphic* Source);
    // A new graphic of the same class with the same pixels and settings.
    virtual std::unique_ptr<TGraphic> Clone() const = 0;
    // The Qt image format name of the class ("bmp", "jpeg", ...).
    QByteArray Format() const { return FFormat; }

protected:
    // AFormat: the Qt image format the base class reads and writes; a class that codes its format
    // itself overrides LoadFromStream and SaveToStream.
    TGraphic(const char* AFormat, QObject* AParent) : QObject(AParent), FFormat(AFormat) {}
    // Sets the writer's options of the class before a save.
    virtual void PrepareWriter(QImageWriter&) const {}

private:
    QByteArray FFormat;
    QImage FImage;
};

// A bitmap read from a 24-bit file is a 24-bit bitmap (blue, green, red bytes), as the class
// library's bitmap keeps the file's pixel format; Qt alone would widen it to 32 bits.
class TBitmap : public TGraphic {
    Q_OBJECT
public:
    explicit TBitmap(QObject* AParent = nullptr) : TGraphic("bmp", AParent) {}
    std::unique_ptr<TGraphic> Clone() const override;
    void LoadFromStream(QIODevice& Stream) override;
};

class TPngImage : public TGraphic {
    Q_OBJECT
public:
    explicit TPngImage(QObject* AParent = nullptr) : TGraphic("png", AParent) {}
    std::unique_ptr<TGraphic> Clone() const override;
};

// Read only: no GIF encoder is at hand.
class TGIFImage : public TGraphic {
    Q_OBJECT
public:
    explicit TGIFImage(QObject* AParent = nullptr) : TGraphic("gif", AParent) {}
    std::unique_ptr<TGraphic> Clone() const override;
};

class TIcon : public TGraphic {
    Q_OBJECT
public:
    explicit TIcon(QObject* AParent = nullptr) : TGraphic("ico", AParent) {}
    std::unique_ptr<TGraphic> Clone() const override;
};

class TJPEGImage : public TGraphic {
    Q_OBJECT
public:
    explicit TJPEGImage(QObject* AParent = nullptr) : TGraphic("jpeg", AParent) {}
    std::unique_ptr<TGraphic> Clone() const override;

    // The quality a save encodes with, 1 to 100 (90 after creation).
    int CompressionQuality() const { return FCompressionQuality; }
    void SetCompressionQuality(int AValue) { FCompressionQuality = qBound(1, AValue, 100); }
    // Whether a save writes a progressive JPEG (off after creation).
    bool ProgressiveEncoding() const { return FProgressiveEncoding; }
    void SetProgressiveEncoding(bool AValue) { FProgressiveEncoding = AValue; }

protected:
    void PrepareWriter(QImageWriter& AWriter) const override;

private:
    int FCompressionQuality = 90;
    bool FProgressiveEncoding = false;
};

}  // namespace vt::vcl
