/*
 * Converts between QFont and style bits, and implements TFont as a cached QFont whose setters push
 * the whole font out through OnChange. FontAdaptor finds or creates one hidden child for each key,
 * refreshes it from the owner, and rebinds its callbacks on every call.
 */
#include "platform/vcl/font.h"

namespace vt::vcl {

int FontStyleBits(const QFont& AFont)
{
    // Each QFont flag adds its own bit, e.g. bold and underline give 5.
    return (AFont.bold() ? fsBold : 0) | (AFont.italic() ? fsItalic : 0) | (AFont.underline() ? fsUnderline : 0)
           | (AFont.strikeOut() ? fsStrikeOut : 0);
}

void SetFontStyleBits(QFont& AFont, int ABits)
{
    // Every style is set, so a bit that is missing clears that style; ABits 0 gives a plain font.
    AFont.setBold(ABits & fsBold);
    AFont.setItalic(ABits & fsItalic);
    AFont.setUnderline(ABits & fsUnderline);
    AFont.setStrikeOut(ABits & fsStrikeOut);
}

TFont::TFont(QObject* AParent) : QObject(AParent) {}

void TFont::SetName(const QString& AValue)
{
    FFont.setFamily(AValue);
    Changed();
}

void TFont::SetSize(int AValue)
{
    FFont.setPointSize(AValue);
    Changed();
}

TFontStyles TFont::Style() const
{
    return TFontStyles::fromInt(FontStyleBits(FFont));
}

void TFont::SetStyle(TFontStyles AValue)
{
    SetFontStyleBits(FFont, AValue.toInt());
    Changed();
}

// The colour is not part of the QFont, so it bypasses Changed and goes out through OnColorChange
// only.
void TFont::SetColor(int AValue)
{
    FColor = AValue;
    if (OnColorChange)
        OnColorChange(AValue);
}

void TFont::Assign(const QFont& AFont)
{
    FFont = AFont;
    Changed();
}

void TFont::Changed()
{
    if (OnChange)
        OnChange(FFont);
}

TFont* FontAdaptor(QObject* AOwner, const QString& AKey, std::function<QFont()> AGet,
                   std::function<void(const QFont&)> ASet)
{
    if (!AOwner)
        return nullptr;
    // The key makes the child's name unique, so repeated calls for the same property reuse one
    // object.
    const QString name = QStringLiteral("_vt_vcl_font_") + AKey;
    auto* font = AOwner->findChild<TFont*>(name, Qt::FindDirectChildrenOnly);
    if (!font) {
        font = new TFont(AOwner);
        font->setObjectName(name);
    }
    // Overwrites the cached font each time, so the owner's current font wins.
    font->FFont = AGet();
    font->OnChange = std::move(ASet);
    const QByteArray colorProperty = (AKey + QStringLiteral("Color")).toLatin1();
    // Binds the colour only when the owner has the property; otherwise FColor stays the object's
    // own value.
    if (AOwner->metaObject()->indexOfProperty(colorProperty.constData()) >= 0) {
        font->FColor = AOwner->property(colorProperty.constData()).toInt();
        font->OnColorChange = [AOwner, colorProperty](int AColor) {
            AOwner->setProperty(colorProperty.constData(), AColor);
        };
    }
    return font;
}

}  // namespace vt::vcl
