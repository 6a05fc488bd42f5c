// The pictures family of TVtGenelCmp: JPEG conversion, telling pictures apart, scaling.
#include "vtlib/genel/vtgenelcmp_resim.h"

#include "vtlib/genel/vtgenelcmp.h"

#include "platform/rtti/classbuilder.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/vcl/graphic.h"
#include "platform/vcl/graphicformats.h"
#include "platform/vcl/image.h"

#include <QFileInfo>
#include <QIODevice>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <map>
#include <mutex>

namespace vt {

namespace genel {

namespace {

// Guards the WebP class slot, which SetWebPGraphicClass writes and CurrentWebPClass reads.
std::mutex gWebPLock;

// A function-local static, so the slot is built at its first use whatever order the file-scope
// objects are initialised in.
TGraphicClass& WebPClass()
{
    static TGraphicClass webp;
    return webp;
}

// A class set through SetWebPGraphicClass wins over the one registered for the extension; it is
// copied out while the lock is held, so a concurrent set cannot replace it mid-copy.
TGraphicClass CurrentWebPClass()
{
    {
        std::lock_guard lock(gWebPLock);
        if (WebPClass())
            return WebPClass();
    }
    // Otherwise the class registered for the extension at start-up, if any.
    return vcl::GraphicClassForExtension(QStringLiteral("webp"));
}

}  // namespace

void SetWebPGraphicClass(TGraphicClass AClass)
{
    std::lock_guard lock(gWebPLock);
    WebPClass() = std::move(AClass);
}

// Products are taken in 64 bits so that large bounds times large sides cannot overflow. Example:
// 800 x 600 into 200 x 200 is wide, so width 200 and height 200 * 600 / 800 = 150. A 0 x 0 picture
// takes the height branch, giving width 0, which is raised to 50.
QSize ScaledImageSize(int aMaxWidth, int aMaxHeight, int AWidth, int AHeight)
{
    qint64 width = 0;
    qint64 height = 0;
    if (AWidth > AHeight) {
        width = aMaxWidth;
        height = AWidth ? qint64(aMaxWidth) * AHeight / AWidth : 0;
    } else {
        height = aMaxHeight;
        width = AHeight ? qint64(aMaxHeight) * AWidth / AHeight : 0;
    }
    return QSize(int(std::max<qint64>(width, 50)), int(std::max<qint64>(height, 50)));
}

}  // namespace genel

// Defined here, so that a program with the component always links this family's registration.
TVtGenelCmpResim::TVtGenelCmpResim() = default;

namespace {

// The picture classes GraphicFromStream tries, in its order. The cache keeps one object per class
// for the program's life; PNG and WebP get a new one at each use.
enum TCachedClass { ccJpeg, ccIcon, ccGif, ccPng, ccBitmap, ccWebP };

// Gives nullptr for WebP while neither a set nor a registered class exists; callers treat that as
// "class not available". The return after the switch covers a value outside the enum.
std::unique_ptr<vcl::TGraphic> NewGraphic(TCachedClass AClass)
{
    switch (AClass) {
    case ccJpeg:
        return std::make_unique<vcl::TJPEGImage>();
    case ccIcon:
        return std::make_unique<vcl::TIcon>();
    case ccGif:
        return std::make_unique<vcl::TGIFImage>();
    case ccPng:
        return std::make_unique<vcl::TPngImage>();
    case ccBitmap:
        return std::make_unique<vcl::TBitmap>();
    case ccWebP:
        if (const genel::TGraphicClass webp = genel::CurrentWebPClass())
            return webp();
        return nullptr;
    }
    return nullptr;
}

// The map owns every cached graphic; GraphicFromStream hands out raw pointers into it, which stay
// valid only until that slot is rebuilt.
std::map<TCachedClass, std::unique_ptr<vcl::TGraphic>>& GraphicCache()
{
    static std::map<TCachedClass, std::unique_ptr<vcl::TGraphic>> cache;
    return cache;
}

// The Qt format a picture is written in, by the input's lower-case extension; empty for one that
// SaveScaledImage does not take.
QByteArray ScaledFormat(const QString& AExtension)
{
    if (AExtension == u".bmp")
        return "bmp";
    if (AExtension == u".jpg" || AExtension == u".jpeg")
        return "jpeg";
    if (AExtension == u".png")
        return "png";
    return QByteArray();
}

// Canonical paths are compared only when both files exist, since canonicalFilePath is empty for a
// missing file; otherwise absolute paths decide.
bool SameFile(const QString& A, const QString& B)
{
    const QFileInfo a(A);
    const QFileInfo b(B);
    return a.exists() && b.exists() ? a.canonicalFilePath() == b.canonicalFilePath()
                                    : a.absoluteFilePath() == b.absoluteFilePath();
}

void WriteScaled(const QImage& AImage, const QByteArray& AFormat, const QString& AOutputFile)
{
    // QSaveFile writes to a temporary file and replaces AOutputFile only at commit, so any throw
    // before commit leaves the old file as it was.
    QSaveFile file(AOutputFile);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(AOutputFile, file.errorString()));
    QImageWriter writer(&file, AFormat);
    // Quality and progressive scan are set only for JPEG; BMP and PNG are written with the
    // writer's defaults.
    if (AFormat == "jpeg") {
        writer.setQuality(100);
        writer.setProgressiveScanWrite(true);
    }
    if (!writer.write(AImage))
        throw EInvalidGraphic(QStringLiteral("Cannot write \"%1\": %2").arg(AOutputFile, writer.errorString()));
    if (!file.commit())
        throw EWriteError(QStringLiteral("Cannot write \"%1\": %2").arg(AOutputFile, file.errorString()));
}

}  // namespace

TVtGenelCmp& TVtGenelCmpResim::Cmp()
{
    return static_cast<TVtGenelCmp&>(*this);
}

// A missing file or an unknown extension is reported to the user instead of raised; a load failure
// of a known format propagates to the caller.
void TVtGenelCmpResim::ConvertToJPG(const QString& ResYolu, vcl::TJPEGImage* JPG)
{
    if (!FileExists(ResYolu)) {
        Cmp().MesajBilgi(Cmp()._(QStringLiteral("Resim dosyası bulunamadı.")), 1, nullptr);
        return;
    }
    const QString ext = ExtractFileExt(ResYolu).toLower();
    std::unique_ptr<vcl::TGraphic> source;
    if (ext == u".bmp")
        source = std::make_unique<vcl::TBitmap>();
    else if (ext == u".gif")
        source = std::make_unique<vcl::TGIFImage>();
    else if (ext == u".png")
        source = std::make_unique<vcl::TPngImage>();
    else if (ext == u".webp")
        source = NewGraphic(ccWebP);
    else if (ext == u".jpg" || ext == u".jpeg") {
        // A JPEG file is loaded straight into JPG with no conversion; with a null JPG nothing is
        // read at all.
        if (JPG)
            JPG->LoadFromFile(ResYolu);
        return;
    }
    // Reached for any other extension, and for ".webp" while no WebP class exists.
    if (!source) {
        Cmp().MesajBilgi(Cmp()._(QStringLiteral("Tanınmayan resim formatı.")), 1, nullptr);
        return;
    }
    source->LoadFromFile(ResYolu);
    if (JPG)
        JPG->Assign(source.get());
}

void TVtGenelCmpResim::ConvertToJPG2(const QString& OrgFile, const QString& DestFile)
{
    // Checks existence itself, so a missing OrgFile returns silently instead of showing
    // ConvertToJPG's message.
    if (!FileExists(OrgFile))
        return;
    vcl::TJPEGImage jpeg;
    ConvertToJPG(OrgFile, &jpeg);
    // Stays empty when ConvertToJPG reported a problem and returned, so no DestFile is written
    // then.
    if (!jpeg.Empty())
        jpeg.SaveToFile(DestFile);
}

vcl::TGraphic* TVtGenelCmpResim::GraphicFromStream(QIODevice& Stream)
{
    auto& cache = GraphicCache();
    // The order decides: the first class that reads a non-empty picture wins, so a stream two
    // classes accept comes back as the earlier one.
    for (const TCachedClass c : {ccJpeg, ccIcon, ccGif, ccPng, ccBitmap, ccWebP}) {
        std::unique_ptr<vcl::TGraphic>& slot = cache[c];
        // PNG and WebP slots are rebuilt on every call; the other classes reuse their object, so a
        // previously returned pointer for those may now hold this stream's picture.
        if (!slot || c == ccPng || c == ccWebP)
            slot = NewGraphic(c);
        if (!slot)
            continue;
        try {
            // Each attempt rewinds first, because the previous class's read moved the position.
            Stream.seek(0);
            slot->LoadFromStream(Stream);
            // The WebP picture reads what it cannot decode as an empty picture, without a word.
            if (!slot->Empty())
                return slot.get();
        } catch (const Exception&) {
        }
    }
    return nullptr;
}

bool TVtGenelCmpResim::SaveScaledImage(int aMaxWidth, int aMaxHeight, const QString& InputFile,
                                       const QString& OutputFile, QObject* OutputGraphic, bool ShowException)
{
    const QByteArray format = ScaledFormat(ExtractFileExt(InputFile).toLower());
    // These checks come before any deletion, so a rejected call leaves OutputFile untouched.
    if (aMaxWidth == 0 || aMaxHeight == 0 || format.isEmpty())
        return false;
    const bool writeFile = !OutputFile.trimmed().isEmpty();
    // The delete is skipped when the output is the input, so the picture is still there to be read
    // below.
    if (writeFile && !SameFile(InputFile, OutputFile))
        DeleteFile(OutputFile);
    try {
        QImageReader reader(InputFile);
        // With auto-transform off, any orientation tag is ignored and the pixels are scaled as
        // stored.
        reader.setAutoTransform(false);
        QImage picture;
        if (!reader.read(&picture))
            throw EInvalidGraphic(QStringLiteral("Cannot read \"%1\": %2").arg(InputFile, reader.errorString()));
        const QSize size = genel::ScaledImageSize(aMaxWidth, aMaxHeight, picture.width(), picture.height());
        // The aspect ratio is ignored here because ScaledImageSize already made the size
        // proportional, apart from its 50-pixel floor.
        const QImage scaled = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (writeFile)
            WriteScaled(scaled, format, OutputFile);
        if (OutputGraphic) {
            vcl::TBitmap bitmap;
            bitmap.SetImage(scaled);
            if (auto* image = qobject_cast<vcl::TImage*>(OutputGraphic))
                image->Picture()->SetGraphic(&bitmap);
            else if (auto* graphic = qobject_cast<vcl::TGraphic*>(OutputGraphic))
                graphic->Assign(&bitmap);
        }
        return true;
    } catch (const std::exception& e) {
        // With ShowException, the failure is raised again as an Exception carrying only its
        // message text.
        if (ShowException)
            throw Exception(ExceptionMessage(e));
        return false;
    }
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_resim)
{
    using namespace vt;
    // AcceptsNil lets scripts pass nil for OutputGraphic, which SaveScaledImage treats as "no
    // graphic output".
    rtti::Extend<TVtGenelCmp>(r)
        .Method("ConvertToJPG", &TVtGenelCmp::ConvertToJPG, "ResYolu, JPG")
        .Method("ConvertToJPG2", &TVtGenelCmp::ConvertToJPG2, "OrgFile, DestFile")
        .Method("GraphicFromStream", &TVtGenelCmp::GraphicFromStream, "Stream").OfInstance()
        .Method("SaveScaledImage", &TVtGenelCmp::SaveScaledImage,
                "aMaxWidth, aMaxHeight, InputFile, OutputFile, OutputGraphic: TObject, ShowException").OfInstance().AcceptsNil("OutputGraphic");
}
