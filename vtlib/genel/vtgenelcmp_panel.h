#pragma once
// The panel family of TVtGenelCmp: a panel shown alone in a modal dialog or in a popup below a
// control and given back afterwards, the modal preview of a picture, and the small helpers of page
// controls, tab sheets and panels that forms use.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h). Main thread only.

#include <QList>
#include <QPointer>
#include <QString>

class QObject;
class QWidget;

namespace vt {

class TK_PanelPopupFormF;
class TVtGenelCmp;
namespace vcl {
class TImage;
class TImage32;
class TPageControl;
class TPanel;
class TsPanel;
class TTabSheet;
}  // namespace vcl

class TVtGenelCmpPanel {
public:
    // Shows Panel alone in a modal dialog (the main form's caption, centred, Esc closes it) under a
    // form header with Title (height 0 and hidden without FormHeaderVisible), then hides it and
    // gives it back to its parent: with OldWH at its old size, else 5 narrower and the header's
    // height + 10 shorter than the dialog's client area. With AInvaliDate the controls of the
    // panel's owner repaint. The dialog's modal result.
    int PanelFormGoster(QWidget* Panel, const QString& Title, bool OldWH = true, bool FormHeaderVisible = true,
                        bool AInvaliDate = false);
    // Shows Panel in a popup form (owned by this component, the current panel popup) below
    // PositionComp, or above it where the work area ends; with ShowTitle under a header with
    // Title; with ActivateForm the popup takes the activation. The popup gives the panel back
    // when it closes.
    void PanelPopupGoster(vcl::TsPanel* Panel, QWidget* PositionComp, const QString& Title, bool ShowTitle = true,
                          bool ActivateForm = true);
    // The popup form PanelPopupGoster showed last, while it lives.
    TK_PanelPopupFormF* PanelPopupForm() const;
    // Where PanelPopupGoster puts a popup of APopupSize below the control whose top-left corner is
    // AControlTopLeft (on the screen) and which is AControlHeight high, in AWorkArea.
    static QPoint PopupPosition(const QPoint& AControlTopLeft, int AControlHeight, const QSize& APopupSize,
                                const QRect& AWorkArea);

    // A modal preview of the picture, as large as the picture within the work area (at least
    // 300 x 300), centred, scaled smoothly to fit; Esc closes it.
    void FotoGoster(vcl::TImage* Image);
    void FotoGoster32(vcl::TImage32* Image);

    // Every page loses its tab; ActiveTab becomes the active page.
    static void PageControlHideAllTabs(vcl::TPageControl* PageCnt, vcl::TTabSheet* ActiveTab);
    // A page control's changing handler: TabSheetOnShow for its active page when there is one.
    static void PageControlChange(QObject* Sender, bool& AllowChange);
    // Focuses the tab sheet when it can take the focus.
    static void TabSheetOnShow(QObject* Sender);
    // Each panel's parent background goes on and off again, so that it repaints its background.
    static void PanelBackground(const QList<vcl::TPanel*>& Panels);
    // Every control owned by Control repaints.
    static void ThemeControlRefresh(QObject* Control);
    // The sum of the heights of the visible controls owned by Control that are aligned to the top.
    static int ControlGetTopStart(QObject* Control);

protected:
    TVtGenelCmpPanel();
    ~TVtGenelCmpPanel();
    TVtGenelCmpPanel(const TVtGenelCmpPanel&) = delete;
    TVtGenelCmpPanel& operator=(const TVtGenelCmpPanel&) = delete;

private:
    TVtGenelCmp& Cmp();
    // The preview form of both picture kinds around APicture (a control made for it).
    void ShowPicture(QWidget* APicture, const QSize& APictureSize);

    // The TK_PanelPopupFormF, kept as a plain object so that this header needs no form's.
    QPointer<QObject> FPanelPopupForm;
};

}  // namespace vt
