// The process-wide state the installer's units share and the translation of user-visible texts
// through the main window's language table.

#include "installer/anaformf.h"
#include "vtlib/genel/filesearch.h"
#include "vtlib/genel/vtgenelcmp.h"

#include <QPointer>

namespace vt {

namespace {

const QString LineCode = QStringLiteral("^M");

QString GProgramFolder;
bool GIsTurkishUI = true;
TVtStorage* GSettings = nullptr;
QPointer<TAnaFormF> GMainForm;

}  // namespace

// The window registers itself while it is created and leaves when it goes.
void SetAnaFormF(TAnaFormF* AForm)
{
    GMainForm = AForm;
}

TAnaFormF* AnaFormF()
{
    return GMainForm.data();
}

QString MainCaption()
{
    const TAnaFormF* form = AnaFormF();
    return form ? form->Caption() : QString();
}

TVtStorage* InstallerSettings()
{
    if (const TAnaFormF* form = AnaFormF(); form && form->FsAyar)
        return form->FsAyar;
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
    const QString key = TVtGenelCmp::EncodeLineBreak(AText, LineCode);
    if (key.isEmpty())
        return TVtGenelCmp::DecodeLineBreak(AText, LineCode);
    QString value = key;
    if (const TAnaFormF* form = AnaFormF(); form && form->FileSearch1)
        value = form->FileSearch1->Find(key, true);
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
    default:
        return QString();
    }
}

}  // namespace vt
