#pragma once
// What the controls call of the general helper component (TVtGenelCmp in vtlib/genel). The
// helper component links this library, so a control cannot name it: it calls it through this
// face instead. A control keeps its link to a component under the name the class library used
// (VtGenel1, VtGenel, VtGenelB) as a TVtGenelLink; the component plugs itself in when the first
// one is made (see SetVtGenelProvider), and tests plug in a fake that behaves as the component.
//
// Folders end with "/" and are made when missing, as the component's own folders are.

#include "vtlib/controls/ivtgeneltypes.h"

#include <QPointer>
#include <QString>

#include <functional>

class QComboBox;
class QObject;
class QWidget;

namespace vt {

class TJvBalloonHint;

class IVtGenel {
public:
    virtual ~IVtGenel() = default;

    // The helper component itself (what a link holds and a script sees).
    virtual QObject* Component() = 0;

    // --- folders -------------------------------------------------------------------------
    // The per-user grid-layout folder, IniDizini + "Grid/".
    virtual QString GridDizini() = 0;
    // The per-user settings folder.
    virtual QString IniDizini() = 0;
    // The per-user temporary folder.
    virtual QString TempDizini() = 0;
    // The per-user shortcut folder, IniDizini + "ShortCuts/".
    virtual QString KisayolDizini() = 0;
    // The program's folder.
    virtual QString ProgramDizini() = 0;

    // --- texts, messages, forms ----------------------------------------------------------
    // The user-interface translation of Value (the text itself without a table or an entry).
    virtual QString _(const QString& Value) = 0;
    // An information message: a box, or with MesajTipiA other than 1 and a control, a balloon.
    virtual void MesajBilgi(const QString& Mesaj, quint16 MesajTipiA = 1, QWidget* Control = nullptr) = 0;
    // Translates the control and its children through the component's language table.
    virtual void ControlDilYukle(QWidget* Control) = 0;
    // Enables or disables every windowed control of ParentControl's owner whose parent it is.
    virtual void ControlsEnabled(QWidget* ParentControl, bool Enabled) = 0;
    // Widens the combo's drop-down list to its widest item.
    virtual void ComboDropDown(QComboBox* Sender) = 0;
    // Shows the panel alone in a modal dialog and gives it back; the dialog's modal result.
    virtual int PanelFormGoster(QWidget* Panel, const QString& Title, bool OldWH, bool FormHeaderVisible,
                                bool AInvaliDate) = 0;
    // Opens a file or program through the desktop; true when it was accepted.
    virtual bool ShellExec(const QString& FileName, const QString& Params) = 0;
    // The value of an arithmetic expression; ADefault after an input error (which is shown).
    virtual double ExecuteMathScript(const QString& AScript, double ADefault) = 0;

    // --- helpers that need no component --------------------------------------------------
    // Upper case by the system default locale's linguistic casing.
    virtual QString VtUpperCase(const QString& Value) = 0;
    // Plain Latin upper case.
    virtual QString FUPEng(const QString& AStr) = 0;
    // The caption without "&".
    virtual QString AccellTemizle(const QString& MenuCaption) = 0;
    // DataStr enciphered with PasswordStr in the runtime core's text encoding.
    virtual QString MadSifrele(const QString& DataStr, const QString& PasswordStr) = 0;
    // The computer's name.
    virtual QString GetMachine() = 0;

    // --- settings ------------------------------------------------------------------------
    virtual TDatabaseType DatabaseType() = 0;
    // The display mode of child forms.
    virtual TVtFormGosterimTipi FormGosterimTipi() = 0;
    // The balloon hint of information messages, or nullptr.
    virtual TJvBalloonHint* BalloonHint() = 0;
};

// How the helper component plugs itself into the controls.
struct TVtGenelProvider {
    // The process-wide component, or nullptr while none exists.
    std::function<IVtGenel*()> Default;
    // The services of AComponent when it is a helper component, else nullptr.
    std::function<IVtGenel*(QObject* AComponent)> Of;
    // The services that need no component (the upper-casing, the caption, the cipher and the
    // computer name); they serve also where no component is linked.
    IVtGenel* Class = nullptr;
};

// Plugs the helper component in (an empty provider unplugs it).
void SetVtGenelProvider(TVtGenelProvider AProvider);
// The process-wide helper component, or nullptr.
IVtGenel* DefaultVtGenel();
// The services of AComponent: the component itself when it implements IVtGenel, else what the
// provider answers; nullptr for nullptr and for anything else.
IVtGenel* VtGenelOf(QObject* AComponent);
// The services that need no component; raises EVtException when no helper component was ever
// plugged in.
IVtGenel& VtGenelClass();

// A control's link to a helper component: it follows the component's end (it reads nullptr once
// the component is freed), as the class library's free notification does.
class TVtGenelLink {
public:
    // The linked component, or nullptr.
    QObject* Component() const { return FComponent; }
    // Links AComponent (nullptr unlinks); raises EVtException for an object that is no helper
    // component.
    void SetComponent(QObject* AComponent);
    // The linked component's services, or nullptr.
    IVtGenel* Get() const;
    // The linked component's services, or else the process-wide component's, or nullptr.
    IVtGenel* OrDefault() const;

private:
    QPointer<QObject> FComponent;
};

}  // namespace vt
