#include "vtlib/genel/k_dsa_mesajf.h"

#include "vtlib/controls/vtalphacontrol.h"
#include "vtlib/genel/vtgenelcmp.h"

#include "platform/rtl/inifiles.h"
#include "platform/vcl/application.h"
#include "platform/vcl/component.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace vt {

namespace {

constexpr int kClientWidth = 344;
constexpr int kClientHeight = 167;
constexpr int kCountdownHeight = 20;
const QString kSection = QStringLiteral("DSA");

template <typename T>
T* Owned(TK_DSA_MesajF* AForm, T* AControl, const char* AName)
{
    AControl->setObjectName(QLatin1String(AName));
    vcl::SetOwner(AControl, AForm);
    return AControl;
}

}  // namespace

TK_DSA_MesajF::TK_DSA_MesajF(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("K_DSA_MesajF"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(kClientWidth, kClientHeight);

    Image1 = Owned(this, new QLabel(this), "Image1");
    Image1->setGeometry(8, 10, 32, 32);

    LabelMesaj = Owned(this, new QLabel(this), "LabelMesaj");
    LabelMesaj->setGeometry(44, 10, 296, 65);
    LabelMesaj->setTextFormat(Qt::PlainText);
    LabelMesaj->setWordWrap(true);
    LabelMesaj->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont bold = font();
    bold.setBold(true);
    LabelMesaj->setFont(bold);

    CheckDSA = Owned(this, new QCheckBox(QStringLiteral("Bu mesajı bir daha gösterme"), this), "CheckDSA");
    CheckDSA->setGeometry(44, 82, 296, 19);

    VtWinButton1 = Owned(this, new TsBitBtnVT(this), "VtWinButton1");
    VtWinButton1->setText(QStringLiteral("Tamam"));
    VtWinButton1->SetModalResult(QDialog::Accepted);
    VtWinButton1->setDefault(true);
    VtWinButton1->setGeometry((kClientWidth - 90) / 2, 108, 90, 29);

    LabelOTOKAPAT = Owned(this, new QLabel(this), "LabelOTOKAPAT");
    LabelOTOKAPAT->setGeometry(0, kClientHeight - kCountdownHeight, kClientWidth, kCountdownHeight);
    LabelOTOKAPAT->setAlignment(Qt::AlignCenter);

    JvTimer1 = Owned(this, new QTimer(this), "JvTimer1");
    JvTimer1->setInterval(1000);
    connect(JvTimer1, &QTimer::timeout, this, &TK_DSA_MesajF::JvTimer1Timer);
}

TK_DSA_MesajF::~TK_DSA_MesajF() = default;

bool TK_DSA_MesajF::Goster(const QString& AMesaj, const QString& aDSAName, bool aOtoKapan, int aKapanmaSuresi)
{
    OtoKapanMesaj = FVtGenel->_(QStringLiteral("saniye sonra pencere kapanacaktır."));
    IniFile = std::make_unique<TIniFile>(FVtGenel->IniDizini() + QStringLiteral("DSA.ini"));
    if (!IniFile->ReadBool(kSection, aDSAName, true))
        return false;

    LabelMesaj->setText(AMesaj);
    LabelOTOKAPAT->clear();
    DSAName = aDSAName;
    CheckDSA->setChecked(false);
    OtoKapanSure = aKapanmaSuresi;
    if (aOtoKapan) {
        JvTimer1->start();
    } else {
        // Without a countdown the dialog loses the countdown's strip.
        LabelOTOKAPAT->hide();
        setFixedSize(kClientWidth, kClientHeight - kCountdownHeight);
    }

    FVtGenel->ControlDilYukle(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(32, 32));
    const QWidget* mainForm = vcl::Application().MainForm();
    const QRect area = mainForm && mainForm->isVisible() ? mainForm->geometry()
                       : QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                          : QRect(0, 0, 1024, 768);
    move(area.center() - rect().center());
    VtWinButton1->setFocus();
    FKayitEt = true;
    exec();
    return true;
}

void TK_DSA_MesajF::JvTimer1Timer()
{
    --OtoKapanSure;
    // The count and the text side by side, without a format string: a translation holding "%"
    // must not break the countdown.
    LabelOTOKAPAT->setText(QString::number(OtoKapanSure) + u' ' + OtoKapanMesaj);
    if (OtoKapanSure < 1) {
        JvTimer1->stop();
        close();
    }
}

void TK_DSA_MesajF::done(int AResult)
{
    FormClose();
    QDialog::done(AResult);
}

void TK_DSA_MesajF::FormClose()
{
    JvTimer1->stop();
    if (!FKayitEt || !IniFile)
        return;
    // The dialog closes whatever happens; a failed write reaches the caller afterwards, never
    // the event loop.
    try {
        IniFile->WriteBool(kSection, DSAName, !CheckDSA->isChecked());
    } catch (...) {
        CloseError = std::current_exception();
    }
}

}  // namespace vt
