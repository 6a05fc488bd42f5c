/*
 * Checks the field classes of the database layer against a memory table and a scripted dataset. It
 * covers lookup and creation by class name, value conversions and their error texts, Currency and
 * Variant views, blob streams, display and edit formats, text handlers, old values, property
 * copying between classes, named properties, and how values fetched from a driver are stored. The
 * FieldsTest fixture builds one field of each common class, opens the table and appends a record,
 * so each test body starts inserting a single empty record. ErrorOf turns a raised exception into
 * "Class: message" text, so expected errors are compared as plain strings. The expected texts
 * assume a locale with a decimal comma, dot thousands grouping, day.month.year dates and a ₺
 * currency sign.
 */
#include "platform/db/fieldclasses.h"

#include "platform/db/memtable.h"
#include "platform/db/tests/dbtestdata.h"
#include "platform/rtl/exception.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vt;
using namespace vt::db;
using namespace vt::db::test;

namespace {

// A memory table with one field of each class named, open and editing its only record.
class FieldsTest : public ::testing::Test {
protected:
    // Fields are added, and S is given its size, before CreateDataSet, so the table's record
    // layout includes them. Append then leaves the table editing a new record that every test
    // writes into.
    void SetUp() override
    {
        // Pairs of field name and class name. Each class is found through FieldClassByName, the
        // same text lookup that NamesParentsAndLookupByName tests.
        const std::pair<const char*, const char*> fields[] = {
            {"S", "TStringField"},   {"W", "TWideStringField"}, {"I", "TIntegerField"},
            {"SI", "TSmallintField"}, {"L", "TLargeintField"},   {"F", "TFloatField"},
            {"C", "TCurrencyField"}, {"B", "TBCDField"},        {"BO", "TBooleanField"},
            {"D", "TDateField"},     {"T", "TTimeField"},       {"DT", "TDateTimeField"},
            {"TS", "TSQLTimeStampField"}, {"M", "TMemoField"},  {"BL", "TBlobField"},
        };
        for (const auto& [name, cls] : fields) {
            std::unique_ptr<TField> f = CreateField(FieldClassByName(cls));
            f->SetFieldName(name);
            table.AddField(std::move(f));
        }
        // This size of 5 is what cuts "abcdefg" to "abcde" in the conversion cases.
        table.FieldByName("S")->SetSize(5);
        table.CreateDataSet();
        table.Append();
    }
    // Short lookup by a Latin-1 name. It returns whatever FieldByName gives for that name.
    TField* F(const char* name) { return table.FieldByName(QString::fromLatin1(name)); }

    // SetUp rebuilds the table for each test, so values left by one test never reach another.
    TMemTable table;
};

// The message of whatever f raises, with the class name in front.
template <typename Fn>
QString ErrorOf(Fn f)
{
    // Only exceptions derived from std::exception are caught. The class name comes from
    // ExceptionClassName, so the text has the "EDatabaseError: ..." form the cases expect.
    try {
        f();
    } catch (const std::exception& e) {
        return ExceptionClassName(e) + QStringLiteral(": ") + ExceptionMessage(e);
    }
    // An empty string means nothing was raised, which is what cases with "" as their error expect.
    return QString();
}

}  // namespace

TEST(FieldClasses, NamesParentsAndLookupByName)
{
    // Every class name a program may ask for by text is known, in any case and with blanks.
    const char* names[] = {
        "TStringField", "TSmallintField", "TIntegerField", "TWordField", "TBooleanField",
        "TFloatField", "TCurrencyField", "TBCDField", "TDateField", "TTimeField", "TDateTimeField",
        "TBytesField", "TVarBytesField", "TAutoIncField", "TBlobField", "TMemoField",
        "TGraphicField", "TWideStringField", "TLargeIntField", "TADTField", "TArrayField",
        "TReferenceField", "TDataSetField", "TVariantField", "TInterfaceField", "TIDispatchField",
        "TGuidField", "TSQLTimeStampField", "TFMTBcdField", "TWideMemoField", "TLongWordField",
        "TShortintField", "TByteField", "TExtendedField", "TSQLTimeStampOffsetField", "TSingleField",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Each name is lower-cased and wrapped in blanks, e.g. " tstringfield ", so the lookup
        // must ignore case and surrounding spaces. ClassName is compared lower-cased because the
        // list spells some names, such as TLargeIntField, in a different case.
        TFieldClass c = FieldClassByName(QStringLiteral(" %1 ").arg(QString::fromLatin1(name).toLower()));
        ASSERT_NE(c, nullptr);
        std::unique_ptr<TField> f = CreateField(c);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->ClassName().toLower(), QString::fromLatin1(name).toLower());
    }
    // An unknown name gives a null class rather than raising.
    EXPECT_EQ(FieldClassByName("TNoSuchField"), nullptr);
    // TNumericField is found by name, but CreateField gives null for it.
    EXPECT_EQ(CreateField(FieldClassByName("TNumericField")), nullptr);  // abstract

    struct Case {
        const char* cls;
        const char* ancestor;
        bool inherits;
    };
    // Each case asks whether an instance of cls inherits from ancestor, given by name. The
    // ancestor name is matched regardless of case ("tnumericfield"). The false cases, such as
    // TGraphicField from TMemoField or TLargeintField from TIntegerField, pin down where the lines
    // of descent part.
    const Case cases[] = {
        {"TCurrencyField", "TFloatField", true},    {"TCurrencyField", "tnumericfield", true},
        {"TSmallintField", "TIntegerField", true},  {"TWideStringField", "TStringField", true},
        {"TWideMemoField", "TBlobField", true},     {"TGraphicField", "TMemoField", false},
        {"TDateField", "TDateTimeField", true},     {"TSQLTimeStampField", "TDateTimeField", false},
        {"TFMTBCDField", "TNumericField", true},    {"TFMTBCDField", "TFloatField", false},
        {"TVarBytesField", "TBytesField", true},    {"TStringField", "TField", true},
        {"TStringField", "TComponent", true},       {"TLargeintField", "TIntegerField", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " / " + c.ancestor);
        EXPECT_EQ(CreateField(FieldClassByName(c.cls))->InheritsFrom(c.ancestor), c.inherits);
    }
    // FieldClassForType maps a field type to its default class. ftTimeStamp gives
    // TSQLTimeStampField, not TDateTimeField.
    EXPECT_EQ(FieldClassForType(ftWideMemo)->Name, std::string("TWideMemoField"));
    EXPECT_EQ(FieldClassForType(ftTimeStamp)->Name, std::string("TSQLTimeStampField"));
    EXPECT_EQ(FieldTypeName(ftWideString), "WideString");
}

TEST_F(FieldsTest, ConversionsAndTheirErrors)
{
    struct Case {
        const char* name;
        const char* field;
        std::function<void(TField*)> set;
        const char* text;   // AsString afterwards, when no error
        const char* error;  // "Class: message", or "" for none
    };
    // Cases run in order on the same record, and each clears its field first, so only the field
    // named in the case matters. In "integer from float, half to even", 2.5 becomes 2, its even
    // neighbour. In "largeint beyond a double", 9007199254740993 is 2^53 + 1, which no double
    // holds, so getting the exact text back shows the value never passed through a double.
    const Case cases[] = {
        {"string cut to its size", "S", [](TField* f) { f->SetAsString("abcdefg"); }, "abcde", ""},
        {"string from integer", "S", [](TField* f) { f->SetAsInteger(42); }, "42", ""},
        {"string from boolean", "S", [](TField* f) { f->SetAsBoolean(true); }, "T", ""},
        {"wide string keeps any text", "W", [](TField* f) { f->SetAsString("Ωğ€"); }, "Ωğ€", ""},
        {"integer from text", "I", [](TField* f) { f->SetAsString("-12"); }, "-12", ""},
        {"integer from bad text", "I", [](TField* f) { f->SetAsString("abc"); }, "",
         "EDatabaseError: 'abc' is not a valid integer value for field 'I'"},
        {"integer from float, half to even", "I", [](TField* f) { f->SetAsFloat(2.5); }, "2", ""},
        {"integer cleared by empty text", "I", [](TField* f) { f->SetAsString(""); }, "", ""},
        {"integer from variant text", "I", [](TField* f) { f->SetAsVariant("17"); }, "17", ""},
        {"integer from bad variant", "I", [](TField* f) { f->SetAsVariant("x"); }, "",
         "EVariantError: Could not convert variant of type (UnicodeString) into type (Int64)"},
        {"integer is no boolean", "I", [](TField* f) { f->SetAsBoolean(true); }, "",
         "EDatabaseError: Cannot access field 'I' as type Boolean"},
        {"smallint range", "SI", [](TField* f) { f->SetAsInteger(70000); }, "",
         "EDatabaseError: 70000 is not a valid value for field 'SI'. The allowed range is -32768 to 32767"},
        {"largeint beyond a double", "L", [](TField* f) { f->SetAsString("9007199254740993"); },
         "9007199254740993", ""},
        {"float from local text", "F", [](TField* f) { f->SetAsString("1,5"); }, "1,5", ""},
        {"float from bad text", "F", [](TField* f) { f->SetAsString("1.5x"); }, "",
         "EDatabaseError: '1.5x' is not a valid floating point value for field 'F'"},
        {"float is no date", "F", [](TField* f) { f->SetAsDateTime(1); }, "",
         "EDatabaseError: Cannot access field 'F' as type DateTime"},
        {"BCD keeps four decimals exactly", "B",
         [](TField* f) { f->SetAsString("12345678901,2345"); }, "12345678901,2345", ""},
        {"boolean from a prefix", "BO", [](TField* f) { f->SetAsString("tr"); }, "True", ""},
        {"boolean from bad text", "BO", [](TField* f) { f->SetAsString("maybe"); }, "",
         "EDatabaseError: 'maybe' is not a valid boolean value for field 'BO'"},
        {"date keeps the day", "D", [](TField* f) { f->SetAsDateTime(45000.75); }, "15.03.2023", ""},
        {"time keeps the time", "T", [](TField* f) { f->SetAsDateTime(45000.75); }, "18:00:00", ""},
        {"date-time from text", "DT", [](TField* f) { f->SetAsString("15.03.2023 18:30"); },
         "15.03.2023 18:30:00", ""},
        {"time stamp from a variant date", "TS",
         [](TField* f) { f->SetAsVariant(Variant::FromDate(45000.5)); }, "15.03.2023 12:00:00", ""},
        {"date from bad text", "D", [](TField* f) { f->SetAsString("32.01.2023"); }, "",
         "EConvertError: '32.01.2023' is not a valid date"},
        {"memo keeps lines", "M", [](TField* f) { f->SetAsString("bir\nİki"); }, "bir\nİki", ""},
        {"blob from text as UTF-8", "BL", [](TField* f) { f->SetAsString("ş"); }, "ş", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TField* f = F(c.field);
        f->Clear();
        // The error text must match exactly, class and message, or be empty when the case expects
        // no error.
        EXPECT_EQ(ErrorOf([&] { c.set(f); }), QString::fromUtf8(c.error));
        // The stored text is checked only when no error is expected.
        if (!*c.error) {
            EXPECT_EQ(f->AsString(), QString::fromUtf8(c.text));
            // An empty expected text means the field must be null, as in "integer cleared by empty
            // text"; any other text means a non-null value.
            EXPECT_EQ(f->IsNull(), !*c.text);
        }
    }

    // Null reads as the type's zero.
    for (TField* f : table.Fields())
        f->Clear();
    // After Clear, the integer, float and boolean readers give their zero, while the date field's
    // variant stays null.
    EXPECT_EQ(F("I")->AsInteger(), 0);
    EXPECT_EQ(F("F")->AsFloat(), 0.0);
    EXPECT_FALSE(F("BO")->AsBoolean());
    EXPECT_TRUE(F("D")->AsVariant().IsNull());
    // A string field does not read null as zero: converting its empty text to an integer raises
    // EConvertError.
    EXPECT_EQ(ErrorOf([&] { (void)F("S")->AsInteger(); }),
              "EConvertError: '' is not a valid integer value");
}

// Every whole amount Currency holds (up to 922337203685477) comes out of an integer field
// exactly, whatever the field's width; a larger value is no Currency and raises.
TEST_F(FieldsTest, IntegerFieldsAsCurrency)
{
    auto* integer = static_cast<TIntegerField*>(F("I"));
    // The integer field's range is widened to all of qint64. SetAsLargeInt then accepts the 15-
    // and 16-digit values on "I", and the ASSERT on AsLargeInt below holds.
    integer->SetMinValue(std::numeric_limits<qint64>::min());
    integer->SetMaxValue(std::numeric_limits<qint64>::max());
    struct Case {
        const char* name;
        const char* field;
        qint64 value;
        qint64 scaled;  // Currency's internal value; 0 when the conversion raises
    };
    // scaled is the value times 10000. 2147483647 gives 21474836470000, and 922337203685477 gives
    // 9223372036854770000, still under the Int64 maximum 9223372036854775807. 922337203685478
    // would give 9223372036854780000, past that maximum, so that case must raise.
    const Case cases[] = {
        {"integer", "I", 2147483647, 21474836470000},
        {"integer widened to the top whole amount", "I", 922337203685477, 9223372036854770000},
        {"integer widened above 2^53", "I", 9007199254740993, 0},
        {"largeint top whole amount", "L", 922337203685477, 9223372036854770000},
        {"largeint bottom whole amount", "L", -922337203685477, -9223372036854770000},
        {"largeint one past the top", "L", 922337203685478, 0},
        {"largeint above 2^53", "L", 9007199254740993, 0},
        {"largeint at the bottom of Int64", "L", std::numeric_limits<qint64>::min(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TField* f = F(c.field);
        f->SetAsLargeInt(c.value);
        // The field must first hold the value exactly, so any failure below is down to the
        // Currency conversion alone.
        ASSERT_EQ(f->AsLargeInt(), c.value);
        // A scaled of zero marks a case that must raise. Only the exception class prefix is
        // checked, not the message.
        if (c.scaled != 0)
            EXPECT_EQ(f->AsCurrency().Scaled(), c.scaled);
        else
            EXPECT_TRUE(ErrorOf([&] { (void)f->AsCurrency(); }).startsWith("EConvertError: "));
    }
}

TEST_F(FieldsTest, VariantKindsAndBinaryValues)
{
    // One value goes into each field so that Value returns a non-null variant whose type can be
    // read.
    F("I")->SetAsInteger(1);
    F("SI")->SetAsInteger(1);
    F("L")->SetAsInteger(1);
    F("F")->SetAsFloat(1);
    F("B")->SetAsFloat(1);
    F("BO")->SetAsBoolean(true);
    F("D")->SetAsDateTime(1);
    F("S")->SetAsString("x");
    // The BCD field gives a Currency variant, the string field a UnicodeString variant, and the
    // smallint field keeps its own Smallint kind.
    const std::pair<const char*, TVarType> kinds[] = {
        {"I", varInteger}, {"SI", varSmallint}, {"L", varInt64}, {"F", varDouble},
        {"B", varCurrency}, {"BO", varBoolean}, {"D", varDate}, {"S", varUString},
    };
    for (const auto& [name, type] : kinds) {
        SCOPED_TRACE(name);
        EXPECT_EQ(F(name)->Value().VarType(), type);
    }

    // Bytes that are no text survive the trip through Value, and empty bytes are null.
    const QByteArray bytes("\x00\xff\x80\x01" "ab", 6);
    // The explicit length 6 keeps the leading zero byte. Bytes such as 0xff and 0x80 are not valid
    // UTF-8 on their own.
    F("BL")->SetAsBytes(bytes);
    const Variant v = F("BL")->Value();
    // Blob content comes out of Value as an array variant, not a string, which is how the bytes
    // survive the round trip.
    EXPECT_TRUE(v.IsArray());
    F("BL")->Clear();
    F("BL")->SetValue(v);
    EXPECT_EQ(F("BL")->AsBytes(), bytes);
    // A blob with content shows "(BLOB)"; once the empty bytes below make it null, it shows
    // "(Blob)".
    EXPECT_EQ(F("BL")->DisplayText(), "(BLOB)");
    // Setting empty bytes makes the field null rather than an empty, non-null blob.
    F("BL")->SetAsBytes(QByteArray());
    EXPECT_TRUE(F("BL")->IsNull());
    EXPECT_EQ(F("BL")->DisplayText(), "(Blob)");
    F("M")->SetAsString("text");
    // A memo displays "(MEMO)", yet its Value is the text itself.
    EXPECT_EQ(F("M")->DisplayText(), "(MEMO)");
    EXPECT_EQ(F("M")->Value().ToString(), "text");
}

TEST_F(FieldsTest, BlobStreamsWriteBackWhenClosed)
{
    auto* blob = static_cast<TBlobField*>(F("BL"));
    {
        // The field takes the written bytes only when the stream closes, as the check after this
        // block shows.
        std::unique_ptr<TBlobStream> out = blob->CreateBlobStream(bmWrite);
        out->write("first ");
        out->write("second");
        out->close();
    }
    EXPECT_EQ(blob->AsBytes(), "first second");
    // BlobSize counts bytes: "first second" is 12.
    EXPECT_EQ(blob->BlobSize(), 12);
    {
        std::unique_ptr<TBlobStream> in = blob->CreateBlobStream(bmRead);
        EXPECT_EQ(in->readAll(), "first second");
    }
    {
        std::unique_ptr<TBlobStream> rw = blob->CreateBlobStream(bmReadWrite);
        // Seeking to the end makes the write an append, so the result is "first second!".
        rw->seek(rw->size());
        rw->write("!");
    }  // the destructor writes back too
    EXPECT_EQ(blob->AsBytes(), "first second!");
    // Post ends the insert, so the table is no longer in edit or insert mode when the late stream
    // below closes.
    table.Post();

    // Writing outside an edit fails when the stream closes.
    std::unique_ptr<TBlobStream> late = blob->CreateBlobStream(bmWrite);
    late->write("x");
    // The write into the stream succeeds. Only close, which writes back to the field, raises, and
    // the stored bytes stay as posted.
    EXPECT_EQ(ErrorOf([&] { late->close(); }), "EDatabaseError: Dataset not in edit or insert mode");
    EXPECT_EQ(blob->AsBytes(), "first second!");
}

TEST_F(FieldsTest, DisplayAndEditFormats)
{
    auto* f = static_cast<TFloatField*>(F("F"));
    auto* c = static_cast<TFloatField*>(F("C"));
    auto* i = static_cast<TIntegerField*>(F("I"));
    auto* b = static_cast<TBCDField*>(F("B"));
    auto* d = static_cast<TDateTimeField*>(F("D"));
    auto* bo = static_cast<TBooleanField*>(F("BO"));
    // Starting values that the cases below format.
    f->SetAsFloat(1234.5);
    c->SetAsFloat(1234.5);
    i->SetAsInteger(7);
    b->SetAsString("1234,5");
    d->SetAsDateTime(45000);
    bo->SetAsBoolean(false);

    struct Case {
        const char* name;
        std::function<void()> setup;
        TField* field;
        const char* display;
        const char* edit;
    };
    // The cases run in order, and each setup adds to the state the earlier ones left. The
    // edit-format case still shows the "#,##0.00" display format set before it, and the BCD
    // currency case first clears its display format. Where no edit format is set, editing text
    // follows the display format, except for the date field, whose display format is for display
    // only.
    const Case cases[] = {
        {"float, no format: 15 digits", [&] { f->SetAsFloat(1.0 / 3); }, f, "0,333333333333333",
         "0,333333333333333"},
        {"float display format serves editing too", [&] { f->SetAsFloat(1234.5); f->SetDisplayFormat("#,##0.00"); },
         f, "1.234,50", "1.234,50"},
        {"edit format for editing", [&] { f->SetEditFormat("0.##"); }, f, "1.234,50", "1234,5"},
        {"currency field", [] {}, c, "₺1.234,50", "1234,50"},
        {"integer display format", [&] { i->SetDisplayFormat("000"); }, i, "007", "007"},
        {"BCD display format", [&] { b->SetDisplayFormat("#,##0.000"); }, b, "1.234,500", "1.234,500"},
        {"BCD currency", [&] { b->SetDisplayFormat(""); b->SetCurrency(true); }, b, "₺1.234,50", "1234,50"},
        {"date default", [] {}, d, "15.03.2023", "15.03.2023"},
        {"date display format is for display only", [&] { d->SetDisplayFormat("yyyy-mm-dd dddd"); },
         d, "2023-03-15 Çarşamba", "15.03.2023"},
        {"boolean display values", [&] { bo->SetDisplayValues("Evet;Hayır"); }, bo, "Hayır", "Hayır"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.setup();
        EXPECT_EQ(k.field->DisplayText(), QString::fromUtf8(k.display));
        EXPECT_EQ(k.field->Text(), QString::fromUtf8(k.edit));
    }
    // Text input is read against the display values "Evet;Hayır", so "e" gives true.
    bo->SetText("e");
    EXPECT_TRUE(bo->AsBoolean());
    f->Clear();
    // A null float displays as empty text, not as a formatted zero.
    EXPECT_EQ(f->DisplayText(), "");
}

TEST_F(FieldsTest, GetTextAndSetTextHandlers)
{
    TField* s = F("S");
    s->SetAsString("TL");
    QList<bool> asked;
    // displayText is true when the handler is called for DisplayText and false when called for
    // Text; the list records each call.
    s->OnGetText = [&](TField& sender, QString& text, bool displayText) {
        asked.append(displayText);
        text = sender.AsString() == "TL" ? QStringLiteral("₺") : sender.AsString();
    };
    s->OnSetText = [](TField& sender, const QString& text) { sender.SetAsString(text.toUpper()); };
    EXPECT_EQ(s->DisplayText(), "₺");
    EXPECT_EQ(s->Text(), "₺");
    // One call each, in the order DisplayText and Text were called.
    EXPECT_EQ(asked, QList<bool>({true, false}));
    EXPECT_EQ(s->AsString(), "TL");  // the value itself is untouched
    // SetText goes through OnSetText, which upper-cases the text before storing it.
    s->SetText("usd");
    EXPECT_EQ(s->AsString(), "USD");
    // "USD" is not "TL", so the handler passes the stored value through unchanged.
    EXPECT_EQ(s->DisplayText(), "USD");
    s->SetAsString("abc");  // SetAsString does not go through OnSetText
    EXPECT_EQ(s->AsString(), "abc");
}

TEST_F(FieldsTest, OldValueIsTheValueBeforeTheEdit)
{
    F("S")->SetAsString("old");
    EXPECT_TRUE(F("S")->OldValue().IsNull());  // a new record has none
    // Post followed by Edit makes "old" the value the record held before the edit.
    table.Post();
    table.Edit();
    F("S")->SetAsString("new");
    EXPECT_EQ(F("S")->OldValue().ToString(), "old");
    table.Post();
    // Once posted, the new value becomes the old value.
    EXPECT_EQ(F("S")->OldValue().ToString(), "new");
}

TEST(FieldReplacement, AnotherClassKeepsThePropertiesAndPosition)
{
    // A scripted dataset whose result gives three field defs.
    TScriptedDataSet ds;
    ds.Result = PeopleResult();
    ds.FieldDefs().Update();
    ASSERT_EQ(ds.FieldDefs().Count(), 3);
    // A field is created from each def before the dataset opens, so NAME exists as a field object
    // to be replaced.
    for (int i = 0; i < ds.FieldDefs().Count(); ++i)
        ds.FieldDefs()[i].CreateField(ds);
    TField* old = ds.FieldByName("NAME");
    old->SetDisplayLabel("Ad");
    old->SetVisible(false);
    old->SetReadOnly(true);
    old->SetTag(7);
    old->SetName("PeopleNAME");
    // A text handler on the old field, so that events are shown to carry over as well.
    old->OnGetText = [](TField& f, QString& text, bool) { text = QLatin1Char('<') + f.AsString() + QLatin1Char('>'); };

    std::unique_ptr<TField> wide = CreateField(FieldClassByName("TWideStringField"));
    // The component name is set by hand after AssignProperties.
    wide->AssignProperties(*old);
    wide->SetName(old->Name());
    // The new field takes the old one's position, index 1, and name lookup finds it. The Size 20,
    // Required and Origin checks show values from the old field carried over as well.
    TField* now = ds.ReplaceField(old, std::move(wide));
    EXPECT_EQ(now->Index(), 1);
    EXPECT_EQ(ds.FieldByName("NAME"), now);
    EXPECT_EQ(now->ClassName(), "TWideStringField");
    EXPECT_EQ(now->Size(), 20);
    EXPECT_EQ(now->DisplayLabel(), "Ad");
    EXPECT_FALSE(now->Visible());
    EXPECT_TRUE(now->ReadOnly());
    EXPECT_TRUE(now->Required());
    EXPECT_EQ(now->Origin(), "PEOPLE.NAME");
    EXPECT_EQ(now->Tag(), 7);
    EXPECT_EQ(now->Name(), "PeopleNAME");
    ds.Open();
    // The carried-over OnGetText wraps the value in angle brackets once the dataset is open.
    EXPECT_EQ(now->DisplayText(), "<Ayşe>");

    // Formats go over between numeric classes; a size that means decimals does not.
    auto money = std::make_unique<TFloatField>();
    money->SetDisplayFormat("#,##0.00");
    money->SetEditFormat("0.00");
    TBCDField bcd;
    // Display and edit formats go from a float field to a BCD field.
    bcd.AssignProperties(*money);
    EXPECT_EQ(bcd.DisplayFormat(), "#,##0.00");
    EXPECT_EQ(bcd.EditFormat(), "0.00");
    TStringField text;
    text.SetSize(40);
    bcd.AssignProperties(text);
    // Size stays at 4 instead of becoming the string field's 40.
    EXPECT_EQ(bcd.Size(), 4);
}

// MinValue and MaxValue are published by every integer class, so a copy keeps them, also
// between the 32-bit and the 64-bit kinds.
TEST(FieldReplacement, IntegerRangesGoOverToAnyIntegerClass)
{
    TLargeintField large;
    large.SetMinValue(-5);
    // 5000000000 is beyond 32 bits, so the copy must keep a 64-bit range.
    large.SetMaxValue(5000000000);
    TLargeintField copy;
    copy.AssignProperties(large);
    EXPECT_EQ(copy.MinValue(), -5);
    EXPECT_EQ(copy.MaxValue(), 5000000000);

    TSmallintField small;
    small.SetMinValue(1);
    small.SetMaxValue(9);
    TLongWordField word;
    // The range goes from a 16-bit class to an unsigned 32-bit class, then to a signed one,
    // keeping 1 to 9 at each step.
    word.AssignProperties(small);
    EXPECT_EQ(word.MinValue(), 1);
    EXPECT_EQ(word.MaxValue(), 9);
    TIntegerField integer;
    integer.AssignProperties(word);
    EXPECT_EQ(integer.MinValue(), 1);
    EXPECT_EQ(integer.MaxValue(), 9);
}

TEST(FieldProperties, ReadAndWrittenByName)
{
    TFloatField f;
    TStringField s;
    TDateTimeField d;
    // Property names are matched regardless of case.
    EXPECT_TRUE(f.HasProperty("displayformat"));
    EXPECT_TRUE(d.HasProperty("DisplayFormat"));
    // A date-time field has DisplayFormat but no EditFormat, and a string field has Size but no
    // DisplayFormat.
    EXPECT_FALSE(d.HasProperty("EditFormat"));
    EXPECT_FALSE(s.HasProperty("DisplayFormat"));
    EXPECT_TRUE(s.HasProperty("Size"));
    f.SetPropValue("EditFormat", "0.00");
    f.SetPropValue("Visible", false);
    EXPECT_EQ(f.EditFormat(), "0.00");
    EXPECT_FALSE(f.Visible());
    // A new float field's Precision reads as 15.
    EXPECT_EQ(f.GetPropValue("Precision").ToInteger(), 15);
    // Writing a property the class lacks raises with this message.
    EXPECT_EQ(DbErrorOf([&] { d.SetPropValue("EditFormat", "x"); }), "Property EditFormat does not exist");
    s.SetFieldName("LOOSE");
    // Reading the value of a field that belongs to no dataset raises.
    EXPECT_EQ(DbErrorOf([&] { (void)s.AsString(); }), "Field 'LOOSE' has no dataset");
}

// A date reaches a date-time field as its day number, before and after the epoch of TDateTime;
// a time field keeps no day.
TEST_F(FieldsTest, DatesFromTheDriverAreTheirDayNumbers)
{
    // 30 December 1899 is day 0 of TDateTime, so 29 December 1899 is -1. The list also reaches
    // years 1 and 9999 to cover both ends of QDate's usual range.
    const QDate dates[] = {QDate(1899, 12, 30), QDate(2024, 2, 29), QDate(1600, 3, 1), QDate(1, 1, 1),
                           QDate(9999, 12, 31), QDate(1899, 12, 29)};
    for (const QDate& date : dates) {
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        // EncodeDate gives the expected day number for each date.
        const double day = EncodeDate(date.year(), date.month(), date.day());
        EXPECT_EQ(F("D")->ToStored(date), QVariant(day));
        EXPECT_EQ(F("DT")->ToStored(date), QVariant(day));
        EXPECT_EQ(F("TS")->ToStored(date), QVariant(day));
        // The time field stores 0.0 for a bare date, which has no time part.
        EXPECT_EQ(F("T")->ToStored(date), QVariant(0.0));
        // An ISO date string is converted to the same day number as the QDate.
        EXPECT_EQ(F("DT")->ToStored(date.toString(Qt::ISODate)), QVariant(day));
    }
}

// Whatever form a driver gives a value in, the record keeps what the field's ToStored makes of it.
TEST(FetchedValues, AreStoredAsTheFieldsStoreThem)
{
    struct Column {
        const char* name;
        TFieldType type;
        QVariantList values;
    };
    // Each column lists five raw values, one per row, in forms a driver may give: native types,
    // strings, numbers of another width, and nulls.
    const Column columns[] = {
        {"I", ftInteger, {1, qlonglong(-2), QStringLiteral("3"), 4.0, QVariant()}},
        {"L", ftLargeint, {qlonglong(1) << 40, 5, QStringLiteral("-6"), 7.4, QVariant()}},
        {"S", ftWideString, {QStringLiteral("ışık"), QByteArray("bytes"), 8, QString(), QStringLiteral("")}},
        {"B", ftBCD, {1.25, 0.00005, 0.00015, qlonglong(9), QStringLiteral("2.5")}},
        {"F", ftFloat, {1.25, 3, QStringLiteral("0.5"), qlonglong(1) << 60, QVariant()}},
        {"D", ftDate, {QDate(2024, 2, 29), QDateTime(QDate(2020, 1, 2), QTime(13, 0)), QStringLiteral("1999-12-31"),
                       QDate(1600, 1, 1), QVariant()}},
        {"T", ftTime, {QTime(12, 30), QDate(2024, 1, 1), QStringLiteral("08:15:00"), QDateTime(QDate(2020, 1, 2), QTime(1, 2)),
                       QVariant()}},
        {"O", ftBoolean, {true, QStringLiteral("False"), 1, 0, QVariant()}},
        {"M", ftWideMemo, {QStringLiteral("not"), QByteArray("ş"), QString(), QVariant(), QStringLiteral("x")}},
        {"Y", ftBlob, {QByteArray("\0\1", 2), QStringLiteral("text"), QByteArray(), QVariant(), QByteArray("z")}},
    };
    TScriptedDataSet d;
    for (const Column& column : columns) {
        TDbColumn c;
        c.Name = QString::fromLatin1(column.name);
        c.DataType = column.type;
        // BCD columns get precision 15 and scale 4, which decide how values such as 0.00005 and
        // 0.00015 are stored.
        if (column.type == ftBCD) {
            c.Precision = 15;
            c.Scale = 4;
        }
        d.Result.Columns.append(c);
    }
    // Row r takes the r-th value of every column.
    for (int row = 0; row < 5; ++row) {
        QVariantList values;
        for (const Column& column : columns)
            values.append(column.values[row]);
        d.Result.Rows.append(values);
    }
    d.Open();
    for (int row = 0; row < 5; ++row) {
        TDataSet::TRowReader reader(d, row);
        for (const Column& column : columns) {
            SCOPED_TRACE(std::string(column.name) + " row " + std::to_string(row));
            const TField* field = d.FieldByName(QString::fromLatin1(column.name));
            // The expected value is built with the field's own ToStored and ToVariant, so the test
            // checks that fetching goes through them rather than against fixed values.
            const Variant expected = field->ToVariant(field->ToStored(column.values[row]));
            const Variant actual = field->AsVariant();
            EXPECT_EQ(actual.VarType(), expected.VarType());
            // Array variants, as blobs give, are compared by their bytes; all others by
            // VarSameValue.
            if (expected.IsArray())
                EXPECT_EQ(VariantToBytes(actual), VariantToBytes(expected));
            else
                EXPECT_TRUE(VarSameValue(actual, expected)) << VarToStr(actual).toStdString() << " / "
                                                            << VarToStr(expected).toStdString();
            // The field must be null exactly when ToStored makes the raw value null.
            EXPECT_EQ(field->IsNull(), field->ToStored(column.values[row]).isNull());
        }
    }
}
