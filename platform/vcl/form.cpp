#include "platform/vcl/form.h"

#include "platform/rtl/exception.h"
#include "platform/vcl/application.h"
#include "platform/vcl/component.h"
#include "platform/vcl/shortcut.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace vt::vcl {

namespace {

bool CanPress(const QAbstractButton* button, const QWidget* form)
{
    return button->window() == form && button->isVisibleTo(form) && button->isEnabledTo(form);
}

bool Sizeable(TFormBorderStyle style)
{
    return style == bsSizeable || style == bsSizeToolWin;
}

}  // namespace

TForm::TForm(QObject* AOwner, QWidget* AParent) : QDialog(AParent)
{
    if (AOwner)
        SetOwner(this, AOwner);
    ApplyBorder();
}

TForm::~TForm()
{
    if (FKeyPreview && qApp)
        qApp->removeEventFilter(this);
    if (OnDestroy)
        OnDestroy(*this);
}

void TForm::DoCreate()
{
    if (FCreated)
        return;
    FCreated = true;
    if (OnCreate)
        OnCreate(*this);
}

int TForm::ShowModal()
{
    if (isVisible() || FModal)
        throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
    FModalResult = mrNone;
    FModal = true;
    const QPointer<TForm> alive(this);
    QDialog::exec();
    if (!alive)
        return mrCancel;
    FModal = false;
    return FModalResult;
}

void TForm::SetModalResult(TModalResult AValue)
{
    FModalResult = AValue;
    if (!FModal || AValue == mrNone || FCheckPosted)
        return;
    // As the class library's modal loop does: the result is looked at once the event that set
    // it is handled, so the rest of a click handler still runs with the form up.
    FCheckPosted = true;
    QMetaObject::invokeMethod(this, [this] {
        FCheckPosted = false;
        CheckModalResult();
    }, Qt::QueuedConnection);
}

void TForm::CheckModalResult()
{
    if (!FModal || FModalResult == mrNone)
        return;
    if (!CloseQuery()) {
        FModalResult = mrNone;
        return;
    }
    TCloseAction action = caHide;
    if (OnClose)
        OnClose(*this, action);
    if (action == caNone) {
        FModalResult = mrNone;
        return;
    }
    QDialog::done(FModalResult);
    if (action == caFree)
        Release();
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(*this, canClose);
    return canClose;
}

void TForm::Close()
{
    if (FModal)
        SetModalResult(mrCancel);
    else
        QWidget::close();
}

void TForm::Release()
{
    deleteLater();
}

void TForm::done(int AResult)
{
    if (FModal)
        SetModalResult(AResult == QDialog::Rejected ? mrCancel : AResult);
    else
        QDialog::done(AResult);
}

void TForm::accept()
{
    if (FModal)
        SetModalResult(mrOk);
    else
        Close();
}

void TForm::reject()
{
    Close();
}

void TForm::closeEvent(QCloseEvent* AEvent)
{
    if (FModal) {
        AEvent->ignore();
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery()) {
        AEvent->ignore();
        return;
    }
    TCloseAction action = caHide;
    if (OnClose)
        OnClose(*this, action);
    switch (action) {
    case caNone:
        AEvent->ignore();
        return;
    case caMinimize:
        AEvent->ignore();
        showMinimized();
        return;
    case caFree:
        Release();
        break;
    case caHide:
        break;
    }
    AEvent->accept();
    if (Application().MainForm() == this)
        Application().Terminate();
}

void TForm::setVisible(bool AVisible)
{
    const bool showing = AVisible && !isVisible();
    if (showing) {
        DoCreate();
        ApplyPosition();
    }
    QDialog::setVisible(AVisible);
    if (showing)
        KeepFixedSize();
}

void TForm::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    if (!AEvent->spontaneous() && OnShow)
        OnShow(*this);
}

void TForm::hideEvent(QHideEvent* AEvent)
{
    QDialog::hideEvent(AEvent);
    if (!AEvent->spontaneous() && OnHide)
        OnHide(*this);
}

void TForm::ApplyPosition()
{
    const QRect area = Application().WorkArea();
    auto centreOn = [this, &area](const QRect& around) {
        QRect g(QPoint(), size());
        g.moveCenter(around.center());
        if (area.isValid()) {
            g.moveRight(std::min(g.right(), area.right()));
            g.moveBottom(std::min(g.bottom(), area.bottom()));
            g.moveLeft(std::max(g.left(), area.left()));
            g.moveTop(std::max(g.top(), area.top()));
        }
        move(g.topLeft());
    };
    auto centreOnForm = [&](QWidget* form) {
        if (form && form != this && form->isVisible())
            centreOn(form->frameGeometry());
        else
            centreOn(area);
    };
    switch (FPosition) {
    case poDesigned:
        move(pos());  // where it was put, not where Qt would centre a dialog
        break;
    case poScreenCenter:
    case poDesktopCenter:
        centreOn(area);
        break;
    case poMainFormCenter:
        centreOnForm(Application().MainForm());
        break;
    case poOwnerFormCenter: {
        QWidget* form = GetParentForm(Owner(this));
        centreOnForm(form ? form : Application().MainForm());
        break;
    }
    default:
        break;
    }
}

void TForm::SetBorderStyle(int AValue)
{
    FBorderStyle = TFormBorderStyle(AValue);
    ApplyBorder();
}

void TForm::SetBorderIcons(int AValue)
{
    FBorderIcons = AValue;
    ApplyBorder();
}

void TForm::ApplyBorder()
{
    Qt::WindowFlags flags;
    switch (FBorderStyle) {
    case bsNone:
        flags = Qt::Dialog | Qt::FramelessWindowHint;
        break;
    case bsDialog:
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (FBorderIcons & biSystemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        break;
    case bsToolWindow:
    case bsSizeToolWin:
        flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (FBorderIcons & biSystemMenu)
            flags |= Qt::WindowCloseButtonHint;
        break;
    case bsSingle:
    case bsSizeable:
        flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (FBorderIcons & biSystemMenu) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (FBorderIcons & biMinimize)
                flags |= Qt::WindowMinimizeButtonHint;
            if (FBorderIcons & biMaximize)
                flags |= Qt::WindowMaximizeButtonHint;
        }
        break;
    }
    if ((FBorderIcons & biHelp) && (FBorderIcons & biSystemMenu))
        flags |= Qt::WindowContextHelpButtonHint;
    if (flags != windowFlags()) {
        const bool shown = isVisible();
        setWindowFlags(flags);
        if (shown)
            show();
    }
    KeepFixedSize();
}

void TForm::KeepFixedSize()
{
    // The user cannot size a shown form without a sizeable border; code can, through the setters.
    if (isVisible() && !Sizeable(FBorderStyle)) {
        setFixedSize(size());
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void TForm::SetClientWidth(int AValue)
{
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(AValue, height());
    KeepFixedSize();
}

void TForm::SetClientHeight(int AValue)
{
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(width(), AValue);
    KeepFixedSize();
}

int TForm::Width() const
{
    return frameGeometry().width();
}

void TForm::SetWidth(int AValue)
{
    SetClientWidth(AValue - (frameGeometry().width() - width()));
}

int TForm::Height() const
{
    return frameGeometry().height();
}

void TForm::SetHeight(int AValue)
{
    SetClientHeight(AValue - (frameGeometry().height() - height()));
}

void TForm::SetKeyPreview(bool AValue)
{
    if (AValue == FKeyPreview)
        return;
    FKeyPreview = AValue;
    if (AValue)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool TForm::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (FKeyPreview && AEvent->type() == QEvent::KeyPress) {
        auto* target = qobject_cast<QWidget*>(AWatched);
        auto* key = static_cast<QKeyEvent*>(AEvent);
        // A key the control did not take goes on to its parents: it is previewed once, when it
        // reaches the first of them.
        const bool passedOn = key == FPreviewed && key->timestamp() == FPreviewedTime && FPreviewedTarget &&
                              target && target != FPreviewedTarget && target->isAncestorOf(FPreviewedTarget);
        if (target && target->window() == this && !passedOn) {
            FPreviewed = key;
            FPreviewedTime = key->timestamp();
            FPreviewedTarget = target;
            return PreviewKey(key);
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

bool TForm::PreviewKey(QKeyEvent* AEvent)
{
    if (OnKeyDown) {
        if (int key = VirtualKeyOf(AEvent->key())) {
            OnKeyDown(*this, key, AEvent->modifiers());
            if (key == 0)
                return true;
        }
    }
    if (OnKeyPress && !AEvent->text().isEmpty()) {
        QChar ch = AEvent->text().at(0);
        OnKeyPress(*this, ch);
        if (ch.isNull())
            return true;
    }
    return false;
}

void TForm::keyPressEvent(QKeyEvent* AEvent)
{
    const auto modifiers = AEvent->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier) {
        if (AEvent->key() == Qt::Key_Escape) {
            for (QAbstractButton* button : findChildren<QAbstractButton*>())
                if (button->property("Cancel").toBool() && CanPress(button, this)) {
                    button->click();
                    return;
                }
            AEvent->ignore();
            return;
        }
        if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) {
            auto* focused = qobject_cast<QPushButton*>(focusWidget());
            if (focused && CanPress(focused, this)) {
                focused->click();
                return;
            }
            for (QAbstractButton* button : findChildren<QAbstractButton*>())
                if (button->property("Default").toBool() && CanPress(button, this)) {
                    button->click();
                    return;
                }
            AEvent->ignore();
            return;
        }
    }
    QWidget::keyPressEvent(AEvent);
}

}  // namespace vt::vcl
