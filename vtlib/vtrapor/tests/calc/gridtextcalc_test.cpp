// The grid's tab-separated text export as Calc's text import reads it, formulas evaluated: no
// cell and no caption is computed (a formula cell is at most the ="..." text form), and each
// shows what the record or the column held.
#include "calcfixture.h"

#include "vtlib/controls/tests/hostilegrid.h"
#include "vtlib/controls/vtgridexport.h"

#include "platform/ole/oleobject.h"

#include <QRegularExpression>
#include <QUrl>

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
        const int formula = 3;  // com.sun.star.table.CellContentType FORMULA
        if (ACell->Call(QStringLiteral("getType")).ToInt() == formula) {
            const QString text = ACell->Call(QStringLiteral("getFormula")).ToString();
            EXPECT_TRUE(literal.match(text).hasMatch()) << "computed: " << text.toStdString();
        }
        return ACell->Get(QStringLiteral("String")).ToString();
    }
};

TEST_F(GridTextCalcTest, NoCellOrCaptionIsComputedAndEachShowsWhatItHeld)
{
    test::TQuietLauncher launcher;
    test::THostileGrid hostile;
    const QString file = TVtGridExport(*hostile.Grid).Excel(Path(QStringLiteral("Rapor")), 3, QString());
    TDispatchPtr doc = LoadText(file);
    ASSERT_TRUE(doc);
    TDispatchPtr sheet = Sheet(doc, 0);
    const QStringList captions = test::THostileGrid::ShownCaptions();
    for (int c = 0; c < captions.size(); ++c)
        EXPECT_EQ(Shown(CellAt(sheet, c, 0)), captions[c]) << c;
    for (int r = 1; r <= test::HostileTexts().size(); ++r) {
        const test::THostileText& text = test::HostileTexts()[r - 1];
        SCOPED_TRACE(text.Name);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(Shown(CellAt(sheet, c, r)), text.Shown) << c;
        // The negative number stays a number.
        TDispatchPtr amount = CellAt(sheet, 3, r);
        EXPECT_EQ(amount->Call(QStringLiteral("getType")).ToInt(), 1);  // VALUE
        EXPECT_EQ(amount->Call(QStringLiteral("getValue")).ToDouble(), -5);
        EXPECT_EQ(Shown(CellAt(sheet, 4, r)), QString());
        EXPECT_EQ(Shown(CellAt(sheet, 5, r)), QString());
    }
    Close(doc);
}

}  // namespace
}  // namespace vt
