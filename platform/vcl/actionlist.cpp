#include "platform/vcl/actionlist.h"

#include "platform/vcl/action.h"
#include "platform/vcl/component.h"
#include "platform/vcl/imagelist.h"

#include <QDynamicPropertyChangeEvent>
#include <QWidget>

namespace vt::vcl {

TActionList::TActionList(QObject* AOwner)
{
    if (AOwner)
        SetOwner(this, AOwner);
    Attach();
}

TActionList::~TActionList()
{
    for (TAction* action : FActions) {
        action->FActionList = nullptr;
        if (FAttachedTo)
            FAttachedTo->removeAction(action);
    }
}

void TActionList::AddAction(TAction* AAction)
{
    if (!AAction || FActions.contains(AAction))
        return;
    if (AAction->FActionList)
        AAction->FActionList->RemoveAction(AAction);
    FActions.append(AAction);
    AAction->FActionList = this;
    if (FAttachedTo)
        FAttachedTo->addAction(AAction);
}

void TActionList::RemoveAction(TAction* AAction)
{
    if (!FActions.removeOne(AAction))
        return;
    AAction->FActionList = nullptr;
    if (FAttachedTo)
        FAttachedTo->removeAction(AAction);
}

TAction* TActionList::Actions(int AIndex) const
{
    return AIndex >= 0 && AIndex < FActions.size() ? FActions[AIndex] : nullptr;
}

TAction* TActionList::FindAction(const QString& AName) const
{
    for (TAction* action : FActions)
        if (!AName.isEmpty() && action->objectName().compare(AName, Qt::CaseInsensitive) == 0)
            return action;
    return nullptr;
}

QWidget* TActionList::Form() const
{
    QObject* owner = Owner(this);
    if (!owner)
        owner = parent();
    auto* widget = qobject_cast<QWidget*>(owner);
    if (!widget)
        return nullptr;
    QWidget* form = GetParentForm(widget);
    return form ? form : widget->window();
}

void TActionList::Attach()
{
    QWidget* form = Form();
    if (form == FAttachedTo)
        return;
    for (TAction* action : FActions) {
        if (FAttachedTo)
            FAttachedTo->removeAction(action);
        if (form)
            form->addAction(action);
    }
    FAttachedTo = form;
}

bool TActionList::event(QEvent* AEvent)
{
    // A new owner (or Qt parent) may put the list on another form.
    if (AEvent->type() == QEvent::DynamicPropertyChange || AEvent->type() == QEvent::ParentChange)
        Attach();
    return QObject::event(AEvent);
}

}  // namespace vt::vcl
