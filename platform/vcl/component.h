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
// class and InheritsFrom checks a name against the whole chain of ancestors, both as the class
// registry (platform/rtti) answers for every object. Our own classes are named as in Delphi; Qt's
// widgets answer as the class library's control they stand for, QComboBox as "TComboBox". A class
// whose class-library ancestors are not those of the control its Qt base stands for (a frame is a
// QFrame, yet no panel) lists them, nearest first, in
// Q_CLASSINFO("VclAncestors", "TCustomFrame TScrollingWinControl TWinControl TControl"). A chain
// that reaches "TPersistent" without "TComponent" (a collection item) gets no "TComponent".
//
// Life cycle. BeginLoading and EndLoading bracket the setting up of a form or frame as the class
// library's reader does: in between the component and those it owns are csLoading; at the end each
// loses the flag and, when its class implements IComponentLifeCycle, hears Loaded (the root
// first, then the owned ones in order). csDesigning marks components a designer works on. An owner
// hears Notification (opInsert, opRemove) for every component put under it or leaving it, and
// passes the news on to the components it owns; FreeNotification asks the same for a component
// that another owner keeps.
#include <QFlags>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace vt::vcl {

// Delphi's TOperation: what a Notification tells.
enum TOperation { opInsert, opRemove };

// Delphi's TComponentState.
enum TComponentStateFlag {
    csLoading = 0x1, csReading = 0x2, csWriting = 0x4, csDestroying = 0x8, csDesigning = 0x10,
    csAncestor = 0x20, csUpdating = 0x40, csFixups = 0x80, csFreeNotification = 0x100, csInline = 0x200,
    csDesignInstance = 0x400
};
Q_DECLARE_FLAGS(TComponentState, TComponentStateFlag)

// Implemented, besides QObject, by a component class that finishes its set-up once loaded or that
// hears of components coming and going (Delphi's virtual Loaded and Notification).
class IComponentLifeCycle {
public:
    // The component's properties are all set (EndLoading); csLoading is already cleared.
    virtual void Loaded() {}
    // AComponent was put under this component's owner or this component (opInsert), or is going
    // (opRemove: freed, or given another owner). By opRemove AComponent may be half destroyed:
    // compare it, do not call it.
    virtual void Notification(QObject* AComponent, TOperation AOperation) {}

protected:
    ~IComponentLifeCycle() = default;
};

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

// Delphi's ComponentState of a component.
TComponentState ComponentState(const QObject* AComponent);
// Marks AComponent and everything it owns (to any depth) csLoading.
void BeginLoading(QObject* AComponent);
// Ends loading: AComponent, then what it owns in order, lose csLoading and hear Loaded.
void EndLoading(QObject* AComponent);
// Delphi's SetDesigning: csDesigning on or off for AComponent and, with AChildren, what it owns.
void SetDesigning(QObject* AComponent, bool AValue, bool AChildren = true);
// Delphi's FreeNotification: AReceiver hears Notification(AComponent, opRemove) when AComponent
// goes, and AComponent hears of AReceiver going; nothing is kept when both have the same owner,
// whose own notification reaches them.
void FreeNotification(QObject* AComponent, QObject* AReceiver);
// Undoes FreeNotification, both ways.
void RemoveFreeNotification(QObject* AComponent, QObject* AReceiver);

// Whether a control stands for a form (a top-level window of its own).
bool IsForm(const QObject* AObject);
// The form a control sits on, or nullptr.
QWidget* GetParentForm(const QObject* AControl);

}  // namespace vt::vcl

Q_DECLARE_OPERATORS_FOR_FLAGS(vt::vcl::TComponentState)
