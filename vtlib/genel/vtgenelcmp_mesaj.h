#pragma once
// The message family of TVtGenelCmp: information boxes and balloons, the aborting checks, the
// yes/no question, the two standard confirmations, the dialog with the caller's buttons, the
// touch-screen enlargement of the standard boxes and the don't-show-again dialog.
//
// Like every family of the component, this is a base class of TVtGenelCmp with no life of its
// own: its methods are the component's methods (VtGenel->MesajBilgi(...)), it is made only as part
// of a component, and it reaches the component's data through Cmp(). A family's header includes
// no more than its declarations need, so that vtgenelcmp.h stays cheap to include. Its source
// describes its methods (and its types) to the class registry in a VT_RTTI_REGISTRATION block
// named "genel_<family>" that extends TVtGenelCmp, and defines the family's constructor, which
// keeps that block linked into every program that makes a component.

#include "vtlib/core/helpers/msgdlgtype.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace vt {

class TVtGenelCmp;
namespace db {
class TDataSet;
}

// Which message a message hook is offered.
enum TMesajHookType { mhtMesajBilgi, mhtMesajBilgiExit, mhtMesajBilgiExitF, mhtMesajYesNo, mhtMesajOnay };
// The message hook: sets AAccept to take the message over (no box is shown) and, for a question,
// ADialogResult to the answer.
using TMesajHook = std::function<void(bool& AAccept, TMesajHookType AMesajTuru, const QString& AMesajAciklama,
                                      int& ADialogResult)>;
// The two standard confirmations: deleting a record, saving the changes of a card form.
enum TMesajGosterONAYTipi { mtKayitSil, mtFormClose };

class TVtGenelCmpMesaj {
public:
    // Every method offers its message to FOnMessageHook first (where it names a hook kind); an
    // accepting hook shows nothing, and its ADialogResult is the answer. Exceptions of the hook
    // reach the caller.
    // Information: with MesajTipiA other than 1, a Control and a BalloonHint, a 5-second balloon
    // at the control headed "Bilgi"; otherwise a message box captioned with the application title,
    // " - " and "Bilgi".
    void MesajBilgi(const QString& Mesaj, quint16 MesajTipiA = 1, QWidget* Control = nullptr);
    // MesajBilgi with the style MesajTipi.
    void MesajBilgiB(const QString& Mesaj, QWidget* Control = nullptr);
    // When Sart holds and the hook does not take it: focuses Control, shows MesajBilgi and raises
    // EAbort (the silent abort). Nothing when Sart is false or the hook accepts.
    void MesajBilgiExit(bool Sart, const QString& Mesaj, quint16 MesajTipiA = 1, QWidget* Control = nullptr);
    void MesajBilgiExitB(bool Sart, const QString& Mesaj, QWidget* Control = nullptr);
    // MesajBilgiExit that first re-enables Ds's controls once when they are disabled; an empty
    // Mesaj shows nothing but still aborts.
    void MesajBilgiExitDs(db::TDataSet* Ds, bool Sart, const QString& Mesaj, quint16 MesajTipi = 1,
                          QWidget* Control = nullptr);
    // True when Sart is false; when it holds, an accepting hook decides (true when its
    // ADialogResult is 1), else Control is focused, MesajBilgi shown, and the result is false.
    bool MesajBilgiExitF(bool Sart, const QString& Mesaj, quint16 MesajTipiA = 1, QWidget* Control = nullptr);
    // A Yes/No question captioned with the application title, " " and "Soru", with the flags
    // Pos + Iconx + MB_YESNO; returns IDYES (6) or IDNO (7).
    int MesajYESNO(const QString& Mesaj, int Pos, int Iconx);
    // The confirmation of deleting a record (Yes/No, DefaultButonState + question icon) or of
    // saving a card form's changes (Yes/No/Cancel; DefaultButonState is not used), captioned "Soru".
    int MesajGosterONAY(TMesajGosterONAYTipi MsgDrm, quint16 DefaultButonState = 0);
    // A dialog with the caller's buttons (no hook); a blank Caption becomes the application title,
    // " " and "Soru". Returns the clicked button's result, -1 when closed otherwise.
    int OzelDiyalog(TMsgDlgType DlgType, const QString& Caption, const QString& Msg,
                    const QStringList& ButtonCaptions, const QList<int>& ButtonResults, int DefaultResult);
    // The message with a "Bu mesajı bir daha gösterme" box: nothing when the user ticked it for
    // aDSAName before ("DSA.ini" in IniDizini, section "DSA"); with aOtoKapan the dialog closes
    // itself after aKapanmaSuresi seconds. Every close stores the box's state. A "DSA.ini" that
    // cannot be written raises after the dialog is gone.
    void DSAMesajGoster(const QString& AMesaj, const QString& aDSAName, bool aOtoKapan = false,
                        int aKapanmaSuresi = 0);

    TMesajHook FOnMessageHook;
    TMesajHook FOnMessageHookTemp;

protected:
    TVtGenelCmpMesaj();
    ~TVtGenelCmpMesaj() = default;
    TVtGenelCmpMesaj(const TVtGenelCmpMesaj&) = delete;
    TVtGenelCmpMesaj& operator=(const TVtGenelCmpMesaj&) = delete;

    // Message 5147 of the hidden window: the touch-screen enlargement of the message box that is up.
    void TouchScreenBuyut();

private:
    TVtGenelCmp& Cmp();
    // Offers a message to the hook; true when it accepted. ADialogResult starts at 0.
    bool MesajHook(TMesajHookType AMesajTuru, const QString& AMesajAciklama, int& ADialogResult);
    // Posts message 5147 to the hidden window, ahead of a message box.
    void PostTouchScreen();
};

}  // namespace vt
