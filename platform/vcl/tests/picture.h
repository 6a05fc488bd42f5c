#pragma once
// Draws a window or control into a PNG file beside the test binary, to be looked at.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>
#include <iostream>

namespace vt::vcl::test {

// Grabs AWidget as it is drawn now, saves it as AName (a ".png" name) beside the test binary and
// returns the picture.
inline QImage SavePicture(QWidget* AWidget, const QString& AName)
{
    const QImage image = AWidget->grab().toImage();
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(AName);
    EXPECT_TRUE(image.save(file)) << file.toStdString();
    std::cout << "[ picture  ] " << file.toStdString() << std::endl;
    return image;
}

}  // namespace vt::vcl::test
