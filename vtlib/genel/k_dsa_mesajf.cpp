/*
 * Builds and runs a dialog whose message the user can switch off. Goster reads the message's flag
 * from DSA.ini, fills the labels and shows the form modally, with or without a countdown that
 * ticks once a second. JvTimer1Timer counts OtoKapanSure down and closes the form when it reaches
 * zero. FormClose runs on every close: it stops the timer and writes the checkbox back under the
 * message's name. FKayitEt is set only just before ShowModal, so a close before that point writes
 * nothing.
 */
#include "vtlib/genel/k_dsa_mesajf.h"

#include "vtlib/controls/vtalphacontrol.h"
#include "vtlib/genel/vtgenelcmp.h"

#include "platform/rtl/inifiles.h"
#include "platform/vcl/component.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/timer.h"

#include <QLabel>
#include <QStyle>

namespace vt {

namespace {

constexpr int kClientWidth = 344;
constexpr int kClientHeight = 167;
constexpr int kCountdownHeight = 20;
const QString kSection = QStringLiteral("DSA");

// Names the control and makes the form its owner, then hands it back so each control is created
// and assigned in one line.
template <typename T>
T* Owned(TK_DSA_MesajF* AForm, T* AControl, const char* AName)
{
    AControl->setObjectName(QLatin1String(AName));
    vcl::SetOwner(AControl, AForm);
    return AControl;
}

}  // namespace

TK_DSA_MesajF::TK_DSA_MesajF(QObject* AOwner) : vcl::TForm(AOwner)
{
    setObjectName(QStringLiteral("K_DSA_MesajF"));
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poMainFormCenter);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    SetClientWidth(kClientWidth);
    SetClientHeight(kClientHeight);

    Image1 = Owned(this, new QLabel(this), "Image1");
    Image1->setGeometry(8, 10, 32, 32);

    LabelMesaj = Owned(this, new vcl::TsLabel(this), "LabelMesaj");
    LabelMesaj->SetAutoSize(false);
    LabelMesaj->SetWordWrap(true);
    LabelMesaj->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont bold = font();
    bold.setBold(true);
    LabelMesaj->setFont(bold);
    LabelMesaj->setGeometry(44, 10, 296, 65);

    CheckDSA = Owned(this, new vcl::TsCheckBox(this), "CheckDSA");
    CheckDSA->SetCaption(QStringLiteral("Bu mesajı bir daha gösterme"));
    CheckDSA->move(44, 82);

    VtWinButton1 = Owned(this, new TsBitBtnVT(this), "VtWinButton1");
    VtWinButton1->SetCaption(QStringLiteral("Tamam"));
    VtWinButton1->SetModalResult(vcl::mrOk);
    VtWinButton1->SetDefault(true);
    // (344 - 90) / 2 = 127 puts the 90-pixel button in the middle of the client width.
    VtWinButton1->setGeometry((kClientWidth - 90) / 2, 108, 90, 29);

    LabelOTOKAPAT = Owned(this, new vcl::TsLabel(this), "LabelOTOKAPAT");
    LabelOTOKAPAT->SetAutoSize(false);
    LabelOTOKAPAT->setAlignment(Qt::AlignCenter);
    LabelOTOKAPAT->resize(kClientWidth, kCountdownHeight);
    // Aligned to the bottom at 20 pixels high, the label forms the countdown strip, and Goster
    // removes exactly that height when there is no countdown.
    vcl::SetAlign(LabelOTOKAPAT, vcl::alBottom);

    JvTimer1 = new vcl::TTimer(this);
    JvTimer1->setObjectName(QStringLiteral("JvTimer1"));
    JvTimer1->SetEnabled(false);
    // Each tick is one second of the countdown.
    JvTimer1->SetInterval(1000);
    JvTimer1->OnTimer = [this](vcl::TTimer&) { JvTimer1Timer(); };

    OnClose = [this](vcl::TForm& Sender, vcl::TCloseAction& Action) { FormClose(Sender, Action); };
}

TK_DSA_MesajF::~TK_DSA_MesajF() = default;

bool TK_DSA_MesajF::Goster(const QString& AMesaj, const QString& aDSAName, bool aOtoKapan, int aKapanmaSuresi)
{
    OtoKapanMesaj = FVtGenel->_(QStringLiteral("saniye sonra pencere kapanacaktır."));
    // Kept open in the member so that FormClose can write the choice to the same file.
    IniFile = std::make_unique<TIniFile>(FVtGenel->IniDizini() + QStringLiteral("DSA.ini"));
    // The default of true means a name missing from the file shows the message. A stored false
    // returns at once, and FKayitEt stays unset.
    if (!IniFile->ReadBool(kSection, aDSAName, true))
        return false;

    LabelMesaj->SetCaption(AMesaj);
    LabelOTOKAPAT->SetCaption(QString());
    DSAName = aDSAName;
    CheckDSA->SetChecked(false);
    // With 5 seconds the label stays blank for the first second, then shows 4, 3, 2, 1, and the
    // tick that reaches 0 closes the dialog.
    OtoKapanSure = aKapanmaSuresi;
    if (aOtoKapan) {
        JvTimer1->SetEnabled(true);
    } else {
        // Without a countdown the dialog loses the countdown's strip.
        LabelOTOKAPAT->hide();
        // 167 - 20 = 147 pixels remain.
        SetClientHeight(kClientHeight - kCountdownHeight);
    }

    FVtGenel->ControlDilYukle(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(32, 32));
    VtWinButton1->setFocus();
    FKayitEt = true;
    ShowModal();
    return true;
}

void TK_DSA_MesajF::JvTimer1Timer()
{
    --OtoKapanSure;
    // The count and the text side by side, without a format string: a translation holding "%"
    // must not break the countdown.
    LabelOTOKAPAT->SetCaption(QString::number(OtoKapanSure) + u' ' + OtoKapanMesaj);
    // Testing below 1 also closes a countdown that started at zero or below, on its first tick.
    if (OtoKapanSure < 1) {
        JvTimer1->SetEnabled(false);
        Close();
    }
}

void TK_DSA_MesajF::FormClose(vcl::TForm&, vcl::TCloseAction&)
{
    JvTimer1->SetEnabled(false);
    // Nothing is stored when the dialog was never shown or the file was never opened.
    if (!FKayitEt || !IniFile)
        return;
    // The dialog closes whatever happens; a failed write reaches the caller afterwards, never
    // the event loop.
    try {
        // The flag is the inverse of the box: a ticked box stores false, which Goster reads as
        // never show again.
        IniFile->WriteBool(kSection, DSAName, !CheckDSA->Checked());
    } catch (...) {
        CloseError = std::current_exception();
    }
}

}  // namespace vt
