/*
 * Builds the panel popup form in code: a borderless form with a header from the header maker, and
 * an action list whose Esc action closes the form. Every close runs through FormClose, which hides
 * the panel in ExTsPanel and reparents it to ExTsPanelOldParent only the first time, guarded by
 * Closed. The destructor does the same give-back when the panel still sits in the form, so the
 * panel outlives the form.
 */
#include "vtlib/controls/k_panelpopupformf.h"

#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/color.h"
#include "platform/vcl/spanel.h"
#include "vtlib/controls/formparts_p.h"
#include "vtlib/controls/ivtformheader.h"

#include <QEvent>

namespace vt {

TK_PanelPopupFormF::TK_PanelPopupFormF(QObject* AOwner)
    : vcl::TForm(AOwner), VTFormHeader1(CreateFormHeader(this, this)), ActionList1(new vcl::TActionList(this)),
      Kapat(new vcl::TAction(this))
{
    setObjectName(QStringLiteral("K_PanelPopupFormF"));
    SetBorderStyle(vcl::bsNone);
    SetBorderIcons(vcl::biSystemMenu);
    SetClientWidth(355);
    SetClientHeight(113);
    vcl::SetControlColor(this, vcl::clBtnFace);
    setFont(Tahoma(11));

    vcl::TsPanel* header = VTFormHeader1->Panel();
    header->setObjectName(QStringLiteral("VTFormHeader1"));
    header->SetAlign(vcl::alTop);
    header->resize(header->width(), 31);
    header->SetBevelOuter(vcl::bvLowered);
    header->SetBevelWidth(2);
    header->SetCaption(QStringLiteral(" "));
    header->SetSkinSection(QStringLiteral("TOOLBAR"));
    VTFormHeader1->SetTitleFont(Tahoma(19, true));
    VTFormHeader1->SetTitleFontColor(3484708);

    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    Kapat->setObjectName(QStringLiteral("Kapat"));
    Kapat->SetCaption(QStringLiteral("Kapat"));
    // Key code 27 is Esc.
    Kapat->SetShortCut(27);
    Kapat->OnExecute = [this](vcl::TAction&) { KapatExecute(); };
    ActionList1->AddAction(Kapat);

    OnClose = [this](vcl::TForm&, vcl::TCloseAction& Action) { FormClose(Action); };
    DoCreate();
}

TK_PanelPopupFormF::~TK_PanelPopupFormF()
{
    // A panel still shown here is the caller's: it must not go down with the form.
    if (ExTsPanel && ExTsPanel->parentWidget() == this)
        GiveBackPanel();
}

void TK_PanelPopupFormF::KapatExecute()
{
    Close();
}

bool TK_PanelPopupFormF::event(QEvent* AEvent)
{
    if (AEvent->type() == QEvent::WindowDeactivate) {
        // The dialog's base handling runs directly, skipping TForm's own activation handling, and
        // the close follows it.
        const bool result = QDialog::event(AEvent);
        Close();
        return result;
    }
    return vcl::TForm::event(AEvent);
}

void TK_PanelPopupFormF::FormClose(vcl::TCloseAction&)
{
    // A second close finds Closed set and returns, so the panel is not hidden and reparented
    // again.
    if (Closed)
        return;
    Closed = true;
    GiveBackPanel();
}

void TK_PanelPopupFormF::GiveBackPanel()
{
    if (!ExTsPanel)
        return;
    ExTsPanel->hide();
    // The guarded pointer reads nullptr when the old parent was freed meanwhile.
    vcl::SetParent(ExTsPanel, ExTsPanelOldParent);
}

}  // namespace vt
