#pragma once
// The component model of the Delphi class library over QObject.
//
// Ownership. A Delphi component has an owner that frees it, apart from the parent that shows it:
// a form owns every control on it, also those inside panels, and a helper component owns
// the forms it creates whichever widget they sit in. Here any QObject can be given an owner with
// SetOwner: the owner keeps its components in order of ownership (the order the translation walk
// and the form helpers go through) and frees those still alive when it is destroyed. The Qt
// parent stays what shows the widget; a component that goes away (by either road) leaves its
// owner's list at once.
//
// Names and tags. Name is the objectName; Tag is a number kept with the object.
//
// Class names. Parts compare class names as text: ClassName gives the Delphi name of an object's
// class (our own classes are named as in Delphi; Qt's widgets answer as the class library's
// control they stand for, QComboBox as "TComboBox"), and InheritsFrom checks a name against the
// whole chain of ancestors. A class whose class-library ancestors are not those of the control
// its Qt base stands for (a frame is a QFrame, yet no panel) lists them, nearest first, in
// Q_CLASSINFO("VclAncestors", "TCustomFrame TScrollingWinControl TWinControl TControl"); the
// walk stops there. A chain that reaches "TPersistent" without "TComponent" (a collection
// item) gets no "TComponent".

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace vt::vcl {

// The owner of AComponent, or nullptr.
QObject* Owner(const QObject* AComponent);
// Makes AOwner the owner of AComponent (nullptr: no owner); it leaves its former owner's list and
// goes to the end of the new one.
void SetOwner(QObject* AComponent, QObject* AOwner);
// The components AOwner owns, in order of ownership.
QList<QObject*> Components(const QObject* AOwner);
int ComponentCount(const QObject* AOwner);
// The owned component at AIndex; nullptr outside the list.
QObject* ComponentAt(const QObject* AOwner, int AIndex);
// The owned component of that name (without regard to case), or nullptr; an empty name finds
// nothing.
QObject* FindComponent(const QObject* AOwner, const QString& AName);

// Delphi's Name and Tag.
QString Name(const QObject* AComponent);
void SetName(QObject* AComponent, const QString& AName);
qintptr Tag(const QObject* AComponent);
void SetTag(QObject* AComponent, qintptr ATag);

// The Delphi class name of AObject ("TComboBox", "TVTFormHeader"); "TObject" for nullptr.
QString ClassName(const QObject* AObject);
// The Delphi names of AObject's class and its ancestors, most derived first, ending in "TObject".
QStringList ClassChain(const QObject* AObject);
// True when AObject's class is AClassName or derives from it (names without regard to case).
bool InheritsFrom(const QObject* AObject, const QString& AClassName);

// Whether a control stands for a form (a top-level window of its own).
bool IsForm(const QObject* AObject);
// The form a control sits on, or nullptr.
QWidget* GetParentForm(const QObject* AControl);

}  // namespace vt::vcl
