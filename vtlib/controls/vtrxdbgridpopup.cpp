#include "vtlib/controls/vtrxdbgridpopup.h"

#include "platform/vcl/menuitem.h"
#include "platform/vcl/popupmenu.h"
#include "vtlib/controls/k_vtrxdbgridgenelbasef.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace vt {

namespace {

QPointer<TVtRxDBGridPopup>& ProcessOwner()
{
    static QPointer<TVtRxDBGridPopup> owner;
    return owner;
}

}  // namespace

TVtRxDBGridPopup* VtRxDBGridPopup()
{
    return ProcessOwner();
}

TVtRxDBGridPopup::TVtRxDBGridPopup(QObject* AOwner)
{
    if (AOwner)
        vcl::SetOwner(this, AOwner);
    NeedVtGridToolsForm(this);
    if (!ProcessOwner())
        ProcessOwner() = this;
}

TVtRxDBGridPopup::~TVtRxDBGridPopup()
{
    if (ProcessOwner() == this)
        ProcessOwner() = nullptr;
    // Any owner takes the shared form with it; the grids' menus and every reference to it
    // follow the form's end.
    delete VtGridToolsForm();
}

void TVtRxDBGridPopup::SetComponent(QObject* AVtGenel)
{
    VtGenel.SetComponent(AVtGenel);
    TK_VtRxDBGridGenelBaseF* form = VtGridToolsForm();
    if (!form)
        return;
    IVtGenel* genel = VtGenel.OrDefault();
    // Beside the program's folder; ".." is taken as the path's own step, as Windows takes it.
    const QString file =
        genel ? QDir::cleanPath(genel->ProgramDizini() + QStringLiteral("../programci_dil_dosyasi.txt")) : QString();
    form->AlanAl1->setVisible(!file.isEmpty() && QFileInfo::exists(file));
}

vcl::TPopupMenu* TVtRxDBGridPopup::PopupMenu() const
{
    TK_VtRxDBGridGenelBaseF* form = VtGridToolsForm();
    return form ? form->PopupGrid : nullptr;
}

}  // namespace vt
