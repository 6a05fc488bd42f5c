#include "platform/vcl/sskinmanager.h"

#include "platform/vcl/component.h"

#include <QCoreApplication>
#include <QPointer>

namespace vt::vcl {

namespace {

QPointer<TsSkinManager>& DefaultSlot()
{
    static QPointer<TsSkinManager> manager;
    return manager;
}

}  // namespace

TsSkinManager::TsSkinManager(QObject* AOwner)
{
    if (AOwner)
        SetOwner(this, AOwner);
    if (!DefaultSlot())
        DefaultSlot() = this;
}

TsSkinManager::~TsSkinManager()
{
    const bool wasActive = FActive && DefaultSlot() == this;
    if (DefaultSlot() == this)
        DefaultSlot() = nullptr;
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

void TsSkinManager::SetFontColor(const QColor& AValue)
{
    FFontColor = AValue;
    Changed();
}

void TsSkinManager::SetSectionFontColor(const QString& ASection, const QColor& AValue)
{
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
    if (DefaultSlot() == this)
        emit Notifier()->skinChanged();
}

bool SkinManagerActive()
{
    const TsSkinManager* manager = TsSkinManager::DefaultManager();
    return manager && manager->Active();
}

std::optional<QColor> SkinSectionFontColor(const QString& ASection)
{
    if (!SkinManagerActive())
        return std::nullopt;
    return TsSkinManager::DefaultManager()->SectionFontColor(ASection);
}

}  // namespace vt::vcl
