#pragma once
// The component that owns the data grids' shared tools form and its popup menu. The first one
// made becomes the process-wide popup owner; each one makes the shared form when there is none
// (owning it), and any one that goes frees the shared form, so that grids made afterwards start
// without a menu until a popup owner makes the form again. Grids made while the process-wide
// owner lives take its popup menu.

#include "platform/vcl/component.h"
#include "vtlib/controls/ivtgenel.h"

#include <QObject>
#include <QString>

#include <functional>

namespace vt {

namespace vcl {
class TPopupMenu;
}

class TVTRXDBGrid;

// The tools form's Excel export asks the host for the workbook's password (ExcelSifreStr).
using TGridPopupOnExceleAktar = std::function<void(QObject* Sender, TVTRXDBGrid* Grid, QString& ExcelSifreStr)>;

class TVtRxDBGridPopup : public QObject, public vcl::IComponentLifeCycle {
    Q_OBJECT

public:
    // Makes the shared tools form when there is none, and becomes the process-wide popup owner
    // when there is none.
    explicit TVtRxDBGridPopup(QObject* AOwner = nullptr);
    // Frees the shared tools form; the process-wide owner also stops being it.
    ~TVtRxDBGridPopup() override;

    // Links the helper component; with the shared form there, its field-list entry shows only
    // when "../programci_dil_dosyasi.txt" lies beside the program's folder.
    void SetComponent(QObject* AVtGenel);
    // The shared form's popup menu, or nullptr without the form.
    vcl::TPopupMenu* PopupMenu() const;

    // Fired by the tools form as its menu pops up (Sender: the menu).
    std::function<void(QObject* Sender)> OnShowPopup;
    TGridPopupOnExceleAktar OnExceleAktar;
    // The helper component the tools form uses, and the password of its Excel exports.
    TVtGenelLink VtGenel;
    QString ExcelSifreStr;
};

// The process-wide popup owner, or nullptr.
TVtRxDBGridPopup* VtRxDBGridPopup();

}  // namespace vt
