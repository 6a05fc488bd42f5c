// The component layer through the class registry alone: a form with every control, its data set
// and fields walked, read, written and handled by name, and one class answer for every class.

#include "platform/vcl/tests/everycontrol.h"

#include "platform/db/dbrtti.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtti/typinfo.h"
#include "platform/vcl/button.h"
#include "platform/vcl/component.h"
#include "platform/vcl/font.h"
#include "platform/vcl/properties.h"
#include "platform/vcl/slabel.h"
#include "tests/support/registrycheck.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace vt::vcl {
namespace {

using rtti::TObjectRef;
using rtti::TValue;

// The form, what it owns (going into the frame), the data set, its source and its fields.
QList<TObjectRef> EveryObject(test::TEveryControlForm& AEvery)
{
    // The form goes in first, so the list holds at least this one entry even when the form owns
    // nothing.
    QList<TObjectRef> objects{TObjectRef::Of(AEvery.Form.get())};
    // A depth-first walk: each owned component is appended before the components it owns, so a
    // frame's children come straight after the frame. The lambda is held in a std::function so it
    // can call itself through the captured reference.
    std::function<void(QObject*)> walk = [&](QObject* owner) {
        for (QObject* c : Components(owner)) {
            objects.append(TObjectRef::Of(c));
            walk(c);
        }
    };
    walk(AEvery.Form.get());
    // The table is added through a db::TDataSet pointer, not through its own type.
    objects.append(TObjectRef::Of(static_cast<db::TDataSet*>(&AEvery.Table)));
    objects.append(TObjectRef::Of(&AEvery.Source));
    // One entry per field of the table, in the order Fields() returns them.
    for (db::TField* field : AEvery.Table.Fields())
        objects.append(TObjectRef::Of(field));
    return objects;
}

TEST(ClassRegistry, WalksEveryPublishedPropertyOfAFormItsDataSetAndFields)
{
    test::TEveryControlForm every;
    const QList<TObjectRef> objects = EveryObject(every);
    // A floor of 30 covers the form, its component tree, the table, its source and its fields, and
    // fails if the walk stopped early.
    ASSERT_GE(objects.size(), 30);
    QStringList classes;
    int read = 0;
    for (const TObjectRef& object : objects) {
        const rtti::TRttiClass* cls = object.Class();
        // Every walked object must map to a registered class. ASSERT ends the test here instead of
        // going on to dereference null below.
        ASSERT_NE(cls, nullptr);
        classes.append(cls->Name());
        // SCOPED_TRACE tags each failure in this iteration with the class name, and the trace
        // inside the inner loop adds the property name, so a failing read names both.
        SCOPED_TRACE(cls->Name().toStdString());
        // Every class in the walk must publish at least one property.
        EXPECT_FALSE(cls->PublishedProperties().isEmpty());
        for (const rtti::TRttiProperty* p : cls->PublishedProperties()) {
            SCOPED_TRACE(p->Name().toStdString());
            ASSERT_NE(p->PropertyType(), nullptr);
            // The value read through the typed property must have the kind the property declares.
            const TValue value = p->GetValue(object);
            EXPECT_EQ(value.Kind(), p->Kind());
            // Events cannot be turned into a Variant, so GetPropValue must throw
            // EPropertyConvertError for them and must succeed for every other property.
            if (p->IsEvent())
                EXPECT_THROW(rtti::GetPropValue(object, p->Name()), rtti::EPropertyConvertError);
            else
                EXPECT_NO_THROW(rtti::GetPropValue(object, p->Name()));
            // Counts every published property read, events included, over all objects.
            ++read;
        }
    }
    EXPECT_GT(read, 400);
    // Each of these class names must appear at least once among the walked objects. The streamed
    // name tells which one is missing.
    for (const char* name : {"TForm", "TsPanel", "TFrame", "TsLabel", "TsComboBox", "TDBGrid", "TsBitBtn", "TMenuItem",
                             "TActionList", "TImageList", "TTimer", "TMemTable", "TDataSource", "TStringField",
                             "TIntegerField"})
        EXPECT_TRUE(classes.contains(QLatin1String(name))) << name;

    // A few written by name, by the class library's rules.
    const auto find = [&](const char* name) { return TObjectRef::Of(FindComponent(every.Form.get(), QLatin1String(name))); };
    // Caption set by name on the form must reach the Qt window title, which is checked below.
    rtti::SetPropValue(TObjectRef::Of(every.Form.get()), QStringLiteral("Caption"), Variant(QStringLiteral("Bütün denetimler")));
    rtti::SetPropValue(find("ComboSIRA1"), QStringLiteral("ItemIndex"), Variant(0));
    rtti::SetPropValue(find("CheckDSA"), QStringLiteral("Checked"), Variant(true));
    // An enum property is set from its identifier string and reads back as the same string.
    rtti::SetPropValue(find("Header"), QStringLiteral("Align"), Variant(QStringLiteral("alBottom")));
    // Fields are written by name the same way as controls, here DisplayLabel of the NAME field.
    rtti::SetPropValue(TObjectRef::Of(every.Table.FieldByName(QStringLiteral("NAME"))), QStringLiteral("DisplayLabel"),
                       Variant(QStringLiteral("Ad")));
    EXPECT_EQ(every.Form->windowTitle(), QStringLiteral("Bütün denetimler"));
    EXPECT_EQ(qobject_cast<QComboBox*>(find("ComboSIRA1").AsQObject())->currentIndex(), 0);
    EXPECT_EQ(rtti::GetPropValue(find("CheckDSA"), QStringLiteral("Checked")), Variant(true));
    EXPECT_EQ(rtti::GetPropValue(find("Header"), QStringLiteral("Align")), Variant(QStringLiteral("alBottom")));
    EXPECT_EQ(every.Table.FieldByName(QStringLiteral("NAME"))->DisplayLabel(), QStringLiteral("Ad"));

    // Fonts and lists are objects: Font.Size and Items.Add reach the control.
    const TObjectRef font = rtti::GetProp(find("LabelAdi"), QStringLiteral("Font")).AsObject();
    // SetProp takes a TValue directly, while SetPropValue on the next line goes through a Variant.
    // Style takes a set written in bracket notation.
    rtti::SetProp(font, QStringLiteral("Size"), TValue::From(15));
    rtti::SetPropValue(font, QStringLiteral("Style"), Variant(QStringLiteral("[fsBold]")));
    // The Font object is the label's own, so changes through it show in the widget's QFont: size
    // 15 and bold.
    EXPECT_EQ(qobject_cast<QWidget*>(find("LabelAdi").AsQObject())->font().pointSize(), 15);
    EXPECT_TRUE(qobject_cast<QWidget*>(find("LabelAdi").AsQObject())->font().bold());
    const TObjectRef items = rtti::GetProp(find("ListBox1"), QStringLiteral("Items")).AsObject();
    // Methods are called by name through the class. Add on the Items list appends one string and
    // the count becomes 3, so the list box started with two items.
    items.Class()->FindMethod(u"Add")->Call(items, {TValue::From("Her ikisi")});
    EXPECT_EQ(GetStringsProp(find("ListBox1").AsQObject(), QStringLiteral("Items")).Count(), 3);
}

TEST(ClassRegistry, HandlersAssignedByNameFireAndTheOldOnesComeBack)
{
    test::TEveryControlForm every;
    auto* ok = qobject_cast<TButton*>(FindComponent(every.Form.get(), QStringLiteral("ButtonTamam")));
    const TObjectRef button = TObjectRef::Of(ok);
    int own = 0;
    // The button's own C++ handler must be set aside while the handler assigned by name is in
    // place, and must come back afterwards.
    ok->OnClick = [&](TButton&) { ++own; };

    QStringList heard;
    int code = 0;
    // The first two arguments fill the method's two halves, which BothHalvesSet and the equality
    // check below look at. The lambda receives the call's arguments as a list, with args[0] being
    // the sender.
    const rtti::TMethod handler(&code, every.Form.get(), [&](QList<TValue>& args) {
        heard.append(rtti::ClassName(args[0].AsObject()) + QLatin1Char(':') + Name(args[0].AsObject().AsQObject()));
        return TValue();
    });
    // SetMethodProp returns the previous handler. The own lambda comes back as a method with both
    // halves set, so it can be put back later.
    const rtti::TMethod old = rtti::SetMethodProp(button, QStringLiteral("OnClick"), handler);
    EXPECT_TRUE(old.BothHalvesSet());
    // The click reaches only the new handler, which records "class:name" of the sender; own stays
    // 0.
    ok->Click();
    EXPECT_EQ(heard, QStringList({"TButton:ButtonTamam"}));
    EXPECT_EQ(own, 0);
    // Reading the property back gives a method equal to the one assigned.
    EXPECT_TRUE(rtti::GetMethodProp(button, QStringLiteral("OnClick")) == handler);
    // Assigning the saved method restores the own handler: the next click raises own to 1 and
    // heard keeps its single entry.
    rtti::SetMethodProp(button, QStringLiteral("OnClick"), old);
    ok->Click();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(heard.size(), 1);

    // A field's text handler answers through its var parameter.
    const TObjectRef city = TObjectRef::Of(every.Table.FieldByName(QStringLiteral("CITY")));
    // args[0] is the field and args[1] the var text. Writing args[1] sets what DisplayText
    // returns, so the value Ankara shows as "<Ankara>".
    rtti::SetMethodProp(city, QStringLiteral("OnGetText"), rtti::TMethod(&code, &every.Table, [](QList<TValue>& args) {
                            args[1] = TValue::From(QStringLiteral("<%1>").arg(args[0].AsObject().As<db::TField>()->AsString()));
                            return TValue();
                        }));
    EXPECT_EQ(every.Table.FieldByName(QStringLiteral("CITY"))->DisplayText(), QStringLiteral("<Ankara>"));

    // The form's close question: a var Boolean answered from outside keeps the form open.
    const TObjectRef form = TObjectRef::Of(every.Form.get());
    // args[1] is the var Boolean. Setting it to false makes Close leave the form visible.
    rtti::SetMethodProp(form, QStringLiteral("OnCloseQuery"), rtti::TMethod(&code, &every.Table, [](QList<TValue>& args) {
                            args[1] = TValue::From(false);
                            return TValue();
                        }));
    // The form must be shown first; otherwise isHidden would be true whether or not the close was
    // refused.
    every.Form->show();
    every.Form->Close();
    EXPECT_FALSE(every.Form->isHidden());
}

TEST(ClassRegistry, ClassNameAndInheritsFromAgreeForEveryRegisteredClass)
{
    // The helper checks that ClassName and InheritsFrom agree for the registered classes, and the
    // count it returns must exceed 60.
    EXPECT_GT(vt::test::ExpectOneClassAnswerForEveryClass(), 60);
}

TEST(ClassRegistry, QtWidgetsStandForTheirClassLibraryControls)
{
    QComboBox combo;
    TsLabel label;
    const TObjectRef c = TObjectRef::Of(&combo);
    // A plain QComboBox reports TComboBox from unit StdCtrls. Items is published for it, but Style
    // is not.
    EXPECT_EQ(rtti::ClassName(c), u"TComboBox");
    EXPECT_EQ(c.Class()->UnitName(), u"StdCtrls");
    EXPECT_TRUE(rtti::IsPublishedProp(c, QStringLiteral("Items")));
    EXPECT_FALSE(rtti::IsPublishedProp(c, QStringLiteral("Style")));  // a member of our TsComboBox only
    EXPECT_EQ(rtti::ClassName(TObjectRef::Of(&label)), u"TsLabel");
    // ClassChain lists the class and then its ancestors. Only the first four are checked for
    // TsLabel.
    EXPECT_EQ(TObjectRef::Of(&label).Class()->ClassChain().mid(0, 4),
              QStringList({"TsLabel", "TLabel", "TCustomLabel", "TGraphicControl"}));
}

}  // namespace
}  // namespace vt::vcl
