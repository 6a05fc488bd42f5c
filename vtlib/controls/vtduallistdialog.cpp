/*
 * Holds the chooser's texts and lists and shows them through a TVtDualListBoxF made for each
 * Execute.
 */
#include "vtlib/controls/vtduallistdialog.h"

#include "platform/vcl/application.h"
#include "platform/vcl/component.h"
#include "platform/vcl/slistbox.h"
#include "vtlib/controls/vtduallistboxf.h"

#include <memory>

namespace vt {

TVtDualListDialog::TVtDualListDialog(QObject* AOwner)
{
    if (AOwner)
        vcl::SetOwner(this, AOwner);
}

TVtDualListDialog::~TVtDualListDialog() = default;

bool TVtDualListDialog::Execute()
{
    // The form lives only for this call; on Cancel, List1 and List2 keep their earlier values.
    std::unique_ptr<TVtDualListBoxF> form(new TVtDualListBoxF(vcl::Application().AsOwner()));
    form->VtDualListDialog = this;
    const bool ok = form->ShowModal() == vcl::mrOk;
    if (ok) {
        FList1 = form->ListBox1->Items();
        FList2 = form->ListBox2->Items();
    }
    return ok;
}

}  // namespace vt
