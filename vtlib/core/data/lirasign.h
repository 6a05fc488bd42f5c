#pragma once
// The lira sign in place of the currency code: data sets of the framework can show the code "TL"
// in their currency columns as "₺". Both the AnyDAC query and the memory data set offer it behind
// a switch that is off.

#include "platform/db/dataset.h"

#include <QString>
#include <QStringList>

namespace vt {

// The get-text handler: the field's text, except that "TL" is shown as "₺".
void LiraSignGetText(db::TField& Sender, QString& Text, bool DisplayText);

// Gives LiraSignGetText to every string or wide-string field of ADataSet that has no get-text
// handler and whose name is one of ANames (without case); when it gave any, the data controls are
// disabled and enabled again so that they show the new texts. Returns how many it gave.
int InstallLiraSignText(db::TDataSet& ADataSet, const QStringList& ANames);

}  // namespace vt
