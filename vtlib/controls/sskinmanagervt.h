#pragma once
// The framework's skin manager: each computer keeps its skin choice in "Skin_<computer>.ini" in
// the settings folder the application gives (IniDizini), loaded when that folder is set; the
// settings dialog (Customize) changes the skin live and saves or undoes the changes.

#include "platform/vcl/sskinmanager.h"
#include "vtlib/controls/ivtgenel.h"

namespace vt {

// The skin settings of one computer, as the settings file keeps them (section "SKIN").
struct TSkinSettings {
    bool Active = false;              // "ACTIVE"
    QString Name;                     // "NAME"
    int Hue = 0;                      // "HUE"
    int Saturation = 0;               // "SATURATION"
    QString SkinDir;                  // "SKINDIR"
    bool WindowAnimation = false;     // "WINDOWANIMATION"
    bool ExtendedBorders = false;     // "EXTENDEDBORDERS"
};

// The settings file's values, each missing key read as its default (0, "Topaz (internal)",
// "C:\VELTROSA\SKINS"); raises EFOpenError for a file that cannot be read.
TSkinSettings ReadSkinSettings(const QString& AFileName);
// Writes the values into the settings file in the order above; raises EIniFileException when the
// file cannot be written.
void WriteSkinSettings(const QString& AFileName, const TSkinSettings& ASettings);

class TsSkinManagerVT : public vcl::TsSkinManager {
    Q_OBJECT
    Q_PROPERTY(QString IniDizini READ IniDizini WRITE SetIniDizini)
    Q_PROPERTY(bool DefaultActive READ DefaultActive WRITE SetDefaultActive)

public:
    // A manager owned by AOwner; skinning stays off for a computer without settings.
    explicit TsSkinManagerVT(QObject* AOwner = nullptr);
    ~TsSkinManagerVT() override;

    // The skin folder when none is stored: "C:\VELTROSA\SKINS", kept as written.
    static QString DefaultSkinDirectory();

    QString IniDizini() const { return FIniDizini; }
    // Keeps the folder and loads its settings (AyarYukle).
    void SetIniDizini(const QString& AValue);
    // Whether skinning is on for a computer that has no settings file.
    bool DefaultActive() const { return FDefaultActive; }
    void SetDefaultActive(bool AValue) { FDefaultActive = AValue; }

    // The helper component that names the computer and translates the dialog; may be unset.
    TVtGenelLink VtGenel1;

    // The settings file: IniDizini, "Skin_", the computer's name and ".ini".
    QString GetFileName() const;
    // Loads the settings file: without one, skinning becomes DefaultActive with the internal skin
    // from "C:\VELTROSA\SKINS" (hue, saturation, borders and animations stay as they are).
    void AyarYukle();
    // Shows the settings dialog modally, translated through VtGenel1 when set.
    void Customize();
    // The settings the manager holds now.
    TSkinSettings CurrentSettings() const;

    // The skin folder through the drive map ("C:\VELTROSA\SKINS" is below drive C's folder); empty
    // when its drive is not mapped.
    QString SkinFolder() const override;

    // The live manager a window message names by its address; 0 names the default manager when it
    // is one of these. Any other number names none: the address is never followed.
    static TsSkinManagerVT* FromMessageParam(quintptr AParam);

private:
    QString FIniDizini;
    bool FDefaultActive = false;
};

}  // namespace vt
