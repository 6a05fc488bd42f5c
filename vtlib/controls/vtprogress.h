#pragma once
// The framework's progress bar: fills with a colour, or reveals a foreground picture over a
// background one, and shows a centred text with the percentage in the inverse of the bar beneath
// it. Setting Position paints at once, so the bar moves during long loops that handle no events.

#include <QImage>
#include <QWidget>

#include <functional>

namespace vt {

// Which way the bar fills: vtVertical from the left edge to the right, vtHorizontal from the
// bottom up.
enum TOreiention { vtHorizontal, vtVertical };

class TVTProgress : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TGraphicControl TControl")
    Q_PROPERTY(int BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(int ForeColor READ ForeColor WRITE SetForeColor)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    Q_PROPERTY(double Position READ Position WRITE SetPosition)
    Q_PROPERTY(double Max READ Max WRITE SetMax)
    Q_PROPERTY(double Min READ Min WRITE SetMin)
    Q_PROPERTY(bool ShowText READ ShowText WRITE SetShowText)
    Q_PROPERTY(int Oriention READ Oriention WRITE SetOriention)
    Q_PROPERTY(QImage BackImage READ BackImage WRITE SetBackImage)
    Q_PROPERTY(QImage ForeImage READ ForeImage WRITE SetForeImage)
    Q_PROPERTY(QString Statement READ Statement WRITE SetStatement)
    Q_PROPERTY(bool ShowPosition READ ShowPosition WRITE SetShowPosition)
    Q_PROPERTY(int Align READ Align WRITE SetAlign)
    Q_PROPERTY(QString About READ About WRITE SetAbout)

public:
    // 100 wide and 35 high, white with a blue fill, a 3D frame, filling from left to right.
    explicit TVTProgress(QWidget* AParent = nullptr);
    ~TVTProgress() override;

    // The colours are TColor values.
    int BackColor() const { return FBackColor; }
    void SetBackColor(int AValue);
    int ForeColor() const { return FForeColor; }
    void SetForeColor(int AValue);
    // vcl::bsNone or vcl::bsSingle.
    int BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(int AValue);
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool AValue);
    double Position() const { return FPosition; }
    // A new value that is not negative is kept unless it is above Max; either way a visible bar is
    // painted at once.
    void SetPosition(double AValue);
    double Max() const { return FMax; }
    void SetMax(double AValue);
    // Kept only; the bar is drawn from 0.
    double Min() const { return FMin; }
    // A negative value is ignored.
    void SetMin(double AValue);
    bool ShowText() const { return FShowText; }
    void SetShowText(bool AValue);
    int Oriention() const { return FOriention; }
    // A new orientation also sets Position to 0.
    void SetOriention(int AValue);
    QImage BackImage() const { return FBackImage; }
    // Copies the picture; while the bar is being designed it also takes the picture's size.
    void SetBackImage(const QImage& AValue);
    QImage ForeImage() const { return FForeImage; }
    void SetForeImage(const QImage& AValue);
    QString Statement() const { return FStatement; }
    void SetStatement(const QString& AValue);
    // The text also shows " (position/max)".
    bool ShowPosition() const { return FShowPosition; }
    void SetShowPosition(bool AValue);
    int Align() const;
    void SetAlign(int AValue);
    QString About() const { return QStringLiteral("s1.03"); }
    void SetAbout(const QString&) {}

    // May replace the text about to be drawn.
    std::function<void(QObject* Sender, QString& Txt)> OnProgressChangeText;

    // The percentage of the last paint, rounded.
    int GetPosition() const;
    // What the component is: three lines joined by CR LF.
    QString GetTanim() const;
    // The text the bar shows now (before OnProgressChangeText).
    QString ProgressText() const;
    // Draws the whole bar into its off-screen picture (what the screen then shows).
    void Paint();
    // The off-screen picture of the last paint.
    const QImage& Picture() const { return TmpBmp; }

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    void PaintText();
    void FitToPicture(const QImage& APicture);

    int FBackColor;
    int FForeColor;
    int FBorderStyle;
    bool FCtl3D = true;
    double FPosition = 0;
    double FMax = 100;
    double FMin = 0;
    double FCurValue = 0;
    bool FShowText = true;
    TOreiention FOriention = vtVertical;
    QImage FBackImage;
    QImage FForeImage;
    QImage TmpBmp;
    QImage TxtBmp;
    QString FStatement;
    bool FShowPosition = false;
};

}  // namespace vt
