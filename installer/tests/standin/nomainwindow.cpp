// What the rows and the run reach of the main window's unit, for a test binary built without the
// main window: the process-wide state, the translation without a language table, and the few
// members of a window that never exists (AnaFormF() is nullptr), so that the library links.

#include "installer/anaformf.h"
#include "vtlib/genel/vtgenelcmp.h"

namespace vt {

namespace {
QString GProgramFolder;
bool GIsTurkishUI = true;
TVtStorage* GSettings = nullptr;
}  // namespace

QString MainCaption()
{
    return QString();
}

TVtStorage* InstallerSettings()
{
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

TAnaFormF* AnaFormF()
{
    return nullptr;
}

QString TranslateText(const QString& AText)
{
    const QString key = TVtGenelCmp::EncodeLineBreak(AText, QStringLiteral("^M"));
    return TVtGenelCmp::DecodeLineBreak(key.isEmpty() ? AText : key, QStringLiteral("^M"));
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

TAnaFormF::TAnaFormF(QObject* AOwner) : vcl::TForm(AOwner) {}

TAnaFormF::~TAnaFormF() = default;

TInstallType TAnaFormF::InstallType() const
{
    return itNone;
}

QString TAnaFormF::Surucu() const
{
    return QStringLiteral("C");
}

void TAnaFormF::StartEvent(bool) {}

void TAnaFormF::wheelEvent(QWheelEvent* AEvent)
{
    vcl::TForm::wheelEvent(AEvent);
}

void TAnaFormF::closeEvent(QCloseEvent* AEvent)
{
    vcl::TForm::closeEvent(AEvent);
}

}  // namespace vt
