// The grid's tab-separated text export as Calc's text import reads it, formulas evaluated: no
// cell and no caption is computed (a formula cell is at most the ="..." text form), each shows
// what the record or the column held, a text stays a text (not a number, date or truth value),
// amounts and time stamps stay values, and every caption is one cell of the one header row.
#include "calcfixture.h"

#include "vtlib/controls/tests/hostilegrid.h"
#include "vtlib/controls/vtgridexport.h"

#include "platform/ole/oleobject.h"

#include <QRegularExpression>
#include <QUrl>

#include <cmath>

namespace vt {
namespace {

using ole::TDispatchPtr;

class GridTextCalcTest : public test::CalcTest {
protected:
    // Loads a UTF-16 text file hidden, tab-separated, with quoted cells and Turkish numbers.
    static TDispatchPtr LoadText(const QString& APath)
    {
        const auto property = [](const char* AName, const ole::OleVariant& AValue) {
            TDispatchPtr value =
                Manager->Call(QStringLiteral("Bridge_GetStruct"), {"com.sun.star.beans.PropertyValue"}).ToDispatch();
            value->Set(QStringLiteral("Name"), QString::fromLatin1(AName));
            value->Set(QStringLiteral("Value"), AValue);
            return value;
        };
        TDispatchPtr desktop = Manager->Call(QStringLiteral("createInstance"), {"com.sun.star.frame.Desktop"}).ToDispatch();
        return desktop
            ->Call(QStringLiteral("loadComponentFromURL"),
                   {QUrl::fromLocalFile(APath).toString(QUrl::FullyEncoded), "_blank", 0,
                    QList<ole::OleVariant>{property("Hidden", true),
                                           property("FilterName", QStringLiteral("Text - txt - csv (StarCalc)")),
                                           property("FilterOptions", QStringLiteral("9,34,65535,1,,1055"))}})
            .ToDispatch();
    }

    // What a cell shows; a computed cell other than one string literal fails the test.
    static QString Shown(const TDispatchPtr& ACell)
    {
        static const QRegularExpression literal(QStringLiteral(R"(^="(?:[^"]|"")*"$)"));
        if (ACell->Call(QStringLiteral("getType")).ToInt() == Formula) {
            const QString text = ACell->Call(QStringLiteral("getFormula")).ToString();
            EXPECT_TRUE(literal.match(text).hasMatch()) << "computed: " << text.toStdString();
        }
        return ACell->Get(QStringLiteral("String")).ToString();
    }
    // What a cell of a text shows: it must hold text (as it stands or as a string literal), not a
    // number, a date or a truth value that happens to show alike.
    static QString ShownText(const TDispatchPtr& ACell)
    {
        const int type = ACell->Call(QStringLiteral("getType")).ToInt();
        EXPECT_TRUE(type == Text || type == Formula || type == Empty) << "read as a value";
        return Shown(ACell);
    }
    // The value of a cell that must hold a number (a date or a time is one too).
    static double Value(const TDispatchPtr& ACell)
    {
        EXPECT_EQ(ACell->Call(QStringLiteral("getType")).ToInt(), ValueType);
        return ACell->Call(QStringLiteral("getValue")).ToDouble();
    }

    // com.sun.star.table.CellContentType
    static constexpr int Empty = 0;
    static constexpr int ValueType = 1;
    static constexpr int Text = 2;
    static constexpr int Formula = 3;
};

TEST_F(GridTextCalcTest, NoCellOrCaptionIsComputedAndEachShowsWhatItHeld)
{
    test::TQuietLauncher launcher;
    test::THostileGrid hostile;
    const QString file = TVtGridExport(*hostile.Grid).Excel(Path(QStringLiteral("Rapor")), 3, QString());
    TDispatchPtr doc = LoadText(file);
    ASSERT_TRUE(doc);
    TDispatchPtr sheet = Sheet(doc, 0);
    // One header row, one cell a caption, each a text.
    const QStringList captions = test::THostileGrid::ShownCaptions();
    for (int c = 0; c < captions.size(); ++c)
        EXPECT_EQ(ShownText(CellAt(sheet, c, 0)), captions[c]) << c;
    EXPECT_EQ(CellAt(sheet, int(captions.size()), 0)->Call(QStringLiteral("getType")).ToInt(), Empty);
    for (int r = 1; r <= test::HostileTexts().size(); ++r) {
        const test::THostileText& text = test::HostileTexts()[r - 1];
        SCOPED_TRACE(text.Name);
        int c = 0;
        for (const test::THostileCaption& caption : test::HostileCaptions()) {
            SCOPED_TRACE(caption.Field);
            if (test::THostileGrid::IsText(caption.Field)) {
                EXPECT_EQ(ShownText(CellAt(sheet, c++, r)), text.Shown) << c;
            } else if (QLatin1String(caption.Field) == QLatin1String("TUTAR")) {
                // The amount stays a number, negative ones too.
                EXPECT_EQ(Value(CellAt(sheet, c++, r)), text.Amount);
            } else if (text.Stamp > 0) {
                // The time stamp is a date cell (days since 30.12.1899) and a time cell (the
                // day's fraction).
                const double day = std::floor(text.Stamp);
                EXPECT_EQ(Value(CellAt(sheet, c++, r)), day);
                EXPECT_NEAR(Value(CellAt(sheet, c++, r)), text.Stamp - day, 1e-9);
            } else {
                EXPECT_EQ(Shown(CellAt(sheet, c++, r)), QString());
                EXPECT_EQ(Shown(CellAt(sheet, c++, r)), QString());
            }
        }
    }
    // Every record is one row.
    EXPECT_EQ(Shown(CellAt(sheet, 0, int(test::HostileTexts().size()) + 1)), QString());
    Close(doc);
}

}  // namespace
}  // namespace vt
