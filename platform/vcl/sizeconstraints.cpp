/*
 * Holds a control's smallest and largest width and height, and turns them into the widget's Qt
 * minimum and maximum sizes. Each setter clamps its value to zero or more and emits changed only
 * on a real change. Apply subtracts the given frame from each limit, and 0 lifts the limit.
 * Constraints finds the object among the control's direct children by its fixed object name. On
 * first use it makes one, wired to reapply itself on each change, while forms hand out their own.
 */
#include "platform/vcl/sizeconstraints.h"

#include "platform/vcl/form.h"

#include <QWidget>

#include <algorithm>

namespace vt::vcl {

namespace {

// The object name by which FindConstraints tells the constraints apart from the control's other
// children.
const char kConstraintsName[] = "_vt_vcl_constraints";

}  // namespace

TSizeConstraints::TSizeConstraints(QWidget* AControl) : QObject(AControl), FControl(AControl)
{
    setObjectName(QLatin1String(kConstraintsName));
}

void TSizeConstraints::Set(int& AField, int AValue)
{
    AValue = std::max(AValue, 0);
    if (AField == AValue)
        return;
    AField = AValue;
    emit changed();
}

void TSizeConstraints::SetMaxHeight(int AValue)
{
    Set(FMaxHeight, AValue);
}

void TSizeConstraints::SetMaxWidth(int AValue)
{
    Set(FMaxWidth, AValue);
}

void TSizeConstraints::SetMinHeight(int AValue)
{
    Set(FMinHeight, AValue);
}

void TSizeConstraints::SetMinWidth(int AValue)
{
    Set(FMinWidth, AValue);
}

void TSizeConstraints::Apply(const QSize& AFrame) const
{
    if (!FControl)
        return;
    auto inside = [](int limit, int frame) { return std::max(limit - frame, 0); };
    const int dw = std::max(AFrame.width(), 0);
    const int dh = std::max(AFrame.height(), 0);
    FControl->setMinimumSize(FMinWidth > 0 ? inside(FMinWidth, dw) : 0, FMinHeight > 0 ? inside(FMinHeight, dh) : 0);
    // The maximum never falls below the minimum just set. With a zero frame, MinWidth 400 and
    // MaxWidth 300 both become 400. MaxWidth 300 with a frame 20 wide gives 280.
    FControl->setMaximumSize(FMaxWidth > 0 ? std::max(inside(FMaxWidth, dw), FControl->minimumWidth()) : QWIDGETSIZE_MAX,
                             FMaxHeight > 0 ? std::max(inside(FMaxHeight, dh), FControl->minimumHeight())
                                            : QWIDGETSIZE_MAX);
}

TSizeConstraints* FindConstraints(const QWidget* AControl)
{
    if (!AControl)
        return nullptr;
    return AControl->findChild<TSizeConstraints*>(QLatin1String(kConstraintsName), Qt::FindDirectChildrenOnly);
}

TSizeConstraints* Constraints(QWidget* AControl)
{
    if (!AControl)
        return nullptr;
    if (auto* form = qobject_cast<TForm*>(AControl))
        return form->Constraints();
    if (TSizeConstraints* own = FindConstraints(AControl))
        return own;
    auto* made = new TSizeConstraints(AControl);
    QObject::connect(made, &TSizeConstraints::changed, made, [made] { made->Apply(); });
    return made;
}

}  // namespace vt::vcl
