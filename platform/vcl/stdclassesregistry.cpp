// The object list, the collections, the streams, the clipboard, the image control and the tool
// button's click event in the class registry (the skinned group box and data-aware memo are with
// the data-aware controls).

#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/clipboard.h"
#include "platform/vcl/collection.h"
#include "platform/vcl/graphic.h"
#include "platform/vcl/image.h"
#include "platform/vcl/list.h"
#include "platform/vcl/toolbutton.h"

#include <QBuffer>
#include <QFile>

namespace {

using vt::rtti::TObjectRef;
using vt::rtti::TValue;

// A constructor the class library declares with parameters of its own (TCollection's item class,
// TCollectionItem's collection); AMake makes the object from the arguments. Both take nil: an item
// made without a collection stands alone, as the class library's does.
void Constructor(vt::rtti::TRegistrar& r, vt::rtti::TRttiClass& AClass, const char* AParam,
                 std::function<const vt::rtti::TTypeInfo*()> AParamType, vt::rtti::TParamFlags AFlags,
                 std::function<TObjectRef(const TValue&)> AMake)
{
    using namespace vt::rtti;
    const QString param = QString::fromLatin1(AParam);
    r.AddMethod(
        AClass, QStringLiteral("Create"), mkConstructor,
        [AMake](const TObjectRef&, QList<TValue>& AArgs) { return TValue::FromObject(AMake(AArgs.value(0))); },
        [param, AParamType, AFlags](TRttiMethod& m) {
            TRegistrar::SetMethodSignature(m, {TRttiParameter{param, AFlags, AParamType(), false, {}, true}}, nullptr);
            TRegistrar::SetMethodKind(m, mkConstructor);
        });
}

void DescribeCollections(vt::rtti::TRegistrar& r)
{
    using namespace vt;
    using namespace vt::vcl;
    rtti::TRttiClass& item = rtti::Class<TCollectionItem>(r, "TCollectionItem", "Classes")
                                 .Property("Collection", &TCollectionItem::Collection, &TCollectionItem::SetCollection).AcceptsNil().Public()
                                 .Property("ID", &TCollectionItem::ID).Public()
                                 .Property("Index", &TCollectionItem::Index, &TCollectionItem::SetIndex).Public()
                                 .Property("DisplayName", &TCollectionItem::DisplayName, &TCollectionItem::SetDisplayName).Public()
                                 .Class();
    Constructor(r, item, "Collection", [] { return rtti::FindType(u"TCollection"); }, rtti::pfAddress, [](const TValue& ACollection) {
        auto* made = new TCollectionItem;
        try {
            made->SetCollection(ACollection.AsObject().As<TCollection>());
        } catch (...) {
            delete made;
            throw;
        }
        return TObjectRef::Of(made);
    });
    rtti::TRttiClass& collection = rtti::Class<TCollection>(r, "TCollection", "Classes")
                                       .Property("Count", &TCollection::Count).Public()
                                       .Method("ItemClass", &TCollection::ItemClass)
                                       .Method("Items", &TCollection::Items, "Index")
                                       .Method("Add", &TCollection::Add)
                                       .Method("Insert", &TCollection::Insert, "Index")
                                       .Method("Delete", &TCollection::Delete, "Index")
                                       .Method("Clear", &TCollection::Clear)
                                       .Method("BeginUpdate", &TCollection::BeginUpdate)
                                       .Method("EndUpdate", &TCollection::EndUpdate)
                                       .Method("FindItemID", &TCollection::FindItemID, "ID")
                                       .Class();
    // The class library's TCollectionItemClass: a class reference, which scripts hold as a TClass.
    Constructor(r, collection, "ItemClass", &rtti::TTypeInfo::ClassRef, rtti::TParamFlags(), [](const TValue& AItemClass) {
        return TObjectRef::Of(new TCollection(AItemClass.AsClass()));
    });
}

// The buffer holds ABytes, open for reading and writing at position 0.
void Refill(QBuffer& ABuffer, const QByteArray& ABytes)
{
    ABuffer.close();
    ABuffer.setData(ABytes);
    ABuffer.open(QIODevice::ReadWrite);
}

// The class library's streams, for the methods that take or give one: any QIODevice is a TStream,
// a QBuffer (a memory block of its own, always open) a TMemoryStream.
void DescribeStreams(vt::rtti::TRegistrar& r)
{
    using namespace vt;
    rtti::Class<QIODevice>(r, "TStream", "Classes")
        .Parent("TObject")
        .Property("Position", [](QIODevice& s) { return s.pos(); }, [](QIODevice& s, qint64 v) { s.seek(v); }).Public()
        .Property("Size", [](QIODevice& s) { return s.size(); }).Public();
    rtti::Class<QBuffer>(r, "TMemoryStream", "Classes")
        .Parent("TStream")
        .Factory([] {
            auto* made = new QBuffer;
            made->open(QIODevice::ReadWrite);
            return made;
        })
        .Method("Clear", [](QBuffer& s) { Refill(s, QByteArray()); })
        .Method("LoadFromFile",
                [](QBuffer& s, const QString& FileName) {
                    QFile file(FileName);
                    if (!file.open(QIODevice::ReadOnly))
                        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
                    Refill(s, file.readAll());
                },
                "FileName")
        .Method("SaveToFile", [](QBuffer& s, const QString& FileName) { SaveFileReplacing(FileName, s.data()); },
                "FileName");
}

}  // namespace

VT_RTTI_REGISTRATION(vcl_stdclasses)
{
    using namespace vt;
    using namespace vt::vcl;
    DescribeCollections(r);
    DescribeStreams(r);
    rtti::Class<TList>(r, "TList", "Classes")
        .Property("Count", &TList::Count).Public()
        .Method("Items", &TList::Items, "Index")
        .Method("Add", &TList::Add, "Item").AcceptsNil("Item")
        .Method("Insert", &TList::Insert, "Index, Item").AcceptsNil("Item")
        .Method("Delete", &TList::Delete, "Index")
        .Method("Clear", &TList::Clear)
        .Method("IndexOf", &TList::IndexOf, "Item").AcceptsNil("Item").ByAddress("Item")
        .Method("Remove", &TList::Remove, "Item").AcceptsNil("Item").ByAddress("Item");
    rtti::Class<TClipboard>(r, "TClipboard", "Clipbrd")
        .Method("HasFormat", &TClipboard::HasFormat, "Format")
        .Method("Clear", &TClipboard::Clear)
        .Method("Assign", &TClipboard::Assign, "Source");
    rtti::Class<TImage>(r, "TImage", "ExtCtrls");
    rtti::Extend<TToolButton>(r).Event("OnClick", &TToolButton::OnClick, "TNotifyEvent", "Sender");

    for (const char* name : {"TImage"})
        rtti::RegisterClass(rtti::FindRttiClass(QString::fromLatin1(name)));
}
