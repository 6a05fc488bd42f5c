#pragma once
// QObjects an owner made for itself and holds (a part of it: a control's own editor, a menu's
// root item, an image's picture): nothing but the owner may free them, whoever else holds a
// reference. The owner marks such a part once, when it makes it.

class QObject;

namespace vt {

// Marks AObject a part its owner keeps.
void KeepForOwner(QObject* AObject);
// Whether AObject is a part its owner keeps.
bool KeptForOwner(const QObject* AObject);

}  // namespace vt
