/*
 * Turns chrome tabs into a strip of child forms and adds menu shortcuts. AddForm binds a form
 * through a TChromeTabsFormEvent: the binding adds and activates a tab, keeps its caption in step
 * with the form's title, and deletes the tab when the form closes. A form destroyed without
 * closing also removes its tab, through the destroyed connection in AddObject. Picking a tab posts
 * an MDI activation of its form, unless the change came from the form itself. A close button or a
 * plain middle click posts a close instead of removing the tab directly. After loading outside the
 * designer, the strip takes over the application's shortcut handler, chaining to the previous one.
 * It then fires FMainMenu items whose shortcuts match.
 */
#include "vtlib/controls/vtchrometabs.h"

#include "vtlib/controls/formeventcontrol.h"

#include "platform/vcl/form.h"
#include "platform/vcl/mainmenu.h"
#include "platform/vcl/mdirequests.h"
#include "platform/vcl/menuitem.h"

#include <QFileInfo>
#include <QScopedValueRollback>

namespace vt {

namespace {

// The strip whose handler the application calls first; it alone gives the application the
// handler it found back when it goes (an earlier strip's handler stays in the chain and passes
// the keys on once its strip is gone).
QPointer<TVtChromeTabs>& LastShortCutTaker()
{
    static QPointer<TVtChromeTabs> taker;
    return taker;
}

// The first enabled, visible item under AParent with AShortCut, depth first.
vcl::TMenuItem* FindShortCut(const vcl::TMenuItem* AParent, vcl::TShortCut AShortCut)
{
    for (int i = 0; i < AParent->Count(); ++i) {
        vcl::TMenuItem* item = AParent->Items(i);
        if (!item)
            continue;
        // Items that fail the match are still searched beneath, so an enabled child under a
        // disabled parent can be found.
        if (vcl::TShortCut(item->ShortCut()) == AShortCut && item->isEnabled() && item->isVisible())
            return item;
        if (vcl::TMenuItem* found = FindShortCut(item, AShortCut))
            return found;
    }
    return nullptr;
}

// The binding of a child form to the chrome strip.
class TChromeTabsFormEvent : public TFormEventControl {
public:
    TChromeTabsFormEvent(vcl::TForm* AForm, TVtChromeTabs* ATabs) : TFormEventControl(AForm, true), FAsChromeTabs(ATabs)
    {
        // Activating the new tab goes through DoOnActiveTabChanged, which posts an MDI activation
        // of the form.
        ATabs->AddObject(Title(), AForm);
        ATabs->ActiveTabObj(AForm);
    }

protected:
    void FormActivated() override
    {
        if (!FAsChromeTabs)
            return;
        // The form is active already: its tab follows without activating it again.
        const QScopedValueRollback quiet(FAsChromeTabs->NotTabActiveChange, true);
        FAsChromeTabs->ActiveTabObj(FFormKey);
    }
    void FormShown() override { Retitle(); }
    void TitleChanged() override { Retitle(); }
    void FormClosed(vcl::TCloseAction Action) override
    {
        // caNone means the close was refused, so the tab stays.
        if (Action == vcl::caNone || !FAsChromeTabs)
            return;
        if (vcl::TChromeTab* tab = FAsChromeTabs->FindTab(FFormKey))
            FAsChromeTabs->DeleteTab(tab->Index());
    }

private:
    void Retitle()
    {
        if (FAsChromeTabs)
            FAsChromeTabs->ReplaceTitle(Title(), FFormKey);
    }

    // Guarded, so a form outliving its strip does nothing with the tab.
    QPointer<TVtChromeTabs> FAsChromeTabs;
};

}  // namespace

TVtChromeTabs::TVtChromeTabs(QObject* AOwner, QWidget* AParent) : vcl::TChromeTabs(AOwner, AParent)
{
    OnMouseDown = [this](QObject*, vcl::TMouseButton Button, vcl::TMouseShift Shift, int X, int Y) {
        MiddleClick(Button, Shift, X, Y);
    };
}

TVtChromeTabs::~TVtChromeTabs()
{
    // Only the last strip to take over restores the previous handler, or clears the handler when
    // there was none.
    if (FOnLoaded && LastShortCutTaker() == this) {
        vcl::Application().OnShortCut = nullptr;
        if (FOldShortCut)
            vcl::Application().OnShortCut = FOldShortCut;
    }
}

bool TVtChromeTabs::KeepsPackSetup(const QString& AExeFile)
{
    // A file name containing "textlotse" in any case leaves the strip's design-time setup
    // untouched.
    return QFileInfo(AExeFile).fileName().toLower().contains(QStringLiteral("textlotse"));
}

void TVtChromeTabs::Loaded()
{
    vcl::TChromeTabs::Loaded();
    // In the designer, or under that executable, only the base loading runs.
    if (vcl::ComponentState(this).testFlag(vcl::csDesigning) || KeepsPackSetup(vcl::Application().ExeName()))
        return;
    setCursor(Qt::PointingHandCursor);
    vcl::TChromeTabsOptions options = Options();
    options.TabMinWidth = 100;
    options.TabTopOffset = 0;
    options.AddButtonVisible = false;
    options.DragType = vcl::dtWithinContainer;
    options.PopupMenuEnabled = false;
    SetOptions(options);
    ClearTabs();
    QPointer<TVtChromeTabs> self = this;
    FOldShortCut = vcl::Application().OnShortCut;
    // The handler holds a guarded pointer to the strip and the handler it replaced. Once the strip
    // is gone, keys pass straight to the old handler.
    vcl::Application().OnShortCut = [self, old = FOldShortCut](vcl::TWMKey& Msg, bool& Handled) {
        if (self)
            self->OnShortCut(Msg, Handled);
        else if (old)
            old(Msg, Handled);
    };
    LastShortCutTaker() = this;
    FOnLoaded = true;
}

void TVtChromeTabs::OnShortCut(vcl::TWMKey& Msg, bool& Handled)
{
    // The previous handler always runs first, and this strip may still handle the key after it.
    if (FOldShortCut)
        FOldShortCut(Msg, Handled);
    // Nothing is searched without a menu or while a modal window is open.
    if (!FMainMenu || vcl::Application().ModalLevel() > 0)
        return;
    auto* main = qobject_cast<vcl::TForm*>(vcl::Application().MainForm());
    // When the main form already carries FMainMenu, the strip does not search it.
    if (main && main->Menu() == FMainMenu)
        return;
    const vcl::TShortCut shortCut = vcl::ShortCut(Msg.CharCode, Msg.Shift);
    if (shortCut == vcl::scNone)
        return;
    if (vcl::TMenuItem* item = FindShortCut(FMainMenu->Items(), shortCut)) {
        if (item->OnClick)
            item->OnClick(*item);
        // A matched item marks the key handled, even if it has no OnClick.
        Handled = true;
    }
}

void TVtChromeTabs::AddForm(vcl::TForm* AForm)
{
    // Null forms and forms that already have a tab are ignored.
    if (AForm && !FindTab(AForm))
        new TChromeTabsFormEvent(AForm, this);
}

vcl::TChromeTab* TVtChromeTabs::AddObject(const QString& ACapiton, QObject* AObject)
{
    vcl::TChromeTab* tab = AddTab(ACapiton, AObject);
    // A form freed without closing takes its tab with it.
    if (AObject)
        connect(AObject, &QObject::destroyed, tab, [this, tab] { DeleteTab(tab->Index()); });
    return tab;
}

vcl::TChromeTab* TVtChromeTabs::FindTab(const QObject* AObject) const
{
    for (int i = 0; i < TabCount(); ++i)
        if (AObject && Tabs(i)->Data() == AObject)
            return Tabs(i);
    return nullptr;
}

bool TVtChromeTabs::ReplaceTitle(const QString& ACapiton, const QObject* AObject)
{
    vcl::TChromeTab* tab = FindTab(AObject);
    if (!tab)
        return false;
    tab->SetCaption(ACapiton);
    return true;
}

bool TVtChromeTabs::ActiveTabObj(const QObject* AObject)
{
    vcl::TChromeTab* tab = FindTab(AObject);
    if (!tab)
        return false;
    tab->SetActive(true);
    return true;
}

void TVtChromeTabs::DoOnActiveTabChanged(vcl::TChromeTab* ATab)
{
    vcl::TChromeTabs::DoOnActiveTabChanged(ATab);
    // NotTabActiveChange is set while a form's own activation moves the tab, so no second
    // activation is posted.
    if (vcl::ComponentState(this).testFlag(vcl::csDesigning) || NotTabActiveChange || !ATab)
        return;
    if (auto* form = qobject_cast<vcl::TForm*>(ATab->Data()))
        vcl::PostMDIActivate(form);
}

void TVtChromeTabs::DoOnButtonCloseTabClick(vcl::TChromeTab* ATab, bool& AllowClose)
{
    if (vcl::ComponentState(this).testFlag(vcl::csDesigning))
        return;
    if (auto* form = qobject_cast<vcl::TForm*>(ATab ? ATab->Data() : nullptr))
        vcl::PostClose(form);
    // The tab goes when its form closes.
    AllowClose = false;
}

void TVtChromeTabs::MiddleClick(vcl::TMouseButton AButton, vcl::TMouseShift AShift, int X, int Y)
{
    // Only a middle press with no modifier keys and no other buttons held counts.
    if (AButton != vcl::mbMiddle || AShift.Keys != Qt::NoModifier || AShift.Buttons != Qt::MiddleButton)
        return;
    vcl::TChromeTab* tab = Tabs(TabIndexAt(QPoint(X, Y)));
    // A point off every tab, or a tab holding no form, closes nothing.
    if (auto* form = qobject_cast<vcl::TForm*>(tab ? tab->Data() : nullptr))
        vcl::PostClose(form);
}

}  // namespace vt
