// The message family of TVtGenelCmp: information boxes and balloons, the aborting checks, the
// yes/no question, the two standard confirmations, the dialog with the caller's buttons, the
// touch-screen enlargement of the standard boxes and the don't-show-again dialog.
#include "vtlib/genel/vtgenelcmp_mesaj.h"

#include "vtlib/genel/vtgenelcmp.h"

#include "vtlib/controls/jvballoonhint.h"
#include "vtlib/controls/vtcustomdialogs.h"
#include "vtlib/genel/k_dsa_mesajf.h"

#include "platform/db/dataset.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/application.h"
#include "platform/vcl/component.h"
#include "platform/vcl/messagebox.h"
#include "platform/vcl/windowmessage.h"

#include <QApplication>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace vt {

namespace {

constexpr int kBalloonTime = 5000;
constexpr int kTouchGrow = 50;

}  // namespace

// Defined here, so that a program with the component always links this family's registration.
TVtGenelCmpMesaj::TVtGenelCmpMesaj() = default;

TVtGenelCmp& TVtGenelCmpMesaj::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

bool TVtGenelCmpMesaj::MesajHook(TMesajHookType AMesajTuru, const QString& AMesajAciklama, int& ADialogResult)
{
    bool accept = false;
    ADialogResult = 0;
    if (FOnMessageHook)
        FOnMessageHook(accept, AMesajTuru, AMesajAciklama, ADialogResult);
    return accept;
}

void TVtGenelCmpMesaj::PostTouchScreen()
{
    // Posted before the box is shown, so that the box's own modal loop handles it once the box
    // is up.
    vcl::PostWindowMessage(Cmp().Handle, TVtGenelCmp::WM_VT_TOUCHSCREEN);
}

void TVtGenelCmpMesaj::MesajBilgi(const QString& Mesaj, quint16 MesajTipiA, QWidget* Control)
{
    int result = 0;
    if (MesajHook(mhtMesajBilgi, Mesaj, result))
        return;
    if (MesajTipiA != 1 && Control && Cmp().BalloonHint()) {
        Cmp().BalloonHint()->ShowBalloon(Control, Cmp()._(QStringLiteral("Bilgi")), Mesaj, ikInformation, kBalloonTime);
        return;
    }
    PostTouchScreen();
    vcl::MessageBox(Mesaj, vcl::Application().Title() + QStringLiteral(" - ") + Cmp()._(QStringLiteral("Bilgi")),
                    vcl::MB_OK | vcl::MB_ICONINFORMATION);
}

void TVtGenelCmpMesaj::MesajBilgiB(const QString& Mesaj, QWidget* Control)
{
    MesajBilgi(Mesaj, Cmp().MesajTipi(), Control);
}

void TVtGenelCmpMesaj::MesajBilgiExit(bool Sart, const QString& Mesaj, quint16 MesajTipiA, QWidget* Control)
{
    if (!Sart)
        return;
    int result = 0;
    if (MesajHook(mhtMesajBilgiExit, Mesaj, result))
        return;
    Cmp().SetFocus(Control);
    MesajBilgi(Mesaj, MesajTipiA, Control);
    Abort();
}

void TVtGenelCmpMesaj::MesajBilgiExitB(bool Sart, const QString& Mesaj, QWidget* Control)
{
    MesajBilgiExit(Sart, Mesaj, Cmp().MesajTipi(), Control);
}

void TVtGenelCmpMesaj::MesajBilgiExitDs(db::TDataSet* Ds, bool Sart, const QString& Mesaj, quint16 MesajTipi,
                                   QWidget* Control)
{
    if (!Sart)
        return;
    int result = 0;
    if (MesajHook(mhtMesajBilgiExit, Mesaj, result))
        return;
    // The caller disabled the data set's controls around its work; the user must see the record
    // the message is about.
    if (Ds && Ds->ControlsDisabled())
        Ds->EnableControls();
    Cmp().SetFocus(Control);
    if (!Mesaj.isEmpty())
        MesajBilgi(Mesaj, MesajTipi, Control);
    Abort();
}

bool TVtGenelCmpMesaj::MesajBilgiExitF(bool Sart, const QString& Mesaj, quint16 MesajTipiA, QWidget* Control)
{
    if (!Sart)
        return true;
    int result = 0;
    if (MesajHook(mhtMesajBilgiExitF, Mesaj, result))
        return result == 1;
    Cmp().SetFocus(Control);
    MesajBilgi(Mesaj, MesajTipiA, Control);
    return false;
}

int TVtGenelCmpMesaj::MesajYESNO(const QString& Mesaj, int Pos, int Iconx)
{
    int result = 0;
    if (MesajHook(mhtMesajYesNo, Mesaj, result))
        return result;
    PostTouchScreen();
    return vcl::MessageBox(Mesaj, vcl::Application().Title() + u' ' + Cmp()._(QStringLiteral("Soru")),
                           Pos + Iconx + vcl::MB_YESNO);
}

int TVtGenelCmpMesaj::MesajGosterONAY(TMesajGosterONAYTipi MsgDrm, quint16 DefaultButonState)
{
    const QString text = MsgDrm == mtKayitSil
                             ? Cmp()._(QStringLiteral("Bu kaydı silmek istediğinizden emin misiniz?"))
                             : Cmp()._(QStringLiteral("Kart üzerindeki değişiklikleri kaydetmek ister misiniz?"));
    int result = 0;
    if (MesajHook(mhtMesajOnay, text, result))
        return result;
    PostTouchScreen();
    if (MsgDrm == mtKayitSil)
        return vcl::MessageBox(text, Cmp()._(QStringLiteral("Soru")),
                               DefaultButonState + vcl::MB_YESNO + vcl::MB_ICONQUESTION);
    return vcl::MessageBox(text, Cmp()._(QStringLiteral("Soru")), vcl::MB_YESNOCANCEL + vcl::MB_ICONQUESTION);
}

int TVtGenelCmpMesaj::OzelDiyalog(TMsgDlgType DlgType, const QString& Caption, const QString& Msg,
                             const QStringList& ButtonCaptions, const QList<int>& ButtonResults, int DefaultResult)
{
    QString caption = Caption;
    if (Trim(caption).isEmpty())
        caption = vcl::Application().Title() + u' ' + Cmp()._(QStringLiteral("Soru"));
    std::unique_ptr<TMessageForm> form(
        CreateCustomMessageDialog(DlgType, caption, Msg, DefaultResult, ButtonResults, ButtonCaptions));
    return form->ShowModal();
}

void TVtGenelCmpMesaj::TouchScreenBuyut()
{
    if (!Cmp().TouchScreen)
        return;
    // The standard box that is up: the modal one on top, else the last one shown.
    QMessageBox* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* candidate = qobject_cast<QMessageBox*>(window); candidate && candidate->isVisible())
                box = candidate;
    }
    if (!box)
        return;

    // A message box sizes itself to its layout again whenever the layout changes, so the 50
    // pixels go into the layout: into the buttons when the box is the active form, else below
    // them. Either way the contents keep their place and the box keeps its left edge and width.
    const QRect area = box->geometry();
    QLayout* layout = box->layout();
    if (box == vcl::Application().ActiveForm()) {
        for (const char* name : {"Yes", "No", "Cancel", "OK"}) {
            if (auto* button = box->findChild<QPushButton*>(QLatin1String(name)))
                button->setFixedHeight(button->height() + kTouchGrow);
        }
    } else if (layout) {
        QMargins margins = layout->contentsMargins();
        margins.setBottom(margins.bottom() + kTouchGrow);
        layout->setContentsMargins(margins);
    }
    box->setFixedSize(area.width(), area.height() + kTouchGrow);
    box->setGeometry(area.x(), area.y() - kTouchGrow / 2, area.width(), area.height() + kTouchGrow);
    if (layout)
        layout->activate();
}

void TVtGenelCmpMesaj::DSAMesajGoster(const QString& AMesaj, const QString& aDSAName, bool aOtoKapan,
                                 int aKapanmaSuresi)
{
    std::exception_ptr closeError;
    {
        auto form = std::make_unique<TK_DSA_MesajF>(vcl::Application().AsOwner());
        form->FVtGenel = &Cmp();
        form->Goster(AMesaj, aDSAName, aOtoKapan, aKapanmaSuresi);
        closeError = form->CloseError;
    }
    if (closeError)
        std::rethrow_exception(closeError);
}

}  // namespace vt

namespace vt {
namespace {

// The class library's dialog buttons, as scripts name them, and the modal result each gives. The
// set arrives as the script holds it, bit n for the button of ordinal n; the enumerators are
// ordinals, so membership is a test of bit (1 << ordinal), never QFlags::testFlag.
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
using TMsgDlgButtons = QFlags<TMsgDlgBtn>;
constexpr int kButtonResults[] = {6, 7, 1, 2, 3, 4, 5, 12, 13, 14, 9};

// The dialog as scripts declare it: the buttons of AButtons in the order of TMsgDlgBtn, each with
// the caption at its place in ABtnCaption (its own name without "mb" where none is given) and its
// standard modal result; ADefaultButton's result marks the default one.
int OzelDiyalogButtons(TVtGenelCmp& AGenel, const QString& ABaslik, const QString& AMesaj, const QStringList& ABtnCaption,
                       TMsgDlgType ADlgType, TMsgDlgButtons AButtons, TMsgDlgBtn ADefaultButton)
{
    static const char* const names[] = {"Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All", "NoToAll", "YesToAll", "Help"};
    QStringList captions;
    QList<int> results;
    for (int b = mbYes; b <= mbHelp; ++b) {
        if ((AButtons.toInt() & (1 << b)) == 0)
            continue;
        captions << (captions.size() < ABtnCaption.size() ? ABtnCaption[captions.size()] : QString::fromLatin1(names[b]));
        results << kButtonResults[b];
    }
    return AGenel.OzelDiyalog(ADlgType, ABaslik, AMesaj, captions, results, kButtonResults[ADefaultButton]);
}

}  // namespace
}  // namespace vt

VT_RTTI_REGISTRATION(genel_mesaj)
{
    using namespace vt;
    rtti::Enum<TMsgDlgBtn>(r, "TMsgDlgBtn",
                           {"mbYes", "mbNo", "mbOK", "mbCancel", "mbAbort", "mbRetry", "mbIgnore", "mbAll", "mbNoToAll",
                            "mbYesToAll", "mbHelp"});
    rtti::SetOf<TMsgDlgButtons>(r, "TMsgDlgButtons", "TMsgDlgBtn");
    rtti::Enum<TMesajHookType>(r, "TMesajHookType",
                               {"mhtMesajBilgi", "mhtMesajBilgiExit", "mhtMesajBilgiExitF", "mhtMesajYesNo", "mhtMesajOnay"});
    rtti::Enum<TMesajGosterONAYTipi>(r, "TMesajGosterONAYTipi", {"mtKayitSil", "mtFormClose"});
    rtti::Extend<TVtGenelCmp>(r)
        .Field("FOnMessageHook", &TVtGenelCmp::FOnMessageHook, "TMesajHook",
               "AAccept, AMesajTuru, AMesajAciklama, ADialogResult")
        .Field("FOnMessageHookTemp", &TVtGenelCmp::FOnMessageHookTemp, "TMesajHook",
               "AAccept, AMesajTuru, AMesajAciklama, ADialogResult")
        .Method("MesajBilgi", &TVtGenelCmp::MesajBilgi, "Mesaj, MesajTipiA = 1, Control = nil")
        .Method("MesajBilgiB", &TVtGenelCmp::MesajBilgiB, "Mesaj, Control = nil")
        .Method("MesajBilgiExit", &TVtGenelCmp::MesajBilgiExit, "Sart, Mesaj, MesajTipiA = 1, Control = nil")
        .Method("MesajBilgiExitB", &TVtGenelCmp::MesajBilgiExitB, "Sart, Mesaj, Control = nil")
        .Method("MesajBilgiExitDs", &TVtGenelCmp::MesajBilgiExitDs, "Ds, Sart, Mesaj, MesajTipi = 1, Control = nil")
        .Method("MesajBilgiExitF", &TVtGenelCmp::MesajBilgiExitF, "Sart, Mesaj, MesajTipiA = 1, Control = nil")
        .Method("MesajYESNO", &TVtGenelCmp::MesajYESNO, "Mesaj, Pos, Iconx")
        .Method("MesajGosterONAY", &TVtGenelCmp::MesajGosterONAY, "MsgDrm, DefaultButonState = 0")
        .Method("OzelDiyalog", &TVtGenelCmp::OzelDiyalog, "DlgType, Caption, Msg, ButtonCaptions, ButtonResults, DefaultResult")
        .Method("OzelDiyalog",
                [](TVtGenelCmp& AGenel, const QString& ABaslik, const QString& AMesaj, const QStringList& ABtnCaption,
                   TMsgDlgType ADlgType, TMsgDlgButtons AButtons, TMsgDlgBtn ADefaultButton) {
                    return OzelDiyalogButtons(AGenel, ABaslik, AMesaj, ABtnCaption, ADlgType, AButtons, ADefaultButton);
                },
                "ABaslik, AMesaj, ABtnCaption, ADlgType, AButtons, ADefaultButton")
        .Method("DSAMesajGoster", &TVtGenelCmp::DSAMesajGoster, "AMesaj, aDSAName, aOtoKapan = False, aKapanmaSuresi = 0");
}
