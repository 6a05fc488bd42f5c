#include "installer/k_kontrolpanelbilgif.h"

#include "installer/dialogs_p.h"
#include "installer/installer_p.h"
#include "installer/installerglobals.h"
#include "installer/writefailure.h"

#include "platform/rtl/exception.h"
#include "platform/vcl/component.h"
#include "platform/vcl/sbitbtn.h"
#include "platform/vcl/slabel.h"
#include "vtlib/core/settings/vtstorage.h"
#include "vtlib/genel/vtgenelcmp.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace vt {

using installer::Own;

namespace {

constexpr int kClientWidth = 372;
constexpr int kClientHeight = 286;
constexpr int kEditLeft = 150;

const QString kKPIP = QStringLiteral("KPIP");
const QString kKPPort = QStringLiteral("KPGUNCELLEMEPORT");

// The whole number a text holds; 0 when it holds none. 64 bits, so that a long run of digits
// is refused as too big rather than wrapping round into the port range.
qint64 WholeNumber(const QString& AText)
{
    bool ok = false;
    const qint64 value = AText.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

// Shows the rule's message with the focus on AControl and ends the click. A message hook may
// take the message over and let MesajBilgiExit return: the entry is refused all the same.
[[noreturn]] void Refuse(const QString& AMessage, QWidget* AControl)
{
    const QString text = TranslateText(AMessage);
    if (TVtGenelCmp* genel = installer::Genel()) {
        genel->MesajBilgiExit(true, text, 1, AControl);
    } else {
        AControl->setFocus();
        installer::Mesaj(text);
    }
    Abort();
}

}  // namespace

bool IsHostNameText(const QString& AText)
{
    if (AText.isEmpty())
        return false;
    for (const QChar c : AText) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')
                             || u == u'-' || u == u'.' || u == u'_';
        if (!allowed)
            return false;
    }
    return true;
}

TK_KontrolPanelBilgiF::TK_KontrolPanelBilgiF(QObject* AOwner) : vcl::TForm(AOwner)
{
    setObjectName(QStringLiteral("K_KontrolPanelBilgiF"));
    SetBorderStyle(vcl::bsSingle);
    SetPosition(vcl::poScreenCenter);
    setFont(installer::TahomaFont(-11, false));
    SetClientWidth(kClientWidth);
    SetClientHeight(kClientHeight);

    sFormHeader1 = installer::MakeDialogHeader(this, QStringLiteral("Kontrol Panel Bilgileri"), sLabelFX1);

    sLabel1 = Own(this, new vcl::TsLabel(this), "sLabel1");
    sLabel1->SetCaption(QStringLiteral("Kontrol Panel IP"));
    sLabel1->move(16, 68);
    EditIP = Own(this, new QLineEdit(this), "EditIP");
    EditIP->setGeometry(kEditLeft, 64, 200, 24);

    sLabel2 = Own(this, new vcl::TsLabel(this), "sLabel2");
    sLabel2->SetCaption(QStringLiteral("Güncelleme Portu"));
    sLabel2->move(16, 102);
    EditPORT = Own(this, new QLineEdit(this), "EditPORT");
    EditPORT->setGeometry(kEditLeft, 98, 80, 24);
    EditPORT->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A number edit: whole numbers only, a sign allowed so that a negative entry meets its rule.
    EditPORT->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,10}")), EditPORT));

    sLabel3 = Own(this, new vcl::TsLabel(this), "sLabel3");
    sLabel3->SetAutoSize(false);
    sLabel3->SetWordWrap(true);
    sLabel3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sLabel3->setGeometry(16, 138, kClientWidth - 32, 84);
    sLabel3->SetCaption(QStringLiteral(
        "Kuracağınız programlar için gerekli kurulum dosyaları Kontrol Paneli programından alınacaktır. Bu nedenle "
        "kullanacağınız programların Kontrol Paneli programının çalıştığı bilgisayara kurulmuş olması gereklidir."));

    sButton1 = Own(this, new vcl::TsBitBtn(this), "sButton1");
    sButton1->SetCaption(QStringLiteral("Tamam"));
    sButton1->setGeometry(kClientWidth / 2 - 125, 238, 120, 34);
    sButton1->OnClick = [this](vcl::TButton&) {
        try {
            sButton1Click();
        } catch (const EAbort&) {
            // A refused entry: its message has been shown, the dialog stays open.
        } catch (const std::exception& e) {
            // Nothing else is expected here; the user hears of it, and nothing is taken for saved.
            installer::Mesaj(ExceptionMessage(e));
        }
    };

    sButton2 = Own(this, new vcl::TsBitBtn(this), "sButton2");
    sButton2->SetCaption(QStringLiteral("Vazgeç"));
    sButton2->setGeometry(kClientWidth / 2 + 5, 238, 120, 34);
    sButton2->SetModalResult(vcl::mrCancel);
    sButton2->SetCancel(true);

    sFormHeader1->Loaded();
    OnShow = [this](vcl::TForm&) { FormShow(); };
    OnCreate = [this](vcl::TForm&) { FormCreate(); };
    DoCreate();
}

TK_KontrolPanelBilgiF::~TK_KontrolPanelBilgiF() = default;

void TK_KontrolPanelBilgiF::FormCreate()
{
    installer::TranslateDialog(this);
}

void TK_KontrolPanelBilgiF::FormShow()
{
    SetCaption(MainCaption());
    QString address;
    qint64 port = 0;
    if (TVtStorage* settings = InstallerSettings()) {
        address = settings->StoredValue(kKPIP).ToString();
        port = WholeNumber(settings->StoredValue(kKPPort).ToString());
    }
    EditIP->setText(address);
    // Shown as "#####": no digits for 0.
    EditPORT->setText(port == 0 ? QString() : QString::number(port));
}

void TK_KontrolPanelBilgiF::sButton1Click()
{
    const QString address = EditIP->text().trimmed();
    const qint64 port = WholeNumber(EditPORT->text());
    if (address.isEmpty())
        Refuse(QStringLiteral("IP adresini giriniz"), EditIP);
    if (!IsHostNameText(address))
        Refuse(QStringLiteral("Geçerli bir IP adresi veya bilgisayar adı giriniz"), EditIP);
    if (port == 0)
        Refuse(QStringLiteral("Güncelleme port numarasını giriniz"), EditPORT);
    if (port < 0 || port > 65535)
        Refuse(QStringLiteral("Geçerli bir port numarası giriniz (1-65535)"), EditPORT);

    EditIP->setText(address);
    if (TVtStorage* settings = InstallerSettings()) {
        const QString oldAddress = settings->StoredValue(kKPIP).ToString();
        const QString oldPort = settings->StoredValue(kKPPort).ToString();
        settings->SetStoredValue(kKPIP, address);
        settings->SetStoredValue(kKPPort, QString::number(port));
        if (!installer::SaveInstallerSettings(settings)) {
            // Not written, and the user has been told why: pressing "Tamam" again would only say
            // it again. The settings in memory stay as they were, and the dialog lets the user go.
            settings->SetStoredValue(kKPIP, oldAddress);
            settings->SetStoredValue(kKPPort, oldPort);
            SetModalResult(vcl::mrAbort);
            return;
        }
    }
    SetModalResult(vcl::mrOk);
}

}  // namespace vt
