#pragma once
// What the main window's files share: the keys of its settings (their defaults are set where
// the controls are made), the wheel's step over the rows and the text of a failed catalogue load.

#include <QString>

namespace vt {

constexpr int kWheelStep = 24;

const QString KeyInstallType = QStringLiteral("INSTALLTYPE");
const QString KeySurucu = QStringLiteral("SURUCU");
const QString KeyKPIP = QStringLiteral("KPIP");
const QString KeyKPPort = QStringLiteral("KPGUNCELLEMEPORT");

// What the user is told when the catalogue cannot be loaded (before translation).
const QString TextCatalogueFailed =
    QStringLiteral("Sunucu bağlantısı yapılamadı lütfen daha sonra tekrar deneyiniz.");

}  // namespace vt
