#pragma once
// What the main window's files share: the keys of its settings (their defaults are set where
// the controls are made) and the wheel's step over the rows.

#include <QString>

namespace vt {

constexpr int kWheelStep = 24;

const QString KeyInstallType = QStringLiteral("INSTALLTYPE");
const QString KeySurucu = QStringLiteral("SURUCU");
const QString KeyKPIP = QStringLiteral("KPIP");
const QString KeyKPPort = QStringLiteral("KPGUNCELLEMEPORT");

}  // namespace vt
