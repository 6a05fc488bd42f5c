/*
 * Draws Code as a Code 128 symbol. Values turns the text into symbol values, switching between
 * code sets A, B and C as the characters need. Code128Widths adds the check and stop values and
 * expands every value through kPatterns into module widths. paintEvent fills the background and
 * then draws every other width as a bar. It uses the largest whole number of pixels per module
 * that leaves a quiet zone.
 */
#include "platform/vcl/stbarcode.h"

#include <QPainter>

#include <array>
#include <numeric>

namespace vt::vcl {

namespace {

// The bar and space widths of the symbol values 0..105 (106 is the stop pattern), in modules.
constexpr std::array<const char*, 107> kPatterns = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

enum TCodeSet { csNone, csA, csB, csC };
constexpr int kStartA = 103;
constexpr int kCodeA = 101;
constexpr int kCodeB = 100;
constexpr int kCodeC = 99;
constexpr int kStop = 106;
// Modules of blank space required on either side of the symbol.
constexpr int kQuietZone = 10;

// Returns how many ASCII digits follow from AFrom. For example, in "ab1234" from 2 it returns 4.
int DigitRun(const QString& AText, qsizetype AFrom)
{
    qsizetype end = AFrom;
    while (end < AText.size() && AText[end] >= u'0' && AText[end] <= u'9')
        ++end;
    return int(end - AFrom);
}

// The symbol values of the text, start character first, without the check character; empty when a
// character cannot be encoded.
QList<int> Values(const QString& AText)
{
    QList<int> values;
    TCodeSet set = csNone;
    const auto change = [&](TCodeSet ANew) {
        if (set == ANew)
            return;
        // The first switch emits a start character (103, 104 or 105 for A, B or C); later switches
        // emit the code-change value for the new set.
        values.append(set == csNone ? kStartA + (ANew - csA) : ANew == csA ? kCodeA : ANew == csB ? kCodeB : kCodeC);
        set = ANew;
    };
    for (qsizetype i = 0; i < AText.size();) {
        if (const int run = DigitRun(AText, i); run >= 4) {
            change(csC);
            // An odd run leaves its last digit for the next pass. With "12345", for example, the
            // pairs 12 and 34 are emitted, then code B (100) and 21 for '5'.
            for (int n = run - run % 2; n > 0; n -= 2, i += 2)
                values.append((AText[i].unicode() - u'0') * 10 + (AText[i + 1].unicode() - u'0'));
            continue;
        }
        const char16_t c = AText[i].unicode();
        // A character beyond ASCII makes the whole text unencodable.
        if (c > 127)
            return {};
        // Stay in code set A while it holds the character; control characters need it.
        if (!(set == csA && c < 96))
            change(c < 32 ? csA : csB);
        // In set A a control character maps to c + 64, so a tab (9) gives 73. Every other
        // character maps to c - 32, so 'A' gives 33.
        values.append(set == csA && c < 32 ? c + 64 : c - 32);
        ++i;
    }
    return values;
}

}  // namespace

TStBarCode::TStBarCode(QWidget* AParent) : QWidget(AParent)
{
    resize(200, 60);
}

void TStBarCode::SetCode(const QString& AValue)
{
    FCode = AValue;
    update();
}

void TStBarCode::SetBarColor(const QColor& AValue)
{
    FBarColor = AValue;
    update();
}

void TStBarCode::SetSpaceColor(const QColor& AValue)
{
    FSpaceColor = AValue;
    update();
}

QList<int> TStBarCode::Code128Widths(const QString& ACode)
{
    QList<int> values = Values(ACode);
    if (values.isEmpty())
        return {};
    // The check value is the start value plus each later value times its position. For "AB", [104,
    // 33, 34] gives 104 + 33 + 68 = 205, and 205 mod 103 = 102.
    int check = values[0];
    for (qsizetype i = 1; i < values.size(); ++i)
        check += int(i) * values[i];
    values.append(check % 103);
    values.append(kStop);
    QList<int> widths;
    for (const int value : values)
        for (const char* w = kPatterns[size_t(value)]; *w; ++w)
            widths.append(*w - '0');
    return widths;
}

void TStBarCode::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), FSpaceColor);
    const QList<int> widths = Code128Widths(FCode);
    if (widths.isEmpty())
        return;
    const int modules = std::accumulate(widths.begin(), widths.end(), 0);
    // Whole pixels per module keep every bar edge sharp for a scanner.
    const int module = std::max(1, width() / (modules + 2 * kQuietZone));
    // Centres the symbol. In the 200-pixel example, x starts at 55.
    int x = (width() - modules * module) / 2;
    bool bar = true;
    for (const int w : widths) {
        if (bar)
            painter.fillRect(x, 0, w * module, height(), FBarColor);
        x += w * module;
        bar = !bar;
    }
}

}  // namespace vt::vcl
