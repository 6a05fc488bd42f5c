#pragma once
// Pictures of what the tests paint, written beside the test binary (screenshots/) so that a reader
// can look at them, and a check that a picture holds a drawing rather than one flat colour.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QSet>
#include <QString>

namespace vt::test {

// More than a handful of colours: something was drawn.
inline bool LooksDrawn(const QImage& AImage)
{
    QSet<QRgb> colours;
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x)
            colours.insert(AImage.pixel(x, y));
    return colours.size() > 16;
}

// Saves AImage as screenshots/AName beside the test binary; true when written.
inline bool SavePreview(const QImage& AImage, const QString& AName)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    return QDir().mkpath(folder) && AImage.save(folder + QLatin1Char('/') + AName, "PNG");
}

}  // namespace vt::test
