#pragma once
// The class library's TGraphic and its registry of picture file formats. A graphic is a picture
// of one kind (JPEG, PNG, WebP, ...) that loads and saves its own file format, converts to and
// from a bitmap (a QImage here: 24-bit BGR or 32-bit ARGB) and draws itself into a rectangle.
// Picture kinds register themselves for their file extensions at start-up, so that whatever
// loads pictures by file name can load every registered kind.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QIODevice;
class QImage;
class QPainter;
class QRect;

namespace vt::vcl {

class TGraphic {
public:
    virtual ~TGraphic();

    // The class name of the picture kind ("TWebPImage").
    virtual QString ClassName() const = 0;
    // No picture is held.
    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int AValue) = 0;
    virtual void SetHeight(int AValue) = 0;

    // Reads the picture from AStream in the kind's format.
    virtual void LoadFromStream(QIODevice& AStream) = 0;
    // Writes the picture to AStream in the kind's format.
    virtual void SaveToStream(QIODevice& AStream) const = 0;
    // The same through a file; raises EFOpenError or EFCreateError when it cannot be opened.
    void LoadFromFile(const QString& AFileName);
    void SaveToFile(const QString& AFileName) const;

    // Takes the picture of ASource; by default through ASource's AssignTo.
    virtual void Assign(const TGraphic& ASource);
    // Takes a bitmap.
    virtual void Assign(const QImage& ASource) = 0;
    // Gives the picture to ADest; by default as a bitmap.
    virtual void AssignTo(TGraphic& ADest) const;
    // The picture as a bitmap.
    virtual QImage ToImage() const = 0;
    // Draws the picture stretched into ARect.
    virtual void Draw(QPainter& ACanvas, const QRect& ARect) const = 0;
};

// The root of the graphic family in the class registry (a graphic is no QObject).
TGraphic* RttiRootOf(const TGraphic*);

// Makes an empty graphic of one kind.
using TGraphicClass = std::function<std::unique_ptr<TGraphic>()>;

// Registers a picture kind for the file extension AExtension (without the dot, any case); a kind
// registered again for an extension replaces the former one.
void RegisterFileFormat(const QString& AExtension, const QString& ADescription, TGraphicClass AClass);
// Removes the kind registered for AExtension.
void UnregisterFileFormat(const QString& AExtension);
// A new empty graphic of the kind registered for AExtension, or nullptr.
std::unique_ptr<TGraphic> GraphicForExtension(const QString& AExtension);
// The description registered for AExtension ("Web Picture"), or empty.
QString FileFormatDescription(const QString& AExtension);
// The extensions registered, lower case, in registration order.
QStringList RegisteredFileFormats();

}  // namespace vt::vcl
