#pragma once
// Published properties by their class-library names over Qt objects, so that one walk can read and
// write the texts of any control: the translation engine, the form helpers and the script host set
// "Caption", "Hint", "Items" and the like without knowing the control's class.
//
// The class registry (platform/rtti) answers which properties a class publishes: our own classes'
// capitalised Q_PROPERTYs and members their descriptions add, and on Qt's own widgets the
// counterparts the component layer describes on the class-library ancestors they stand for
// (vclregistry.cpp): "Caption" is a button's or label's text, a group box's title, an action's
// text, a menu's title, a form's window title; "Hint" the tool tip; "TextHint" the placeholder;
// "Text" an edit's or memo's text, an editable combo's text; "SimpleText" a status bar's message;
// "ItemIndex" a combo's or list box's current row; "Items" and "Lines" their string lists;
// "Checked", "Visible", "Enabled" (the control's own flags), "Font", "Left", "Top", "Width",
// "Height"; "Name" and "Tag" on every component. Names are compared without regard to ASCII case,
// as Delphi compares them; Qt's own property names are never published.
//
// These functions speak Qt's types: a string list reads as a QStringList, a font as a QFont, an
// object as a QObject*, an enumeration or set as its ordinal or bits. rtti/typinfo.h gives the
// class library's own forms.

#include "platform/rtti/rttitypes.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace vt::vcl {

// Delphi's EPropertyError: "Property X does not exist" and the like.
using rtti::EPropertyError;

// The object has the property.
bool HasProperty(const QObject* AObject, const QString& AName);
// The published property names of the object (its class's own and the counterparts it has).
QStringList PropertyNames(const QObject* AObject);
// The value; raises EPropertyError for a property the object does not have.
QVariant GetPropValue(const QObject* AObject, const QString& AName);
// Sets the value; raises EPropertyError for a property the object does not have or cannot take
// (a read-only one: "Property X cannot be set").
void SetPropValue(QObject* AObject, const QString& AName, const QVariant& AValue);
// The value as text.
QString GetStrProp(const QObject* AObject, const QString& AName);
void SetStrProp(QObject* AObject, const QString& AName, const QString& AValue);
// An object-valued property ("BoundLabel"), or nullptr when it is empty.
QObject* GetObjectProp(const QObject* AObject, const QString& AName);

// A string-list property ("Items", "Lines", "Hints") of one object, read and written item by
// item in place. Invalid when the object has no such list.
class TStringsRef {
public:
    TStringsRef() = default;
    bool IsValid() const { return bool(FGet); }
    int Count() const;
    QString Strings(int AIndex) const;
    void SetStrings(int AIndex, const QString& AValue);
    QStringList ToStringList() const;
    void Assign(const QStringList& AValue);

private:
    friend TStringsRef GetStringsProp(QObject* AObject, const QString& AName);
    std::function<QStringList()> FGet;
    std::function<void(int, const QString&)> FSetItem;
    std::function<void(const QStringList&)> FSetAll;
};

// The string-list property AName of AObject; invalid when it has none.
TStringsRef GetStringsProp(QObject* AObject, const QString& AName);

}  // namespace vt::vcl
