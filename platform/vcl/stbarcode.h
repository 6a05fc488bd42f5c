#pragma once
// The linear barcode control of the system's barcode pack: the text in Code drawn as a Code 128
// symbol, bars in BarColor on SpaceColor, as large as its client area allows with whole-pixel
// modules and a quiet zone on both sides.

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

namespace vt::vcl {

class TStBarCode : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TGraphicControl TControl")
    Q_PROPERTY(QString Code READ Code WRITE SetCode)
    Q_PROPERTY(QColor BarColor READ BarColor WRITE SetBarColor)
    Q_PROPERTY(QColor SpaceColor READ SpaceColor WRITE SetSpaceColor)

public:
    // An empty barcode of 200 x 60 pixels, black bars on white.
    explicit TStBarCode(QWidget* AParent = nullptr);

    // The text the symbol holds.
    QString Code() const { return FCode; }
    void SetCode(const QString& AValue);
    QColor BarColor() const { return FBarColor; }
    void SetBarColor(const QColor& AValue);
    QColor SpaceColor() const { return FSpaceColor; }
    void SetSpaceColor(const QColor& AValue);

    // The Code 128 symbol of ACode as module widths, a bar first and bars and spaces taking turns,
    // from the start character to the stop pattern (check character included, quiet zones not).
    // Runs of four or more digits go in pairs (code set C), control characters in code set A, the
    // rest in code set B. Empty for an empty text or one with a character beyond ASCII, which the
    // symbol cannot hold; such a barcode paints only its spaces.
    static QList<int> Code128Widths(const QString& ACode);

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    QString FCode;
    QColor FBarColor = Qt::black;
    QColor FSpaceColor = Qt::white;
};

}  // namespace vt::vcl
