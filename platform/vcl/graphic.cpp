/*
 * Reads and writes the picture classes through Qt's image reader and writer, each fixed to the
 * format the class was built with. The file methods open or create the file and hand it to the
 * stream methods, and Qt's failures become the library's exceptions. A bitmap read looks at the
 * file header to keep 24-bit pixels at 24 bits, and each class clones into its own type. The
 * classes are then registered with the class registry.
 */
#include "platform/vcl/graphic.h"

#include "platform/rtti/classbuilder.h"
#include "platform/vcl/component.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>
#include <QSaveFile>

namespace vt::vcl {

void TGraphic::LoadFromStream(QIODevice& Stream)
{
    // Only this class's format: the content must not decide, so that trying the classes in turn
    // tells what the data is.
    QImageReader reader(&Stream, FFormat);
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
    // Auto transform is off, so the pixels come back as stored and orientation metadata in the
    // file does not rotate them.
    reader.setAutoTransform(false);
    QImage image;
    // The read goes into a local image and FImage is assigned only after it succeeds, so a failed
    // read leaves the old pixels in place.
    if (!reader.canRead() || !reader.read(&image) || image.isNull())
        throw EInvalidGraphic(QStringLiteral("%1: %2").arg(ClassName(this),
                                                          reader.errorString()));
    FImage = image;
}

void TGraphic::LoadFromFile(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    LoadFromStream(file);
}

void TGraphic::SaveToStream(QIODevice& Stream) const
{
    // Checked before a writer exists, so an empty graphic never reaches the encoder.
    if (FImage.isNull())
        throw EInvalidGraphic(QStringLiteral("Cannot save an empty picture"));
    QImageWriter writer(&Stream, FFormat);
    // The virtual hook runs before canWrite, so TJPEGImage's quality and progressive settings are
    // in place for the write.
    PrepareWriter(writer);
    if (!writer.canWrite() || !writer.write(FImage))
        throw EInvalidGraphic(QStringLiteral("Cannot write the %1 picture: %2")
                                  .arg(QString::fromLatin1(FFormat), writer.errorString()));
}

void TGraphic::SaveToFile(const QString& FileName) const
{
    // QSaveFile writes to a temporary file and replaces FileName only on commit; if SaveToStream
    // throws, the uncommitted data is discarded and the old file stays as it was.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, file.errorString()));
    SaveToStream(file);
    if (!file.commit())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, file.errorString()));
}

const char detail::kBitmapWidthProperty[] = "_vt_vcl_bitmapwidth";
const char detail::kBitmapHeightProperty[] = "_vt_vcl_bitmapheight";

void TGraphic::Assign(const TGraphic* Source)
{
    // Only the pixels and the two dynamic size properties are copied, not FFormat, so a TJPEGImage
    // assigned a TBitmap still saves as "jpeg"; setting an invalid QVariant removes the dynamic
    // property, which is what a nullptr Source does.
    FImage = Source ? Source->FImage : QImage();
    for (const char* size : {detail::kBitmapWidthProperty, detail::kBitmapHeightProperty})
        setProperty(size, Source ? Source->property(size) : QVariant());
}

void TBitmap::LoadFromStream(QIODevice& Stream)
{
    // The file header (14 bytes), then the size of the bitmap header: the old OS/2 header of 12
    // bytes keeps the bits per pixel at its 10th byte, the later ones at their 14th.
    const QByteArray head = Stream.peek(30);
    // A stream the base class cannot read throws here, before any header check, so a failed read
    // is never converted.
    TGraphic::LoadFromStream(Stream);
    // 26 bytes are enough to reach an OS/2 bit count at bytes 24 and 25; later headers need 30,
    // checked on the next lines.
    if (head.size() < 26 || !head.startsWith("BM"))
        return;
    const quint32 headerSize = qFromLittleEndian<quint32>(head.constData() + 14);
    const qsizetype at = headerSize == 12 ? 24 : 28;
    // Any bit count other than 24 keeps the format Qt chose for it.
    if (head.size() >= at + 2 && qFromLittleEndian<quint16>(head.constData() + at) == 24)
        SetImage(Image().convertToFormat(QImage::Format_BGR888));
}

std::unique_ptr<TGraphic> TBitmap::Clone() const
{
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(this);
    return copy;
}

std::unique_ptr<TGraphic> TPngImage::Clone() const
{
    auto copy = std::make_unique<TPngImage>();
    copy->Assign(this);
    return copy;
}

std::unique_ptr<TGraphic> TGIFImage::Clone() const
{
    auto copy = std::make_unique<TGIFImage>();
    copy->Assign(this);
    return copy;
}

std::unique_ptr<TGraphic> TIcon::Clone() const
{
    auto copy = std::make_unique<TIcon>();
    copy->Assign(this);
    return copy;
}

std::unique_ptr<TGraphic> TJPEGImage::Clone() const
{
    auto copy = std::make_unique<TJPEGImage>();
    copy->Assign(this);
    // Assign carries only pixels and size, so the JPEG settings are copied here by hand.
    copy->FCompressionQuality = FCompressionQuality;
    copy->FProgressiveEncoding = FProgressiveEncoding;
    return copy;
}

void TJPEGImage::PrepareWriter(QImageWriter& AWriter) const
{
    AWriter.setQuality(FCompressionQuality);
    AWriter.setProgressiveScanWrite(FProgressiveEncoding);
}

}  // namespace vt::vcl

VT_RTTI_REGISTRATION(vcl_graphic)
{
    using namespace vt::vcl;
    using vt::rtti::Class;
    // Empty, Width and Height are registered with a getter only; LoadFromStream and SaveToStream
    // are not registered, so scripts reach pictures through the file methods, and Assign's Source
    // may be nil.
    Class<TGraphic>(r, "TGraphic", "Graphics")
        .Abstract()
        .Property("Empty", &TGraphic::Empty).Public()
        .Property("Width", &TGraphic::Width).Public()
        .Property("Height", &TGraphic::Height).Public()
        .Method("LoadFromFile", &TGraphic::LoadFromFile, "FileName")
        .Method("SaveToFile", &TGraphic::SaveToFile, "FileName")
        .Method("Assign", &TGraphic::Assign, "Source").AcceptsNil("Source");
    Class<TBitmap>(r, "TBitmap", "Graphics");
    Class<TPngImage>(r, "TPngImage", "pngimage");
    Class<TGIFImage>(r, "TGIFImage", "GIFImg");
    Class<TIcon>(r, "TIcon", "Graphics");
    // Only TJPEGImage adds members of its own to the registry, its two writer settings.
    Class<TJPEGImage>(r, "TJPEGImage", "jpeg")
        .Property("CompressionQuality", &TJPEGImage::CompressionQuality, &TJPEGImage::SetCompressionQuality)
        .Property("ProgressiveEncoding", &TJPEGImage::ProgressiveEncoding, &TJPEGImage::SetProgressiveEncoding);
}
