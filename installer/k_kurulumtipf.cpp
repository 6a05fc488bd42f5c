/*
 * Asks how this computer will be used (server, client or both) and which fixed drive first
 * installations go to, then hands both answers back through InstallRes and SelectedDrive. The
 * constructor lays out a drive combo and five stacked full-width buttons, tags the three type
 * buttons 1 to 3 and "Vazgeç" 0, and sends all four to one click handler. DoCreate then runs
 * FormCreate, which resets InstallRes, translates and fits the captions, and selects the drive
 * stored under "SURUCU". A click copies the button's tag and the combo's drive letter into the two
 * fields and closes, so callers read them after the dialog ends.
 */
#include "installer/k_kurulumtipf.h"

#include "installer/dialogs_p.h"
#include "installer/installerglobals.h"
#include "installer/yardimf.h"

#include "platform/rtl/exception.h"
#include "platform/vcl/component.h"
#include "platform/vcl/sbitbtn.h"
#include "platform/vcl/scombobox.h"
#include "platform/vcl/slabel.h"
#include "platform/win/drives.h"
#include "vtlib/core/log/logger.h"
#include "vtlib/core/settings/vtstorage.h"

namespace vt {

using installer::Own;

namespace {

constexpr int kClientWidth = 508;
constexpr int kClientHeight = 400;
constexpr int kButtonLeft = 13;
constexpr int kButtonWidth = 481;
constexpr int kButtonHeight = 49;
constexpr int kButtonTop = 96;
// Each row sits 59 pixels below the one before: row 4 ("Vazgeç") starts at 96 + 4 * 59 = 332 and
// ends at 381, inside the 400-pixel client height.
constexpr int kButtonStep = kButtonHeight + 10;

// Selects the fixed drive ALetter ("D" or "d") in the combo; raises when the combo has no such
// drive, as the drive combo does for a drive it does not list.
void SelectDrive(vcl::TsComboBox* ACombo, const QString& ALetter)
{
    // The combo lists drives as "C:", so the letter is upper-cased and given its colon;
    // MatchFixedString compares without case, so a stored "d" still finds "D:".
    const int index = ACombo->findText(ALetter.toUpper() + QLatin1Char(':'), Qt::MatchFixedString);
    // The exception thrown below is caught by FormCreate, which logs it and leaves the combo on
    // its first drive.
    if (index < 0)
        throw Exception(QStringLiteral("Sabit sürücü değil: ") + ALetter + QLatin1Char(':'));
    ACombo->SetItemIndex(index);
}

}  // namespace

TK_KurulumTipF::TK_KurulumTipF(QObject* AOwner) : vcl::TForm(AOwner)
{
    setObjectName(QStringLiteral("K_KurulumTipF"));
    SetBorderStyle(vcl::bsSingle);
    SetBorderIcons(vcl::biSystemMenu);
    SetPosition(vcl::poScreenCenter);
    setFont(installer::TahomaFont(-13, true));
    SetClientWidth(kClientWidth);
    SetClientHeight(kClientHeight);

    sFormHeader1 = installer::MakeDialogHeader(this, QStringLiteral("Kurulum Şeklini Seçiniz"), sLabelFX1);

    sLabel1 = Own(this, new vcl::TsLabel(this), "sLabel1");
    sLabel1->SetCaption(QStringLiteral("İlk Kurulum İçin Tercih Edilen Disk Sürücüsü"));
    sLabel1->move(kButtonLeft, 64);

    JvDriveCombo1 = Own(this, new vcl::TsComboBox(this), "JvDriveCombo1");
    JvDriveCombo1->SetStyle(vcl::csDropDownList);
    // Right-aligned with the buttons: 13 + 481 - 110 = 384 on the left, so the combo's right edge
    // meets theirs at 494.
    JvDriveCombo1->setGeometry(kButtonLeft + kButtonWidth - 110, 58, 110, 26);
    QStringList drives;
    // Each letter becomes "X:"; SelectDrive searches for this form and sButton1Click takes its
    // first character back.
    for (const QChar letter : win::FixedDrives())
        drives << QString(letter) + QLatin1Char(':');
    JvDriveCombo1->SetItems(drives);
    // With no fixed drive the combo stays empty at index -1, and sButton1Click then leaves
    // SelectedDrive empty.
    if (!drives.isEmpty())
        JvDriveCombo1->SetItemIndex(0);

    // Makes one button of full row width in row ARow, passed through Own under AName like the
    // other controls.
    auto button = [this](const char* AName, int ARow, const QString& ACaption) {
        auto* result = Own(this, new vcl::TsBitBtn(this), AName);
        result->SetCaption(ACaption);
        result->setGeometry(kButtonLeft, kButtonTop + ARow * kButtonStep, kButtonWidth, kButtonHeight);
        return result;
    };
    sButton1 = button("sButton1", 0, QStringLiteral("Bu bilgisayar sunucu (server) bilgisayar olarak kullanılacak"));
    sButton2 = button("sButton2", 1, QStringLiteral("Bu bilgisayar istemci (client) bilgisayar olarak kullanılacak"));
    sButton3 = button("sButton3", 2,
                      QStringLiteral("Bu bilgisayar hem sunucu hem istemci bilgisayar olarak kullanılacak"));
    ButtonYardim = button("ButtonYardim", 3, QStringLiteral("Bu program nasıl kullanılır ?"));
    sButton4 = button("sButton4", 4, QStringLiteral("Vazgeç"));
    // Escape acts as a click on "Vazgeç", which has tag 0, so InstallRes comes back 0.
    sButton4->SetCancel(true);

    // The counter advances only for type buttons, giving sButton1 1, sButton2 2 and sButton3 3 in
    // list order. ButtonYardim is not in the list, so it has no tag and its own handler, and help
    // never closes the dialog.
    int tag = 1;
    for (vcl::TsBitBtn* typeButton : {sButton1, sButton2, sButton3, sButton4}) {
        vcl::SetTag(typeButton, typeButton == sButton4 ? 0 : tag++);
        typeButton->OnClick = [this](vcl::TButton& Sender) { sButton1Click(&Sender); };
    }
    ButtonYardim->OnClick = [this](vcl::TButton&) { ButtonYardimClick(); };

    sFormHeader1->Loaded();
    OnCreate = [this](vcl::TForm&) { FormCreate(); };
    // DoCreate fires OnCreate, so OnCreate must be set first; FormCreate therefore runs inside the
    // constructor.
    DoCreate();
}

TK_KurulumTipF::~TK_KurulumTipF() = default;

void TK_KurulumTipF::FormCreate()
{
    SetCaption(MainCaption());
    // A dialog closed from the title bar never reaches sButton1Click, so this reset is what makes
    // such a close read as 0.
    InstallRes = 0;
    installer::TranslateDialog(this);
    // Captions are fitted after TranslateDialog, so each button is sized for the text it will
    // show.
    for (vcl::TsBitBtn* button : {sButton1, sButton2, sButton3, ButtonYardim, sButton4})
        installer::FitCaption(button);
    QString stored;
    try {
        if (TVtStorage* settings = InstallerSettings())
            stored = settings->StoredValue(QStringLiteral("SURUCU")).ToString();
        // Only a one-letter stored value is tried; an empty or longer value keeps the first drive.
        if (stored.length() == 1)
            SelectDrive(JvDriveCombo1, stored);
    } catch (const std::exception& e) {
        // The combo keeps its first drive; the user can still pick one.
        TVtLogger::Instance()->Debug(QStringLiteral("Kayıtlı sürücü seçilemedi (") + stored + QStringLiteral("): ")
                                     + ExceptionMessage(e));
    }
}

void TK_KurulumTipF::sButton1Click(QObject* Sender)
{
    InstallRes = int(vcl::Tag(Sender));
    // "D:" gives "D"; with nothing selected SelectedDrive is empty rather than stale.
    SelectedDrive = JvDriveCombo1->currentIndex() >= 0 ? JvDriveCombo1->currentText().left(1) : QString();
    Close();
}

void TK_KurulumTipF::ButtonYardimClick()
{
    TYardimF::_Show();
}

}  // namespace vt
