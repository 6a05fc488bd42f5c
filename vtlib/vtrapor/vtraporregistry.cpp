// The report classes in the class registry: the XML trees scripts use, spreadsheet automation with
// its cell formats, the XLSX writer's cell style and the report engine's functions.

#include "vtlib/vtrapor/vtraporrtti.h"

#include "platform/rtti/classbuilder.h"
#include "platform/vcl/list.h"
#include "platform/xml/xmlnode.h"
#include "vtlib/genel/vtgenelcmp.h"
#include "vtlib/vtrapor/hucreozellikclass.h"
#include "vtlib/vtrapor/qrevreplacefunction.h"
#include "vtlib/vtrapor/qrevyaziilefunction.h"
#include "vtlib/vtrapor/vtexcel.h"
#include "vtlib/vtrapor/vtxml.h"
#include "vtlib/vtrapor/vtxmlclass.h"
#include "vtlib/vtrapor/vtxmlnode.h"
#include "vtlib/vtrapor/xlsxwriter.h"

#include <QHash>
#include <QPair>
#include <QPointer>

namespace vt {

namespace {

using rtti::Class;

// A node's children or attributes as the list scripts walk (Count, Items): one list object per
// node and kind, filled afresh at each read and freed with the node; a script that frees it only
// makes the next read make a new one.
vcl::TList* NodeList(const TVtXMLNode& ANode, bool AAttributes)
{
    using TKey = QPair<const TVtXMLNode*, bool>;
    // Created on the first call and never destroyed, so a node's destroyed handler below can reach
    // it whenever it runs. Keys pair a node's address with the kind of list, and the QPointer
    // value turns null by itself when a script deletes the list.
    static auto* lists = new QHash<TKey, QPointer<vcl::TList>>;
    const TKey key{&ANode, AAttributes};
    // operator[] adds a null entry for a key not seen yet, which the test below then fills.
    QPointer<vcl::TList>& list = (*lists)[key];
    if (!list) {
        list = new vcl::TList;
        // A plain copy of the pointer for the handler, because the reference into the hash is not
        // kept valid across later insertions, which can move its entries.
        vcl::TList* made = list;
        // The list is the connection's context object. When a script deletes the list first, Qt
        // drops the connection and the handler never deletes it a second time. A later read then
        // finds the null QPointer and makes a new list.
        QObject::connect(&ANode, &QObject::destroyed, made, [key, made] {
            // The entry is removed before the list is deleted, so a node later made at the same
            // address starts with a fresh entry instead of a stale one.
            lists->remove(key);
            delete made;
        });
    }
    // The same list object is returned on every read, so it is emptied and filled again here. A
    // list that a script kept from an earlier read therefore shows the node's current children or
    // attributes.
    list->Clear();
    // Each child or attribute is wrapped as an object reference, the form in which scripts read
    // list items.
    for (TVtXMLNode* node : AAttributes ? ANode.Attributes() : ANode.ChildNodes())
        list->Add(rtti::TObjectRef::Of(node));
    // The returned list stays owned by this cache and lives until its node is destroyed.
    return list;
}

// Describes the XML node-type enum and the three XML classes. Each method's last string is its
// parameter list as scripts see it.
void DescribeXml(rtti::TRegistrar& r)
{
    // Names are given by position with no values, so their order has to stay the order of
    // TNodeType's values.
    rtti::Enum<TNodeType>(r, "TNodeType",
                          {"ntReserved", "ntElement", "ntAttribute", "ntText", "ntCData", "ntEntityRef", "ntEntity",
                           "ntProcessingInstr", "ntComment", "ntDocument", "ntDocType", "ntDocFragment", "ntNotation"});
    Class<TVtXML>(r, "TVtXML", "VtXML")
        .Method("NewXML", &TVtXML::NewXML, "AXmlName")
        .Method("LoadFromFile", &TVtXML::LoadFromFile, "AFileName")
        .Method("LoadFromText", &TVtXML::LoadFromText, "AText")
        .Method("SaveToFile", &TVtXML::SaveToFile, "AFileName")
        .Method("XMLText", &TVtXML::XMLText)
        .Method("NodeExists", &TVtXML::NodeExists, "ANodes")
        .Method("GetValue", &TVtXML::GetValue, "ANodes, ANodeName")
        .Method("SetValue", &TVtXML::SetValue, "ANodes, ANodeName, ANodeValue")
        .Method("AddNode", &TVtXML::AddNode, "ANodes, ANodeName, ANodeValue");
    // RootNode has only a getter, so scripts can read it but not set it.
    Class<TVtXMLClass>(r, "TVtXMLClass", "VtXMLClass")
        .Property("RootNode", &TVtXMLClass::RootNode).Public()
        .Method("NewXML", &TVtXMLClass::NewXML, "AMainRootName")
        .Method("LoadFromFile", &TVtXMLClass::LoadFromFile, "AFileName")
        .Method("LoadFromText", &TVtXMLClass::LoadFromText, "AText")
        .Method("SaveToFile", &TVtXMLClass::SaveToFile, "AFileName")
        .Method("XMLText", &TVtXMLClass::XMLText)
        .Method("Clear", &TVtXMLClass::Clear);
    // Name, value, prefix and type have setters and can be written by scripts. ChildNodes and
    // Attributes are rebuilt by NodeList on every read instead of being stored members.
    Class<TVtXMLNode>(r, "TVtXMLNode", "VtXMLClass")
        .Property("Index", &TVtXMLNode::Index).Public()
        .Property("NodeName", &TVtXMLNode::NodeName, &TVtXMLNode::SetNodeName).Public()
        .Property("NodeValue", &TVtXMLNode::NodeValue, &TVtXMLNode::SetNodeValue).Public()
        .Property("NodePrefix", &TVtXMLNode::NodePrefix, &TVtXMLNode::SetNodePrefix).Public()
        .Property("NodeType", &TVtXMLNode::NodeType, &TVtXMLNode::SetNodeType).Public()
        .Property("RootNode", &TVtXMLNode::RootNode).Public()
        .Property("VtXMLClass", &TVtXMLNode::VtXMLClass).Public()
        .Property("ChildNodes", [](TVtXMLNode& ANode) { return NodeList(ANode, false); }).Public()
        .Property("Attributes", [](TVtXMLNode& ANode) { return NodeList(ANode, true); }).Public()
        .Method("AddChild", &TVtXMLNode::AddChild, "ANodeName, ANodeValue, ANodePrefix, ANodeType")
        .Method("AddChild1", &TVtXMLNode::AddChild1, "ANodeName, ANodeValue")
        .Method("AddAttributes", &TVtXMLNode::AddAttributes, "ANodeName, ANodeValue")
        .Method("ParentNode", &TVtXMLNode::ParentNode)
        .Method("FindNode", &TVtXMLNode::FindNode, "ANodeName")
        .Method("FindNodeAttributes", &TVtXMLNode::FindNodeAttributes, "ANodeName")
        .Method("FindNodeAll", &TVtXMLNode::FindNodeAll, "ANodeName")
        .Method("FindNodeParent", &TVtXMLNode::FindNodeParent, "ANodeName")
        .Method("GetChildNode", &TVtXMLNode::GetChildNode, "AIndex")
        .Method("GetAttribute", &TVtXMLNode::GetAttribute, "AIndex");
}

// Describes the spreadsheet enums, the cell format records and classes, and TVtExcel itself.
void DescribeExcel(rtti::TRegistrar& r)
{
    rtti::Enum<TExcelTuru>(r, "TExcelTuru", {"MSExcel", "OOExcel"});
    rtti::Enum<THucreFormati>(r, "THucreFormati", {"hfNone", "hfMetin", "hfTarih", "hfPara", "hfSayi", "hfGenel"});
    rtti::Enum<THucreHiza>(r, "THucreHiza", {"hhNone", "hhLeft", "hhCenter", "hhRight"});
    // These types are not QObjects, so each family gets a deleter that casts the untyped pointer
    // back to its exact type before deleting it. TXlsxStyle's deleter is set here even though its
    // class is described in DescribeReports.
    r.Family(typeid(THucreFontRec)).Free = [](void* p) { delete static_cast<THucreFontRec*>(p); };
    r.Family(typeid(THucreOzellikRec)).Free = [](void* p) { delete static_cast<THucreOzellikRec*>(p); };
    r.Family(typeid(THucreFont)).Free = [](void* p) { delete static_cast<THucreFont*>(p); };
    r.Family(typeid(THucreOzellikClass)).Free = [](void* p) { delete static_cast<THucreOzellikClass*>(p); };
    r.Family(typeid(TXlsxStyle)).Free = [](void* p) { delete static_cast<TXlsxStyle*>(p); };

    // Record members are bound with Field, and Type gives the two colour members the script type
    // TColor.
    Class<THucreFontRec>(r, "THucreFontRec", "VtExcel")
        .Field("Name", &THucreFontRec::Name)
        .Field("Size", &THucreFontRec::Size)
        .Field("BackColor", &THucreFontRec::BackColor).Type("TColor")
        .Field("Color", &THucreFontRec::Color).Type("TColor")
        .Field("Style", &THucreFontRec::Style);
    // Font is a getter that returns the address of the embedded record, so a script that changes
    // Font's members changes this record in place rather than a copy.
    Class<THucreOzellikRec>(r, "THucreOzellikRec", "VtExcel")
        .Field("Format", &THucreOzellikRec::Format)
        .Field("Hiza", &THucreOzellikRec::Hiza)
        .Property("Font", [](THucreOzellikRec& o) { return &o.Font; }).Public();
    Class<THucreFont>(r, "THucreFont", "VtExcel")
        .Field("Name", &THucreFont::Name)
        .Field("Size", &THucreFont::Size)
        .Field("Color", &THucreFont::Color).Type("TColor")
        .Field("Style", &THucreFont::Style);
    // Font has no setter here, unlike the three properties above it.
    Class<THucreOzellikClass>(r, "THucreOzellikClass", "VtExcel")
        .Property("HucreFormati", &THucreOzellikClass::HucreFormati, &THucreOzellikClass::SetHucreFormati)
        .Property("HucreHiza", &THucreOzellikClass::HucreHiza, &THucreOzellikClass::SetHucreHiza)
        .Property("Color", &THucreOzellikClass::Color, &THucreOzellikClass::SetColor).Type("TColor")
        .Property("Font", &THucreOzellikClass::Font);

    using SetValue3 = void (TVtExcel::*)(qint32, qint32, const QString&);
    using SetValue4 = void (TVtExcel::*)(qint32, qint32, const QString&, const THucreOzellikRec&);
    using SetOzellikRec = void (TVtExcel::*)(qint32, qint32, const THucreOzellikRec&);
    using SetOzellikClass = void (TVtExcel::*)(qint32, qint32, const THucreOzellikClass*);
    // SetValue and SetHucreOzellikleri are overloaded, so each overload is picked out by a
    // static_cast to one of the member-pointer types above. Both overloads are then registered
    // under the same script name, each with its own parameter list. OnSetValue is an event of type
    // TOnSetValue with its five parameters named. In the parameter lists of SetDeger and the
    // colour setters, a parameter written as Name: TColor carries its script type.
    Class<TVtExcel>(r, "TVtExcel", "VtExcel")
        .Property("ExcelTuru", &TVtExcel::ExcelTuru, &TVtExcel::SetExcelTuru)
        .Property("HucreOzellik", &TVtExcel::HucreOzellik).Public()
        .Event("OnSetValue", &TVtExcel::OnSetValue, "TOnSetValue", "aSutun, aSatir, aHucreOzellik, aValue, aYazilsin")
        .Method("OpenFile", &TVtExcel::OpenFile, "FileName, DataPassword, PageNumber, AVtGenel, ExcelType")
        .Method("IsActive", &TVtExcel::IsActive)
        .Method("Save", &TVtExcel::Save)
        .Method("SaveAs", &TVtExcel::SaveAs, "DosyaAdi")
        .Method("SayfaSec", &TVtExcel::SayfaSec, "SayfaAdi")
        .Method("AddSheet", &TVtExcel::AddSheet, "SheetName")
        .Method("DeleteSheet", &TVtExcel::DeleteSheet, "SheetIndex")
        .Method("GetStrValue", &TVtExcel::GetStrValue, "Sutun, Satir")
        .Method("GetIntValue", &TVtExcel::GetIntValue, "Sutun, Satir")
        .Method("GetExtValue", &TVtExcel::GetExtValue, "Sutun, Satir")
        .Method("UsedRows", &TVtExcel::UsedRows)
        .Method("UsedColums", &TVtExcel::UsedColums)
        .Method("SetValue", static_cast<SetValue3>(&TVtExcel::SetValue), "Sutun, Satir, Value")
        .Method("SetValue", static_cast<SetValue4>(&TVtExcel::SetValue), "Sutun, Satir, Value, AHucreOzellik")
        .Method("SetValueEncrypt", &TVtExcel::SetValueEncrypt, "Sutun, Satir, Value")
        .Method("SetDeger", &TVtExcel::SetDeger,
                "Sutun, Satir, Deger, HucreFormati, FontSize, FontName, FontColor: TColor, Backcolor: TColor, HucreHiza, "
                "FontBold, FontItalic, FontUnderline")
        .Method("SetDeger2", &TVtExcel::SetDeger2, "Sutun, Satir, Value")
        .Method("SetDeger3", &TVtExcel::SetDeger3, "Sutun, Satir, Value")
        .Method("SetDegerExt", &TVtExcel::SetDegerExt, "Sutun, Satir, Value, DisplayFormat")
        .Method("SetHucreOzellikleri", static_cast<SetOzellikRec>(&TVtExcel::SetHucreOzellikleri),
                "Sutun, Satir, AHucreOzellik")
        .Method("SetHucreOzellikleri", static_cast<SetOzellikClass>(&TVtExcel::SetHucreOzellikleri),
                "Sutun, Satir, AHucreOzellik")
        .Method("SetHucreFormati", &TVtExcel::SetHucreFormati, "Sutun, Satir, AValue")
        .Method("SetHucreHiza", &TVtExcel::SetHucreHiza, "Sutun, Satir, AValue")
        .Method("SetFontName", &TVtExcel::SetFontName, "Sutun, Satir, AValue")
        .Method("SetFontSize", &TVtExcel::SetFontSize, "Sutun, Satir, AValue")
        .Method("SetFontColor", &TVtExcel::SetFontColor, "Sutun, Satir, AValue: TColor")
        .Method("SetBackColor", &TVtExcel::SetBackColor, "Sutun, Satir, AValue: TColor")
        .Method("SetFontBold", &TVtExcel::SetFontBold, "Sutun, Satir, AValue")
        .Method("SetFontItalic", &TVtExcel::SetFontItalic, "Sutun, Satir, AValue")
        .Method("SetFontUnderline", &TVtExcel::SetFontUnderline, "Sutun, Satir, AValue")
        .Method("SetColumsAutoWidth", &TVtExcel::SetColumsAutoWidth, "Sutun")
        .Method("SetAutoWidth", &TVtExcel::SetAutoWidth)
        .Method("SetColumsWidth", &TVtExcel::SetColumsWidth, "Sutun, Boyut")
        .Method("SetRowsHeight", &TVtExcel::SetRowsHeight, "Satir, Boyut")
        .Method("SelectRows", &TVtExcel::SelectRows, "IlkSatir, Sonsatir")
        .Method("SatirGruplandir", &TVtExcel::SatirGruplandir, "IlkSatir, Sonsatir")
        .Method("SetHucreBirlestir", &TVtExcel::SetHucreBirlestir, "IlkHucre, SonHucre");
}

// Describes the XLSX cell style and the report engine's function classes.
void DescribeReports(rtti::TRegistrar& r)
{
    rtti::Enum<TXlsxHAlign>(r, "TXlsxHAlign", {"xhaGeneral", "xhaLeft", "xhaCenter", "xhaRight"});
    // Plain members bound as fields, with FontColor and FillColor given the script type TColor.
    Class<TXlsxStyle>(r, "TXlsxStyle", "VtXlsxWriter")
        .Field("FontName", &TXlsxStyle::FontName)
        .Field("FontSize", &TXlsxStyle::FontSize)
        .Field("Bold", &TXlsxStyle::Bold)
        .Field("FontColor", &TXlsxStyle::FontColor).Type("TColor")
        .Field("FillColor", &TXlsxStyle::FillColor).Type("TColor")
        .Field("NumFmt", &TXlsxStyle::NumFmt)
        .Field("HAlign", &TXlsxStyle::HAlign);

    // Objects of this family are deleted through a TQREvElementFunction pointer.
    r.Family(typeid(TQREvElementFunction)).Free = [](void* p) { delete static_cast<TQREvElementFunction*>(p); };
    // typeid of the dereferenced object names its dynamic type when TQREvElementFunction is
    // polymorphic. An object reached as the base then reports the registered class it was made as,
    // such as TQREvReplaceFunction, rather than the base.
    r.Family(typeid(TQREvElementFunction)).ClassOf = [](void* p) -> const rtti::TRttiClass* {
        return rtti::ClassOfType(typeid(*static_cast<TQREvElementFunction*>(p)));
    };
    Class<TQREvElementFunction>(r, "TQREvElementFunction", "QREvalU");
    // Both function classes name the base described just above as their parent.
    Class<TQREvReplaceFunction>(r, "TQREvReplaceFunction", "VtQRFunctions").Parent("TQREvElementFunction");
    Class<TQREvYaziIleFunction>(r, "TQREvYaziIleFunction", "VtQRFunctions").Parent("TQREvElementFunction");
}

}  // namespace

}  // namespace vt

// Runs the three Describe steps on the registrar r that the macro provides, then registers three
// classes by name.
VT_RTTI_REGISTRATION(vtrapor)
{
    vt::DescribeXml(r);
    vt::DescribeExcel(r);
    vt::DescribeReports(r);
    // Only these three are passed to RegisterClass. FindRttiClass looks each one up by name among
    // what the Describe calls above have added, so this loop has to come after them.
    for (const char* name : {"TVtXML", "TVtXMLClass", "TVtExcel"})
        vt::rtti::RegisterClass(vt::rtti::FindRttiClass(QString::fromLatin1(name)));
}
