#pragma once
// The picture file formats a program knows besides the built-in ones (the class library's
// TPicture.RegisterFileFormat): picture classes that live above this layer register themselves
// for their file extension at start-up, so that whatever loads pictures by file name or tries the
// kinds in turn can make one.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vt::vcl {

class TGraphic;

// Makes an empty graphic of one class.
using TGraphicFactory = std::function<std::unique_ptr<TGraphic>()>;

// Registers a picture class for the file extension AExtension (without the dot, any case); a
// class registered again for an extension replaces the former one.
void RegisterFileFormat(const QString& AExtension, const QString& ADescription, TGraphicFactory AClass);
// Removes the class registered for AExtension.
void UnregisterFileFormat(const QString& AExtension);
// The maker of the class registered for AExtension, or an empty one.
TGraphicFactory GraphicClassForExtension(const QString& AExtension);
// A new empty graphic of the class registered for AExtension, or nullptr.
std::unique_ptr<TGraphic> GraphicForExtension(const QString& AExtension);
// The description registered for AExtension ("Web Picture"), or empty.
QString FileFormatDescription(const QString& AExtension);
// The extensions registered, lower case, in registration order.
QStringList RegisteredFileFormats();

}  // namespace vt::vcl
