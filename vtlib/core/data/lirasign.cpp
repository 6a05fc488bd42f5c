/*
 * Shows the currency code "TL" as the lira sign in chosen string fields: InstallLiraSignText hangs
 * LiraSignGetText on each matching field, and controls then read the field's text through that
 * handler.
 */
#include "vtlib/core/data/lirasign.h"

#include "platform/rtl/sysutils.h"

namespace vt {

void LiraSignGetText(db::TField& Sender, QString& Text, bool DisplayText)
{
    Text = Sender.AsString();
    if (Text == QLatin1String("TL"))
        Text = QStringLiteral("₺");
}

int InstallLiraSignText(db::TDataSet& ADataSet, const QStringList& ANames)
{
    int given = 0;
    for (int i = 0; i < ADataSet.FieldCount(); ++i) {
        db::TField* field = ADataSet.Fields()[i];
        // A field that already has a handler keeps it, so a second call on the same data set gives
        // none and returns 0.
        if (field->OnGetText || !field->InheritsFrom(QStringLiteral("TStringField")))
            continue;
        const bool named = std::any_of(ANames.begin(), ANames.end(), [&](const QString& n) {
            return AnsiSameText(n, field->FieldName());
        });
        if (!named)
            continue;
        field->OnGetText = LiraSignGetText;
        ++given;
    }
    if (given > 0) {
        ADataSet.DisableControls();
        ADataSet.EnableControls();
    }
    return given;
}

}  // namespace vt
