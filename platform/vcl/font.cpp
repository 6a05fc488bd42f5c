#include "platform/vcl/font.h"

namespace vt::vcl {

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
    TFontStyles styles;
    if (FFont.bold())
        styles |= fsBold;
    if (FFont.italic())
        styles |= fsItalic;
    if (FFont.underline())
        styles |= fsUnderline;
    if (FFont.strikeOut())
        styles |= fsStrikeOut;
    return styles;
}

void TFont::SetStyle(TFontStyles AValue)
{
    FFont.setBold(AValue.testFlag(fsBold));
    FFont.setItalic(AValue.testFlag(fsItalic));
    FFont.setUnderline(AValue.testFlag(fsUnderline));
    FFont.setStrikeOut(AValue.testFlag(fsStrikeOut));
    Changed();
}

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
    const QString name = QStringLiteral("_vt_vcl_font_") + AKey;
    auto* font = AOwner->findChild<TFont*>(name, Qt::FindDirectChildrenOnly);
    if (!font) {
        font = new TFont(AOwner);
        font->setObjectName(name);
    }
    font->FFont = AGet();
    font->OnChange = std::move(ASet);
    const QByteArray colorProperty = (AKey + QStringLiteral("Color")).toLatin1();
    if (AOwner->metaObject()->indexOfProperty(colorProperty.constData()) >= 0) {
        font->FColor = AOwner->property(colorProperty.constData()).toInt();
        font->OnColorChange = [AOwner, colorProperty](int AColor) {
            AOwner->setProperty(colorProperty.constData(), AColor);
        };
    }
    return font;
}

}  // namespace vt::vcl
