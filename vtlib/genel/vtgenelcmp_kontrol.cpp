// The control family of TVtGenelCmp.
#include "vtlib/genel/vtgenelcmp_kontrol.h"

#include "vtlib/core/helpers/utils_ui.h"
#include "vtlib/genel/vtgenelcmp.h"

#include "platform/rtti/classbuilder.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/color.h"
#include "platform/vcl/component.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/font.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/properties.h"
#include "platform/vcl/sgauge.h"
#include "platform/vcl/sskinmanager.h"
#include "platform/vcl/sstatusbar.h"
#include "platform/vcl/tabsheet.h"
#include "platform/vcl/toolbar.h"
#include "platform/vcl/toolbutton.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace vt {

namespace genel {

// One character is always dropped before the first measurement, so a caption that already fits
// still loses its last character. Callers therefore pass only captions that are too wide. An empty
// caption gives "..".
QString KisaBaslik(const QString& ACaption, int AWidth, const std::function<int(const QString&)>& AMeasure)
{
    static const QString dots = QStringLiteral("..");
    QString text = ACaption;
    do {
        // Trimming after each chop means no space is left before the dots. For example, "Yeni
        // Kayıt" shortened to "Yeni " becomes "Yeni..".
        text.chop(1);
        text = text.trimmed();
    } while (!text.isEmpty() && AMeasure(text + dots) > AWidth);
    return text + dots;
}

}  // namespace genel

namespace {

// The component that shows AComponent (Delphi's GetParentComponent): a control's parent, a menu
// item's parent item, an action's list; nullptr for a window and anything else.
QObject* ParentComponent(QObject* AComponent)
{
    // A top-level widget has no parent component, and that ends the walks of the two
    // ComponentParentBul methods.
    if (auto* control = qobject_cast<QWidget*>(AComponent))
        return control->isWindow() ? nullptr : control->parentWidget();
    if (auto* item = qobject_cast<vcl::TMenuItem*>(AComponent)) {
        // The root item of a menu stands for the menu, which shows nothing above it.
        vcl::TMenuItem* parent = item->Parent();
        return parent && parent->Parent() ? parent : nullptr;
    }
    // An action is shown by its action list, so a walk from an action continues with the list and
    // then with the list's parent component.
    if (auto* action = qobject_cast<vcl::TAction*>(AComponent))
        return action->ActionList();
    return nullptr;
}

}  // namespace

// Defined here, so that a program with the component always links this family's registration.
TVtGenelCmpKontrol::TVtGenelCmpKontrol() = default;

TVtGenelCmp& TVtGenelCmpKontrol::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

// --- parents and names ---------------------------------------------------------------------------

QObject* TVtGenelCmpKontrol::ComponentParentBulClass(QObject* ActiveComp, const QString& CompClass)
{
    // The walk begins at ActiveComp's parent, never ActiveComp itself. The class test comes before
    // the form test, so a form of class CompClass is returned. Any ancestor above the first form
    // is never reached.
    for (QObject* parent = ActiveComp ? ParentComponent(ActiveComp) : nullptr; parent;
         parent = ParentComponent(parent)) {
        if (vcl::InheritsFrom(parent, CompClass))
            return parent;
        if (vcl::IsForm(parent))
            return nullptr;
    }
    return nullptr;
}

// This is the same walk as ComponentParentBulClass, but it compares identity. The form itself can
// still match, because equality is tested before the form stops the walk.
bool TVtGenelCmpKontrol::ComponentParentBulComp(QObject* ActiveComp, QObject* ParentComponentA)
{
    for (QObject* parent = ActiveComp ? ParentComponent(ActiveComp) : nullptr; parent;
         parent = ParentComponent(parent)) {
        if (parent == ParentComponentA)
            return true;
        if (vcl::IsForm(parent))
            return false;
    }
    return false;
}

void TVtGenelCmpKontrol::ControlsEnabled(QWidget* ParentControl, bool Enabled)
{
    if (!ParentControl)
        return;
    const bool skinned = vcl::SkinManagerActive();
    // Only components owned by ParentControl's owner whose direct parent is ParentControl are
    // changed. Grandchildren, and children owned by someone else, keep their state.
    for (QObject* component : vcl::Components(vcl::Owner(ParentControl))) {
        auto* control = qobject_cast<QWidget*>(component);
        if (!control || control->parentWidget() != ParentControl ||
            !vcl::InheritsFrom(control, QStringLiteral("TWinControl")))
            continue;
        control->setEnabled(Enabled);
        // The color is changed only while no skin manager is active: clWindow when enabled,
        // clBtnFace when disabled. Check boxes of class TsCheckBox keep their color.
        if (!skinned && vcl::HasProperty(control, QStringLiteral("Color")) &&
            !vcl::InheritsFrom(control, QStringLiteral("TsCheckBox")))
            vcl::SetPropValue(control, QStringLiteral("Color"), int(Enabled ? vcl::clWindow : vcl::clBtnFace));
    }
}

QObject* TVtGenelCmpKontrol::FindComponent(QObject* Control, const QString& ComponentName)
{
    // The search is depth-first in component order and goes into every frame. A frame is never
    // compared by name, so a frame called ComponentName is never the result.
    for (QObject* component : vcl::Components(Control)) {
        if (vcl::InheritsFrom(component, QStringLiteral("TCustomFrame"))) {
            if (QObject* found = FindComponent(component, ComponentName))
                return found;
        } else if (vcl::Name(component) == ComponentName) {
            return component;
        }
    }
    return nullptr;
}

QObject* TVtGenelCmpKontrol::_FindComponent(const QString& AName)
{
    // The component's own direct lookup comes first; only when it finds nothing are the frames it
    // owns searched, in order.
    if (QObject* found = vcl::FindComponent(&Cmp(), AName))
        return found;
    for (QObject* component : vcl::Components(&Cmp()))
        if (vcl::InheritsFrom(component, QStringLiteral("TCustomFrame")))
            if (QObject* found = FindComponentInFrames(component, AName))
                return found;
    return nullptr;
}

// --- measuring and formats -----------------------------------------------------------------------

int TVtGenelCmpKontrol::FontCanvasWidthCalc(const QString& AText, vcl::TFont* AFont)
{
    // A null font measures as 0 pixels.
    return AFont ? QFontMetrics(AFont->Font()).horizontalAdvance(AText) : 0;
}

void TVtGenelCmpKontrol::JvCalcHassAyarla(const QList<QWidget*>& JvCalc, const QString& DisplayFormat,
                                          int DecimalPlaces)
{
    // Null entries and controls not derived from TJvCustomCalcEdit are skipped. Every other
    // control gets both the decimal places and the display format.
    for (QWidget* control : JvCalc) {
        if (!control || !vcl::InheritsFrom(control, QStringLiteral("TJvCustomCalcEdit")))
            continue;
        vcl::SetPropValue(control, QStringLiteral("DecimalPlaces"), DecimalPlaces);
        vcl::SetPropValue(control, QStringLiteral("DisplayFormat"), DisplayFormat);
    }
}

// --- keys and focus ------------------------------------------------------------------------------

void TVtGenelCmpKontrol::KeyPressKontrol(QWidget* Form, QChar& Key)
{
    // A single quote is swallowed by clearing Key.
    if (Key == QLatin1Char('\'')) {
        Key = QChar();
    } else if (Key == QChar(13)) {
        QWidget* active = Form ? Form->focusWidget() : nullptr;
        // The focus of an editable combo box sits in its edit part.
        auto* combo = qobject_cast<QComboBox*>(active);
        // When the combo box is editable, focus sits in its edit child, so the parent is checked
        // too.
        if (!combo && active)
            combo = qobject_cast<QComboBox*>(active->parentWidget());
        // While the combo's list is open, Key is left as it is, so the combo itself handles the
        // Enter.
        if (combo && combo->view()->isVisible())
            return;
        TabMesaj(Form, Key);
    }
}

void TVtGenelCmpKontrol::TabMesaj(QWidget* Form, QChar& Key)
{
    // Clearing Key stops the Enter from being handled further. The Tab is posted, so it arrives
    // after the current key event has finished. Without a focused widget, Key is only cleared.
    Key = QChar();
    if (QWidget* active = Form ? Form->focusWidget() : nullptr)
        QCoreApplication::postEvent(active, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

void TVtGenelCmpKontrol::SetFocus(QWidget* Comp)
{
    if (!Comp)
        return;
    // The page is brought to the front before focusing, because a control on a hidden page is not
    // visible and would fail the test below.
    if (auto* sheet = qobject_cast<vcl::TTabSheet*>(ComponentParentBulClass(Comp, QStringLiteral("TTabSheet")))) {
        if (vcl::TPageControl* pages = sheet->PageControl())
            pages->SetActivePage(sheet);
    } else {
        // A Qt tab widget's page: the innermost one that holds the control comes to the front.
        for (QWidget* page = Comp; page; page = page->parentWidget()) {
            QWidget* stack = page->parentWidget();
            if (qobject_cast<QStackedWidget*>(stack)) {
                if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
                    tabs->setCurrentWidget(page);
                    break;
                }
            }
        }
    }
    QWidget* form = Comp->window();
    // Focus is set only when Comp can take it, is enabled and visible, and its window is both
    // visible and enabled; otherwise nothing happens.
    if (Comp->focusPolicy() != Qt::NoFocus && Comp->isEnabled() && Comp->isVisible() && form
        && form->isVisible() && form->isEnabled())
        Comp->setFocus(Qt::OtherFocusReason);
}

// --- tool bars and status bars -------------------------------------------------------------------

void TVtGenelCmpKontrol::SetToolBarWidth(vcl::TsToolBar* aToolBar)
{
    QWidget* parent = aToolBar ? aToolBar->parentWidget() : nullptr;
    // Captions are shortened only for an auto-sized tool bar that shows captions and is wider than
    // its parent minus 10 pixels.
    if (!parent || !aToolBar->AutoSize() || !aToolBar->ShowCaptions() || aToolBar->width() <= parent->width() - 10)
        return;
    QList<vcl::TToolButton*> buttons;
    for (int i = 0; i < aToolBar->ButtonCount(); ++i) {
        vcl::TToolButton* button = aToolBar->Buttons(i);
        // Only visible buttons of style button or drop-down with a non-blank caption take part;
        // separators and blank buttons get no share.
        if (!button->isHidden() && (button->Style() == vcl::tbsButton || button->Style() == vcl::tbsDropDown) &&
            !button->Caption().trimmed().isEmpty())
            buttons.append(button);
    }
    if (buttons.isEmpty())
        return;
    // For example, a parent 410 pixels wide with 4 such buttons gives a share of 100. A caption
    // measuring 95 needs 105, so it is cut to fit 90 pixels, dots included.
    const int share = (parent->width() - 10) / int(buttons.size());
    const QFontMetrics metrics(aToolBar->font());
    const auto measure = [&metrics](const QString& AText) { return metrics.horizontalAdvance(AText); };
    for (vcl::TToolButton* button : buttons)
        if (measure(button->Caption()) + 10 > share)
            button->SetCaption(genel::KisaBaslik(button->Caption(), share - 10, measure));
}

void TVtGenelCmpKontrol::SBarProgressOlst(vcl::TsGauge* VtPBar, vcl::TsStatusBar* StBar, int Left,
                                          const QString& Statement)
{
    if (!VtPBar || !StBar)
        return;
    const bool visible = !VtPBar->isHidden();
    // The gauge is hidden while it is moved and reset, and at the end it gets back the visibility
    // it had before.
    VtPBar->hide();
    vcl::SetParent(VtPBar, StBar);
    VtPBar->SetMaxValue(0);
    // For example, on a 600 by 22 status bar with Left 400, the gauge sits at x 400, y 2 and is
    // 200 by 20.
    VtPBar->setGeometry(Left, 2, StBar->width() - Left, StBar->height() - 2);
    VtPBar->SetForeColor(vcl::clBlue);
    VtPBar->SetProgress(0);
    VtPBar->SetCaption(Statement);
    VtPBar->setVisible(visible);
    StBar->update();
}

void TVtGenelCmpKontrol::StatusBarRefresh(vcl::TsStatusBar* StBar)
{
    // The first panel's text is set to the text it already has. A null StBar or a missing first
    // panel does nothing.
    vcl::TStatusPanel* first = StBar ? StBar->Panels()->Items(0) : nullptr;
    if (first)
        first->SetText(first->Text());
}

}  // namespace vt

// The family's methods are registered on TVtGenelCmp. The parameter registered as ParentComponent
// is ParentComponentA in C++.
VT_RTTI_REGISTRATION(genel_kontrol)
{
    using namespace vt;
    rtti::Extend<TVtGenelCmp>(r)
        .Method("JvCalcHassAyarla", &TVtGenelCmp::JvCalcHassAyarla, "JvCalc, DisplayFormat, DecimalPlaces").AcceptsNil("JvCalc")
        .Method("ComponentParentBulClass", &TVtGenelCmp::ComponentParentBulClass, "ActiveComp, CompClass")
        .Method("ComponentParentBulComp", &TVtGenelCmp::ComponentParentBulComp, "ActiveComp, ParentComponent").AcceptsNil("ParentComponent")
        .Method("ControlsEnabled", &TVtGenelCmp::ControlsEnabled, "ParentControl, Enabled")
        .Method("FindComponent", &TVtGenelCmp::FindComponent, "Control, ComponentName")
        .Method("_FindComponent", &TVtGenelCmp::_FindComponent, "AName")
        .Method("FontCanvasWidthCalc", &TVtGenelCmp::FontCanvasWidthCalc, "AText, AFont")
        .Method("KeyPressKontrol", &TVtGenelCmp::KeyPressKontrol, "Form, Key")
        .Method("TabMesaj", &TVtGenelCmp::TabMesaj, "Form, Key")
        .Method("SetFocus", &TVtGenelCmp::SetFocus, "Comp").AcceptsNil("Comp")
        .Method("SetToolBarWidth", &TVtGenelCmp::SetToolBarWidth, "aToolBar")
        .Method("SBarProgressOlst", &TVtGenelCmp::SBarProgressOlst, "VtPBar, StBar, Left, Statement")
        .Method("StatusBarRefresh", &TVtGenelCmp::StatusBarRefresh, "StBar");
}
