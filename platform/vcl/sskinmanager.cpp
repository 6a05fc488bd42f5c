/*
 * Keeps the process-wide skin state. The first manager made fills a guarded default slot, and only
 * changes on that manager reach the application palette and the shared notifier. The unshifted
 * palette is saved when a shift first applies and is put back when the shift ends or the default
 * manager is destroyed. The notifier is made on first use and parented to the application object.
 */
#include "platform/vcl/sskinmanager.h"

#include "platform/vcl/component.h"

#include <QApplication>
#include <QFileInfo>
#include <QDir>
#include <QPointer>

#include <algorithm>
#include <optional>

namespace vt::vcl {

namespace {

QPointer<TsSkinManager>& DefaultSlot()
{
    // A guarded pointer, so DefaultManager returns null rather than a dangling pointer once the
    // manager object is gone.
    static QPointer<TsSkinManager> manager;
    return manager;
}

// The application's palette before a skin shifted it, while one does.
std::optional<QPalette>& PlainPalette()
{
    static std::optional<QPalette> palette;
    return palette;
}

void RestorePalette()
{
    if (PlainPalette()) {
        QApplication::setPalette(*PlainPalette());
        PlainPalette().reset();
    }
}

}  // namespace

TsSkinManager::TsSkinManager(QObject* AOwner)
{
    if (AOwner)
        SetOwner(this, AOwner);
    // A manager made while a default exists stays non-default for its whole life: its setters
    // change its own fields, but Changed returns early.
    if (!DefaultSlot())
        DefaultSlot() = this;
}

TsSkinManager::~TsSkinManager()
{
    // Taken before the slot is cleared, so controls are told to repaint only when an active
    // default skin goes away, and only after the palette is back.
    const bool wasActive = FActive && DefaultSlot() == this;
    if (DefaultSlot() == this) {
        DefaultSlot() = nullptr;
        RestorePalette();
    }
    if (wasActive)
        emit Notifier()->skinChanged();
}

TsSkinManager* TsSkinManager::DefaultManager()
{
    return DefaultSlot().data();
}

TsSkinManagerNotifier* TsSkinManager::Notifier()
{
    static QPointer<TsSkinManagerNotifier> notifier;
    // Made again if the application object destroyed the old notifier; connections to the old one
    // go with it.
    if (!notifier) {
        notifier = new TsSkinManagerNotifier;
        notifier->setParent(QCoreApplication::instance());
    }
    return notifier;
}

void TsSkinManager::SetActive(bool AValue)
{
    if (AValue == FActive)
        return;
    FActive = AValue;
    Changed();
}

void TsSkinManager::SetSkinName(const QString& AValue)
{
    if (AValue == FSkinName)
        return;
    FSkinName = AValue;
    Changed();
}

void TsSkinManager::SetHueOffset(int AValue)
{
    if (AValue == FHueOffset)
        return;
    FHueOffset = AValue;
    Changed();
}

void TsSkinManager::SetSaturation(int AValue)
{
    if (AValue == FSaturation)
        return;
    FSaturation = AValue;
    Changed();
}

QString TsSkinManager::InternalSkinName()
{
    return QStringLiteral("Topaz (internal)");
}

QStringList TsSkinManager::GetSkinNames() const
{
    QStringList names{InternalSkinName()};
    const QString folder = SkinFolder();
    if (folder.isEmpty())
        return names;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.asz"), QStringLiteral("*.ASZ")}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files)
        if (file.suffix().compare(QStringLiteral("asz"), Qt::CaseInsensitive) == 0 && !names.contains(file.completeBaseName()))
            names.append(file.completeBaseName());
    return names;
}

QPalette TsSkinManager::ShiftedPalette(const QPalette& APalette, int AHue, int ASaturation)
{
    QPalette result = APalette;
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            const QColor color = APalette.color(g, r);
            int h = 0, sat = 0, v = 0, a = 0;
            color.getHsv(&h, &sat, &v, &a);
            if (h < 0)
                continue;  // grey has no hue to turn and no saturation to change
            // Wraps into 0 to 359 even for negative offsets: hue 30 with offset -90 gives (-60 %
            // 360 + 360) % 360 = 300.
            h = ((h + AHue) % 360 + 360) % 360;
            // Changes saturation in proportion: 200 with +50 gives 300, clamped to 255; with -100
            // it gives 0.
            sat = std::clamp(sat + sat * ASaturation / 100, 0, 255);
            result.setColor(g, r, QColor::fromHsv(h, sat, v, a));
        }
    return result;
}

void TsSkinManager::SetFontColor(const QColor& AValue)
{
    FFontColor = AValue;
    Changed();
}

void TsSkinManager::SetSectionFontColor(const QString& ASection, const QColor& AValue)
{
    // Keys are upper-cased here and in SectionFontColor, so "Panel" and "PANEL" name one section.
    FSectionFontColors.insert(ASection.toUpper(), AValue);
    Changed();
}

std::optional<QColor> TsSkinManager::SectionFontColor(const QString& ASection) const
{
    const auto it = FSectionFontColors.constFind(ASection.toUpper());
    if (it != FSectionFontColors.constEnd())
        return *it;
    return FFontColor;
}

void TsSkinManager::Changed()
{
    if (DefaultSlot() != this)
        return;
    // SkinChanging reads true only while the palette is applied and the signal's handlers run.
    FSkinChanging = true;
    ApplyPalette();
    emit Notifier()->skinChanged();
    FSkinChanging = false;
}

void TsSkinManager::ApplyPalette()
{
    // Without a QApplication the palette is left alone, but the signal is still sent.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // A zero hue offset with zero saturation counts as no shift: the saved palette is put back
    // instead of applying a shift that changes nothing.
    if (!FActive || (FHueOffset == 0 && FSaturation == 0)) {
        RestorePalette();
        return;
    }
    // Saved only once, so a new hue shifts the original colours rather than colours already
    // shifted.
    if (!PlainPalette())
        PlainPalette() = QApplication::palette();
    QApplication::setPalette(ShiftedPalette(*PlainPalette(), FHueOffset, FSaturation));
}

bool SkinManagerActive()
{
    const TsSkinManager* manager = TsSkinManager::DefaultManager();
    return manager && manager->Active();
}

std::optional<QColor> SkinSectionFontColor(const QString& ASection)
{
    // Asks the default manager only, so a non-default manager's colours are never reported.
    if (!SkinManagerActive())
        return std::nullopt;
    return TsSkinManager::DefaultManager()->SectionFontColor(ASection);
}

}  // namespace vt::vcl
