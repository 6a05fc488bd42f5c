#include "platform/vcl/component.h"

#include "platform/rtti/classregistry.h"

#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace vt::vcl {

namespace {

const char kOwnerProperty[] = "_vt_vcl_owner";
const char kTagProperty[] = "Tag";
const char kOwnedName[] = "_vt_vcl_owned";
const char kStateProperty[] = "_vt_vcl_state";
const char kFreeNotifiesName[] = "_vt_vcl_free_notifies";

// The list of what an owner owns: a hidden child of the owner, so that it goes with the owner and
// frees, as it goes, the components still alive.
class TOwnedComponents : public QObject {
public:
    explicit TOwnedComponents(QObject* owner) : QObject(owner) { setObjectName(QLatin1String(kOwnedName)); }
    ~TOwnedComponents() override
    {
        // The owner is going: it hears nothing more of its components.
        Destroying = true;
        // Last owned first, as Delphi's DestroyComponents does.
        while (!List.isEmpty()) {
            QPointer<QObject> component = List.takeLast();
            if (component) {
                component->setProperty(kOwnerProperty, QVariant());
                delete component.data();
            }
        }
    }

    void Compact()
    {
        List.removeAll(QPointer<QObject>());
    }

    QList<QPointer<QObject>> List;
    bool Destroying = false;
};

// The components a component asked to hear about (FreeNotification), with the links that tell it.
class TFreeNotifies : public QObject {
public:
    explicit TFreeNotifies(QObject* owner) : QObject(owner) { setObjectName(QLatin1String(kFreeNotifiesName)); }

    struct TLink {
        QPointer<QObject> Other;
        QMetaObject::Connection Connection;
    };
    QHash<const QObject*, TLink> Links;
};

template <class T>
T* HiddenChild(const QObject* owner, const char* name, bool create)
{
    if (!owner)
        return nullptr;
    // A widget deleting its children leaves null entries behind in the list while it goes.
    for (QObject* child : owner->children())
        if (child && child->objectName() == QLatin1String(name))
            if (auto* found = dynamic_cast<T*>(child))
                return found;
    return create ? new T(const_cast<QObject*>(owner)) : nullptr;
}

TOwnedComponents* OwnedOf(const QObject* owner, bool create)
{
    return HiddenChild<TOwnedComponents>(owner, kOwnedName, create);
}

// Tells ATarget, then (last first, as Delphi's Notification passes it on) what it owns, of
// AComponent coming or going; a component going is not told of itself.
void Notify(QObject* ATarget, QObject* AComponent, TOperation AOperation)
{
    if (auto* hook = dynamic_cast<IComponentLifeCycle*>(ATarget))
        hook->Notification(AComponent, AOperation);
    const TOwnedComponents* list = OwnedOf(ATarget, false);
    if (!list || list->Destroying)
        return;
    const QList<QObject*> owned = Components(ATarget);
    for (qsizetype i = owned.size() - 1; i >= 0; --i)
        if (owned[i] != AComponent || AOperation == opInsert)
            Notify(owned[i], AComponent, AOperation);
}

void SetState(QObject* AComponent, TComponentState AState)
{
    AComponent->setProperty(kStateProperty, AState ? QVariant(int(AState)) : QVariant());
}

// The component and what it owns, to any depth, each before what it owns.
void CollectOwned(QObject* AComponent, QList<QObject*>& AResult)
{
    AResult.append(AComponent);
    for (QObject* owned : Components(AComponent))
        CollectOwned(owned, AResult);
}

// Makes AReceiver hear of AComponent going.
void Link(QObject* AComponent, QObject* AReceiver)
{
    auto* notifies = HiddenChild<TFreeNotifies>(AComponent, kFreeNotifiesName, true);
    TFreeNotifies::TLink& link = notifies->Links[AReceiver];
    if (link.Other)
        return;
    link.Other = AReceiver;
    link.Connection = QObject::connect(AComponent, &QObject::destroyed, AReceiver,
                                       [AReceiver, AComponent] { Notify(AReceiver, AComponent, opRemove); });
}

void Unlink(QObject* AComponent, QObject* AReceiver)
{
    if (auto* notifies = HiddenChild<TFreeNotifies>(AComponent, kFreeNotifiesName, false)) {
        const auto it = notifies->Links.constFind(AReceiver);
        if (it != notifies->Links.constEnd()) {
            QObject::disconnect(it->Connection);
            notifies->Links.erase(it);
        }
    }
}

}  // namespace

QObject* Owner(const QObject* AComponent)
{
    return AComponent ? AComponent->property(kOwnerProperty).value<QObject*>() : nullptr;
}

void SetOwner(QObject* AComponent, QObject* AOwner)
{
    if (!AComponent || AComponent == AOwner)
        return;
    if (QObject* old = Owner(AComponent)) {
        if (TOwnedComponents* list = OwnedOf(old, false)) {
            list->List.removeAll(QPointer<QObject>(AComponent));
            QObject::disconnect(AComponent, &QObject::destroyed, list, nullptr);
        }
        AComponent->setProperty(kOwnerProperty, QVariant());
        Notify(old, AComponent, opRemove);
    }
    AComponent->setProperty(kOwnerProperty, QVariant());
    if (!AOwner)
        return;
    TOwnedComponents* list = OwnedOf(AOwner, true);
    list->Compact();
    list->List.append(QPointer<QObject>(AComponent));
    AComponent->setProperty(kOwnerProperty, QVariant::fromValue(AOwner));
    // An owned component that goes first leaves the list and its owner hears of it; the owner's
    // own destruction frees the rest.
    QObject::connect(
        AComponent, &QObject::destroyed, list,
        [list, AComponent] {
            list->Compact();
            if (!list->Destroying)
                Notify(list->parent(), AComponent, opRemove);
        },
        Qt::DirectConnection);
    Notify(AOwner, AComponent, opInsert);
}

QList<QObject*> Components(const QObject* AOwner)
{
    QList<QObject*> result;
    if (const TOwnedComponents* list = OwnedOf(AOwner, false)) {
        for (const QPointer<QObject>& c : list->List)
            if (c)
                result.append(c.data());
    }
    return result;
}

int ComponentCount(const QObject* AOwner)
{
    const TOwnedComponents* list = OwnedOf(AOwner, false);
    if (!list)
        return 0;
    return int(std::count_if(list->List.cbegin(), list->List.cend(), [](const QPointer<QObject>& c) { return !c.isNull(); }));
}

QObject* ComponentAt(const QObject* AOwner, int AIndex)
{
    // One walk of the list, without a copy: a component being destroyed is no longer counted.
    const TOwnedComponents* list = OwnedOf(AOwner, false);
    if (!list || AIndex < 0)
        return nullptr;
    for (const QPointer<QObject>& c : list->List)
        if (c && AIndex-- == 0)
            return c.data();
    return nullptr;
}

QObject* FindComponent(const QObject* AOwner, const QString& AName)
{
    if (AName.isEmpty())
        return nullptr;
    for (QObject* c : Components(AOwner))
        if (c->objectName().compare(AName, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

QString Name(const QObject* AComponent)
{
    return AComponent ? AComponent->objectName() : QString();
}

void SetName(QObject* AComponent, const QString& AName)
{
    if (AComponent)
        AComponent->setObjectName(AName);
}

qintptr Tag(const QObject* AComponent)
{
    return AComponent ? AComponent->property(kTagProperty).value<qintptr>() : 0;
}

void SetTag(QObject* AComponent, qintptr ATag)
{
    if (AComponent)
        AComponent->setProperty(kTagProperty, QVariant::fromValue(ATag));
}

QStringList ClassChain(const QObject* AObject)
{
    const rtti::TRttiClass* cls = rtti::TObjectRef::Of(AObject).Class();
    return cls ? cls->ClassChain() : QStringList{QStringLiteral("TObject")};
}

QString ClassName(const QObject* AObject)
{
    return rtti::ClassName(rtti::TObjectRef::Of(AObject));
}

bool InheritsFrom(const QObject* AObject, const QString& AClassName)
{
    return rtti::InheritsFrom(rtti::TObjectRef::Of(AObject), AClassName);
}

TComponentState ComponentState(const QObject* AComponent)
{
    return AComponent ? TComponentState::fromInt(AComponent->property(kStateProperty).toInt()) : TComponentState();
}

void BeginLoading(QObject* AComponent)
{
    if (!AComponent)
        return;
    QList<QObject*> all;
    CollectOwned(AComponent, all);
    for (QObject* c : all)
        SetState(c, ComponentState(c) | csLoading);
}

void EndLoading(QObject* AComponent)
{
    if (!AComponent)
        return;
    QList<QPointer<QObject>> all;
    {
        QList<QObject*> found;
        CollectOwned(AComponent, found);
        for (QObject* c : found)
            all.append(c);
    }
    // Each hears Loaded in turn, with those after it still loading, as the class library's reader
    // does; a component a Loaded frees is skipped.
    for (const QPointer<QObject>& c : all) {
        if (!c)
            continue;
        SetState(c, ComponentState(c) & ~TComponentState(csLoading));
        if (auto* hook = dynamic_cast<IComponentLifeCycle*>(c.data()))
            hook->Loaded();
    }
}

void SetDesigning(QObject* AComponent, bool AValue, bool AChildren)
{
    if (!AComponent)
        return;
    const TComponentState state = ComponentState(AComponent);
    SetState(AComponent, AValue ? state | csDesigning : state & ~TComponentState(csDesigning));
    if (AChildren)
        for (QObject* owned : Components(AComponent))
            SetDesigning(owned, AValue, true);
}

void FreeNotification(QObject* AComponent, QObject* AReceiver)
{
    if (!AComponent || !AReceiver || AComponent == AReceiver)
        return;
    if (Owner(AComponent) && Owner(AComponent) == Owner(AReceiver))
        return;
    Link(AComponent, AReceiver);
    Link(AReceiver, AComponent);
    SetState(AComponent, ComponentState(AComponent) | csFreeNotification);
}

void RemoveFreeNotification(QObject* AComponent, QObject* AReceiver)
{
    if (!AComponent || !AReceiver)
        return;
    Unlink(AComponent, AReceiver);
    Unlink(AReceiver, AComponent);
}

bool IsForm(const QObject* AObject)
{
    const auto* widget = qobject_cast<const QWidget*>(AObject);
    return widget && (widget->isWindow() || InheritsFrom(widget, QStringLiteral("TCustomForm")));
}

QWidget* GetParentForm(const QObject* AControl)
{
    for (auto* w = qobject_cast<QWidget*>(const_cast<QObject*>(AControl)); w; w = w->parentWidget())
        if (IsForm(w))
            return w;
    return nullptr;
}

}  // namespace vt::vcl
