// The wait panel of the list filter forms.
#include "vtlib/genel/panelfiltrea.h"

#include "vtlib/genel/vtgenelcmp.h"

#include "platform/vcl/color.h"
#include "platform/vcl/component.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/slabel.h"

namespace vt {

TPanelFiltreA::TPanelFiltreA(QObject* AOwner, TVtGenelCmp* VtGenelA) : vcl::TsPanel(nullptr), VtGenel(VtGenelA)
{
    if (VtGenel)
        connect(VtGenel, &QObject::destroyed, this, [this] { VtGenel = nullptr; });
    vcl::SetOwner(this, AOwner);
    TVtGenelCmp::PanelBackground({this});
    SetCaption(QStringLiteral(" "));
    resize(300, 74);

    Label1 = new vcl::TsLabel(this);
    vcl::SetOwner(Label1, AOwner);
    // The form that owns the label may free it first.
    connect(Label1, &QObject::destroyed, this, [this] { Label1 = nullptr; });
    Label1->SetAutoSize(false);
    vcl::SetAlign(Label1, vcl::alClient);
    Label1->resize(Label1->width(), 40);
    vcl::SetControlFontColor(Label1, vcl::clNavy);
    // The notice stands on a disabled form, which Qt (unlike Windows) draws greyed with all it
    // holds: the text keeps its colour there.
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::Disabled, Label1->foregroundRole(), vcl::ColorToQColor(vcl::clNavy));
    Label1->setPalette(palette);
    QFont font = Label1->font();
    font.setPointSize(14);
    Label1->setFont(font);
    Label1->setAlignment(Qt::AlignCenter);
}

TPanelFiltreA::~TPanelFiltreA()
{
    delete Label1;
}

}  // namespace vt
