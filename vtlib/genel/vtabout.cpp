/*
 * Implements the about-box component. The constructor hands it to an owner, and SetTeam copies
 * lines into the component's own list. Execute builds a TAboutF owned by the application and fills
 * its title, version, optional warning, caption and team list. It then lets VtGenel translate the
 * form and shows it modally. The unique_ptr frees the form when Execute returns.
 */
#include "vtlib/genel/vtabout.h"

#include "vtlib/genel/aboutf.h"
#include "vtlib/genel/vtgenelcmp.h"

#include "platform/rtl/stringlist.h"
#include "platform/vcl/application.h"
#include "platform/vcl/component.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/smemo.h"
#include "platform/vcl/spanel.h"

namespace vt {

TVTAbout::TVTAbout(QObject* AOwner) : FTeam(std::make_unique<TStringList>())
{
    if (AOwner)
        vcl::SetOwner(this, AOwner);
}

TVTAbout::~TVTAbout() = default;

void TVTAbout::SetTeam(const TStringList* AValue)
{
    // A null value, or the component's own list, leaves the lines as they are; copying a list onto
    // itself is skipped.
    if (AValue && AValue != FTeam.get())
        FTeam->Assign(*AValue);
}

TVtGenelCmp* TVTAbout::VtGenel() const
{
    return FVtGenel;
}

void TVTAbout::SetVtGenel(TVtGenelCmp* AValue)
{
    FVtGenel = AValue;
}

void TVTAbout::Execute()
{
    const std::unique_ptr<TAboutF> form = std::make_unique<TAboutF>(vcl::Application().AsOwner());
    form->VtAbout1 = this;
    form->LabelTitle->SetCaption(FProgramName);
    form->LabelVersion->SetCaption(FProgramVersion);
    if (!FUyariMetni.isEmpty())
        form->PanelUyari->SetCaption(FUyariMetni);
    form->SetCaption(FCaption);
    // Team lines are added after the lines the form's memo already holds, so the form's own text
    // stays first.
    QStringList team = form->MemoTeam->Lines();
    for (int i = 0; i < FTeam->Count(); ++i)
        team.append(FTeam->Strings(i));
    form->MemoTeam->SetLines(team);
    if (FVtGenel)
        FVtGenel->ControlDilYukle(form.get());
    form->ShowModal();
}

}  // namespace vt
