/*
 * Produces the text filter's condition, either by filling the designer's SQL template with the
 * typed text or by having the shared builder compare the separated values with the field. It also
 * keeps a synced edit's text equal to this one's and filters keys for integer fields. The button
 * is hidden and has zero width.
 */
#include "vtlib/controls/vtfiltreedit.h"

#include "platform/rtl/sysutils.h"
#include "platform/vcl/sskinmanager.h"
#include "vtlib/controls/filtercondition.h"

#include <QToolButton>

namespace vt {

TVtFiltreEdit::TVtFiltreEdit(QWidget* AParent) : TVtBtnEdit(AParent)
{
    SetShowButton(false);
    Button()->resize(0, Button()->height());
    Button()->setCursor(Qt::PointingHandCursor);
}

TVtFiltreEdit::~TVtFiltreEdit() = default;

QString TVtFiltreEdit::GetTanim() const
{
    return QStringLiteral("VELTROSA TVtFiltreEdit\r\nVeltrosa Yazılım\r\n29.06.2005");
}

QString TVtFiltreEdit::GetFilterCode(const QString& FieldName, const QString& FiltreGrubu) const
{
    if (!InGroup(FiltreGrubu))
        return QString();
    // The template is used only when both it and the text are non-blank; otherwise the field
    // comparison below runs.
    if (!Trim(FSQLCode).isEmpty() && !Trim(text()).isEmpty())
        return FilterSqlTemplate(FSQLCode, FCollate, text(), FFieldType);
    return BuildEditFilterCondition(FieldFor(FieldName), Trim(text()), QString(FAyirac),
                                    FUpperType, FFilterType, FFieldType);
}

std::unique_ptr<TVtFilterServiceCriteria> TVtFiltreEdit::GetFilterCodeEx(const QString& FieldName,
                                                                         const QString& FilterGroup)
{
    if (!InGroup(FilterGroup))
        return nullptr;
    if (!Trim(FSQLCode).isEmpty() && !Trim(text()).isEmpty()) {
        // The text is lowercased before it fills the template here, while GetFilterCode passes it
        // as typed.
        return BuildFilterServiceCriteria(QString(), FillTemplateValue(FSQLCode, text().toLower(), FFieldType),
                                          QString(), ftSQLCode);
    }
    return BuildFilterServiceCriteria(FieldFor(FieldName), text(), QString(FAyirac), FFilterType);
}

void TVtFiltreEdit::KeyPress(QChar& Key)
{
    TVtBtnEdit::KeyPress(Key);
    // A key is cancelled by setting it to a null QChar, so control keys other than Backspace and
    // Enter are dropped too.
    if (FFieldType == ftInteger && !Key.isNull() && Key != u'\b' && Key != u'\r' && !(Key >= u'0' && Key <= u'9'))
        Key = QChar();
}

void TVtFiltreEdit::Change()
{
    // Comparing the texts first keeps two edits synced to each other from setting each other's
    // text over and over.
    if (FSyncEdit && FSyncEdit->text() != text())
        FSyncEdit->setText(text());
    if (vcl::SkinManagerActive())
        update();
    // The button edit's own handling would take line breaks out of a text set by code.
    vcl::TsComboEdit::Change();
}

}  // namespace vt
