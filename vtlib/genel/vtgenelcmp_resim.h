#pragma once
// The pictures family of TVtGenelCmp: converting a picture file to JPEG, telling what picture a
// stream holds, and scaling a picture into a bounding box.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h). The picture classes are
// those of platform/vcl/graphic.h; the WebP class belongs to the user-interface components, which
// fill its place in the format list (genel::SetWebPGraphicClass) at start-up.

#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;
class QObject;

namespace vt {

class TVtGenelCmp;
namespace vcl {
class TGraphic;
class TJPEGImage;
}  // namespace vcl

namespace genel {

// Makes a new, empty graphic of one class.
using TGraphicClass = std::function<std::unique_ptr<vcl::TGraphic>()>;
// Fills the WebP place of the format list; an empty class empties it again. While it is empty,
// the class registered for "webp" in the picture formats (vcl::RegisterFileFormat) takes the
// place; without one, ".webp" files are unknown pictures and streams are never tried as WebP.
void SetWebPGraphicClass(TGraphicClass AClass);

// The size a AWidth x AHeight picture is scaled to within aMaxWidth x aMaxHeight: a wide picture
// takes the full width, any other the full height, the other side in proportion (integer
// arithmetic, truncated), each side at least 50. Smaller pictures are enlarged.
QSize ScaledImageSize(int aMaxWidth, int aMaxHeight, int AWidth, int AHeight);

}  // namespace genel

class TVtGenelCmpResim {
public:
    // Loads the picture file into JPG by its extension (".bmp", ".gif", ".jpg", ".jpeg", ".png",
    // ".webp" once that class is registered), converting it to JPEG. A missing file and any other
    // extension are told to the user and leave JPG unchanged; a damaged file raises.
    void ConvertToJPG(const QString& ResYolu, vcl::TJPEGImage* JPG);
    // When OrgFile exists: ConvertToJPG into a new JPEG image, saved as DestFile when it took a
    // picture.
    void ConvertToJPG2(const QString& OrgFile, const QString& DestFile);
    // The first picture class (JPEG, icon, GIF, PNG, bitmap, WebP) that reads the whole stream from
    // its start into a picture that is not empty; nullptr when none does. The graphic belongs to a
    // cache of one per class and the next call may change it: copy it, never free it. Main thread
    // only.
    static vcl::TGraphic* GraphicFromStream(QIODevice& Stream);
    // Scales a ".bmp", ".jpg", ".jpeg" or ".png" picture to genel::ScaledImageSize; writes it to
    // OutputFile (when not blank) in the input's format (JPEG with quality 100, progressive) and
    // gives it to OutputGraphic (an image control's picture or a graphic, when given). False for
    // another extension or a bound of 0. The output is written through a temporary file, so a
    // picture scaled onto itself is kept whole until the new one is complete; any other existing
    // OutputFile is deleted first. A failure gives false, or with ShowException raises an
    // exception with the failure's message.
    static bool SaveScaledImage(int aMaxWidth, int aMaxHeight, const QString& InputFile, const QString& OutputFile,
                                QObject* OutputGraphic, bool ShowException);

protected:
    TVtGenelCmpResim();
    ~TVtGenelCmpResim() = default;
    TVtGenelCmpResim(const TVtGenelCmpResim&) = delete;
    TVtGenelCmpResim& operator=(const TVtGenelCmpResim&) = delete;

private:
    TVtGenelCmp& Cmp();
};

}  // namespace vt
