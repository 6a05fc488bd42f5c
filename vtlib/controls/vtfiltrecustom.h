#pragma once
// A filter condition that the form computes itself: the helper component asks FilterEvent for
// the condition of a filter group like any filter edit.

#include "vtlib/controls/vtfiltretypes.h"

#include <QObject>

namespace vt {

class TVtFiltreCustom : public QObject {
    Q_OBJECT

public:
    // A custom filter owned by AOwner.
    explicit TVtFiltreCustom(QObject* AOwner = nullptr);
    ~TVtFiltreCustom() override;

    // The form's answer for a group; the group is not checked here.
    TGetSqlEvent FilterEvent;

    // What FilterEvent answers for the group; empty without a handler.
    QString GetFilterCode(const QString& AFiltreGrubu) const;
};

}  // namespace vt
