#pragma once
// What the framework's hand-built forms share while they lay out their controls.

#include "platform/vcl/component.h"

#include <QFont>
#include <QString>
#include <QWidget>

namespace vt {

// The forms' Tahoma at a pixel size.
inline QFont Tahoma(int APixels, bool ABold = false)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(APixels);
    font.setBold(ABold);
    return font;
}

// Names AControl and makes AForm its owner, as a form file would, so the form finds it by name.
template <class T>
T* Owned(QWidget* AForm, T* AControl, const char* AName)
{
    AControl->setObjectName(QLatin1String(AName));
    vcl::SetOwner(AControl, AForm);
    return AControl;
}

}  // namespace vt
