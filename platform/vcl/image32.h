#pragma once
// A stand-in for Graphics32's image control: it shows one bitmap, placed by BitmapAlign and sized
// by ScaleMode, and scales it with the resampler named (TLinearResampler and the kernel
// resamplers draw smoothly, TNearestResampler takes the nearest pixel).

#include <QImage>
#include <QString>
#include <QWidget>

namespace vt::vcl {

// Graphics32's TBitmapAlign.
enum TBitmapAlign { baTopLeft, baCenter, baTile, baCustom };
// Graphics32's TScaleMode.
enum TScaleMode { smNormal, smStretch, smScale, smResize, smOptimal, smOptimalScaled };

class TImage32 : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCustomImage32 TCustomPaintBox32 TCustomControl TWinControl TControl")
    Q_PROPERTY(int BitmapAlign READ BitmapAlign WRITE SetBitmapAlign)
    Q_PROPERTY(int ScaleMode READ ScaleMode WRITE SetScaleMode)
    Q_PROPERTY(double Scale READ Scale WRITE SetScale)
    Q_PROPERTY(QString Resampler READ Resampler WRITE SetResampler)

public:
    explicit TImage32(QWidget* AParent = nullptr);

    // The bitmap shown (a copy is kept).
    QImage Bitmap() const { return FBitmap; }
    void SetBitmap(const QImage& AValue);
    int BitmapAlign() const { return FBitmapAlign; }
    void SetBitmapAlign(int AValue);
    int ScaleMode() const { return FScaleMode; }
    void SetScaleMode(int AValue);
    // The zoom of smScale and smOptimalScaled (1 = the bitmap's own size).
    double Scale() const { return FScale; }
    void SetScale(double AValue);
    // The resampler's class name ("TNearestResampler" until set).
    QString Resampler() const { return FResampler; }
    void SetResampler(const QString& AValue);
    // Scaling draws smoothly (any resampler but the nearest one).
    bool Smooth() const;

    // Where the bitmap is drawn in the control now (the first tile for baTile).
    QRect GetBitmapRect() const;

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    QImage FBitmap;
    TBitmapAlign FBitmapAlign = baTopLeft;
    TScaleMode FScaleMode = smNormal;
    double FScale = 1.0;
    QString FResampler = QStringLiteral("TNearestResampler");
};

}  // namespace vt::vcl
