/*
 * Sets up the framework's base form: the constructor gives it its size, colour and font, then runs
 * FormCreate through OnCreate, which resets the status code and the loaded flags. The status code
 * and prefix setters pass their changes on to the DurumKoduChange and PrefixChange hooks. The
 * first show rebuilds the window once, so CreateParams reads the helper link set by then to decide
 * on the title bar.
 */
#include "vtlib/controls/vtformbasef.h"

#include "platform/vcl/color.h"
#include "platform/vcl/component.h"
#include "vtlib/controls/vtlangcombobox.h"

namespace vt {

TVtFormBaseF::TVtFormBaseF(QObject* AOwner, QWidget* AParent) : vcl::TForm(AOwner, AParent)
{
    setObjectName(QStringLiteral("VtFormBaseF"));
    SetCaption(QStringLiteral("VtFormBaseF"));
    SetClientWidth(535);
    SetClientHeight(397);
    vcl::SetControlColor(this, vcl::clBtnFace);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    // OnCreate must be set before DoCreate for FormCreate to run; its -1 differs from the initial
    // 0, so DurumKoduChange fires.
    OnCreate = [this](vcl::TForm&) { FormCreate(); };
    DoCreate();
}

TVtFormBaseF::~TVtFormBaseF() = default;

void TVtFormBaseF::FormCreate()
{
    SetFormDurumKodu(-1);
    VtFormLoaded = false;
    FNesneOzellestirmeYuklendi = false;
}

void TVtFormBaseF::SetFormDurumKodu(int AValue)
{
    // The value is cut to 16 bits first, so 65535 equals a stored -1 and changes nothing.
    if (qint16(AValue) == FFormDurumKodu)
        return;
    FFormDurumKodu = qint16(AValue);
    DurumKoduChange();
}

void TVtFormBaseF::SetFormPrefix(const QString& AValue)
{
    FFormPrefix = AValue;
    PrefixChange();
}

TVtLangComboBox* TVtFormBaseF::GetComboSIRA() const
{
    const QObject* frame = vcl::FindComponent(this, QStringLiteral("FR_FilterSort1"));
    const QObject* owner = frame ? frame : this;
    return qobject_cast<TVtLangComboBox*>(vcl::FindComponent(owner, QStringLiteral("ComboSIRA1")));
}

void TVtFormBaseF::setVisible(bool AVisible)
{
    // The class library makes the window when the form first shows: the link set by then counts.
    if (AVisible && !FWindowMade) {
        // The flag limits the rebuild to the first show; later shows only change visibility.
        FWindowMade = true;
        RecreateWnd();
    }
    vcl::TForm::setVisible(AVisible);
}

void TVtFormBaseF::CreateParams(Qt::WindowFlags& AFlags)
{
    IVtGenel* genel = VtGenelB.Get();
    // Without a linked helper component, the flags stay as the class library set them.
    if (genel && genel->FormGosterimTipi() == afgtSigdirBaslikGizle) {
        // Qt has no title bar apart from the frame: the frame goes with it.
        AFlags &= ~(Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                    Qt::WindowCloseButtonHint);
        AFlags |= Qt::FramelessWindowHint;
    }
}

}  // namespace vt
