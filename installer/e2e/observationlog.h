#pragma once
// What the end-to-end host saw, one JSON object a line, in the file named by TAMRIX_E2E_LOG:
// each line is written and flushed at once, so a test reads everything up to a crash or a Halt.

#include <QJsonObject>
#include <QString>

namespace vt::e2e {

// Appends AEvent with its "event" member set to AKind; nothing when no log file is named.
void Observe(const QString& AKind, QJsonObject AEvent = {});

}  // namespace vt::e2e
