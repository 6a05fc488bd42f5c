#pragma once
// TAboutF, the framework's about box: the maker's banner and logo, the program's name and
// version, the maker's contact block with clickable web and mail addresses, a warning line at the
// bottom and an OK button. Esc closes it through the action Kapat. The team list and what shows
// it are kept on the form but stay hidden in this system.

#include "platform/vcl/form.h"

#include <QPixmap>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QFrame;

namespace vt {

class TVTAbout;

namespace vcl {
class TAction;
class TActionList;
class TButton;
class TsLabel;
class TsMemo;
class TsPanel;
class TTimer;
}  // namespace vcl

// How the about box opens an address ("https://...", "mailto:..."). Empty: the desktop's opener
// (vt::win::ShellOpen). Tests put their own here so that no browser starts.
using TAboutOpener = std::function<void(const QString& ATarget)>;
// Replaces the opener; returns the one before.
TAboutOpener SetAboutOpener(TAboutOpener AOpener);

class TAboutF : public vcl::TForm {
    Q_OBJECT
public:
    // The box, owned by AOwner (nullptr: none): single border, client area 530 x 570, centred on
    // the screen.
    explicit TAboutF(QObject* AOwner = nullptr);
    ~TAboutF() override;

    // The controls, named as on the form.
    QLabel* ImageBanner = nullptr;
    QLabel* ImageVELTROSA = nullptr;
    vcl::TsLabel* LabelTitle = nullptr;
    vcl::TsLabel* LabelVersion = nullptr;
    QFrame* Bevel1 = nullptr;
    vcl::TsLabel* sLabel2 = nullptr;   // the maker's name
    vcl::TsLabel* sLabel3 = nullptr;   // head office
    vcl::TsLabel* sLabel4 = nullptr;   // regional offices
    vcl::TsLabel* sLabel5 = nullptr;
    vcl::TsLabel* sLabel6 = nullptr;   // call centre
    vcl::TsLabel* sLabel10 = nullptr;  // "Web" before the first address
    vcl::TsLabel* sLabel1 = nullptr;   // web address
    vcl::TsLabel* sLabel11 = nullptr;  // "Destek" before the second address
    vcl::TsLabel* sLabel9 = nullptr;   // support web address
    vcl::TsLabel* sLabel12 = nullptr;  // "E-posta" before the mail address
    vcl::TsLabel* sLabel8 = nullptr;   // mail address
    vcl::TsLabel* sLabel13 = nullptr;  // rights line
    vcl::TsLabel* sLabel14 = nullptr;  // registration line
    vcl::TButton* ButtonTamam = nullptr;
    vcl::TsPanel* PanelUyari = nullptr;
    vcl::TsPanel* PanelTeam = nullptr;
    vcl::TsLabel* LabelTeam = nullptr;
    vcl::TsMemo* MemoTeam = nullptr;
    vcl::TTimer* TimerTeam = nullptr;
    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* Kapat = nullptr;
    // The component showing the box.
    QPointer<TVTAbout> VtAbout1;

    // Closes the box.
    void KapatExecute(vcl::TAction& Sender);
    // Opens the clicked label's caption, a web address.
    void sLabel1Click(QObject* Sender);
    // Opens "mailto:" and the clicked label's caption.
    void sLabel8Click(QObject* Sender);

    // The maker's logo and the banner, drawn here rather than shipped as pictures.
    static QPixmap LogoPixmap();
    static QPixmap BannerPixmap(int AWidth, int AHeight);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    static void Open(const QString& ATarget);
};

}  // namespace vt
