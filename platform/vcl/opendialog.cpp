/*
 * Runs Qt's non-native QFileDialog as the Delphi open or save dialog and maps the component's
 * fields onto it and back. QtFilters turns the pipe-separated caption/pattern pairs into Qt's ";;"
 * list. Execute picks the start folder, file mode, options and initial filter from the fields and
 * runs the dialog modally. On confirmation it writes the chosen names and the filter index back.
 */
#include "platform/vcl/opendialog.h"

#include "platform/vcl/application.h"
#include "platform/vcl/component.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

namespace vt::vcl {

TOpenDialog::TOpenDialog(QObject* AOwner)
{
    if (AOwner)
        SetOwner(this, AOwner);
}

QString TOpenDialog::QtFilters(const QString& AFilter)
{
    const QStringList parts = AFilter.split(u'|');
    QStringList filters;
    // Pairs are read two at a time, and a trailing caption without patterns is dropped;
    // "Text|*.txt;*.log" becomes "Text (*.txt *.log)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = parts[i + 1].trimmed().replace(u';', u' ');
        const QString caption = parts[i].trimmed();
        // Qt reads the patterns from the caption's last brackets; a caption that shows them already
        // ("Text files (*.txt)") keeps its form.
        const qsizetype open = caption.lastIndexOf(u'(');
        // The caption keeps its form only when its last brackets hold the same patterns, with
        // semicolons read as spaces and extra whitespace ignored.
        const bool shown = caption.endsWith(u')') && open >= 0 &&
                           caption.mid(open + 1, caption.size() - open - 2).replace(u';', u' ').simplified() == patterns.simplified();
        filters.append(shown ? caption : caption + QStringLiteral(" (") + patterns + u')');
    }
    return filters.join(QStringLiteral(";;"));
}

bool TOpenDialog::Execute()
{
    const QFileInfo current(FFileName);
    QString folder = FInitialDir;
    // Only a FileName containing a slash supplies a folder; otherwise the current directory is
    // used.
    if (folder.isEmpty() && !FFileName.isEmpty() && FFileName.contains(u'/'))
        folder = current.absolutePath();
    if (folder.isEmpty())
        folder = QDir::currentPath();
    const QString filters = QtFilters(FFilter);
    QPointer<QFileDialog> dialog = new QFileDialog(Application().ActiveForm(), FTitle, folder, filters);
    dialog->setObjectName(Saves() ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(Saves() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    const auto has = [this](TOpenOption AOption) { return (FOptions & (1 << AOption)) != 0; };
    if (Saves())
        dialog->setFileMode(QFileDialog::AnyFile);
    else if (has(ofAllowMultiSelect))
        dialog->setFileMode(QFileDialog::ExistingFiles);
    else if (has(ofFileMustExist) || has(ofPathMustExist))
        dialog->setFileMode(QFileDialog::ExistingFile);
    else
        dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !has(ofOverwritePrompt));
    if (has(ofForceShowHidden))
        dialog->setFilter(dialog->filter() | QDir::Hidden);
    if (!FDefaultExt.isEmpty())
        dialog->setDefaultSuffix(FDefaultExt);
    const QStringList names = filters.isEmpty() ? QStringList() : filters.split(QStringLiteral(";;"));
    // FilterIndex counts from 1; a value outside 1 to the filter count selects nothing here.
    if (FFilterIndex >= 1 && FFilterIndex <= names.size())
        dialog->selectNameFilter(names[FFilterIndex - 1]);
    if (!FFileName.isEmpty())
        dialog->selectFile(current.fileName());
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // The QPointer turns null if the dialog was destroyed during exec, for instance together with
    // its parent, and nothing is read from it then.
    if (!dialog)
        return false;
    const QStringList chosen = dialog->selectedFiles();
    const bool chose = accepted && !chosen.isEmpty();
    if (chose) {
        FFiles.Assign(chosen);
        FFileName = chosen.first();
        // The selected filter's place in the same split list becomes the 1-based FilterIndex; if
        // it is not found, FilterIndex is left unchanged.
        const qsizetype filter = names.indexOf(dialog->selectedNameFilter());
        if (filter >= 0)
            FFilterIndex = int(filter) + 1;
    }
    delete dialog.data();
    return chose;
}

}  // namespace vt::vcl
