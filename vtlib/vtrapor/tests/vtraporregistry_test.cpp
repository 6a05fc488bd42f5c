// The report classes as the class registry (and through it a script) reaches them: the XML trees'
// members, spreadsheet automation's cell-format event with its record handed by reference, the
// cell formats and the XLSX cell style.
#include "vtlib/vtrapor/vtraporrtti.h"

#include "vtlib/vtrapor/hucreozellikclass.h"
#include "vtlib/vtrapor/vtexcel.h"
#include "vtlib/vtrapor/vtxmlclass.h"
#include "vtlib/vtrapor/vtxmlnode.h"
#include "vtlib/vtrapor/xlsxwriter.h"

#include "platform/rtti/classregistry.h"
#include "platform/rtti/rtticlass.h"
#include "platform/rtti/typinfo.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using rtti::TObjectRef;
using rtti::TValue;

// A property or a field of the object's class by name.
const rtti::TRttiProperty* Member(const TObjectRef& AObject, const char* AName)
{
    const QString name = QString::fromLatin1(AName);
    const rtti::TRttiProperty* member = AObject.Class()->FindProperty(name);
    // Properties are searched first, then fields, and the result is null when neither exists.
    // Every caller here dereferences it, so each name passed must be registered.
    return member ? member : AObject.Class()->FindField(name);
}

TEST(VtRaporRegistry, DescribesTheClassesWhole)
{
    // An empty list means the registry's own consistency check finds nothing to report.
    EXPECT_EQ(rtti::RegistryProblems(), QStringList());
    struct {
        const char* Class;
        const char* Parent;
        const char* Members;
    } classes[] = {
        {"TVtXML", "TComponent", "NewXML LoadFromText XMLText NodeExists GetValue SetValue AddNode"},
        {"TVtXMLClass", "TComponent", "Prefix CData Version Encoding RootNode NewXML LoadFromFile XMLText Clear"},
        {"TVtXMLNode", "TComponent", "Visible NodeName NodeValue NodeType AddChild1 FindNodeAll FindNodeParent GetAttribute"},
        {"TVtExcel", "TComponent", "DosyaAdi SayfaNo Active ExcelTuru HucreOzellik OnSetValue OpenFile SetValue GetStrValue"},
        {"THucreOzellikClass", "TObject", "HucreFormati HucreHiza Color Font"},
        {"THucreOzellikRec", "TObject", "Format Hiza Font"},
        {"TXlsxStyle", "TObject", "FontName FontSize Bold FontColor FillColor NumFmt HAlign"},
        {"TQREvReplaceFunction", "TQREvElementFunction", ""},
        {"TQREvYaziIleFunction", "TQREvElementFunction", ""},
    };
    // Each row checks three things: the class is registered, its parent has the given name, and
    // every space-separated member resolves as a property, a field or a method. The two rows with
    // an empty member list check only the parent, since SkipEmptyParts yields no names.
    for (const auto& c : classes) {
        SCOPED_TRACE(c.Class);
        const rtti::TRttiClass* cls = rtti::FindRttiClass(QString::fromLatin1(c.Class));
        // ASSERT_NE returns from the whole test, so a missing class also skips every row after it.
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->Parent()->Name(), QString::fromLatin1(c.Parent));
        for (const QString& member : QString::fromLatin1(c.Members).split(u' ', Qt::SkipEmptyParts))
            EXPECT_TRUE(cls->FindProperty(member) || cls->FindField(member) || cls->FindMethod(member))
                << member.toStdString();
    }
    // Both lookups must return the same class object.
    EXPECT_EQ(rtti::GetClass(QStringLiteral("TVtXMLClass")), rtti::FindRttiClass(u"TVtXMLClass"));
    // The enum registered as TNodeType names its values by their identifiers.
    EXPECT_EQ(rtti::FindType(u"TNodeType")->EnumName(ntCData), QStringLiteral("ntCData"));
}

TEST(VtRaporRegistry, CellFormatEventSeesTheRecordByReference)
{
    TVtExcel excel;
    const TObjectRef object = TObjectRef::Of(&excel);
    QStringList seen;
    // A handler from outside C++ (as a script's is): it reads the record's font through the
    // registry, changes the format, and tells the component to write nothing.
    rtti::SetMethodProp(object, QStringLiteral("OnSetValue"),
                        rtti::TMethod(&seen, &seen, [&seen](QList<TValue>& AArgs) {
                            // The arguments follow the event's parameters in order, so index 2 is
                            // the record, 3 the value and 4 the write flag.
                            const TObjectRef rec = AArgs[2].AsObject();
                            const TObjectRef font = Member(rec, "Font")->GetValue(rec).AsObject();
                            seen << rtti::ClassName(rec) << AArgs[3].AsString() << Member(font, "Name")->GetValue(font).AsString();
                            // This change reaches the caller's record, which the check below uses
                            // to show that the record was handed over by reference.
                            Member(rec, "Format")->SetValue(rec, TValue::FromOrdinal(rtti::FindType(u"THucreFormati"), hfTarih));
                            // Values written back into the argument list come out in the caller's
                            // value and write variables.
                            AArgs[3] = TValue::From(QStringLiteral("değişti"));
                            AArgs[4] = TValue::From(false);
                            return TValue();
                        }));
    THucreOzellikRec rec;
    rec.Font.Name = QStringLiteral("Arial");
    QString value = QStringLiteral("ilk");
    bool write = true;
    // The event is fired directly with a named record, so its fields can be checked afterwards.
    excel.OnSetValue(1, 2, rec, value, write);
    EXPECT_EQ(seen, QStringList({"THucreOzellikRec", "ilk", "Arial"}));
    EXPECT_EQ(rec.Format, hfTarih);
    EXPECT_EQ(value, QStringLiteral("değişti"));
    EXPECT_FALSE(write);
    // Not connected, and yet nothing fails: the handler said not to write.
    excel.SetValue(1, 2, QStringLiteral("x"));
    // SetValue fires the handler once more, adding three entries to the three from the first call.
    EXPECT_EQ(seen.size(), 6);
}

TEST(VtRaporRegistry, CellFormatsAndStylesByName)
{
    THucreOzellikClass format;
    const TObjectRef object = TObjectRef::Of(&format);
    // The alignment is given as its enum name in a string and converted to the enum value.
    rtti::SetPropValue(object, QStringLiteral("HucreHiza"), QStringLiteral("hhRight"));
    EXPECT_EQ(format.HucreHiza(), hhRight);
    // Font comes back as an object, and the size set through it shows in the format's own font.
    const TObjectRef font = rtti::GetProp(object, QStringLiteral("Font")).AsObject();
    Member(font, "Size")->SetValue(font, TValue::From(14));
    EXPECT_EQ(format.Font()->Size, 14);

    // An instance made by the registry belongs to the caller and is released with rtti::Free at
    // the end.
    const TObjectRef style = rtti::FindRttiClass(u"TXlsxStyle")->Create();
    Member(style, "Bold")->SetValue(style, TValue::From(true));
    Member(style, "HAlign")->SetValue(style, TValue::FromOrdinal(rtti::FindType(u"TXlsxHAlign"), xhaCenter));
    EXPECT_TRUE(style.As<TXlsxStyle>()->Bold);
    EXPECT_EQ(style.As<TXlsxStyle>()->HAlign, xhaCenter);
    // The colour property's registered type name is checked, not just that the property exists.
    EXPECT_EQ(Member(style, "FontColor")->PropertyType()->Name(), QStringLiteral("TColor"));
    rtti::Free(style);
}

}  // namespace
}  // namespace vt
