/*
 * Resolves member paths from scripts against objects through run-time type information.
 * ParseScriptArguments and ParseScriptArgument turn argument text into Variants.
 * EvaluateMemberPath walks a dotted path and then reads, assigns or calls its last member.
 * ReadMember serves both the walk and the final read, and MemberPathResult turns the resulting
 * value into a Variant.
 */
#include "vtlib/script/memberpath.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtti/classregistry.h"
#include "platform/rtti/rtticlass.h"

#include <algorithm>

namespace vt {

namespace {

// Delphi's TValue counts a nil object as empty.
bool IsEmptyValue(const rtti::TValue& AValue)
{
    return AValue.IsEmpty() || (AValue.IsObject() && AValue.AsObject().IsNil());
}

// The member of that name read: the readable property, then the field, then the method called
// without arguments; the first result that is not empty (and, with AObjectOnly, an object).
rtti::TValue ReadMember(const rtti::TObjectRef& AObject, const QString& AName, bool AObjectOnly)
{
    const rtti::TRttiClass* cls = AObject.Class();
    // A nil object has no class, so every read on it gives an empty value.
    if (!cls)
        return rtti::TValue();
    auto usable = [AObjectOnly](const rtti::TValue& v) { return !IsEmptyValue(v) && (!AObjectOnly || v.IsObject()); };
    // An empty result, or a non-object one when AObjectOnly is set, falls through to the next kind
    // instead of ending the search, so a field can answer when a property of that name reads nil.
    if (const rtti::TRttiProperty* p = cls->FindProperty(AName); p && p->IsReadable())
        if (rtti::TValue v = p->GetValue(AObject); usable(v))
            return v;
    if (const rtti::TRttiProperty* f = cls->FindField(AName))
        if (rtti::TValue v = f->GetValue(AObject); usable(v))
            return v;
    if (const rtti::TRttiMethod* m = cls->FindMethod(AName))
        if (rtti::TValue v = m->Call(AObject); usable(v))
            return v;
    return rtti::TValue();
}

QString WithoutFirst(const QString& AText, QChar AChar)
{
    return AText.startsWith(AChar) ? AText.mid(1) : AText;
}

QString WithoutLast(const QString& AText, QChar AChar)
{
    return AText.endsWith(AChar) ? AText.chopped(1) : AText;
}

}  // namespace

Variant ParseScriptArgument(const QString& AText)
{
    const QString text = AText.trimmed();
    // Only digits and points count as numeric, so "-5" stays the text "-5". "42" becomes a 64-bit
    // whole, while "2.5" fails that step and goes to TryStrToFloat under the current format
    // settings.
    const bool numeric = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit() || c == u'.'; });
    if (numeric) {
        bool ok = false;
        const qint64 whole = text.toLongLong(&ok);
        if (ok)
            return Variant(static_cast<long long>(whole));
        double number = 0;
        if (TryStrToFloat(text, number, FormatSettings()))
            return Variant(number);
    }
    const QString upper = text.toUpper();
    if (upper == u"TRUE" || upper == u"FALSE")
        return Variant(upper == u"TRUE");
    // One quote is taken off each end, single quotes before double ones: "'x'" gives x.
    QString value = WithoutLast(WithoutFirst(text, u'\''), u'\'');
    value = WithoutLast(WithoutFirst(value, u'"'), u'"');
    return Variant(value);
}

QList<Variant> ParseScriptArguments(const QString& AText, TMemberPathKind AKind)
{
    QList<Variant> args;
    // The trailing ";" goes first, so "f(1);" and "x := 2;" read like their bare forms.
    QString text = WithoutLast(AText.trimmed(), u';');
    if (AKind == mpAssign) {
        const qsizetype at = text.indexOf(QLatin1String(":="));
        args.append(ParseScriptArgument(at >= 0 ? text.mid(at + 2) : text));
    } else if (AKind == mpCall) {
        // For "(1,'a')" the brackets come off the ends and the rest splits on commas into 1 and a;
        // "()" gives no arguments.
        text = WithoutLast(WithoutFirst(text, u'('), u'(');
        text = WithoutLast(WithoutFirst(text, u')'), u')');
        if (!text.trimmed().isEmpty())
            for (const QString& part : text.split(QLatin1Char(',')))
                args.append(ParseScriptArgument(part));
    }
    return args;
}

rtti::TValue EvaluateMemberPath(const rtti::TObjectRef& AObject, const QString& APath)
{
    rtti::TObjectRef current = AObject;
    QString path = APath;
    // Each ")." ends a call whose result becomes the object for the rest: "a.f(1).b" evaluates
    // "a.f(1)" on current, then b on its result. A nil result carries on with a nil object, and a
    // non-object result raises the cast error.
    for (qsizetype at = path.indexOf(QLatin1String(").")); at >= 0; at = path.indexOf(QLatin1String(")."))) {
        const rtti::TValue step = EvaluateMemberPath(current, path.left(at + 1));
        if (IsEmptyValue(step))
            current = rtti::TObjectRef();
        else if (!step.IsObject())
            throw EInvalidCast(QStringLiteral("Invalid class typecast"));
        else
            current = step.AsObject();
        path = path.mid(at + 2);
    }

    path = path.trimmed();
    TMemberPathKind kind = mpRead;
    QString argText;
    // An assignment takes the whole rest as its value, parentheses included: 'a(b)' is a text.
    const qsizetype assign = path.indexOf(QLatin1String(":="));
    const qsizetype paren = path.indexOf(QLatin1Char('('));
    // Whichever of ":=" and "(" comes first picks the kind: "x := f(1)" is an assignment, "f(a :=
    // b)" a call.
    if (assign >= 0 && (paren < 0 || assign < paren)) {
        kind = mpAssign;
        argText = path.mid(assign);
        path = path.left(assign);
    } else if (paren >= 0) {
        kind = mpCall;
        argText = path.mid(paren);
        path = path.left(paren);
    }
    const QList<Variant> args = ParseScriptArguments(argText.trimmed(), kind);

    QStringList names = path.split(QLatin1Char('.'));
    for (QString& name : names)
        name = name.trimmed();
    const QString last = names.takeLast();
    // A name that gives no object is skipped and the walk stays where it is, so "a.missing.b"
    // reads b on a.
    for (const QString& name : names)
        if (const rtti::TValue v = ReadMember(current, name, true); !IsEmptyValue(v))
            current = v.AsObject();

    const rtti::TRttiClass* cls = current.Class();
    switch (kind) {
    case mpRead: return ReadMember(current, last, false);
    case mpAssign:
        // Only a writable property takes the value, and an assignment always yields an empty
        // value.
        if (const rtti::TRttiProperty* p = cls ? cls->FindProperty(last) : nullptr; p && p->IsWritable())
            p->SetValue(current, rtti::TValue::FromVariant(args.value(0)));
        return rtti::TValue();
    case mpCall:
        // "f()" leaves no arguments, so it yields an empty value without calling anything.
        if (args.isEmpty())
            return rtti::TValue();
        if (const rtti::TRttiMethod* m = cls ? cls->FindMethod(last) : nullptr) {
            QList<rtti::TValue> values;
            for (const Variant& a : args)
                values.append(rtti::TValue::FromVariant(a));
            return m->Invoke(current, values);
        }
        return rtti::TValue();
    }
    return rtti::TValue();
}

Variant MemberPathResult(const rtti::TValue& AValue)
{
    // Character and string kinds become text and floats doubles; every other kind, objects
    // included, gives an empty Variant.
    switch (AValue.Kind()) {
    case rtti::tkInteger:
    case rtti::tkInt64: return Variant(static_cast<long long>(AValue.AsInt64()));
    case rtti::tkChar:
    case rtti::tkWChar:
    case rtti::tkString:
    case rtti::tkLString:
    case rtti::tkWString:
    case rtti::tkUString: return Variant(AValue.AsString());
    case rtti::tkFloat: return Variant(AValue.AsExtended());
    default: return Variant();
    }
}

}  // namespace vt
