/*
 * Builds the custom message dialog by hand, in dialog units of the message-box font: margins,
 * spacings and button sizes scale from the average letter width and the font height, and the
 * message wraps at half the primary screen's width. The icon, the text and a centred row of
 * same-width buttons are then placed at fixed positions. A button's click stores its result in
 * FModalResult before it sets the modal result. The close handler set in the constructor repeats
 * that stored value, so a close by any other route answers -1. Ctrl+C copies GetFormText to the
 * clipboard.
 */
#include "vtlib/controls/vtcustomdialogs.h"

#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/component.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace vt {

namespace {

// Windows' MulDiv: a * b / c rounded to the nearest whole number.
int MulDiv(int a, int b, int c)
{
    // Computed in 64 bits so the product cannot overflow. Half the divisor is added (subtracted
    // for a negative product) before the truncating division, so halves round away from zero:
    // MulDiv(10, 7, 4) is (70 + 2) / 4 = 18.
    const qint64 p = qint64(a) * b;
    return int(p >= 0 ? (p + c / 2) / c : (p - c / 2) / c);
}

// The dialog units of a font: the average width of the 52 letters and their height.
QSize AveCharSize(const QFontMetrics& fm)
{
    QString letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters += QLatin1Char(c);
    for (char c = 'a'; c <= 'z'; ++c)
        letters += QLatin1Char(c);
    // Integer division truncates: letters 338 pixels wide in all give 6.
    return QSize(fm.horizontalAdvance(letters) / 52, fm.height());
}

QRect ScreenRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024 by 768 area at the origin is used for sizing and centring.
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// SP_CustomBase comes back only with AHas false, so callers check AHas before using the result.
QStyle::StandardPixmap IconOf(TMsgDlgType ADlgType, bool& AHas)
{
    AHas = true;
    switch (ADlgType) {
    case mtWarning:
        return QStyle::SP_MessageBoxWarning;
    case mtError:
        return QStyle::SP_MessageBoxCritical;
    case mtInformation:
        return QStyle::SP_MessageBoxInformation;
    case mtConfirmation:
        return QStyle::SP_MessageBoxQuestion;
    default:
        AHas = false;
        return QStyle::SP_CustomBase;
    }
}

}  // namespace

TMessageForm::TMessageForm(QObject* AOwner) : vcl::TForm(AOwner)
{
    // Whatever closes the dialog, it answers with the result of the button clicked, -1 for none.
    OnClose = [](vcl::TForm& Sender, vcl::TCloseAction&) {
        auto& form = static_cast<TMessageForm&>(Sender);
        form.SetModalResult(form.FModalResult);
    };
}

TMessageForm::~TMessageForm() = default;

QString TMessageForm::GetFormText() const
{
    const QString crlf = QStringLiteral("\r\n");
    // Twenty-seven dashes and CRLF, put before, between and after the title, the message and the
    // button row.
    const QString divider = QString(27, QLatin1Char('-')) + crlf;
    QString buttons;
    // Only direct child buttons are read, in the order they were added as children, which is the
    // left-to-right order of the row.
    for (const vcl::TButton* button : findChildren<vcl::TButton*>(Qt::FindDirectChildrenOnly))
        buttons += QString(button->text()).remove(QLatin1Char('&')) + QStringLiteral("   ");
    return divider + windowTitle() + crlf + divider + (Message ? Message->text() : QString()) + crlf + divider
           + buttons + crlf + divider;
}

void TMessageForm::keyPressEvent(QKeyEvent* AEvent)
{
    // Only Ctrl alone with C is handled; any other modifier set falls through to the base form.
    if (AEvent->key() == Qt::Key_C && AEvent->modifiers() == Qt::ControlModifier) {
        QApplication::beep();
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(GetFormText());
        AEvent->accept();
        return;
    }
    vcl::TForm::keyPressEvent(AEvent);
}

TMessageForm* CreateCustomMessageDialog(TMsgDlgType DlgType, const QString& Caption, const QString& Msg,
                                        int DefaultResult, const QList<int>& ButtonResults,
                                        const QStringList& ButtonCaptions)
{
    // The caller shows the form. It is owned by the application, so it is freed with the
    // application unless the caller frees it first.
    auto* form = new TMessageForm(vcl::Application().AsOwner());
    form->SetBorderStyle(vcl::bsDialog);
    form->SetKeyPreview(true);
    // This font drives every size below through the dialog units.
    form->setFont(QApplication::font("QMessageBox"));
    form->setLayoutDirection(QGuiApplication::layoutDirection());

    const QFontMetrics fm(form->font());
    const QSize dialogUnits = AveCharSize(fm);
    const int cx = dialogUnits.width();
    const int cy = dialogUnits.height();
    // Horizontal values are quarters of the average letter width and vertical values eighths of
    // the height. With cx 7 and cy 16, the margins are 14 and 16 and the minimum button is 88 by
    // 28.
    const int horzMargin = MulDiv(8, cx, 4);
    const int vertMargin = MulDiv(8, cy, 8);
    const int horzSpacing = MulDiv(10, cx, 4);
    const int vertSpacing = MulDiv(10, cy, 8);
    int buttonWidth = MulDiv(50, cx, 4);
    // Every button gets one width: the widest caption plus 20 pixels, but never less than the
    // 50-unit minimum.
    for (const QString& caption : ButtonCaptions) {
        const int textWidth = fm.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, caption).width();
        buttonWidth = std::max(buttonWidth, textWidth + 20);
    }
    const int buttonHeight = MulDiv(14, cy, 8);
    const int buttonSpacing = MulDiv(4, cx, 4);

    const QRect screen = ScreenRect();
    // With word wrap, a zero height lets the rectangle grow downward while lines break at half the
    // screen's width.
    const QRect textRect =
        fm.boundingRect(QRect(0, 0, screen.width() / 2, 0), Qt::TextWordWrap | Qt::TextExpandTabs, Msg);
    bool hasIcon = false;
    const QStyle::StandardPixmap icon = IconOf(DlgType, hasIcon);
    int iconTextWidth = textRect.width();
    int iconTextHeight = textRect.height();
    if (hasIcon) {
        // The 32-pixel icon and one spacing sit beside the text, and the block is at least as tall
        // as the icon.
        iconTextWidth += 32 + horzSpacing;
        iconTextHeight = std::max(iconTextHeight, 32);
    }
    const int count = int(ButtonCaptions.size());
    // With no captions the group has no width and no buttons are made, but the height still
    // reserves a button row.
    const int groupWidth = count > 0 ? count * buttonWidth + (count - 1) * buttonSpacing : 0;
    const int clientWidth = std::max(iconTextWidth, groupWidth) + 2 * horzMargin;
    const int clientHeight = iconTextHeight + buttonHeight + vertSpacing + 2 * vertMargin;
    form->SetClientWidth(clientWidth);
    form->SetClientHeight(clientHeight);
    // Centring uses the client size; the window frame is not counted.
    form->move(screen.left() + screen.width() / 2 - clientWidth / 2,
               screen.top() + screen.height() / 2 - clientHeight / 2);
    form->setWindowTitle(Caption);

    if (hasIcon) {
        auto* image = new QLabel(form);
        image->setObjectName(QStringLiteral("Image"));
        vcl::SetOwner(image, form);
        image->setGeometry(horzMargin, vertMargin, 32, 32);
        image->setPixmap(form->style()->standardIcon(icon, nullptr, form).pixmap(32, 32));
    }
    auto* message = new QLabel(form);
    message->setObjectName(QStringLiteral("Message"));
    vcl::SetOwner(message, form);
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setText(Msg);
    // Without an icon this is horzMargin; with one, the text starts after the icon and the
    // spacing.
    int left = iconTextWidth - textRect.width() + horzMargin;
    if (form->layoutDirection() == Qt::RightToLeft)
        left = clientWidth - left - textRect.width();
    message->setGeometry(left, vertMargin, textRect.width(), textRect.height());
    form->Message = message;

    // With clientWidth 300 and two 88-wide buttons spaced 7 apart, the group is 183 wide and the
    // first button starts at 58.
    int x = (clientWidth - groupWidth) / 2;
    const int y = iconTextHeight + vertMargin + vertSpacing;
    for (int i = 0; i < count; ++i) {
        auto* button = new vcl::TButton(ButtonCaptions.at(i), form);
        vcl::SetOwner(button, form);
        // A caption with no entry in ButtonResults gets -1, the same answer as a close without a
        // button.
        const int result = ButtonResults.value(i, -1);
        vcl::SetTag(button, result);
        button->setGeometry(x, y, buttonWidth, buttonHeight);
        if (result == DefaultResult) {
            button->setDefault(true);
            button->setFocus();
        }
        // FModalResult is set first because the close handler sets the modal result again from it.
        button->OnClick = [form, result](vcl::TButton&) {
            form->FModalResult = result;
            form->SetModalResult(result);
        };
        x += buttonWidth + buttonSpacing;
    }
    return form;
}

}  // namespace vt
