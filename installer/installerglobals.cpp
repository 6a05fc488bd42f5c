// The process-wide state the installer's units share and the translation of user-visible texts
// through the main window's language table.

#include "installer/installerglobals.h"

#include "installer/installerwindow.h"
#include "vtlib/genel/filesearch.h"
#include "vtlib/genel/vtgenelcmp.h"

namespace vt {

namespace {

// The marker line breaks become in the look-up key and turn back into from the table's answer.
const QString LineCode = QStringLiteral("^M");

QString GProgramFolder;
// Stays true until set otherwise.
bool GIsTurkishUI = true;
TVtStorage* GSettings = nullptr;
IInstallerWindow* GWindow = nullptr;

}  // namespace

// The window registers itself while it is created and leaves when it goes.
void SetInstallerWindow(IInstallerWindow* AWindow)
{
    // The pointer is only stored, so the window must clear it with nullptr as it goes, or later
    // calls reach a freed window.
    GWindow = AWindow;
}

IInstallerWindow* InstallerWindow()
{
    return GWindow;
}

QString MainCaption()
{
    return GWindow ? GWindow->WindowCaption() : QString();
}

TVtStorage* InstallerSettings()
{
    // The window's own settings come first. The ones given to SetInstallerSettings serve only when
    // there is no window or it has none.
    if (TVtStorage* settings = GWindow ? GWindow->WindowSettings() : nullptr)
        return settings;
    return GSettings;
}

void SetInstallerSettings(TVtStorage* ASettings)
{
    GSettings = ASettings;
}

QString ProgramFolder()
{
    return GProgramFolder;
}

void SetProgramFolder(const QString& AValue)
{
    GProgramFolder = AValue;
}

bool IsTurkishUI()
{
    return GIsTurkishUI;
}

void SetIsTurkishUI(bool AValue)
{
    GIsTurkishUI = AValue;
}

QString TranslateText(const QString& AText)
{
    // For example, "A\r\nB" is looked up as "A^MB", and the answer is given back with CR LF again.
    const QString key = TVtGenelCmp::EncodeLineBreak(AText, LineCode);
    // An empty key has nothing to look up, so the text only has its breaks decoded.
    if (key.isEmpty())
        return TVtGenelCmp::DecodeLineBreak(AText, LineCode);
    QString value = key;
    if (TFileSearch* table = GWindow ? GWindow->WindowTranslations() : nullptr)
        value = table->Find(key, true);
    return TVtGenelCmp::DecodeLineBreak(value, LineCode);
}

QString InstallTypeName(TInstallType AType)
{
    switch (AType) {
    case itServer:
        return TranslateText(QStringLiteral("Sunucu"));
    case itClient:
        return TranslateText(QStringLiteral("İstemci"));
    case itServerClient:
        return TranslateText(QStringLiteral("Sunucu - İstemci"));
    // itNone and any number outside the enum give an empty name.
    default:
        return QString();
    }
}

}  // namespace vt
