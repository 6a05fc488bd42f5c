#pragma once
// Delphi's TFont as an object standing for a control's QFont, so that code outside C++ reaches
// Font.Name, Font.Size and Font.Style as the class library's programs do. The class registry makes
// one for each font property a control has (FontAdaptor), kept as a hidden child of the control:
// every read of the property refreshes it from the control, and every change made to it is written
// back at once. Qt's fonts carry no colour: an adaptor's Color reads and writes the owner's
// property named after the font's with "Color" added (a column's FontColor for its Font), and
// is the object's own value where the owner has none.

#include "platform/vcl/graphics.h"

#include <QFont>
#include <QObject>
#include <QString>

#include <functional>

namespace vt::vcl {

// A font's styles as the bits files store them (1 bold, 2 italic, 4 underline, 8 strike-out).
int FontStyleBits(const QFont& AFont);
// Gives AFont the styles of ABits; bits above 8 are ignored.
void SetFontStyleBits(QFont& AFont, int ABits);

class TFont : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TGraphicsObject TPersistent")
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(int Charset READ Charset WRITE SetCharset)
    Q_PROPERTY(int Color READ Color WRITE SetColor)

public:
    explicit TFont(QObject* AParent = nullptr);

    // The family name.
    QString Name() const { return FFont.family(); }
    void SetName(const QString& AValue);
    // Points.
    int Size() const { return FFont.pointSize(); }
    void SetSize(int AValue);
    TFontStyles Style() const;
    void SetStyle(TFontStyles AValue);
    // The Windows character set; kept for the code that sets it, since text is Unicode here.
    int Charset() const { return FCharset; }
    void SetCharset(int AValue) { FCharset = AValue; }

    // The colour text is drawn in, a TColor (clWindowText until set).
    int Color() const { return FColor; }
    void SetColor(int AValue);

    // The font as Qt's value.
    QFont Font() const { return FFont; }
    // Takes AFont's family, size and styles (and writes them back to the control).
    void Assign(const QFont& AFont);

    // Writes the font back to what it stands for; set by FontAdaptor.
    std::function<void(const QFont&)> OnChange;
    // Writes the colour back to what it stands for; set by FontAdaptor.
    std::function<void(int)> OnColorChange;

private:
    friend TFont* FontAdaptor(QObject*, const QString&, std::function<QFont()>, std::function<void(const QFont&)>);
    void Changed();

    QFont FFont;
    int FCharset = 1;  // DEFAULT_CHARSET
    int FColor = int(0xFF000008);  // clWindowText
};

// The font object that stands for the font property AKey of AOwner, refreshed from AGet; changes
// go back through ASet.
TFont* FontAdaptor(QObject* AOwner, const QString& AKey, std::function<QFont()> AGet,
                   std::function<void(const QFont&)> ASet);

}  // namespace vt::vcl
