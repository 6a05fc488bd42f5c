#include "installer/e2e/observationlog.h"

#include <QFile>
#include <QJsonDocument>

#include <mutex>

namespace vt::e2e {

void Observe(const QString& AKind, QJsonObject AEvent)
{
    static std::mutex lock;
    const QString name = qEnvironmentVariable("TAMRIX_E2E_LOG");
    if (name.isEmpty())
        return;
    AEvent.insert(QStringLiteral("event"), AKind);
    const std::lock_guard guard(lock);
    QFile file(name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(QJsonDocument(AEvent).toJson(QJsonDocument::Compact) + '\n');
}

}  // namespace vt::e2e
