/*
 * Keeps each computer's skin choice in one section of an ini file and applies it to the manager.
 * ReadSkinSettings and WriteSkinSettings convert between that file and TSkinSettings. AyarYukle
 * reads the file that GetFileName names (the IniDizini folder plus the machine name) and passes
 * the values to the base manager's setters, or falls back to defaults when no file exists. Each
 * manager adds itself to a process-wide list when built and removes itself when destroyed, so
 * FromMessageParam can match a number to a live manager by comparing addresses.
 */
#include "vtlib/controls/sskinmanagervt.h"

#include "platform/rtl/inifiles.h"
#include "platform/vcl/application.h"
#include "platform/win/drives.h"
#include "vtlib/controls/vtskinsettingf.h"

#include <QFileInfo>
#include <QPointer>

#include <memory>

namespace vt {

namespace {

// Reading and writing must use this same section name, or a saved choice would not be found on the
// next load.
const QString kSection = QStringLiteral("SKIN");

// The list is a function-local static, so it is created on first use whatever the order of static
// initialisation.
QList<QPointer<TsSkinManagerVT>>& LiveManagers()
{
    static QList<QPointer<TsSkinManagerVT>> managers;
    return managers;
}

}  // namespace

// Each key that is absent takes its default: SKINDIR becomes DefaultSkinDirectory, NAME becomes
// the base class's internal skin, and the flags and numbers become false and 0.
TSkinSettings ReadSkinSettings(const QString& AFileName)
{
    const TMemIniFile ini(AFileName);
    TSkinSettings settings;
    settings.SkinDir = ini.ReadString(kSection, QStringLiteral("SKINDIR"), TsSkinManagerVT::DefaultSkinDirectory());
    settings.Name = ini.ReadString(kSection, QStringLiteral("NAME"), vcl::TsSkinManager::InternalSkinName());
    settings.Active = ini.ReadBool(kSection, QStringLiteral("ACTIVE"), false);
    settings.Hue = ini.ReadInteger(kSection, QStringLiteral("HUE"), 0);
    settings.Saturation = ini.ReadInteger(kSection, QStringLiteral("SATURATION"), 0);
    settings.ExtendedBorders = ini.ReadBool(kSection, QStringLiteral("EXTENDEDBORDERS"), false);
    settings.WindowAnimation = ini.ReadBool(kSection, QStringLiteral("WINDOWANIMATION"), false);
    return settings;
}

void WriteSkinSettings(const QString& AFileName, const TSkinSettings& ASettings)
{
    TMemIniFile ini(AFileName);
    ini.WriteBool(kSection, QStringLiteral("ACTIVE"), ASettings.Active);
    ini.WriteString(kSection, QStringLiteral("NAME"), ASettings.Name);
    ini.WriteInteger(kSection, QStringLiteral("HUE"), ASettings.Hue);
    ini.WriteInteger(kSection, QStringLiteral("SATURATION"), ASettings.Saturation);
    ini.WriteString(kSection, QStringLiteral("SKINDIR"), ASettings.SkinDir);
    ini.WriteBool(kSection, QStringLiteral("WINDOWANIMATION"), ASettings.WindowAnimation);
    ini.WriteBool(kSection, QStringLiteral("EXTENDEDBORDERS"), ASettings.ExtendedBorders);
    // The writes above only change the in-memory copy; this call stores them in the file.
    ini.UpdateFile();
}

TsSkinManagerVT::TsSkinManagerVT(QObject* AOwner) : vcl::TsSkinManager(AOwner)
{
    LiveManagers().append(this);
}

TsSkinManagerVT::~TsSkinManagerVT()
{
    // This runs before the QObject base destructor, so the list never holds an entry for a
    // half-destroyed manager.
    LiveManagers().removeAll(this);
}

QString TsSkinManagerVT::DefaultSkinDirectory()
{
    return QStringLiteral("C:\\VELTROSA\\SKINS");
}

void TsSkinManagerVT::SetIniDizini(const QString& AValue)
{
    FIniDizini = AValue;
    // Setting the folder reloads at once, so DefaultActive must already be set if it is to apply
    // to a computer without a file.
    AyarYukle();
}

// For example, folder "D:\Cfg" and machine "PC1" give "D:\Cfg/Skin_PC1.ini". A folder that already
// ends in a slash or backslash gets no separator added. An empty folder gives "/Skin_PC1.ini".
QString TsSkinManagerVT::GetFileName() const
{
    IVtGenel* genel = VtGenel1.Get();
    const QString machine = genel ? genel->GetMachine() : VtGenelClass().GetMachine();
    QString folder = FIniDizini;
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return QStringLiteral("%1Skin_%2.ini").arg(folder, machine);
}

void TsSkinManagerVT::AyarYukle()
{
    const QString file = GetFileName();
    if (!QFileInfo::exists(file)) {
        // With no file, only these three values are reset; hue, saturation, borders and animations
        // keep their current values.
        SetActive(FDefaultActive);
        SetSkinDirectory(DefaultSkinDirectory());
        SetSkinName(InternalSkinName());
        return;
    }
    const TSkinSettings settings = ReadSkinSettings(file);
    SetSkinDirectory(settings.SkinDir);
    SetSkinName(settings.Name);
    SetActive(settings.Active);
    SetHueOffset(settings.Hue);
    SetSaturation(settings.Saturation);
    SetExtendedBorders(settings.ExtendedBorders);
    // The single stored flag drives all four window and dialog animations.
    AnimEffects.FormShow.Active = settings.WindowAnimation;
    AnimEffects.FormHide.Active = settings.WindowAnimation;
    AnimEffects.DialogShow.Active = settings.WindowAnimation;
    AnimEffects.DialogHide.Active = settings.WindowAnimation;
}

void TsSkinManagerVT::Customize()
{
    // The unique_ptr destroys the dialog as soon as the modal loop returns.
    std::unique_ptr<TVtSkinSettingF> form(new TVtSkinSettingF(vcl::Application().AsOwner()));
    form->SkinManager = this;
    if (IVtGenel* genel = VtGenel1.Get())
        genel->ControlDilYukle(form.get());
    form->ShowModal();
}

TSkinSettings TsSkinManagerVT::CurrentSettings() const
{
    TSkinSettings settings;
    settings.Active = Active();
    settings.Name = SkinName();
    settings.Hue = HueOffset();
    settings.Saturation = Saturation();
    settings.SkinDir = SkinDirectory();
    // Only FormShow is read, because AyarYukle always sets the four animation flags together.
    settings.WindowAnimation = AnimEffects.FormShow.Active;
    settings.ExtendedBorders = ExtendedBorders();
    return settings;
}

QString TsSkinManagerVT::SkinFolder() const
{
    try {
        return win::MapWindowsPath(SkinDirectory());
    } catch (const std::exception&) {
        // A folder on a drive this computer does not have offers no skins.
        return QString();
    }
}

// AParam is only compared with the registered addresses and is never dereferenced. For 0, the
// result is null when the default manager is not a TsSkinManagerVT.
TsSkinManagerVT* TsSkinManagerVT::FromMessageParam(quintptr AParam)
{
    if (AParam == 0)
        return qobject_cast<TsSkinManagerVT*>(DefaultManager());
    for (const QPointer<TsSkinManagerVT>& manager : LiveManagers())
        if (manager && quintptr(manager.data()) == AParam)
            return manager;
    return nullptr;
}

}  // namespace vt
