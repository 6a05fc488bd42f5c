#include "platform/vcl/action.h"

#include "platform/vcl/actionlist.h"
#include "platform/vcl/component.h"
#include "platform/vcl/handleexception.h"

namespace vt::vcl {

TAction::TAction(QObject* AOwner)
{
    if (AOwner)
        SetOwner(this, AOwner);
    // A shortcut pressed on the form is the action's business alone.
    setShortcutContext(Qt::WindowShortcut);
    connect(this, &QAction::triggered, this, [this] { CallEventHandler([this] { Execute(); }); });
}

TAction::~TAction()
{
    if (FActionList)
        FActionList->RemoveAction(this);
}

void TAction::SetImageIndex(int AValue)
{
    if (AValue == FImageIndex)
        return;
    FImageIndex = AValue;
    emit imageIndexChanged();
}

void TAction::SetShortCut(int AValue)
{
    FShortCut = TShortCut(AValue);
    setShortcut(ShortCutToKeySequence(FShortCut));
}

TActionList* TAction::ActionList() const
{
    return FActionList;
}

void TAction::SetActionList(TActionList* AValue)
{
    if (AValue == FActionList)
        return;
    if (FActionList)
        FActionList->RemoveAction(this);
    if (AValue)
        AValue->AddAction(this);
}

bool TAction::Execute()
{
    if (!isEnabled() || !OnExecute)
        return false;
    OnExecute(*this);
    return true;
}

}  // namespace vt::vcl
