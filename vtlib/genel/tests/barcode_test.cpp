// The barcode picture: StBarCodeToBase64's PNG read back by a real scanner (zbarimg).
#include "vtlib/genel/vtgenelcmp.h"

#include "platform/crypto/base64.h"
#include "platform/vcl/stbarcode.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;

// The text zbarimg reads from a PNG, or a null text when it finds no barcode.
QByteArray Scan(const QString& APngFile)
{
    // zbarimg is limited to Code 128 and prints only the raw text; a timeout of 60 s or a non-zero
    // exit gives a null text, and the trailing newline is dropped.
    QProcess zbar;
    zbar.start(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, u"-Sdisable"_s, u"-Scode128.enable"_s, APngFile});
    if (!zbar.waitForFinished(60000) || zbar.exitCode() != 0)
        return QByteArray();
    QByteArray text = zbar.readAllStandardOutput();
    if (text.endsWith('\n'))
        text.chop(1);
    return text;
}

TEST(Barcode, PictureScansBackToItsCode)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(u"zbarimg"_s).isEmpty()) << "zbarimg (zbar-tools) is missing";
    QString printable;
    // printable holds the 95 characters 32 to 126 and pairs the 200 digits "00" to "99"; these
    // long codes get wider pictures.
    for (char16_t c = 32; c < 127; ++c)
        printable += QChar(c);
    QString pairs;
    for (int i = 0; i < 100; ++i)
        pairs += QString::number(i).rightJustified(2, u'0');
    const struct {
        const char* Name;
        QString Code;
        int Width;
    } rows[] = {
        {"Plain", u"QVA-26.02.07"_s, 400},
        {"Digits", u"8690000123456"_s, 400},
        {"DigitRunsInsideText", u"AB12345678CD9"_s, 400},
        {"OddDigitRun", u"X12345"_s, 400},
        {"ControlCharacters", u"A\tB\x01" u"c"_s, 400},
        {"EveryPrintableCharacter", printable, 2600},
        {"EveryDigitPair", pairs, 2400},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        vcl::TStBarCode barcode;
        barcode.resize(row.Width, 80);
        barcode.SetCode(row.Code);
        const QString text = TVtGenelCmp::StBarCodeToBase64(&barcode);
        const QStringList lines = text.split(u"\r\n"_s);
        // Every line but the last must be 76 characters long, the MIME Base64 line length.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            ASSERT_EQ(lines[i].size(), 76);
        const QByteArray png = crypto::Base64DecodeMime(text.toLatin1());
        const QImage image = QImage::fromData(png, "PNG");
        ASSERT_FALSE(image.isNull());
        // The picture has the control's size, and scanning it must give back the code.
        EXPECT_EQ(image.size(), barcode.size());
        const QString file = QCoreApplication::applicationDirPath() + u"/barcode_"_s + QLatin1String(row.Name) + u".png"_s;
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(png);
        out.close();
        EXPECT_EQ(Scan(file), row.Code.toLatin1());
    }
}

TEST(Barcode, NothingToPaint)
{
    // A null control and a control of width zero both give an empty text.
    EXPECT_EQ(TVtGenelCmp::StBarCodeToBase64(nullptr), u""_s);
    vcl::TStBarCode empty;
    empty.resize(0, 40);
    EXPECT_EQ(TVtGenelCmp::StBarCodeToBase64(&empty), u""_s);

    // A character beyond ASCII has no symbol: only the spaces are painted.
    vcl::TStBarCode turkish;
    turkish.SetBarColor(Qt::darkBlue);
    turkish.SetSpaceColor(Qt::yellow);
    turkish.SetCode(u"Şişli"_s);
    const QImage image = QImage::fromData(crypto::Base64DecodeMime(TVtGenelCmp::StBarCodeToBase64(&turkish).toLatin1()));
    ASSERT_FALSE(image.isNull());
    for (int x = 0; x < image.width(); x += 7)
        ASSERT_EQ(image.pixelColor(x, image.height() / 2), QColor(Qt::yellow));
}

TEST(Barcode, SymbolWidths)
{
    // Start, three data values in code set B, check value: 11 modules each, the stop pattern 13.
    const QList<int> widths = vcl::TStBarCode::Code128Widths(u"QVA"_s);
    EXPECT_EQ(widths.size(), 5 * 6 + 7);
    int modules = 0;
    for (const int w : widths)
        modules += w;
    EXPECT_EQ(modules, 5 * 11 + 13);
    EXPECT_EQ(widths.mid(0, 6), (QList<int>{2, 1, 1, 2, 1, 4}));  // start B
    EXPECT_TRUE(vcl::TStBarCode::Code128Widths(u""_s).isEmpty());
    EXPECT_TRUE(vcl::TStBarCode::Code128Widths(u"ı"_s).isEmpty());
}

}  // namespace
}  // namespace vt
