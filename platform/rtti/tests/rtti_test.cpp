// The class registry on classes of the test's own: described by a block and from the meta object,
// typed values, handlers by name, methods with var and default parameters.

#include "platform/rtti/classbuilder.h"
#include "platform/rtti/typinfo.h"

#include "platform/rtl/stringlist.h"

#include <QObject>
#include <QPoint>

#include <gtest/gtest.h>

namespace vt::rtti {

namespace {

// Ordinals run 0 to 2 in declaration order, matching the names registered for TSampleKind, so
// skLarge reads back as the name "skLarge" or, without names, as Variant(2).
enum TSampleKind { skNone, skSmall, skLarge };
// Each option is one bit, so a set such as "[soFirst, soThird]" becomes 0x1 | 0x4 = 0x5 in
// TSampleOptions.
enum TSampleOption { soFirst = 0x1, soSecond = 0x2, soThird = 0x4 };
Q_DECLARE_FLAGS(TSampleOptions, TSampleOption)

// A component with published properties of its own, events and methods.
class TSample : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int Count READ Count WRITE SetCount)
    Q_PROPERTY(bool Active READ Active)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int hidden READ Count)

public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;
    using TCloseQueryEvent = std::function<void(TSample& Sender, bool& CanClose)>;

    // The owner defaults to none, and the registered Create gives its owner parameter AcceptsNil,
    // which lets the factory test build a TSample from an empty owner value.
    explicit TSample(QObject* AParent = nullptr) : QObject(AParent) {}

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& AValue) { FCaption = AValue; }
    int Count() const { return FCount; }
    void SetCount(int AValue) { FCount = AValue; }
    // Active has READ only in its Q_PROPERTY, so it is published as readable only ("3:Boolean:R"),
    // and SetPropValue on it raises EPropertyError.
    bool Active() const { return true; }
    QStringList Items() const { return FItems; }
    void SetItems(const QStringList& AValue) { FItems = AValue; }
    // Kind and Options have no Q_PROPERTY; they are published only through Property in the
    // registration, which places them after the Qt properties.
    TSampleKind Kind() const { return FKind; }
    void SetKind(TSampleKind AValue) { FKind = AValue; }
    TSampleOptions Options() const { return FOptions; }
    void SetOptions(TSampleOptions AValue) { FOptions = AValue; }

    // B's default of 10 comes from the text "A, B = 10" in the registration, so a call with one
    // argument, 1, yields 1 + 10 = 11.
    int Add(int A, int B = 10) { return A + B; }
    bool Split(const QString& AText, QString& AHead, int& ARest) const
    {
        // Takes the text before the first space: "ilk son" gives AHead "ilk".
        AHead = AText.section(QLatin1Char(' '), 0, 0);
        // Counts everything after the head, the space included: "ilk son" has 7 characters, minus
        // 3, leaving 4.
        ARest = int(AText.size() - AHead.size());
        return !AHead.isEmpty();
    }
    // The registration marks AOther AcceptsNil, so an empty value reaches this line as nullptr and
    // yields "nil".
    QString Describe(TSample* AOther) const { return AOther ? AOther->Caption() : QStringLiteral("nil"); }
    // Static, so it is declared as a class function and can be called with an empty object.
    static QString Version() { return QStringLiteral("1.0"); }
    // Open arrays of objects, points, class references and handlers as parameters.
    QString Join(const QList<TSample*>& AItems, const QString& ASep) const
    {
        QStringList captions;
        for (const TSample* item : AItems)
            captions << (item ? item->Caption() : QStringLiteral("nil"));
        return captions.join(ASep);
    }
    // Adds ABy to both coordinates: (3, -4) moved by 2 gives (5, -2).
    QPoint Offset(const QPoint& APoint, int ABy) const { return APoint + QPoint(ABy, ABy); }
    QString ParentName(const TRttiClass* AClass) const
    {
        // Yields "none" for an empty class reference or one with no parent; for TSample's own
        // class it names TCustomSample.
        return AClass && AClass->Parent() ? AClass->Parent()->Name() : QStringLiteral("none");
    }
    // The registry turns the returned meta object into its TRttiClass, so the method is declared
    // as returning TClass.
    const QMetaObject* MetaOf() const { return metaObject(); }
    int Notify(const TNotifyEvent& AHandler)
    {
        // An empty handler is not called and yields 0, which is what an empty value passed to the
        // registered Notify produces.
        if (!AHandler)
            return 0;
        AHandler(this);
        return 1;
    }

    // Runs OnCloseQuery as a form would.
    bool CloseQuery()
    {
        // Starts as true, so with no handler the form may close; a handler answers through the
        // reference.
        bool canClose = true;
        if (OnCloseQuery)
            OnCloseQuery(*this, canClose);
        return canClose;
    }

    // These two are published as events of kind tkMethod (8), and Note as a public field of kind
    // tkUString.
    TNotifyEvent OnClick;
    TCloseQueryEvent OnCloseQuery;
    QString Note;

private:
    QString FCaption;
    int FCount = 0;
    QStringList FItems;
    TSampleKind FKind = skNone;
    TSampleOptions FOptions;
};

// A described class with no Q_OBJECT of its own: the meta object stays TSample's.
class TSampleChild : public TSample {
public:
    using TSample::TSample;
};

// A link of a chain: a reference that may be cleared, and members that need an object.
class TLink : public QObject {
    Q_OBJECT

public:
    QString Caption;
    // Reached both through the Next property, which accepts nil, and through the Buddy field.
    TLink* Next = nullptr;

    TLink* GetNext() const { return Next; }
    void SetNext(TLink* AValue) { Next = AValue; }
    // Takes the other link's caption, as a property the class library assigns from another object.
    TLink* Source() const { return nullptr; }
    // Source is registered without AcceptsNil, so the registry raises EArgumentNilException for a
    // nil value before this setter runs.
    void SetSource(TLink* AValue) { Caption = AValue->Caption; }
    QString CaptionOf(TLink* AOther) const { return AOther->Caption; }
    // Its registered text "AOther = nil" lets a call leave AOther out or pass nil, both giving
    // "none".
    QString CaptionOr(TLink* AOther) const { return AOther ? AOther->Caption : QStringLiteral("none"); }
    // Static, yet registered OfInstance; a nil item in ALinks is refused before it runs, while an
    // empty list gives "".
    static QString Captions(const QList<TLink*>& ALinks)
    {
        QStringList captions;
        for (const TLink* link : ALinks)
            captions << link->Caption;
        return captions.join(QLatin1Char('+'));
    }
};

// A class known only from its meta object.
class TSeeded : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCustomSeeded TCustomControl")
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)

public:
    // Title is a plain Q_PROPERTY with no registration line; the registry seeds it from the meta
    // object.
    QString Title() const { return FTitle; }
    void SetTitle(const QString& AValue) { FTitle = AValue; }

private:
    QString FTitle;
};

}  // namespace

// Describes the test's types: the enumerations before the set that names TSampleOption, a class
// known only by name (TCustomSample) as TSample's parent, TSample with properties, events, a field
// and methods added to what Qt publishes, and TLink with its nil rules.
VT_RTTI_REGISTRATION(rtti_test)
{
    Enum<TSampleKind>(r, "TSampleKind", {"skNone", "skSmall", "skLarge"});
    Enum<TSampleOption>(r, "TSampleOption", {"soFirst", "soSecond", "soThird"});
    SetOf<TSampleOptions>(r, "TSampleOptions", "TSampleOption");
    // Named gives a class with no C++ type behind it, so it appears in ancestor chains but Create
    // on it raises EInvalidOperation.
    Named(r, "TCustomSample", "Samples").Parent("TComponent");
    Class<TSample>(r, "TSample", "Samples")
        .Parent("TCustomSample")
        .Property("Kind", &TSample::Kind, &TSample::SetKind)
        .Property("Options", &TSample::Options, &TSample::SetOptions)
        .Event("OnClick", &TSample::OnClick, "TNotifyEvent", "Sender")
        .Event("OnCloseQuery", &TSample::OnCloseQuery, "TCloseQueryEvent", "Sender, CanClose")
        .Field("Note", &TSample::Note)
        .Method("Add", &TSample::Add, "A, B = 10")
        .Method("Split", &TSample::Split, "AText, AHead, ARest")
        .Method("Describe", &TSample::Describe, "AOther").AcceptsNil("AOther")
        .Method("Version", &TSample::Version)
        .Method("Join", &TSample::Join, "AItems, ASep").AcceptsNil("AItems")
        .Method("Offset", &TSample::Offset, "APoint, ABy")
        .Method("ParentName", &TSample::ParentName, "AClass")
        .Method("MetaOf", &TSample::MetaOf)
        .Method("Notify", &TSample::Notify, "AHandler: TNotifyEvent")
        .Method("CloseQuery", &TSample::CloseQuery);
    // Only registered classes are found by FindClass and GetClass; TSampleChild is described but
    // not registered, so GetClass returns nullptr for it. The unit stays "Samples", as the
    // ancestor test checks.
    RegisterClass(&Class<TSample>(r, "TSample").Class());
    Class<TSampleChild>(r, "TSampleChild", "Samples").Parent("TSample");
    Class<TLink>(r, "TLink", "Samples")
        .Property("Next", &TLink::GetNext, &TLink::SetNext).AcceptsNil()
        .Property("Source", &TLink::Source, &TLink::SetSource)
        .Field("Buddy", &TLink::Next)
        .Method("CaptionOf", &TLink::CaptionOf, "AOther")
        .Method("CaptionOr", &TLink::CaptionOr, "AOther = nil")
        .Method("Captions", &TLink::Captions, "ALinks").OfInstance();
}

namespace {

// An empty list means every parent, set element and parameter text named in the registration
// blocks was resolved.
TEST(ClassRegistry, DescribesEveryBlockWhole)
{
    EXPECT_EQ(RegistryProblems(), QStringList());
}

TEST(ClassRegistry, ClassNamesAndAncestorsOfDescribedAndSeededClasses)
{
    TSample sample;
    TSampleChild child;
    TSeeded seeded;
    QObject plain;
    // Each case gives an object, the class name expected and its ancestor chain from itself up to
    // TObject.
    struct {
        TObjectRef Object;
        const char* Name;
        QStringList Chain;
    } cases[] = {
        {TObjectRef::Of(&sample), "TSample", {"TSample", "TCustomSample", "TComponent", "TPersistent", "TObject"}},
        {TObjectRef::Of(&child), "TSampleChild", {"TSampleChild", "TSample", "TCustomSample", "TComponent", "TPersistent", "TObject"}},
        {TObjectRef::Of(&seeded), "TSeeded", {"TSeeded", "TCustomSeeded", "TCustomControl", "TComponent", "TPersistent", "TObject"}},
        {TObjectRef::Of(&plain), "TComponent", {"TComponent", "TPersistent", "TObject"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ClassName(c.Object), QString::fromLatin1(c.Name));
        EXPECT_EQ(c.Object.Class()->ClassChain(), c.Chain);
        for (const QString& ancestor : c.Chain)
            EXPECT_TRUE(InheritsFrom(c.Object, ancestor.toLower()));
        EXPECT_FALSE(InheritsFrom(c.Object, u"TControl"));
    }
    // Class lookup also ignores case: "tsample" finds TSample.
    EXPECT_EQ(FindRttiClass(u"tsample")->UnitName(), u"Samples");
}

TEST(ClassRegistry, FindClassKnowsRegisteredClassesOnly)
{
    EXPECT_EQ(FindClass(QStringLiteral("TSample"))->Name(), u"TSample");
    // GetClass trims surrounding spaces and ignores case before looking the name up.
    EXPECT_EQ(GetClass(QStringLiteral(" tstringlist ")), FindRttiClass(u"TStringList"));
    EXPECT_EQ(GetClass(QStringLiteral("TSampleChild")), nullptr);
    try {
        FindClass(QStringLiteral("TNoSuchThing"));
        FAIL();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), u"Class TNoSuchThing not found");
        EXPECT_EQ(e.ClassName(), u"EClassNotFound");
    }
}

// Published properties come as TComponent's Name and Tag, then the Qt properties in declaration
// order, then those added by the registration. Each is given as kind:type:access, with kind the
// TTypeKind ordinal, e.g. 18 for tkUString, 16 for tkInt64, 7 for tkClass, 6 for tkSet and 8 for
// tkMethod.
TEST(ClassRegistry, PublishedPropertiesInDeclarationOrderWithKinds)
{
    const TRttiClass* cls = FindRttiClass(u"TSample");
    QStringList names;
    QStringList kinds;
    for (const TRttiProperty* p : cls->PublishedProperties()) {
        names.append(p->Name());
        kinds.append(QStringLiteral("%1:%2:%3%4").arg(p->Kind()).arg(p->TypeName()).arg(p->IsReadable() ? "R" : "").arg(p->IsWritable() ? "W" : ""));
    }
    EXPECT_EQ(names, QStringList({"Name", "Tag", "Caption", "Count", "Active", "Items", "Kind", "Options", "OnClick", "OnCloseQuery"}));
    EXPECT_EQ(kinds, QStringList({"18:string:RW", "16:NativeInt:RW", "18:string:RW", "1:Integer:RW", "3:Boolean:R", "7:TStrings:RW",
                                  "3:TSampleKind:RW", "6:TSampleOptions:RW", "8:TNotifyEvent:RW", "8:TCloseQueryEvent:RW"}));
    EXPECT_EQ(cls->FindField(u"note")->Kind(), tkUString);
    EXPECT_EQ(cls->FindProperty(u"hidden"), nullptr);  // Qt's own names are not published
}

// Text values are converted to each property's type, and names match regardless of case
// ("caption", "NAME").
TEST(ClassRegistry, GetAndSetPropValueByDelphiRules)
{
    TSample sample;
    const TObjectRef o = TObjectRef::Of(&sample);
    SetPropValue(o, QStringLiteral("caption"), Variant(QStringLiteral("Başlık")));
    SetPropValue(o, QStringLiteral("Count"), Variant(QStringLiteral("12")));
    SetPropValue(o, QStringLiteral("Kind"), Variant(QStringLiteral("skLarge")));
    // The set is written in Delphi's bracket form but reads back without brackets or spaces, as
    // "soFirst,soThird".
    SetPropValue(o, QStringLiteral("Options"), Variant(QStringLiteral("[soFirst, soThird]")));
    SetPropValue(o, QStringLiteral("Name"), Variant(QStringLiteral("Sample1")));
    SetPropValue(o, QStringLiteral("Tag"), Variant(7));
    EXPECT_EQ(sample.Caption(), u"Başlık");
    EXPECT_EQ(sample.Count(), 12);
    EXPECT_EQ(sample.Kind(), skLarge);
    EXPECT_EQ(sample.Options(), TSampleOptions(soFirst | soThird));
    EXPECT_EQ(GetPropValue(o, QStringLiteral("Kind")), Variant(QStringLiteral("skLarge")));
    // With names turned off, the enumeration reads as its ordinal: skLarge is 2.
    EXPECT_EQ(GetPropValue(o, QStringLiteral("Kind"), false), Variant(2));
    EXPECT_EQ(GetPropValue(o, QStringLiteral("Options")), Variant(QStringLiteral("soFirst,soThird")));
    EXPECT_EQ(GetPropValue(o, QStringLiteral("Active")).VarType(), varBoolean);
    EXPECT_EQ(GetPropValue(o, QStringLiteral("NAME")), Variant(QStringLiteral("Sample1")));
    EXPECT_EQ(GetPropValue(o, QStringLiteral("Tag")).ToInteger(), 7);

    EXPECT_THROW(GetPropValue(o, QStringLiteral("Missing")), EPropertyError);
    EXPECT_THROW(SetPropValue(o, QStringLiteral("Active"), Variant(false)), EPropertyError);
    // Text that is no number, or no name of the enumeration, raises the conversion error rather
    // than the property error.
    EXPECT_THROW(SetPropValue(o, QStringLiteral("Count"), Variant(QStringLiteral("twelve"))), EPropertyConvertError);
    EXPECT_THROW(SetPropValue(o, QStringLiteral("Kind"), Variant(QStringLiteral("skHuge"))), EPropertyConvertError);
    // An event property has no variant form, so reading it as a value raises
    // EPropertyConvertError.
    EXPECT_THROW(GetPropValue(o, QStringLiteral("OnClick")), EPropertyConvertError);
    try {
        GetPropValue(o, QStringLiteral("Missing"));
    } catch (const EPropertyError& e) {
        EXPECT_EQ(e.Message(), u"Property Missing does not exist");
    }
}

// Expected set to nullptr marks a pair where TryCast must fail and Cast must raise EInvalidCast;
// otherwise the cast result's text is checked.
TEST(ClassRegistry, TypedValuesConvertByDelphiRulesOrRaiseInvalidCast)
{
    const TTypeInfo* kind = FindType(u"TSampleKind");
    struct {
        const char* Name;
        TValue Value;
        const TTypeInfo* Target;
        const char* Expected;  // nullptr: EInvalidCast
    } cases[] = {
        {"int to Int64", TValue::From(5), TTypeInfo::Int64(), "5"},
        {"int to Double", TValue::From(5), TTypeInfo::Double(), "5"},
        {"int to Currency", TValue::From(5), TTypeInfo::Currency(), "5"},
        {"int out of Byte", TValue::From(300), TTypeInfo::Byte(), nullptr},
        {"int to string", TValue::From(5), TTypeInfo::String(), nullptr},
        {"string to int", TValue::From("5"), TTypeInfo::Integer(), nullptr},
        {"float to int", TValue::From(2.5), TTypeInfo::Integer(), nullptr},
        {"char to string", TValue::FromOrdinal(TTypeInfo::Char(), 'x'), TTypeInfo::String(), "x"},
        {"bool to int", TValue::From(true), TTypeInfo::Integer(), nullptr},
        {"enum to other enum", TValue::FromOrdinal(kind, 1), TTypeInfo::Boolean(), nullptr},
        {"enum to variant", TValue::FromOrdinal(kind, 1), TTypeInfo::Variant(), "1"},
        {"variant text to int", TValue::FromVariant(Variant(QStringLiteral("42"))), TTypeInfo::Integer(), "42"},
        {"variant name to enum", TValue::FromVariant(Variant(QStringLiteral("skSmall"))), kind, "skSmall"},
        {"variant bad text to int", TValue::FromVariant(Variant(QStringLiteral("x"))), TTypeInfo::Integer(), nullptr},
        {"variant null to int", TValue::FromVariant(Variant::Null()), TTypeInfo::Integer(), nullptr},
        {"empty to string", TValue(), TTypeInfo::String(), ""},
        {"empty to int", TValue(), TTypeInfo::Integer(), "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TValue result;
        const bool ok = c.Value.TryCast(c.Target, result);
        EXPECT_EQ(ok, c.Expected != nullptr);
        if (c.Expected)
            EXPECT_EQ(result.ToString(), QString::fromUtf8(c.Expected));
        else
            EXPECT_THROW(c.Value.Cast(c.Target), EInvalidCast);
    }
    // AsString needs a string value, whereas ToString formats any value, 5 giving "5".
    EXPECT_THROW(TValue::From(5).AsString(), EInvalidCast);
    EXPECT_EQ(TValue::From(5).ToString(), u"5");

    TSample sample;
    TStringList list;
    const TValue object = TValue::FromObject(TObjectRef::Of(&sample));
    // An object casts to an ancestor's type and stays the same object, but not to a descendant's
    // type or to an unrelated class's type.
    EXPECT_TRUE(object.Cast(FindRttiClass(u"TComponent")->TypeInfo()).AsObject() == TObjectRef::Of(&sample));
    EXPECT_THROW(object.Cast(FindRttiClass(u"TSampleChild")->TypeInfo()), EInvalidCast);
    EXPECT_THROW(TValue::FromObject(TObjectRef::Of(&list)).Cast(FindRttiClass(u"TComponent")->TypeInfo()), EInvalidCast);
}

// A QStringList property is shown as a TStringList object that writes back to the owner: adding
// "c" to ["a", "b"] gives ["a", "b", "c"], and setting Text to "x\r\ny" gives ["x", "y"].
TEST(ClassRegistry, StringListPropertiesStandForQtLists)
{
    TSample sample;
    sample.SetItems({QStringLiteral("a"), QStringLiteral("b")});
    const TObjectRef o = TObjectRef::Of(&sample);
    const TObjectRef items = GetProp(o, QStringLiteral("Items")).AsObject();
    ASSERT_EQ(ClassName(items), u"TStringList");
    EXPECT_EQ(GetProp(items, QStringLiteral("Count")).AsInteger(), 2);
    FindRttiClass(u"TStringList")->FindMethod(u"Add")->Call(items, {TValue::From("c")});
    EXPECT_EQ(sample.Items(), QStringList({"a", "b", "c"}));
    SetProp(items, QStringLiteral("Text"), TValue::From("x\r\ny"));
    EXPECT_EQ(sample.Items(), QStringList({"x", "y"}));
    // Reading again follows what the object holds now.
    sample.SetItems({QStringLiteral("z")});
    // A new read reflects the object's current list, and Text ends each line with CR LF: ["z"]
    // reads as "z\r\n".
    EXPECT_EQ(GetProp(GetProp(o, QStringLiteral("Items")).AsObject(), QStringLiteral("Text")).AsString(), u"z\r\n");
}

TEST(ClassRegistry, HandlersAssignedByNameFireAndGiveBackTheOldOne)
{
    TSample sample;
    const TObjectRef o = TObjectRef::Of(&sample);
    int cppCalls = 0;
    // A handler set from C++ is read back as a TMethod with both its code and data halves set.
    sample.OnCloseQuery = [&](TSample&, bool& canClose) {
        ++cppCalls;
        canClose = true;
    };
    const TMethod cpp = GetMethodProp(o, QStringLiteral("OnCloseQuery"));
    EXPECT_TRUE(cpp.BothHalvesSet());

    // A handler from outside C++: it sees the sender and answers through the var parameter.
    int code = 0;
    int data = 0;
    QString seen;
    // Writing args[1] is how the handler answers the CanClose var parameter.
    const TMethod script(&code, &data, [&](QList<TValue>& args) {
        seen = ClassName(args[0].AsObject());
        args[1] = TValue::From(false);
        return TValue();
    });
    // Event names ignore case, and the call returns the handler it replaced.
    const TMethod old = SetMethodProp(o, QStringLiteral("oncloseQuery"), script);
    EXPECT_TRUE(old == cpp);
    EXPECT_FALSE(sample.CloseQuery());
    EXPECT_EQ(seen, u"TSample");
    EXPECT_TRUE(GetMethodProp(o, QStringLiteral("OnCloseQuery")) == script);

    // Given back, the C++ handler runs again.
    SetMethodProp(o, QStringLiteral("OnCloseQuery"), old);
    EXPECT_TRUE(sample.CloseQuery());
    // Only one C++ call so far: while the outside handler was assigned, CloseQuery ran that one
    // instead.
    EXPECT_EQ(cppCalls, 1);

    // A handler read from C++ can be run from outside.
    QList<TValue> args{TValue::FromObject(o), TValue::From(false)};
    GetMethodProp(o, QStringLiteral("OnCloseQuery")).Invoke(args);
    EXPECT_EQ(cppCalls, 2);
    // The C++ handler sets canClose to true, and that value is written back into args[1], which
    // started as false.
    EXPECT_TRUE(args[1].AsBoolean());

    // With a code half but no data half, the method counts as assigned but not as fully set.
    const TMethod bare(&code, nullptr, [](QList<TValue>&) { return TValue(); });
    EXPECT_TRUE(bare.Assigned());
    EXPECT_FALSE(bare.BothHalvesSet());
    // Assigning an empty TMethod empties the std::function behind the event.
    SetMethodProp(o, QStringLiteral("OnCloseQuery"), TMethod());
    EXPECT_FALSE(bool(sample.OnCloseQuery));
    // Caption is no event, so reading it as a method raises EPropertyError.
    EXPECT_THROW(GetMethodProp(o, QStringLiteral("Caption")), EPropertyError);
}

TEST(ClassRegistry, MethodsInvokeWithVarAndDefaultParameters)
{
    TSample sample;
    TSample other;
    other.SetCaption(QStringLiteral("öteki"));
    const TObjectRef o = TObjectRef::Of(&sample);
    const TRttiClass* cls = o.Class();

    EXPECT_EQ(cls->FindMethod(u"Add")->Call(o, {TValue::From(1), TValue::From(2)}).AsInteger(), 3);
    EXPECT_EQ(cls->FindMethod(u"Add")->Call(o, {TValue::From(1)}).AsInteger(), 11);
    // With no arguments A is missing and has no default, which raises EInvocationError; text where
    // a number is needed raises EInvalidCast.
    EXPECT_THROW(cls->FindMethod(u"Add")->Call(o, {}), EInvocationError);
    EXPECT_THROW(cls->FindMethod(u"Add")->Call(o, {TValue::From("x")}), EInvalidCast);

    // The empty values are placeholders for the var parameters; Invoke writes the results into
    // them.
    QList<TValue> args{TValue::From("ilk son"), TValue(), TValue()};
    EXPECT_TRUE(cls->FindMethod(u"split")->Invoke(o, args).AsBoolean());
    EXPECT_EQ(args[1].AsString(), u"ilk");
    EXPECT_EQ(args[2].AsInteger(), 4);

    EXPECT_EQ(cls->FindMethod(u"Describe")->Call(o, {TValue::FromObject(TObjectRef::Of(&other))}).AsString(), u"öteki");
    EXPECT_EQ(cls->FindMethod(u"Describe")->Call(o, {TValue()}).AsString(), u"nil");
    EXPECT_EQ(cls->FindMethod(u"Version")->Call(TObjectRef()).AsString(), u"1.0");
    // ClassName can be found and called through TSample's class, though TSample declares no method
    // of that name.
    EXPECT_EQ(cls->FindMethod(u"ClassName")->Call(o).AsString(), u"TSample");

    // Declarations are built from the C++ signatures: a const reference becomes const, a non-const
    // reference becomes var, and a static member becomes a class function. Add's default is not
    // shown.
    struct {
        const char* Name;
        const char* Declaration;
    } declarations[] = {
        {"Add", "function Add(A: Integer; B: Integer): Integer"},
        {"Split", "function Split(const AText: string; var AHead: string; var ARest: Integer): Boolean"},
        {"Describe", "function Describe(AOther: TSample): string"},
        {"Version", "class function Version: string"},
        {"CloseQuery", "function CloseQuery: Boolean"},
        {"Create", "constructor Create(AOwner: TComponent)"},
    };
    for (const auto& d : declarations)
        EXPECT_EQ(cls->FindMethod(QString::fromLatin1(d.Name))->ToString(), QString::fromLatin1(d.Declaration));
    const TRttiMethod* describe = cls->FindMethod(u"Describe");
    // An object parameter carries pfAddress and no other flag.
    EXPECT_EQ(describe->Parameters()[0].Flags, TParamFlags(pfAddress));
}

TEST(ClassRegistry, MethodsTakeObjectArraysPointsClassReferencesAndHandlers)
{
    TSample sample;
    TSample a;
    TSample b;
    a.SetCaption(QStringLiteral("a"));
    b.SetCaption(QStringLiteral("b"));
    const TObjectRef o = TObjectRef::Of(&sample);
    const TRttiClass* cls = o.Class();
    ASSERT_TRUE(RegistryProblems().isEmpty()) << RegistryProblems().join(u'\n').toStdString();

    struct {
        const char* Name;
        const char* Declaration;
    } declarations[] = {
        {"Join", "function Join(const AItems: array of TSample; const ASep: string): string"},
        {"Offset", "function Offset(const APoint: TPoint; ABy: Integer): TPoint"},
        {"ParentName", "function ParentName(AClass: TClass): string"},
        {"MetaOf", "function MetaOf: TClass"},
        {"Notify", "function Notify(const AHandler: TNotifyEvent): Integer"},
    };
    for (const auto& d : declarations)
        EXPECT_EQ(cls->FindMethod(QString::fromLatin1(d.Name))->ToString(), QString::fromLatin1(d.Declaration));

    // An open array of objects: nil items stay, an object of another class is refused.
    const TTypeInfo* samples = cls->FindMethod(u"Join")->Parameters()[0].ParamType;
    ASSERT_NE(samples, nullptr);
    // A const QList of TSample pointers becomes a dynamic array whose element type is TSample's
    // own type info.
    EXPECT_EQ(samples->Kind(), tkDynArray);
    EXPECT_EQ(samples->ElementType(), cls->TypeInfo());
    const TValue items = TValue::FromObjects(samples, {TObjectRef::Of(&a), TObjectRef(), TObjectRef::Of(&b)});
    EXPECT_EQ(cls->FindMethod(u"Join")->Call(o, {items, TValue::From("+")}).AsString(), u"a+nil+b");
    // Join accepts nil for AItems, so an empty value passes as an empty list and joins to "".
    EXPECT_EQ(cls->FindMethod(u"Join")->Call(o, {TValue(), TValue::From("+")}).AsString(), u"");
    TStringList strings;
    const TValue foreign = TValue::FromObjects(samples, {TObjectRef::Of(&strings)});
    // A TStringList is no TSample, so an array holding one is refused with EInvalidCast.
    EXPECT_THROW(cls->FindMethod(u"Join")->Call(o, {foreign, TValue::From("+")}), EInvalidCast);

    // Delphi's TPoint: a record of X and Y.
    const TValue moved = cls->FindMethod(u"Offset")->Call(o, {TValue::FromRecord(TTypeInfo::Point(), {Variant(3), Variant(-4)}),
                                                              TValue::From(2)});
    EXPECT_EQ(moved.Kind(), tkRecord);
    EXPECT_EQ(moved.AsRecord(), (QList<Variant>{Variant(5), Variant(-2)}));

    // Class references, from the registry's classes and from a QObject class's meta object.
    EXPECT_EQ(cls->FindMethod(u"ParentName")->Call(o, {TValue::FromClass(cls)}).AsString(), u"TCustomSample");
    // An empty class reference reaches ParentName as nullptr, giving "none"; an integer is no
    // class reference and raises.
    EXPECT_EQ(cls->FindMethod(u"ParentName")->Call(o, {TValue()}).AsString(), u"none");
    EXPECT_EQ(cls->FindMethod(u"MetaOf")->Call(o).AsClass(), cls);
    EXPECT_THROW(cls->FindMethod(u"ParentName")->Call(o, {TValue::From(1)}), EInvalidCast);

    // A handler given from outside C++ runs with the method's arguments; none gives nothing.
    QList<QString> senders;
    // The code and data pointers only give the method its two halves; the callable is what runs.
    const TMethod handler(&senders, &sample, [&senders](QList<TValue>& AArgs) {
        senders << ClassName(AArgs.value(0).AsObject());
        return TValue();
    });
    const TRttiMethod* notify = cls->FindMethod(u"Notify");
    EXPECT_EQ(notify->Parameters()[0].ParamType, FindType(u"TNotifyEvent"));
    EXPECT_EQ(notify->Call(o, {TValue::FromMethod(handler, FindType(u"TNotifyEvent"))}).AsInteger(), 1);
    EXPECT_EQ(notify->Call(o, {TValue()}).AsInteger(), 0);
    // One sender only: the empty handler passed second made Notify return 0 without calling
    // anything.
    EXPECT_EQ(senders, QList<QString>{QStringLiteral("TSample")});
}

// nil reaches a method's object parameter, or a property of a class type, only where the
// registration gives nil a meaning; elsewhere the call raises before the C++ function runs, naming
// the member and the parameter.
TEST(ClassRegistry, ObjectParametersTakeNilOnlyWhereTheRegistrationSaysSo)
{
    TLink link;
    TLink other;
    other.Caption = QStringLiteral("öteki");
    const TObjectRef o = TObjectRef::Of(&link);
    const TRttiClass* cls = o.Class();
    ASSERT_NE(cls, nullptr);
    // A nil typed as TLink, so the nil check, not a type check, decides each case.
    const TValue none = TValue::FromObject(TObjectRef(), cls->TypeInfo());
    const TValue some = TValue::FromObject(TObjectRef::Of(&other), cls->TypeInfo());
    const TTypeInfo* links = cls->FindMethod(u"Captions")->Parameters()[0].ParamType;

    // Returns the EArgumentNilException message, or a marker when the call raised nothing.
    const auto raised = [&](auto ACall) {
        try {
            ACall();
        } catch (const EArgumentNilException& e) {
            return e.Message();
        }
        return QStringLiteral("(nothing raised)");
    };
    EXPECT_EQ(raised([&] { cls->FindMethod(u"CaptionOf")->Call(o, {none}); }),
              u"TLink.CaptionOf: argument AOther must not be nil");
    // One nil item is enough to refuse an array whose parameter was not marked AcceptsNil.
    EXPECT_EQ(raised([&] { cls->FindMethod(u"Captions")->Call(o, {TValue::FromObjects(links, {TObjectRef::Of(&other), TObjectRef()})}); }),
              u"TLink.Captions: argument ALinks must not be nil");
    EXPECT_EQ(raised([&] { cls->FindProperty(u"Source")->SetValue(o, none); }), u"TLink.Source: the value must not be nil");
    // A Qt property that the object keeps as a value (a list of lines shown as TStrings) is assigned
    // from the object given, so it needs one too.
    TSample sample;
    sample.SetItems({QStringLiteral("bir")});
    const TRttiProperty* items = FindRttiClass(u"TSample")->FindProperty(u"Items");
    EXPECT_EQ(raised([&] { items->SetValue(TObjectRef::Of(&sample), TValue::FromObject(TObjectRef(), items->PropertyType())); }),
              u"TSample.Items: the value must not be nil");
    // The refused assignment left the list as it was.
    EXPECT_EQ(sample.Items(), QStringList{QStringLiteral("bir")});

    // With objects, and where nil has a meaning, the members run as before.
    EXPECT_EQ(cls->FindMethod(u"CaptionOf")->Call(o, {some}).AsString(), u"öteki");
    EXPECT_EQ(cls->FindMethod(u"Captions")->Call(o, {TValue::FromObjects(links, {TObjectRef::Of(&other)})}).AsString(), u"öteki");
    // An empty list is not nil, so Captions runs and joins nothing.
    EXPECT_EQ(cls->FindMethod(u"Captions")->Call(o, {TValue::FromObjects(links, {})}).AsString(), u"");
    EXPECT_EQ(cls->FindMethod(u"CaptionOr")->Call(o, {none}).AsString(), u"none");
    EXPECT_EQ(cls->FindMethod(u"CaptionOr")->Call(o).AsString(), u"none");
    cls->FindProperty(u"Source")->SetValue(o, some);
    EXPECT_EQ(link.Caption, u"öteki");
    cls->FindProperty(u"Next")->SetValue(o, some);
    EXPECT_EQ(link.Next, &other);
    cls->FindProperty(u"Next")->SetValue(o, none);
    EXPECT_EQ(link.Next, nullptr);
    // Writing a public field runs no code of the class: nil is a value as any other.
    cls->FindField(u"Buddy")->SetValue(o, some);
    EXPECT_EQ(link.Next, &other);
    cls->FindField(u"Buddy")->SetValue(o, none);
    EXPECT_EQ(link.Next, nullptr);

    EXPECT_FALSE(cls->FindMethod(u"CaptionOf")->Parameters()[0].AcceptsNil);
    EXPECT_TRUE(cls->FindMethod(u"CaptionOr")->Parameters()[0].AcceptsNil);
    EXPECT_TRUE(FindRttiClass(u"TSample")->FindMethod(u"Describe")->Parameters()[0].AcceptsNil);
    EXPECT_TRUE(cls->FindProperty(u"Next")->AcceptsNil());
    EXPECT_FALSE(cls->FindProperty(u"Source")->AcceptsNil());
    EXPECT_TRUE(cls->FindField(u"Buddy")->AcceptsNil());
    // A component's owner may be nil.
    EXPECT_TRUE(FindRttiClass(u"TSample")->FindMethod(u"Create")->Parameters()[0].AcceptsNil);
}

TEST(ClassRegistry, FactoriesMakeObjectsByClassName)
{
    const TObjectRef list = FindClass(QStringLiteral("TStringList"))->Create();
    EXPECT_EQ(ClassName(list), u"TStringList");
    Free(list);

    QObject owner;
    // Create is called without an object, like a class method, and its owner is an empty value.
    const TObjectRef sample = FindRttiClass(u"TSample")->FindMethod(u"Create")->Call(TObjectRef(), {TValue()}).AsObject();
    EXPECT_EQ(ClassName(sample), u"TSample");
    Free(sample);
    EXPECT_THROW(FindRttiClass(u"TCustomSample")->Create(), EInvalidOperation);
}

TEST(ClassRegistry, SeededClassTakesItsQtProperties)
{
    TSeeded seeded;
    const TObjectRef o = TObjectRef::Of(&seeded);
    SetPropValue(o, QStringLiteral("Title"), Variant(QStringLiteral("Başlık")));
    EXPECT_EQ(seeded.Title(), u"Başlık");
    // A seeded class publishes TComponent's Name and Tag, then its own Qt property.
    EXPECT_EQ(GetPropNames(o), QStringList({"Name", "Tag", "Title"}));
}

}  // namespace

}  // namespace vt::rtti

#include "rtti_test.moc"
