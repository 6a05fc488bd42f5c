/*
 * Translates the class library's pipe-separated filter into Qt's form and opens the file dialog at
 * the folder of the current text.
 */
#include "platform/vcl/sfilenameedit.h"

#include <QFileDialog>
#include <QFileInfo>

namespace vt::vcl {

TsFilenameEdit::TsFilenameEdit(QWidget* AParent) : TsComboEdit(AParent)
{
    setMaxLength(255);
}

TsFilenameEdit::~TsFilenameEdit() = default;

QString TsFilenameEdit::DialogFilter(const QString& AFilter)
{
    const QStringList parts = AFilter.split(u'|');
    QStringList filters;
    // Parts are read in caption and pattern pairs, and a trailing caption without patterns is
    // dropped; for example, "Text|*.txt;*.log" gives "Text (*.txt *.log)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(u';', u' ');
        // The class library's captions often carry their patterns already ("All files (*.*)").
        const QString caption = parts.at(i).trimmed();
        filters.append(caption.contains(u'(') ? caption : caption + QStringLiteral(" (") + patterns + u')');
    }
    return filters.join(QStringLiteral(";;"));
}

void TsFilenameEdit::ButtonClick()
{
    const QFileInfo current(text());
    QFileDialog dialog(this, FDialogTitle, current.absolutePath(), DialogFilter(FFilter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The current file is preselected only when the edit holds a text.
    if (!text().isEmpty())
        dialog.selectFile(current.fileName());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        setText(dialog.selectedFiles().first());
    TsComboEdit::ButtonClick();
}

}  // namespace vt::vcl
