#pragma once
// The control-panel computer's setup catalogue: what "/setupfiles.json" tells the installers of
// the client computers about the setup programs in a folder.

#include <QByteArray>
#include <QMap>
#include <QString>

namespace vt::kpserver {

// Setup name (the file name without ".exe") to version text, for every "*.exe" file directly in
// AFolder whose version is known: the first line of a side file "<file>.version" when there is
// one, else the "ProductVersion" of the file's version resource. Files without a version are left
// out, as are hidden files and folders.
QMap<QString, QString> SetupVersions(const QString& AFolder);

// SetupVersions as the JSON object the installers read: {"qvcsetup": "26.04.04", ...}.
QByteArray SetupCatalogueJson(const QString& AFolder);

}  // namespace vt::kpserver
