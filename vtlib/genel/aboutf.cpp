/*
 * Builds the about box entirely in code. A drawn banner and logo sit at the top, followed by
 * centred title and version labels and a contact block whose three address labels react to clicks.
 * Below them come two footer lines, an OK button, a warning panel docked at the bottom and a
 * hidden team panel. Each control gets its name and the form as owner through Own, and the Esc
 * action closes the box. Address clicks reach eventFilter, which passes them to sLabel1Click or
 * sLabel8Click. Both build a target string for Open, which uses the process-wide opener set by
 * SetAboutOpener, or win::ShellOpen while that opener is empty.
 */
#include "vtlib/genel/aboutf.h"

#include "vtlib/genel/vtabout.h"

#include "platform/rtl/exception.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/button.h"
#include "platform/vcl/component.h"
#include "platform/vcl/properties.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/smemo.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/timer.h"
#include "platform/win/shellopen.h"

#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace vt {

namespace {

// The banner label and its pixmap are both exactly kClientWidth x kBannerHeight, and the centred
// labels take their width from kClientWidth, so changing these keeps the top strip flush with the
// form.
constexpr int kClientWidth = 530;
constexpr int kClientHeight = 570;
constexpr int kBannerHeight = 110;

// One opener for the whole process, built empty on first use; while it stays empty Open falls back
// to win::ShellOpen.
TAboutOpener& Opener()
{
    static TAboutOpener opener;
    return opener;
}

// Puts AControl on AForm as the form's component: the translation walk goes through what a form
// owns.
template <typename T>
T* Own(TAboutF* AForm, T* AControl, const char* AName)
{
    AControl->setObjectName(QString::fromLatin1(AName));
    vcl::SetOwner(AControl, AForm);
    return AControl;
}

// A default-constructed font changed only in point size and weight, so the family stays that of
// the default font.
QFont SizedFont(int APointSize, bool ABold = false)
{
    QFont font;
    font.setPointSize(APointSize);
    font.setBold(ABold);
    return font;
}

// Only the WindowText role of a copy of the control's palette changes; its other colours stay as
// they were.
void SetTextColor(QWidget* AControl, const QColor& AColor)
{
    QPalette palette = AControl->palette();
    palette.setColor(QPalette::WindowText, AColor);
    AControl->setPalette(palette);
}

}  // namespace

TAboutOpener SetAboutOpener(TAboutOpener AOpener)
{
    // The current opener is moved out before the new one is moved in; returning it lets a test put
    // the earlier opener back when it is done.
    TAboutOpener before = std::move(Opener());
    Opener() = std::move(AOpener);
    return before;
}

TAboutF::TAboutF(QObject* AOwner) : vcl::TForm(AOwner)
{
    setObjectName(QStringLiteral("AboutF"));
    SetCaption(QStringLiteral("Hakkında"));
    SetBorderStyle(vcl::bsSingle);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(kClientWidth);
    SetClientHeight(kClientHeight);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    ImageBanner = Own(this, new QLabel(this), "ImageBanner");
    ImageBanner->setGeometry(0, 0, kClientWidth, kBannerHeight);
    ImageBanner->setPixmap(BannerPixmap(kClientWidth, kBannerHeight));

    ImageVELTROSA = Own(this, new QLabel(this), "ImageVELTROSA");
    // Vertically centred in the banner: (110 - 64) / 2 = 23, with the 64 x 64 logo at x 24.
    ImageVELTROSA->setGeometry(24, (kBannerHeight - 64) / 2, 64, 64);
    ImageVELTROSA->setPixmap(LogoPixmap());

    // Centred labels run from x 10 to x 520 (width 530 - 20); auto-size is off so that width and
    // the given height hold and the text centres across the whole line.
    auto centred = [this](const char* name, int top, int height, const QFont& font, const QColor& color) {
        auto* label = Own(this, new vcl::TsLabel(this), name);
        label->SetAutoSize(false);
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(10, top, kClientWidth - 20, height);
        SetTextColor(label, color);
        return label;
    };
    LabelTitle = centred("LabelTitle", 124, 38, SizedFont(20, true), QColor(0x12, 0x31, 0x5c));
    LabelVersion = centred("LabelVersion", 164, 28, SizedFont(13), QColor(0x2f, 0x6d, 0xb5));

    Bevel1 = Own(this, new QFrame(this), "Bevel1");
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(30, 204, kClientWidth - 60, 2);

    // The contact block: one line each, the addresses behind their names.
    const QColor text(0x33, 0x33, 0x33);
    // Contact lines get only a font, a colour and a top-left corner; no width or height is set for
    // them here.
    auto line = [this, &text](const char* name, int left, int top, const QString& caption, bool bold = false) {
        auto* label = Own(this, new vcl::TsLabel(this), name);
        label->setFont(SizedFont(10, bold));
        SetTextColor(label, text);
        label->move(left, top);
        label->SetCaption(caption);
        return label;
    };
    // A link label gets an underline, a pointing-hand cursor and the form as its event filter; the
    // filter is what turns a click into an open, so a label not passed to link gets no click
    // handling.
    auto link = [this](vcl::TsLabel* label) {
        QFont font = label->font();
        font.setUnderline(true);
        label->setFont(font);
        SetTextColor(label, QColor(0x1a, 0x5f, 0xb4));
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
    };
    // Captions sit at x 40 and their addresses at x 140 on the same row; the address rows are 22
    // px apart (356, 378, 400).
    constexpr int left = 40;
    constexpr int value = 140;
    sLabel2 = line("sLabel2", left, 222, QStringLiteral("VELTROSA Yazılım ve Bilişim Hizmetleri"), true);
    sLabel3 = line("sLabel3", left, 252, QStringLiteral("Genel Merkez : Örnek Mah. Deneme Cad. No: 1, ANKARA"));
    sLabel4 = line("sLabel4", left, 274, QStringLiteral("İstanbul Bölge Ofisi : Örnek Plaza Kat: 3, İSTANBUL"));
    sLabel5 = line("sLabel5", left, 296, QStringLiteral("İzmir Bölge Ofisi : Deneme Sok. No: 7, İZMİR"));
    sLabel6 = line("sLabel6", left, 326, QStringLiteral("Çağrı Merkezi : 0 (850) 000 00 00"), true);
    sLabel10 = line("sLabel10", left, 356, QStringLiteral("Web"));
    sLabel1 = line("sLabel1", value, 356, QStringLiteral("www.veltrosa.example"));
    sLabel11 = line("sLabel11", left, 378, QStringLiteral("Destek"));
    sLabel9 = line("sLabel9", value, 378, QStringLiteral("destek.veltrosa.example"));
    sLabel12 = line("sLabel12", left, 400, QStringLiteral("E-posta"));
    sLabel8 = line("sLabel8", value, 400, QStringLiteral("destek@veltrosa.example"));
    link(sLabel1);
    link(sLabel9);
    link(sLabel8);

    const QColor grey(0x70, 0x70, 0x70);
    sLabel13 = centred("sLabel13", 440, 20, SizedFont(9), grey);
    sLabel13->SetCaption(QStringLiteral("Copyright © 2005 VELTROSA. Tüm hakları saklıdır."));
    sLabel14 = centred("sLabel14", 460, 20, SizedFont(9), grey);
    sLabel14->SetCaption(QStringLiteral("VELTROSA ve Tamrix, VELTROSA Yazılım adına tescilli markalardır."));

    // Centred horizontally: (530 - 100) / 2 = 215. Its modal result mrOk ends a modal showing of
    // the box.
    ButtonTamam = Own(this, new vcl::TButton(QStringLiteral("Tamam"), this), "ButtonTamam");
    ButtonTamam->SetModalResult(vcl::mrOk);
    ButtonTamam->SetDefault(true);
    ButtonTamam->setGeometry((kClientWidth - 100) / 2, 500, 100, 30);

    PanelUyari = Own(this, new vcl::TsPanel(this), "PanelUyari");
    PanelUyari->SetBevelOuter(vcl::bvNone);
    PanelUyari->SetColor(QColor(0xfd, 0xf3, 0xd8));
    SetTextColor(PanelUyari, QColor(0x8a, 0x4b, 0x08));
    PanelUyari->setFont(SizedFont(9));
    PanelUyari->SetCaption(QStringLiteral("Bu yazılım lisans sözleşmesinin koşullarına göre kullanılabilir."));
    // The width is set before alBottom; the alignment keeps the 20 px height and stretches the
    // panel across the client width, so it takes y 550 to 570, below the button that ends at y
    // 530.
    PanelUyari->resize(kClientWidth, 20);
    PanelUyari->SetAlign(vcl::alBottom);

    // The team list and what would show it: kept with the form, never shown in this system.
    PanelTeam = Own(this, new vcl::TsPanel(this), "PanelTeam");
    // The hidden panel covers y 214 to 484; the memo inside it is 530 - 76 = 454 wide at x 8,
    // leaving 8 px on each side of the 470 px panel.
    PanelTeam->setGeometry(30, 214, kClientWidth - 60, 270);
    PanelTeam->hide();
    LabelTeam = Own(this, new vcl::TsLabel(QStringLiteral("Geliştirme Ekibi"), PanelTeam), "LabelTeam");
    LabelTeam->move(8, 8);
    LabelTeam->hide();
    MemoTeam = Own(this, new vcl::TsMemo(PanelTeam), "MemoTeam");
    MemoTeam->setGeometry(8, 30, kClientWidth - 76, 230);
    MemoTeam->SetReadOnly(true);
    MemoTeam->hide();
    TimerTeam = Own(this, new vcl::TTimer(), "TimerTeam");
    TimerTeam->SetEnabled(false);

    ActionList1 = Own(this, new vcl::TActionList(), "ActionList1");
    Kapat = Own(this, new vcl::TAction(), "Kapat");
    Kapat->SetCaption(QStringLiteral("Kapat"));
    Kapat->SetShortCut(vcl::VK_ESCAPE);
    // Esc triggers Kapat through the action list, and its handler closes the form.
    Kapat->OnExecute = [this](vcl::TAction& sender) { KapatExecute(sender); };
    ActionList1->AddAction(Kapat);

    // Called last, once every control and the action list exist.
    DoCreate();
}

TAboutF::~TAboutF() = default;

void TAboutF::KapatExecute(vcl::TAction& Sender)
{
    Close();
}

void TAboutF::sLabel1Click(QObject* Sender)
{
    QString address = vcl::GetStrProp(Sender, QStringLiteral("Caption")).trimmed();
    // The shell opened a bare "www." address as a web page; the desktop's opener would take it
    // for a file name.
    if (!address.isEmpty() && !address.contains(QLatin1String("://")))
        address.prepend(QLatin1String("https://"));
    Open(address);
}

void TAboutF::sLabel8Click(QObject* Sender)
{
    Open(QStringLiteral("mailto:") + vcl::GetStrProp(Sender, QStringLiteral("Caption")).trimmed());
}

void TAboutF::Open(const QString& ATarget)
{
    // Only exceptions of type Exception are swallowed; anything else the opener throws leaves
    // Open.
    try {
        if (Opener())
            Opener()(ATarget);
        else
            win::ShellOpen(ATarget);
    } catch (const Exception&) {
        // As the shell's open did: an address that cannot be opened leaves the box as it is.
    }
}

bool TAboutF::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // A click counts only when the left button is released inside the watched label's own
    // rectangle, so pressing on a link and releasing elsewhere opens nothing. sLabel9 shares
    // sLabel1's handler, since both hold web addresses.
    if (AEvent->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(AEvent);
        auto* label = qobject_cast<QWidget*>(AWatched);
        if (mouse->button() == Qt::LeftButton && label && label->rect().contains(mouse->position().toPoint())) {
            if (AWatched == sLabel8)
                sLabel8Click(AWatched);
            else if (AWatched == sLabel1 || AWatched == sLabel9)
                sLabel1Click(AWatched);
        }
    }
    // The event is never consumed here; the base class's filter decides the result.
    return vcl::TForm::eventFilter(AWatched, AEvent);
}

QPixmap TAboutF::LogoPixmap()
{
    // Cleared to transparent first, so the corners outside the rounded square show whatever lies
    // beneath the label.
    QPixmap logo(64, 64);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(0, 0, 64, 64);
    face.setColorAt(0, QColor(0x4a, 0x90, 0xe2));
    face.setColorAt(1, QColor(0x12, 0x31, 0x5c));
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    p.setBrush(face);
    // The square spans 2 to 62, leaving room inside the 64 px pixmap for the 2 px pen.
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 14, 14);
    // A "V" of two strokes, the right one longer, with a spark at its tip.
    QPainterPath v;
    v.moveTo(16, 18);
    v.lineTo(31, 47);
    v.lineTo(48, 14);
    p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(v);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf5, 0xa6, 0x23));
    p.drawEllipse(QPointF(48, 14), 5, 5);
    return logo;
}

QPixmap TAboutF::BannerPixmap(int AWidth, int AHeight)
{
    QPixmap banner(AWidth, AHeight);
    QPainter p(&banner);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, AWidth, 0);
    sky.setColorAt(0, QColor(0x12, 0x31, 0x5c));
    sky.setColorAt(0.6, QColor(0x2f, 0x6d, 0xb5));
    sky.setColorAt(1, QColor(0x8f, 0xb8, 0xe8));
    p.fillRect(banner.rect(), sky);
    // Soft rings at the right, behind the text.
    p.setBrush(Qt::NoBrush);
    // Five rings around (AWidth - 60, AHeight / 2 + 10), which is (470, 65) for the form's banner.
    // Their radii are 40, 68, 96, 124 and 152 and their alphas 40, 34, 28, 22 and 16, so each
    // outer ring is larger and fainter.
    for (int i = 0; i < 5; ++i) {
        p.setPen(QPen(QColor(255, 255, 255, 40 - i * 6), 10));
        const int r = 40 + i * 28;
        p.drawEllipse(QPoint(AWidth - 60, AHeight / 2 + 10), r, r);
    }
    p.setPen(Qt::white);
    p.setFont(SizedFont(24, true));
    // Text starts right of the logo: its left edge 24, its width 64 and a 20 px gap give x 108.
    const int text = 24 + 64 + 20;
    p.drawText(QRect(text, 18, AWidth - text, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VELTROSA"));
    p.setPen(QColor(0xd6, 0xe6, 0xf8));
    p.setFont(SizedFont(11));
    // The subtitle row (y 60 to 86) sits just under the title row (y 18 to 62); both are left
    // aligned and vertically centred in their boxes.
    p.drawText(QRect(text, 60, AWidth - text, 26), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Yazılım ve Bilişim Hizmetleri"));
    // A thin light line closes the banner towards the white form.
    p.fillRect(QRect(0, AHeight - 3, AWidth, 3), QColor(0xf5, 0xa6, 0x23));
    return banner;
}

}  // namespace vt
