#pragma once
// A stand-in for the skin library's skin manager. The program's skin is off unless a manager is
// made and switched on: the first manager made in the process is the default one, and the skin
// is active while that manager is. A manager carries the font colours its skin gives each skin
// section ("TOOLBAR", "PANEL", ...) and a general font colour; skinned controls ask for them and
// repaint when the skin changes.
//
// There is no skin engine behind it: the skins it offers are its one internal skin and the ".asz"
// files of its skin folder, and while the default manager is active its hue offset and saturation
// shift the application's palette. Animations and extended borders are kept for whoever reads
// them and have no visible effect.

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <optional>

namespace vt::vcl {

// Sends the change of any skin to the skinned controls, whichever manager is the default.
class TsSkinManagerNotifier : public QObject {
    Q_OBJECT
signals:
    void skinChanged();
};

// One window animation of the skin: whether it plays.
struct TacAnimEffect {
    bool Active = true;
};
// The skin's window animations.
struct TacAnimEffects {
    TacAnimEffect FormShow;
    TacAnimEffect FormHide;
    TacAnimEffect DialogShow;
    TacAnimEffect DialogHide;
    TacAnimEffect SkinChanging;
};

class TsSkinManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(QString SkinName READ SkinName WRITE SetSkinName)
    Q_PROPERTY(QString SkinDirectory READ SkinDirectory WRITE SetSkinDirectory)
    Q_PROPERTY(int HueOffset READ HueOffset WRITE SetHueOffset)
    Q_PROPERTY(int Saturation READ Saturation WRITE SetSaturation)
    Q_PROPERTY(bool ExtendedBorders READ ExtendedBorders WRITE SetExtendedBorders)

public:
    // A manager owned by AOwner; the first one made becomes the default manager.
    explicit TsSkinManager(QObject* AOwner = nullptr);
    ~TsSkinManager() override;

    // The default manager, or nullptr.
    static TsSkinManager* DefaultManager();
    // The object whose skinChanged signal tells of every change of a skin.
    static TsSkinManagerNotifier* Notifier();

    bool Active() const { return FActive; }
    void SetActive(bool AValue);
    QString SkinName() const { return FSkinName; }
    void SetSkinName(const QString& AValue);
    QString SkinDirectory() const { return FSkinDirectory; }
    // Kept as written; SkinFolder is where it is on this computer.
    void SetSkinDirectory(const QString& AValue) { FSkinDirectory = AValue; }
    // The colour shift in degrees (0 to 360).
    int HueOffset() const { return FHueOffset; }
    void SetHueOffset(int AValue);
    // The saturation change in percent (-100 to 100).
    int Saturation() const { return FSaturation; }
    void SetSaturation(int AValue);
    // Shadows along window borders; kept only.
    bool ExtendedBorders() const { return FExtendedBorders; }
    void SetExtendedBorders(bool AValue) { FExtendedBorders = AValue; }
    // The window animations; kept only.
    TacAnimEffects AnimEffects;

    // The internal skin's name, "Topaz (internal)".
    static QString InternalSkinName();
    // The skins on offer: the internal one, then the ".asz" files of SkinFolder by name (without
    // the extension), sorted; a missing folder adds none.
    QStringList GetSkinNames() const;
    // The skin folder on this computer.
    virtual QString SkinFolder() const { return FSkinDirectory; }
    // A change of the skin is being sent to the skinned controls.
    bool SkinChanging() const { return FSkinChanging; }
    // APalette with its colours turned by AHue degrees and their saturation changed by
    // ASaturation percent (grey stays grey).
    static QPalette ShiftedPalette(const QPalette& APalette, int AHue, int ASaturation);

    // The skin's general font colour.
    void SetFontColor(const QColor& AValue);
    // The font colour of a skin section (names without regard to case).
    void SetSectionFontColor(const QString& ASection, const QColor& AValue);
    // The section's font colour, else the general one, else none.
    std::optional<QColor> SectionFontColor(const QString& ASection) const;

private:
    void Changed();
    void ApplyPalette();

    bool FActive = false;
    int FHueOffset = 0;
    int FSaturation = 0;
    bool FExtendedBorders = false;
    bool FSkinChanging = false;
    QString FSkinName;
    QString FSkinDirectory;
    std::optional<QColor> FFontColor;
    QHash<QString, QColor> FSectionFontColors;
};

// A skin is active: the default manager exists and is switched on.
bool SkinManagerActive();
// The active skin's font colour for ASection (the general one when the section has none);
// none while no skin is active or the skin gives none.
std::optional<QColor> SkinSectionFontColor(const QString& ASection);

}  // namespace vt::vcl
