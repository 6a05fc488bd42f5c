#pragma once
// What the tests of windows share: letting the events waiting be handled, and drawing a window
// or control into a PNG file beside the test binary, to be looked at.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>
#include <iostream>

namespace vt::vcl::test {

// Handles the events waiting, and those they post.
inline void Pump()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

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
