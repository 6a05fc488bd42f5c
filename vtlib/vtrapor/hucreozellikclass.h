#pragma once
// The cell formats of spreadsheet automation: the enumerations, the records callers fill, and
// THucreOzellikClass, the default format a TVtExcel keeps.

#include "platform/rtl/trackedobject.h"
#include "platform/vcl/color.h"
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

struct THucreFontRec : TTrackedObject {
    QString Name;
    qint32 Size = 0;
    vcl::TColor BackColor = 0;
    vcl::TColor Color = 0;
    vcl::TFontStyles Style;
};

struct THucreOzellikRec : TTrackedObject {
    THucreFormati Format = hfNone;
    THucreHiza Hiza = hhNone;
    THucreFontRec Font;
};

// The font of a THucreOzellikClass.
struct THucreFont : TTrackedObject {
    QString Name;
    qint32 Size = 0;
    vcl::TColor Color = vcl::clBlack;
    vcl::TFontStyles Style;
};

class THucreOzellikClass : public TTrackedObject {
public:
    // General format, no alignment, the window colour behind, Tahoma 10 in black.
    THucreOzellikClass();
    ~THucreOzellikClass();

    THucreFormati HucreFormati() const { return FHucreFormati; }
    void SetHucreFormati(THucreFormati AValue) { FHucreFormati = AValue; }
    THucreHiza HucreHiza() const { return FHucreHiza; }
    void SetHucreHiza(THucreHiza AValue) { FHucreHiza = AValue; }
    // The background colour.
    vcl::TColor Color() const { return FColor; }
    void SetColor(vcl::TColor AValue) { FColor = AValue; }
    // The font, owned by this object.
    THucreFont* Font() const { return FFont.get(); }

private:
    THucreFormati FHucreFormati = hfGenel;
    THucreHiza FHucreHiza = hhNone;
    vcl::TColor FColor = vcl::clWindow;
    std::unique_ptr<THucreFont> FFont;
};

}  // namespace vt
