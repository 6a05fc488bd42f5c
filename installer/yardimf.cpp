/*
 * Builds the help form: a dialog header, a read-only memo filling the client area, and a bottom
 * panel holding the close button. Both the Turkish and English texts are loaded into memos in the
 * constructor; the visible memo starts with the Turkish lines and the hidden MemoEN only serves as
 * a source of English lines. _Show picks the language, runs the form modally and destroys it on
 * return. Escape and the button reach the same close path.
 */
#include "installer/yardimf.h"

#include "installer/dialogs_p.h"
#include "installer/installerglobals.h"

#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/component.h"
#include "platform/vcl/sbitbtn.h"
#include "platform/vcl/shortcut.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/smemo.h"
#include "platform/vcl/spanel.h"

namespace vt {

using installer::Own;

namespace {

// Client size of the form; the memo's lines are broken to fit this width.
constexpr int kClientWidth = 681;
constexpr int kClientHeight = 535;
// Height of the bottom panel; the button is centred vertically in it.
constexpr int kPanelHeight = 45;

// The memo wraps no words: the points are broken into lines that fit the form, continued lines
// indented under the point's text.
const QStringList kTurkishHelp = {
    QStringLiteral("1. Tamrix programları Firebird veya SQL Server veritabanı ile çalışır. Kuruluma"),
    QStringLiteral("   başlamadan önce hangi veritabanını kullanacağınızı seçmelisiniz."),
    QString(),
    QStringLiteral("2. Firebird veritabanı, programlar kurulurken otomatik olarak kurulur."),
    QString(),
    QStringLiteral("3. SQL Server kullanacaksanız SQL Server'ı ayrıca indirip kurmanız gerekir; bu"),
    QStringLiteral("   kurulum programı SQL Server'ı kurmaz."),
    QString(),
    QStringLiteral("4. Kurulum programında üç kurulum tipi vardır: Sunucu (server), İstemci (client)"),
    QStringLiteral("   ve Sunucu - İstemci (sunucu ve istemci aynı bilgisayar)."),
    QString(),
    QStringLiteral("5. Sunucu kurulumlarında Kontrol Paneli programı ve diğer programlar kurulur."),
    QString(),
    QStringLiteral("6. İstemci kurulumunda yalnızca istemcide çalışan programlar kurulur. Bu programların"),
    QStringLiteral("   önce sunucuya kurulmuş olması gerekir. İstemci programları Kontrol Paneli programı"),
    QStringLiteral("   üzerinden kurulur ve güncellenir; bu nedenle Kontrol Paneli programının çalıştığı"),
    QStringLiteral("   bilgisayarın adresi (IP adresi veya bilgisayar adı) ve güncelleme portu sorulur."),
    QString(),
    QStringLiteral("7. İstemcide güncelleme gerektiren bir program önce sunucuda güncellenir; program"),
    QStringLiteral("   istemcide açıldığında kendini günceller."),
};

const QStringList kEnglishHelp = {
    QStringLiteral("1. Tamrix programs work with a Firebird or a SQL Server database. Choose the database"),
    QStringLiteral("   you will use before you start the installation."),
    QString(),
    QStringLiteral("2. Firebird is installed automatically while the programs are installed."),
    QString(),
    QStringLiteral("3. If you are going to use SQL Server, you must download and install SQL Server"),
    QStringLiteral("   separately; this installer does not install it."),
    QString(),
    QStringLiteral("4. The installer has three install types: Server, Client, and Server - Client"),
    QStringLiteral("   (server and client on one computer)."),
    QString(),
    QStringLiteral("5. A server installation installs the Control Panel program and the other programs."),
    QString(),
    QStringLiteral("6. A client installation installs only the programs that run on the client. These"),
    QStringLiteral("   programs must be installed on the server first. They are installed and updated"),
    QStringLiteral("   through the Control Panel program, so the address (IP address or computer name)"),
    QStringLiteral("   and the update port of the computer running it are asked for."),
    QString(),
    QStringLiteral("7. On a client, a program that needs an update is updated on the server first; it"),
    QStringLiteral("   then updates itself when it is opened on the client."),
};

// Read-only, unwrapped and with a permanent vertical scroll bar, so the pre-broken lines keep
// their layout and the bar does not appear and vanish with the text length.
vcl::TsMemo* MakeMemo(TYardimF* AForm, const char* AName, const QStringList& ALines)
{
    auto* memo = Own(AForm, new vcl::TsMemo(AForm), AName);
    memo->SetReadOnly(true);
    memo->SetWordWrap(false);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->SetLines(ALines);
    return memo;
}

}  // namespace

void TYardimF::_Show()
{
    // The form lives on the stack, so it is destroyed when ShowModal returns.
    TYardimF form;
    // The English lines are copied into the shown memo; MemoEN itself stays hidden.
    if (!IsTurkishUI())
        form.Memo1->SetLines(form.MemoEN->Lines());
    form.ShowModal();
}

TYardimF::TYardimF(QObject* AOwner) : vcl::TForm(AOwner)
{
    setObjectName(QStringLiteral("YardimF"));
    SetBorderStyle(vcl::bsSingle);
    SetBorderIcons(vcl::biSystemMenu);
    SetPosition(vcl::poScreenCenter);
    setFont(installer::TahomaFont(-11, false));
    SetClientWidth(kClientWidth);
    SetClientHeight(kClientHeight);

    sFormHeader1 = installer::MakeDialogHeader(this, QStringLiteral("Kurulum Hakkında Önemli Bilgiler"), sLabelFX1);

    sPanel1 = Own(this, new vcl::TsPanel(this), "sPanel1");
    sPanel1->resize(kClientWidth, kPanelHeight);
    // Aligned to the bottom before the memo takes alClient, so the memo fills only the space
    // between header and panel.
    sPanel1->SetAlign(vcl::alBottom);
    ButtonOK = Own(this, new vcl::TsBitBtn(sPanel1), "ButtonOK");
    ButtonOK->SetCaption(QStringLiteral("Tamam"));
    // Example: x = 681 - 130 = 551 and y = (45 - 31) / 2 = 7, so the 120x31 button sits 10 pixels
    // from the right edge, centred in the panel.
    ButtonOK->setGeometry(kClientWidth - 130, (kPanelHeight - 31) / 2, 120, 31);
    ButtonOK->OnClick = [this](vcl::TButton&) { ButtonOKClick(); };

    Memo1 = MakeMemo(this, "Memo1", kTurkishHelp);
    vcl::SetAlign(Memo1, vcl::alClient);
    MemoEN = MakeMemo(this, "MemoEN", kEnglishHelp);
    // Its geometry is never seen, since the memo is hidden and only read for its lines.
    MemoEN->setGeometry(0, installer::kDialogHeaderHeight, kClientWidth, 100);
    MemoEN->hide();

    auto* actions = Own(this, new vcl::TActionList(), "ActionList1");
    Kapat = Own(this, new vcl::TAction(), "Kapat");
    Kapat->SetCaption(QStringLiteral("Kapat"));
    Kapat->SetShortCut(vcl::VK_ESCAPE);
    // Escape goes through ButtonOKClick, so it closes the form the same way the button does.
    Kapat->OnExecute = [this](vcl::TAction&) { ButtonOKClick(); };
    actions->AddAction(Kapat);

    // Called once every child exists, so the header is set up over the finished form.
    sFormHeader1->Loaded();
    OnShow = [this](vcl::TForm&) { FormShow(); };
    // Both handlers are in place before DoCreate, which is how FormCreate and its translation run
    // inside the constructor.
    OnCreate = [this](vcl::TForm&) { FormCreate(); };
    DoCreate();
}

TYardimF::~TYardimF() = default;

void TYardimF::FormCreate()
{
    installer::TranslateDialog(this);
}

void TYardimF::FormShow()
{
    // The caption is set at show time rather than at creation.
    SetCaption(MainCaption());
}

void TYardimF::ButtonOKClick()
{
    Close();
}

}  // namespace vt
