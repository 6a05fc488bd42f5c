// TVtExcel against the recording stand-in server: the calls it makes, in order.
#include "vtlib/vtrapor/vtexcel.h"

#include "vtlib/core/crypto/utils_cipher.h"

#include "platform/ole/oleobject.h"
#include "platform/ole/olerecorder.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/formatsettings.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace vt {
namespace {

using ole::OleVariant;
using ole::TOleRecorder;

// The ole layer is asked for this class name. SetUp routes it to the recorder, so every call on
// the office connection is logged as text.
const QString ServiceManager = QStringLiteral("com.sun.star.ServiceManager");

class VtExcelTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The previous factory is kept and restored in TearDown, so later tests see the
        // registration they had. Each object created is the recorder's root named "SM", which is
        // why the first calls start with "SM.".
        FPrevious = ole::SetOleClassFactory(ServiceManager, [this] { return Recorder.Root(QStringLiteral("SM")); });
        // Has the recorder fill argument 0 of createObject with a recorded object named
        // createObject#0. This is the property value that later calls set and pass along.
        Recorder.OutParam(QStringLiteral("createObject"), 0);
        Recorder.Answer(QStringLiteral("get"), 2);  // the value of a FontSlant field
    }
    void TearDown() override { ole::SetOleClassFactory(ServiceManager, FPrevious); }

    // Opens an existing workbook and forgets the connection's calls.
    void Open(TVtExcel& AExcel, const QString& APassword = QString())
    {
        // The file must exist so that OpenFile loads it instead of creating and storing a new
        // workbook, as the missing-workbook test shows. Its content does not matter to the
        // recorder.
        const QString file = WriteFile(QStringLiteral("book.ods"), "x");
        // The sheet number is 1-based, so 1 here selects getByIndex(0). ClearCalls then leaves
        // each test with only the calls of its own steps.
        AExcel.OpenFile(file, APassword, 1, nullptr, OOExcel);
        Recorder.ClearCalls();
    }

    // The calls made on cells, with the cell's receiver name shortened to "cell".
    QStringList CellCalls() const
    {
        QStringList lines;
        for (QString line : Recorder.Calls()) {
            // Only cell fetches from the sheet at getByIndex(0), the sheet Open selects, are
            // dropped. Calls on any other receiver stay in the list.
            if (line.startsWith(QStringLiteral("getByIndex(0).getCellByPosition")))
                continue;
            lines.append(line);
        }
        return lines;
    }

    // Every object the factory hands out reports its calls here. The Answer, OutParam and Fail
    // settings made on it shape what those objects return.
    TOleRecorder Recorder;

private:
    ole::TOleClassFactory FPrevious;
};

TEST_F(VtExcelTest, ConnectsToAnExistingWorkbook)
{
    // The folder and file names contain spaces and Turkish letters, so the test can check that the
    // URL is percent-encoded as UTF-8.
    const QString file = WriteFile(QStringLiteral("Yeni Klasör/Satış Raporu.ods"), "x");
    TVtExcel excel;
    // Sheet number 2 with the MS kind. The calls show that the load still goes through the desktop
    // service and that getByIndex(1) is selected.
    excel.OpenFile(file, QString(), 2, nullptr, MSExcel);
    EXPECT_TRUE(excel.Active());
    EXPECT_TRUE(excel.IsActive());
    const QString url = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    EXPECT_TRUE(url.contains(QStringLiteral("Yeni%20Klas%C3%B6r/Sat%C4%B1%C5%9F%20Raporu.ods"))) << url.toStdString();
    // The connection order is the desktop first, then a property value made through reflection and
    // set to Hidden true. The load follows with that value, then the Sheets collection, then the
    // chosen sheet.
    EXPECT_EQ(Recorder.Calls(),
              (QStringList{
                  "SM.createInstance('com.sun.star.frame.Desktop')",
                  "SM.createInstance('com.sun.star.reflection.CoreReflection')",
                  "createInstance('com.sun.star.reflection.CoreReflection').forName('com.sun.star.beans.PropertyValue')",
                  "forName('com.sun.star.beans.PropertyValue').createObject(<createObject#0>)",
                  "createObject#0.Name := 'Hidden'",
                  "createObject#0.Value := True",
                  "createInstance('com.sun.star.frame.Desktop').LoadComponentFromURL('" + url +
                      "', '_blank', 0, [<createObject#0>])",
                  "LoadComponentFromURL('" + url + "', '_blank', 0, [<createObject#0>]).Sheets",
                  "Sheets.getByIndex(1)",
              }));
    ASSERT_TRUE(excel.WorkSheet());
    EXPECT_EQ(excel.WorkSheet()->DebugName(), QStringLiteral("getByIndex(1)"));

    Recorder.ClearCalls();
    // Deactivating disposes the loaded document and drops the sheet reference.
    excel.SetActive(false);
    EXPECT_EQ(Recorder.Calls(), QStringList{"LoadComponentFromURL('" + url + "', '_blank', 0, [<createObject#0>]).Dispose()"});
    EXPECT_FALSE(excel.WorkSheet());
    // Once disconnected, IsActive throws rather than returning false. Its message differs from the
    // one the reads give; see NotConnected.
    try {
        excel.IsActive();
        FAIL() << "a disconnected component reported itself active";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Bağlantı Kurulamadı..."));
    }
    excel.SetActive(false);  // unchanged: nothing happens
    // The count stays at one, so no second Dispose was sent.
    EXPECT_EQ(Recorder.Calls().size(), 1);
}

TEST_F(VtExcelTest, MissingWorkbookIsCreatedAndStoredFirst)
{
    // A Windows name on drive D, mapped to a folder.
    const QString root = Path(QStringLiteral("drives"));
    // Through TAMRIX_DRIVES_ROOT the D drive maps to the root's D folder, so the Windows name
    // resolves under the temporary folder. The variable is unset right after connecting so later
    // tests do not see it.
    QDir().mkpath(root + QStringLiteral("/D/VELTROSA"));
    qputenv("TAMRIX_DRIVES_ROOT", root.toUtf8());
    TVtExcel excel;
    excel.SetDosyaAdi(QStringLiteral("D:\\VELTROSA\\Aktarım 1.xlsx"));
    excel.SetExcelTuru(OOExcel);
    // The file does not exist, so activation loads a new calc document and stores it under the
    // mapped name with Overwrite before fetching the sheets.
    excel.SetActive(true);
    qunsetenv("TAMRIX_DRIVES_ROOT");
    const QString url = QUrl::fromLocalFile(root + QStringLiteral("/D/VELTROSA/Aktarım 1.xlsx")).toString(QUrl::FullyEncoded);
    const QStringList calls = Recorder.Calls();
    const QString load = "createInstance('com.sun.star.frame.Desktop').LoadComponentFromURL('private:factory/scalc', "
                         "'_blank', 0, [<createObject#0>])";
    // The earlier calls that build the Hidden property value are not compared. Only the four calls
    // right after the new-document load are.
    const qsizetype at = calls.indexOf(load);
    ASSERT_GE(at, 0) << calls.join(u'\n').toStdString();
    EXPECT_EQ(calls.mid(at + 1, 4), (QStringList{
                                        "createObject#0.Name := 'Overwrite'",
                                        "createObject#0.Value := True",
                                        "LoadComponentFromURL('private:factory/scalc', '_blank', 0, [<createObject#0>])"
                                        ".StoreAsUrl('" + url + "', [<createObject#0>])",
                                        "LoadComponentFromURL('private:factory/scalc', '_blank', 0, [<createObject#0>]).Sheets",
                                    }));
}

TEST_F(VtExcelTest, SetDegerAppliesEachMemberUnderItsCondition)
{
    TVtExcel excel;
    Open(excel);
    // Column 2 and row 3 reach the server as getCellByPosition(1, 2), counted from 0. The colours
    // are converted on the way: clRed arrives as 16711680 and clYellow as 16776960. The last three
    // numbers drive the weight and style calls.
    excel.SetDeger(2, 3, QStringLiteral("abc"), hfPara, 12, QStringLiteral("Arial"), vcl::clRed, vcl::clYellow, hhRight, 1, 2, -1);
    // The posture value 2 is the recorder's fixed answer to get, set in SetUp, not a value the
    // component computes. The FontSlant field is looked up through a new CoreReflection instance
    // for this write.
    EXPECT_EQ(CellCalls(), (QStringList{
                               "getCellByPosition(1, 2).setstring('abc')",
                               "getCellByPosition(1, 2).NumberFormat := 106",
                               "getCellByPosition(1, 2).setPropertyValue('CharHeight', 12)",
                               "getCellByPosition(1, 2).setPropertyValue('CharFontName', 'Arial')",
                               "getCellByPosition(1, 2).Charcolor := 16711680",
                               "getCellByPosition(1, 2).setPropertyValue('CellBackColor', 16776960)",
                               "getCellByPosition(1, 2).setPropertyValue('ParaAdjust', 1)",
                               "getCellByPosition(1, 2).getText()",
                               "getText().createTextCursor()",
                               "createTextCursor().CharWeight := 150",
                               "SM.createInstance('com.sun.star.reflection.CoreReflection')",
                               "createInstance('com.sun.star.reflection.CoreReflection').ForName('com.sun.star.awt.FontSlant')",
                               "ForName('com.sun.star.awt.FontSlant').getField('NONE')",
                               "getField('NONE').get(Empty)",
                               "getCellByPosition(1, 2).setPropertyValue('CharPosture', 2)",
                           }));

    // Black, system colours, no size, no name, no alignment and styles below 0 are left alone.
    Recorder.ClearCalls();
    // Only the weight call survives here: a weight of 2 gives CharWeight 0, where 1 gave 150
    // above.
    excel.SetDeger(1, 1, QStringLiteral("x"), hfNone, -1, QString(), vcl::clBlack, vcl::clWindow, hhNone, 2, -1, -1);
    EXPECT_EQ(CellCalls(), (QStringList{
                               "getCellByPosition(0, 0).setstring('x')",
                               "getCellByPosition(0, 0).getText()",
                               "getText().createTextCursor()",
                               "createTextCursor().CharWeight := 0",
                           }));
}

TEST_F(VtExcelTest, SetValueAndItsHandler)
{
    TVtExcel excel;
    Open(excel, QStringLiteral("gizli"));
    // The component's own cell format is centred, bold and underlined. The handler below overrides
    // part of it for one write.
    excel.HucreOzellik()->SetHucreHiza(hhCenter);
    excel.HucreOzellik()->Font()->Style = vcl::fsBold | vcl::fsUnderline;
    QList<QPair<qint32, qint32>> seen;
    // The handler sees every write before anything reaches the server. It can cancel the write by
    // clearing aYazilsin, or change the text and the format record, both passed by reference.
    excel.OnSetValue = [&](qint32 aSutun, qint32 aSatir, THucreOzellikRec& aHucreOzellik, QString& aValue, bool& aYazilsin) {
        EXPECT_TRUE(aYazilsin);
        seen.append({aSutun, aSatir});
        if (aValue == QStringLiteral("gizle"))
            aYazilsin = false;
        if (aValue == QStringLiteral("degistir")) {
            aValue = QStringLiteral("yeni");
            aHucreOzellik.Font.Size = 20;
            aHucreOzellik.Font.Style = {};
        }
    };
    excel.SetValue(4, 7, QStringLiteral("gizle"));
    THucreOzellikRec rec;
    rec.Font.Size = -1;
    excel.SetValue(5, 8, QStringLiteral("gizle"), rec);
    // The two cancelled writes leave no server calls at all, not even a cell fetch, yet the
    // handler received both positions.
    EXPECT_TRUE(Recorder.Calls().isEmpty());
    EXPECT_EQ(seen, (QList<QPair<qint32, qint32>>{{4, 7}, {5, 8}}));

    // The first form applies the component's format first and writes the text as it is, even
    // with a data password.
    excel.SetValue(1, 1, QStringLiteral("degistir"));
    // The handler's edits apply: size 20 and no styles, so the weight is 0 and the underline is 0.
    // The centre alignment (ParaAdjust 3) and Tahoma come from the component's format. The changed
    // text "yeni" is written last, with SetString rather than setstring.
    EXPECT_EQ(CellCalls(), (QStringList{
                               "getCellByPosition(0, 0).NumberFormat := 100",
                               "getCellByPosition(0, 0).setPropertyValue('CharHeight', 20)",
                               "getCellByPosition(0, 0).setPropertyValue('CharFontName', 'Tahoma')",
                               "getCellByPosition(0, 0).setPropertyValue('ParaAdjust', 3)",
                               "getCellByPosition(0, 0).getText()",
                               "getText().createTextCursor()",
                               "createTextCursor().CharWeight := 0",
                               "SM.createInstance('com.sun.star.reflection.CoreReflection')",
                               "createInstance('com.sun.star.reflection.CoreReflection').ForName('com.sun.star.awt.FontSlant')",
                               "ForName('com.sun.star.awt.FontSlant').getField('NONE')",
                               "getField('NONE').get(Empty)",
                               "getCellByPosition(0, 0).setPropertyValue('CharPosture', 2)",
                               "getCellByPosition(0, 0).setPropertyValue('CharUnderline', 0)",
                               "getCellByPosition(0, 0).SetString('yeni')",
                           }));

    // The second form writes the text enciphered, then applies the record it was given.
    Recorder.ClearCalls();
    THucreOzellikRec blue;
    blue.Format = hfTarih;
    blue.Font.Size = -1;
    blue.Font.Color = vcl::clBlue;
    blue.Font.BackColor = -5;  // a system colour in a record is left alone
    blue.Font.Style = vcl::fsItalic;
    excel.SetValue(2, 1, QStringLiteral("mavi"), blue);
    // The text is enciphered with the open password and written first. Then hfTarih gives
    // NumberFormat 37 and clBlue gives Charcolor 255. Size -1 and the negative background send
    // nothing, and the italic style looks up the ITALIC slant field.
    EXPECT_EQ(CellCalls(), (QStringList{
                               "getCellByPosition(1, 0).setstring('" + TUtils::MadSifrele(QStringLiteral("mavi"), QStringLiteral("gizli")) + "')",
                               "getCellByPosition(1, 0).NumberFormat := 37",
                               "getCellByPosition(1, 0).Charcolor := 255",
                               "getCellByPosition(1, 0).getText()",
                               "getText().createTextCursor()",
                               "createTextCursor().CharWeight := 0",
                               "SM.createInstance('com.sun.star.reflection.CoreReflection')",
                               "createInstance('com.sun.star.reflection.CoreReflection').ForName('com.sun.star.awt.FontSlant')",
                               "ForName('com.sun.star.awt.FontSlant').getField('ITALIC')",
                               "getField('ITALIC').get(Empty)",
                               "getCellByPosition(1, 0).setPropertyValue('CharPosture', 2)",
                               "getCellByPosition(1, 0).setPropertyValue('CharUnderline', 0)",
                           }));
}

TEST_F(VtExcelTest, ObjectFormAppliesAllNineAndResolvesSystemColours)
{
    TVtExcel excel;
    Open(excel);
    THucreOzellikClass format;  // the window colour behind, Tahoma 10 black
    // Column 3 and row 2 become getCellByPosition(2, 1). Unlike the record forms, this form sends
    // all nine properties, including black text as Charcolor 0. It resolves the window colour to
    // 16777215 for the background.
    excel.SetHucreOzellikleri(3, 2, &format);
    const QStringList calls = CellCalls();
    EXPECT_EQ(calls.mid(0, 6), (QStringList{
                                   "getCellByPosition(2, 1).NumberFormat := 100",
                                   "getCellByPosition(2, 1).setPropertyValue('CharHeight', 10)",
                                   "getCellByPosition(2, 1).setPropertyValue('CharFontName', 'Tahoma')",
                                   "getCellByPosition(2, 1).setPropertyValue('CellBackColor', 16777215)",
                                   "getCellByPosition(2, 1).Charcolor := 0",
                                   "getCellByPosition(2, 1).setPropertyValue('ParaAdjust', 0)",
                               }));
    // A format without bold still sets the weight, to 0.
    EXPECT_EQ(calls.filter(QStringLiteral("CharWeight")), QStringList{"createTextCursor().CharWeight := 0"});
    EXPECT_EQ(calls.last(), QStringLiteral("getCellByPosition(2, 1).setPropertyValue('CharUnderline', 0)"));

    // Copies between records and objects.
    THucreOzellikClass target;
    // Copying from a null object must not throw; the target is then filled from a record.
    TVtExcel::AssignHucreOzellikleri(static_cast<const THucreOzellikClass*>(nullptr), &target);
    THucreOzellikRec rec;
    rec.Format = hfSayi;
    rec.Hiza = hhRight;
    // After the first member, the aggregate order is name, size, background colour, text colour
    // and style, as the checks on back confirm.
    rec.Font = {{}, QStringLiteral("Arial"), 8, vcl::clYellow, vcl::clRed, vcl::fsBold};
    TVtExcel::AssignHucreOzellikleri(rec, &target);
    // The chain goes from record to object, then to the component's own format, then back to a
    // record. Every field must come back unchanged, as the checks require.
    TVtExcel::AssignHucreOzellikleri(&target, excel.HucreOzellik());
    THucreOzellikRec back;
    excel.AssignHucreOzellikleri(back);
    EXPECT_EQ(back.Format, hfSayi);
    EXPECT_EQ(back.Hiza, hhRight);
    EXPECT_EQ(back.Font.Name, QStringLiteral("Arial"));
    EXPECT_EQ(back.Font.Size, 8);
    EXPECT_EQ(back.Font.BackColor, vcl::clYellow);
    EXPECT_EQ(back.Font.Color, vcl::clRed);
    EXPECT_EQ(back.Font.Style, vcl::TFontStyles(vcl::fsBold));
}

TEST_F(VtExcelTest, DataPassword)
{
    TVtExcel excel;
    Open(excel, QStringLiteral("s1fre"));
    // The text holds a non-Latin letter, to check that the cipher round trip keeps it.
    const QString text = QString::fromUtf16(u"Şube 12");
    excel.SetDeger2(1, 1, text);
    excel.SetValueEncrypt(1, 2, text);
    excel.SetDeger3(1, 3, text);
    const QString enciphered = TUtils::MadSifrele(text, QStringLiteral("s1fre"));
    EXPECT_NE(enciphered, text);
    // SetDeger2 and SetValueEncrypt encipher with the open password, while SetDeger3 writes the
    // plain text.
    EXPECT_EQ(CellCalls(), (QStringList{
                               "getCellByPosition(0, 0).setstring('" + enciphered + "')",
                               "getCellByPosition(0, 1).setstring('" + enciphered + "')",
                               "getCellByPosition(0, 2).setstring('" + text + "')",
                           }));
    // Reading back deciphers: the cell was written enciphered, yet GetStrValue returns the
    // original text.
    EXPECT_EQ(excel.GetStrValue(1, 1), text);
    // The password itself is never part of any call sent to the server.
    EXPECT_FALSE(Recorder.Calls().join(u'\n').contains(QStringLiteral("s1fre")));

    TVtExcel blank;
    // A password of spaces only counts as none: the text is stored as written and read back
    // unchanged.
    Open(blank, QStringLiteral("   "));
    blank.SetDeger2(2, 1, text);
    EXPECT_EQ(Recorder.Calls().last(), "getCellByPosition(1, 0).setstring('" + text + "')");
    EXPECT_EQ(blank.GetStrValue(2, 1), text);
}

TEST_F(VtExcelTest, NumbersFromCellTexts)
{
    // Number parsing follows the global format settings. Turkish settings, with a comma for
    // decimals and a dot for thousands as the first row shows, are set here and the saved ones
    // restored at the end.
    TFormatSettings saved = FormatSettings();
    FormatSettings() = TFormatSettings::Turkish();
    TVtExcel excel;
    Open(excel);
    struct Row {
        const char* text;
        double ext;
        qint32 integer;
    };
    // Trailing text after a number ("12,5 TL") is ignored, and a text that is not a number gives
    // 0. The integer read truncates and clamps: -1234.5 gives -1234 and 99999999999 gives
    // 2147483647.
    const Row rows[] = {
        {"-1.234,5", -1234.5, -1234},
        {"-3", -3, -3},
        {"12,5", 12.5, 12},
        {"12,5 TL", 12.5, 12},
        {"abc", 0, 0},
        {"", 0, 0},
        {"1-2", 0, 0},
        {"99999999999", 99999999999.0, 2147483647},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        excel.SetDeger3(1, 1, QString::fromUtf8(r.text));
        EXPECT_EQ(excel.GetExtValue(1, 1), r.ext);
        EXPECT_EQ(excel.GetIntValue(1, 1), r.integer);
    }
    FormatSettings() = saved;
}

TEST_F(VtExcelTest, NotConnected)
{
    TVtExcel excel;
    // Returns the message of the Exception the call throws, or an empty string when it throws
    // none.
    const auto message = [](auto&& ACall) {
        try {
            ACall();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    };
    // Reads and used-area queries give "Baglanti Kurulmadı...", and IsActive gives "Bağlantı
    // Kurulamadı...". A write fails in the variant layer with "Invalid variant operation". None of
    // them reaches the recorder.
    EXPECT_EQ(message([&] { excel.GetStrValue(1, 1); }), QStringLiteral("Baglanti Kurulmadı..."));
    EXPECT_EQ(message([&] { excel.GetIntValue(1, 1); }), QStringLiteral("Baglanti Kurulmadı..."));
    EXPECT_EQ(message([&] { excel.UsedRows(); }), QStringLiteral("Baglanti Kurulmadı..."));
    EXPECT_EQ(message([&] { excel.UsedColums(); }), QStringLiteral("Baglanti Kurulmadı..."));
    EXPECT_EQ(message([&] { excel.IsActive(); }), QStringLiteral("Bağlantı Kurulamadı..."));
    EXPECT_EQ(message([&] { excel.SetDeger2(1, 1, QStringLiteral("x")); }), QStringLiteral("Invalid variant operation"));
    EXPECT_TRUE(Recorder.Calls().isEmpty());
}

TEST_F(VtExcelTest, FailuresDisconnect)
{
    // A failed connection: inactive, nothing held, the server's message.
    Recorder.Fail(QStringLiteral("LoadComponentFromURL"), QStringLiteral("dosya bozuk"));
    TVtExcel excel;
    try {
        Open(excel);
        FAIL() << "a failed load connected";
    } catch (const Exception& e) {
        // The server's failure is passed on as a plain Exception carrying its text.
        EXPECT_EQ(e.ClassName(), QStringLiteral("Exception"));
        EXPECT_EQ(e.Message(), QStringLiteral("dosya bozuk"));
    }
    EXPECT_FALSE(excel.Active());
    EXPECT_FALSE(excel.WorkSheet());

    // A failed save: the references go, the flag stays.
    Recorder.Fail(QStringLiteral("LoadComponentFromURL"), QString());
    Open(excel);
    // With Store failing, Save passes the server's message on. Afterwards Active is still true but
    // the sheet is gone, the document's last call is Dispose, and reads throw.
    Recorder.Fail(QStringLiteral("Store"), QStringLiteral("disk dolu"));
    try {
        excel.Save();
        FAIL() << "a failed save passed";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("disk dolu"));
    }
    EXPECT_TRUE(excel.Active());
    EXPECT_FALSE(excel.WorkSheet());
    EXPECT_TRUE(Recorder.Calls().last().endsWith(QStringLiteral(".Dispose()"))) << Recorder.Calls().last().toStdString();
    EXPECT_THROW(excel.GetStrValue(1, 1), Exception);

    // SaveAs stores under the new name with Overwrite.
    Recorder.Fail(QStringLiteral("Store"), QString());
    // Store failing is cleared and the component closed first, so the next Open connects afresh.
    excel.SetActive(false);
    Open(excel);
    excel.SaveAs(Path(QStringLiteral("kopya.ods")));
    const QStringList calls = Recorder.Calls();
    // Exactly three calls are made: the Overwrite name, its value, and StoreAsUrl with that
    // property value.
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0], QStringLiteral("createObject#0.Name := 'Overwrite'"));
    EXPECT_TRUE(calls[2].endsWith(".StoreAsUrl('" + QUrl::fromLocalFile(Path(QStringLiteral("kopya.ods"))).toString() +
                                  "', [<createObject#0>])"))
        << calls[2].toStdString();
}

TEST_F(VtExcelTest, UsedAreaLayoutAndSheets)
{
    TVtExcel excel;
    Open(excel);
    // Sheet number 3 selects getByIndex(2) for the used-area queries.
    excel.SetSayfaNo(3);
    // EndRow and EndColumn count from 0, so the answers 41 and 1 give 42 rows and 2 columns.
    Recorder.Answer(QStringLiteral("EndRow"), 41);
    Recorder.Answer(QStringLiteral("EndColumn"), 1);
    EXPECT_EQ(excel.UsedRows(), 42);
    EXPECT_EQ(excel.UsedColums(), 2);
    // The used area is found by starting a cursor at the first cell, moving it to the end of the
    // used area, then reading its RangeAddress.
    EXPECT_EQ(Recorder.Calls().mid(0, 6), (QStringList{
                                             "Sheets.getByIndex(2)",
                                             "getByIndex(2).GetCellbyPosition(0, 0)",
                                             "getByIndex(2).createCursorByRange(<GetCellbyPosition(0, 0)>)",
                                             "createCursorByRange(<GetCellbyPosition(0, 0)>).GotoEndOfUsedArea(True)",
                                             "createCursorByRange(<GetCellbyPosition(0, 0)>).RangeAddress",
                                             "RangeAddress.EndRow",
                                         }));

    Recorder.ClearCalls();
    // Column 2 and row 4 address getByIndex(1) and getByIndex(3). Both sizes are scaled by the
    // same factor, about 28.37: 100 becomes 2836.87943262411 and 20 becomes 567.375886524823.
    excel.SetColumsWidth(2, 100);
    excel.SetRowsHeight(4, 20);
    excel.SetAutoWidth();
    const QStringList layout = Recorder.Calls();
    EXPECT_EQ(layout[2], QStringLiteral("getByIndex(1).Width := 2836.87943262411"));
    EXPECT_EQ(layout[5], QStringLiteral("getByIndex(3).height := 567.375886524823"));
    // SetAutoWidth turns OptimalWidth on here for columns 0 and 1, while EndColumn is still
    // answered as 1.
    EXPECT_EQ(layout.filter(QStringLiteral("OptimalWidth")),
              (QStringList{"getByIndex(0).setPropertyValue('OptimalWidth', True)",
                           "getByIndex(1).setPropertyValue('OptimalWidth', True)"}));

    Recorder.ClearCalls();
    // getIsMerged answers true, so SetHucreBirlestir takes the splitting branch.
    Recorder.Answer(QStringLiteral("getIsMerged"), true);
    excel.SatirGruplandir(QStringLiteral("3"), QStringLiteral("5"));
    excel.SetHucreBirlestir(QStringLiteral("A1"), QStringLiteral("C2"));
    const QStringList calls = Recorder.Calls();
    ASSERT_EQ(calls.size(), 10);
    // Grouping rows names them as the "3:5" range, selects it through the controller, then groups
    // its address with 1 as the second argument.
    EXPECT_EQ(calls[0], QStringLiteral("getByIndex(0).getCellRangeByName('3:5')"));
    EXPECT_TRUE(calls[2].endsWith(QStringLiteral("getCurrentController().select(<getCellRangeByName('3:5')>)")));
    EXPECT_EQ(calls[3], QStringLiteral("getCellRangeByName('3:5').getRangeAddress()"));
    EXPECT_EQ(calls[4], QStringLiteral("getByIndex(0).group(<getRangeAddress()>, 1)"));
    EXPECT_EQ(calls[5], QStringLiteral("getByIndex(0).getCellRangeByName('A1:C2')"));
    EXPECT_TRUE(calls[7].endsWith(QStringLiteral("getCurrentController().select(<getCellRangeByName('A1:C2')>)")));
    // Merged cells are split again, as the menu command toggles.
    EXPECT_EQ(calls.mid(8), (QStringList{"getCellRangeByName('A1:C2').getIsMerged()",
                                         "getCellRangeByName('A1:C2').merge(False)"}));

    Recorder.ClearCalls();
    // The getCount answer of 2 puts the new sheet at index 2, after the existing ones. The getName
    // answer "Eski" is the name DeleteSheet(0) removes by.
    Recorder.Answer(QStringLiteral("getCount"), 2);
    Recorder.Answer(QStringLiteral("getName"), QStringLiteral("Eski"));
    excel.AddSheet(QStringLiteral("Özet"));
    // The added sheet becomes the working sheet and is also made active in the controller.
    EXPECT_EQ(excel.WorkSheet()->DebugName(), QStringLiteral("getByName('Özet')"));
    excel.DeleteSheet(0);
    const QStringList sheets = Recorder.Calls();
    EXPECT_TRUE(sheets.contains(QStringLiteral("getSheets().insertNewByName('Özet', 2)"))) << sheets.join(u'\n').toStdString();
    EXPECT_TRUE(sheets.contains(QStringLiteral("getCurrentController().setActiveSheet(<getByName('Özet')>)")));
    EXPECT_TRUE(sheets.contains(QStringLiteral("Sheets.removeByName('Eski')")));
}

TEST_F(VtExcelTest, ABlankNameMakesAWorkbookThatSaveAsStoresInTheFormatAsked)
{
    TVtExcel excel;
    // A blank name loads a new calc document and stores nothing until a save.
    excel.OpenFile(QString(), QString(), 1, nullptr, OOExcel);
    QStringList calls = Recorder.Calls();
    EXPECT_TRUE(calls.filter(QStringLiteral("StoreAsUrl")).isEmpty()) << calls.join(u'\n').toStdString();
    EXPECT_TRUE(calls.contains(QStringLiteral("createInstance('com.sun.star.frame.Desktop').LoadComponentFromURL("
                                              "'private:factory/scalc', '_blank', 0, [<createObject#0>])")));

    // A format the document lacks is added in Excel's (US) notation; an empty one is the general.
    Recorder.ClearCalls();
    // A queryKey answer of -1 marks the format as absent, so it is added. The key 77 that addNew
    // answers is then applied to column 3, which is getByIndex(2).
    Recorder.Answer(QStringLiteral("queryKey"), -1);
    Recorder.Answer(QStringLiteral("addNew"), 77);
    excel.SetColumsNumberFormat(3, QStringLiteral("0,00"));
    calls = Recorder.Calls();
    EXPECT_TRUE(calls.contains(QStringLiteral("createObject#0.Language := 'en'")));
    EXPECT_TRUE(calls.contains(QStringLiteral("createObject#0.Country := 'US'")));
    EXPECT_TRUE(calls.contains(QStringLiteral("getNumberFormats().queryKey('0,00', <createObject#0>, False)")));
    EXPECT_TRUE(calls.contains(QStringLiteral("getNumberFormats().addNew('0,00', <createObject#0>)")));
    EXPECT_EQ(calls.last(), QStringLiteral("getByIndex(2).setPropertyValue('NumberFormat', 77)"));
    Recorder.ClearCalls();
    // An empty format asks for the standard format of kind 0 and applies key 0 to column 1.
    Recorder.Answer(QStringLiteral("getStandardFormat"), 0);
    excel.SetColumsNumberFormat(1, QString());
    calls = Recorder.Calls();
    EXPECT_TRUE(calls.contains(QStringLiteral("getNumberFormats().getStandardFormat(0, <createObject#0>)")));
    EXPECT_EQ(calls.last(), QStringLiteral("getByIndex(0).setPropertyValue('NumberFormat', 0)"));

    // Numbers as numbers, nothing as an empty text, dates as numbers shown as dates.
    Recorder.ClearCalls();
    Recorder.Answer(QStringLiteral("queryKey"), 12);
    // A date variant holding 45356.5. It is written as that plain number, and its column gets the
    // date-time format.
    Variant date = VarAsType(Variant(45356.5), varDate);
    excel.SetRangeValues(QStringLiteral("A2"), QStringLiteral("C3"),
                         {{Variant(QStringLiteral("007")), Variant(-5), date}, {Variant(), Variant::Null(), Variant(true)}});
    calls = Recorder.Calls();
    EXPECT_TRUE(calls.contains(QStringLiteral("getByIndex(0).getCellRangeByName('A2:C3')")));
    // The text "007" keeps its leading zeros. An empty variant and a null variant both become
    // empty texts, and true becomes the text 'True'. The date column gets the looked-up format
    // over both rows through getCellByPosition(2, 0, 2, 1), relative to A2:C3.
    EXPECT_TRUE(calls.contains(QStringLiteral(
        "getCellRangeByName('A2:C3').setDataArray([['007', -5, 45356.5], ['', '', 'True']])")))
        << calls.join(u'\n').toStdString();
    EXPECT_TRUE(calls.contains(QStringLiteral("getNumberFormats().queryKey('DD.MM.YYYY HH:MM', <createObject#0>, False)")));
    EXPECT_EQ(calls.last(), QStringLiteral("getCellRangeByPosition(2, 0, 2, 1).setPropertyValue('NumberFormat', 12)"));

    Recorder.ClearCalls();
    // SaveAsFormat stores with two property values, one of them naming the filter asked for. Both
    // show as createObject#0 in the StoreAsUrl call.
    excel.SaveAsFormat(Path(QStringLiteral("Rapor0.XLS")), QStringLiteral("MS Excel 97"));
    calls = Recorder.Calls();
    EXPECT_TRUE(calls.contains(QStringLiteral("createObject#0.Name := 'FilterName'")));
    EXPECT_TRUE(calls.contains(QStringLiteral("createObject#0.Value := 'MS Excel 97'")));
    EXPECT_TRUE(calls.last().endsWith(
        QStringLiteral(".StoreAsUrl('%1', [<createObject#0>, <createObject#0>])")
            .arg(QUrl::fromLocalFile(Path(QStringLiteral("Rapor0.XLS"))).toString(QUrl::FullyEncoded))))
        << calls.last().toStdString();
}

}  // namespace
}  // namespace vt
