#include "vtlib/vtrtdesigner/vtrtdesignernonvsbf.h"

#include "platform/vcl/component.h"

#include <QListWidget>

namespace vt {

TVTRTDesignerNonVsbF::TVTRTDesignerNonVsbF(QObject* AOwner) : vcl::TForm(AOwner), ListNesne(new QListWidget(this))
{
    setObjectName(QStringLiteral("VTRTDesignerNonVsbF"));
    SetCaption(QStringLiteral("Gizlenmiş Nesneler"));
    SetBorderStyle(vcl::bsToolWindow);
    SetFormStyle(vcl::fsStayOnTop);
    SetClientWidth(224);
    SetClientHeight(316);
    ListNesne->setObjectName(QStringLiteral("ListNesne"));
    vcl::SetOwner(ListNesne, this);
    vcl::SetAlign(ListNesne, vcl::alClient);
    DoCreate();
}

QString TVTRTDesignerNonVsbF::Line(int APosition, const QObject* AObject)
{
    return QString::number(APosition) + QStringLiteral(" - ") + vcl::Name(AObject);
}

void TVTRTDesignerNonVsbF::Fill(const QList<QObject*>& AObjects)
{
    const int selected = ListNesne->currentRow();
    ListNesne->clear();
    for (int i = 0; i < AObjects.size(); ++i)
        ListNesne->addItem(Line(i + 1, AObjects.at(i)));
    if (ListNesne->count() > 0)
        ListNesne->setCurrentRow(selected >= 0 && selected < ListNesne->count() ? selected : 0);
}

}  // namespace vt
