#pragma once
// Delphi's TFindDialog and TReplaceDialog: windows that stay open beside the text they search
// (Execute shows one and returns at once). "Sonrakini Bul" runs OnFind, "Değiştir" and "Tümünü
// Değiştir" run OnReplace, each after FindText, ReplaceText and Options have taken what the
// window shows; the handler does the searching. The buttons wait for a text to search for;
// "İptal" (or CloseDialog) closes the window. The texts are those of a Turkish Windows.
//
// Options holds 1 << option for each TFindOption: frDown, frMatchCase and frWholeWord are the
// window's direction and check boxes; frFindNext, frReplace or frReplaceAll tells which button
// was pressed; frHide... and frDisable... hide or disable a choice while the window is shown.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QDialog;

namespace vt::vcl {

// Delphi's TFindOption, in its order.
enum TFindOption {
    frDown, frFindNext, frHideMatchCase, frHideWholeWord, frHideUpDown, frMatchCase, frDisableMatchCase,
    frDisableUpDown, frDisableWholeWord, frReplace, frReplaceAll, frWholeWord, frShowHelp
};

class TFindDialog : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCommonDialog TComponent")
    Q_PROPERTY(QString FindText READ FindText WRITE SetFindText)
    Q_PROPERTY(int Options READ Options WRITE SetOptions)
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)

public:
    explicit TFindDialog(QObject* AOwner = nullptr);
    ~TFindDialog() override;

    QString FindText() const { return FFindText; }
    // Also shows the text in an open window.
    void SetFindText(const QString& AValue);
    // [frDown] after creation.
    int Options() const { return FOptions; }
    void SetOptions(int AValue) { FOptions = AValue; }
    // Where the window shows on the screen; -1 (after creation) leaves the place to the desktop.
    int Left() const;
    void SetLeft(int AValue);
    int Top() const;
    void SetTop(int AValue);

    // Shows the window (or raises the one shown) and returns true without waiting.
    bool Execute();
    // Closes the window.
    void CloseDialog();
    // The window while it is shown; nullptr otherwise.
    QDialog* Window() const;

    std::function<void(QObject* Sender)> OnFind;

protected:
    // The replace dialog's window has the replacement and its two buttons.
    virtual bool Replaces() const { return false; }
    // The replacement shown in the window; the replace dialog's ReplaceText.
    virtual void TakeReplaceText(const QString&) {}
    virtual QString ReplaceTextShown() const { return QString(); }
    // Runs the handler of a replace button (the replace dialog's OnReplace).
    virtual void Replaced() {}

private:
    void Build();
    // Reads the window into FindText, ReplaceText and Options, with APressed the button's option.
    void Take(TFindOption APressed);

    QString FFindText;
    int FOptions = 1 << frDown;
    int FLeft = -1;
    int FTop = -1;
    QPointer<QDialog> FWindow;
};

class TReplaceDialog : public TFindDialog {
    Q_OBJECT
    Q_PROPERTY(QString ReplaceText READ ReplaceText WRITE SetReplaceText)

public:
    explicit TReplaceDialog(QObject* AOwner = nullptr) : TFindDialog(AOwner) {}

    QString ReplaceText() const { return FReplaceText; }
    void SetReplaceText(const QString& AValue);

    std::function<void(QObject* Sender)> OnReplace;

protected:
    bool Replaces() const override { return true; }
    void TakeReplaceText(const QString& AValue) override { FReplaceText = AValue; }
    QString ReplaceTextShown() const override { return FReplaceText; }
    void Replaced() override
    {
        if (OnReplace)
            OnReplace(this);
    }

private:
    QString FReplaceText;
};

}  // namespace vt::vcl
