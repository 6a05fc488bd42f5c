#pragma once
// The cell formats of spreadsheet automation: the enumerations, the records callers fill, and
// THucreOzellikClass, the default format a TVtExcel keeps.

#include "platform/vcl/graphics.h"

#include <QString>

#include <memory>

namespace vt {

// Which spreadsheet program is driven.
enum TExcelTuru { MSExcel, OOExcel };
// A cell's number format.
enum THucreFormati { hfNone, hfMetin, hfTarih, hfPara, hfSayi, hfGenel };
// A cell's horizontal alignment.
enum THucreHiza { hhNone, hhLeft, hhCenter, hhRight };

struct THucreFontRec {
    QString Name;
    qint32 Size = 0;
    TColor BackColor = 0;
    TColor Color = 0;
    TFontStyles Style;
};

struct THucreOzellikRec {
    THucreFormati Format = hfNone;
    THucreHiza Hiza = hhNone;
    THucreFontRec Font;
};

// The font of a THucreOzellikClass.
struct THucreFont {
    QString Name;
    qint32 Size = 0;
    TColor Color = clBlack;
    TFontStyles Style;
};

class THucreOzellikClass {
public:
    // General format, no alignment, the window colour behind, Tahoma 10 in black.
    THucreOzellikClass();
    ~THucreOzellikClass();

    THucreFormati HucreFormati() const { return FHucreFormati; }
    void SetHucreFormati(THucreFormati AValue) { FHucreFormati = AValue; }
    THucreHiza HucreHiza() const { return FHucreHiza; }
    void SetHucreHiza(THucreHiza AValue) { FHucreHiza = AValue; }
    // The background colour.
    TColor Color() const { return FColor; }
    void SetColor(TColor AValue) { FColor = AValue; }
    // The font, owned by this object.
    THucreFont* Font() const { return FFont.get(); }

private:
    THucreFormati FHucreFormati = hfGenel;
    THucreHiza FHucreHiza = hhNone;
    TColor FColor = clWindow;
    std::unique_ptr<THucreFont> FFont;
};

}  // namespace vt
