#pragma once
// The list of the controls hidden while designing (TVTRTDesignerNonVsbF): a small tool window
// that stays on top, one line per hidden control, its position counted from 1, " - " and its
// component name.

#include "platform/vcl/form.h"

#include <QList>

class QListWidget;

namespace vt {

class TVTRTDesignerNonVsbF : public vcl::TForm {
    Q_OBJECT

public:
    // The form owned by AOwner: "Gizlenmiş Nesneler", 224 x 316, the list filling it.
    explicit TVTRTDesignerNonVsbF(QObject* AOwner = nullptr);

    QListWidget* ListNesne;

    // Shows one line per object, keeping the selected line when it still exists, else selecting
    // the first.
    void Fill(const QList<QObject*>& AObjects);
    // The line shown for AObject at APosition (from 1).
    static QString Line(int APosition, const QObject* AObject);
};

}  // namespace vt
