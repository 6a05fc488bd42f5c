#pragma once
// A stand-in for the skin library's skin manager. The program's skin is off unless a manager is
// made and switched on: the first manager made in the process is the default one, and the skin
// is active while that manager is. A manager carries the font colours its skin gives each skin
// section ("TOOLBAR", "PANEL", ...) and a general font colour; skinned controls ask for them and
// repaint when the skin changes.

#include <QColor>
#include <QHash>
#include <QObject>
#include <QString>
#include <optional>

namespace vt::vcl {

// Sends the change of any skin to the skinned controls, whichever manager is the default.
class TsSkinManagerNotifier : public QObject {
    Q_OBJECT
signals:
    void skinChanged();
};

class TsSkinManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(QString SkinName READ SkinName WRITE SetSkinName)
    Q_PROPERTY(QString SkinDirectory READ SkinDirectory WRITE SetSkinDirectory)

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
    void SetSkinDirectory(const QString& AValue) { FSkinDirectory = AValue; }

    // The skin's general font colour.
    void SetFontColor(const QColor& AValue);
    // The font colour of a skin section (names without regard to case).
    void SetSectionFontColor(const QString& ASection, const QColor& AValue);
    // The section's font colour, else the general one, else none.
    std::optional<QColor> SectionFontColor(const QString& ASection) const;

private:
    void Changed();

    bool FActive = false;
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
