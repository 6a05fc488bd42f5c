#pragma once
// The installer's main window: the product rows, the bottom bar with the start button, the wait
// panel shown while the catalogue loads, and the start timer that asks how this computer is set
// up and loads the catalogue.

#include "installer/installerglobals.h"
#include "installer/installerwindow.h"
#include "platform/vcl/form.h"

#include <QString>

#include <atomic>

class QMenu;
class QScrollArea;
class QLabel;
class QWheelEvent;

namespace vt {

class TFileSearch;
class TVTAbout;
class TVTFormHeader;
class TVtGenelCmp;
class TVtStorage;
class TWaitAnimation;

namespace vcl {
class TAction;
class TButton;
class TImageList;
class TLabeledEdit;
class TMenuItem;
class TsBitBtn;
class TsCheckBox;
class TsLabel;
class TsPanel;
class TsSkinManager;
class TTimer;
}  // namespace vcl

class TAnaFormF : public vcl::TForm, public IInstallerWindow {
    Q_OBJECT
public:
    // The main window, owned by AOwner; runs FormCreate.
    explicit TAnaFormF(QObject* AOwner = nullptr);
    // DoDestroy: frees the rows of the list that still exist.
    ~TAnaFormF() override;

    // INSTALLTYPE of "settings.ini" as an install type (1..3, else itNone); writing stores 0..3
    // and refreshes the install-type button's caption (the file is written by SaveValues).
    TInstallType InstallType() const;
    void SetInstallType(TInstallType AValue);
    // The stored SURUCU, KPIP and KPGUNCELLEMEPORT texts.
    QString Surucu() const;
    // "http://" + KPIP + ":" + KPGUNCELLEMEPORT, as stored.
    QString KPAdres() const;

    // Shows (or hides) the wait panel, hiding (or showing) the working controls; a non-empty
    // ACaption replaces the wait text.
    void ShowWaitPanel(bool AShow, const QString& ACaption);
    // The bottom bar for a run that starts (true) or has ended (false).
    void StartEvent(bool IsStart);
    // Builds the rows after a catalogue load and shows the ready window.
    void StartWebKontrol();
    // Loads the installable versions into the product list: from the control-panel computer on a
    // client, else from the maker's web service. True when the load succeeded.
    bool LoadCatalogue();
    // True while the start timer's work (the type dialogs and the catalogue load) is under way.
    bool CatalogueBusy() const { return FCatalogueBusy; }
    // True while a run started by the start button is under way.
    bool Running() const { return FRunning; }
    // Sets the install-type button's caption from InstallType.
    void UpdateInstallTypeCaption();

    // The helper component the window made; nullptr before FormCreate.
    TVtGenelCmp* VtGenel() const { return FVtGenel; }
    // The widget the product rows sit in (inside the scroll box sScrollBox1).
    QWidget* RowArea() const;

    // Event handlers, public as the class library's are, so that tests and the rows can run them.
    void FormCreate();
    void TimerProgramYukleTimer();
    void ButtonIslemClick();
    void ButtonInstallTypeClick();
    void ButtonYardimClick();
    void CheckBoxDownloadClick();
    void TumunuSecClick(vcl::TMenuItem* Sender);
    void AramaChange();
    void ActAramaTemizleExecute();
    void Image2Click();
    void SpeedButtonConnectCancelClick();

    // The window's parts, by their names.
    TVTFormHeader* ASFormHeader1 = nullptr;
    vcl::TsLabel* sLabelFX1 = nullptr;
    QLabel* Image2 = nullptr;
    vcl::TsPanel* sPanel3 = nullptr;
    vcl::TLabeledEdit* Arama = nullptr;
    QScrollArea* sScrollBox1 = nullptr;
    vcl::TsPanel* sPanel1 = nullptr;
    vcl::TsBitBtn* ButtonYardim = nullptr;
    vcl::TsBitBtn* ButtonInstallType = nullptr;
    vcl::TsCheckBox* CheckBoxDownload = nullptr;
    vcl::TsCheckBox* CheckBoxHizli = nullptr;
    vcl::TsBitBtn* ButtonIslem = nullptr;
    vcl::TsPanel* PanelWait = nullptr;
    TWaitAnimation* Image1 = nullptr;
    vcl::TsLabel* WaitLabel = nullptr;
    vcl::TsBitBtn* SpeedButtonConnectCancel = nullptr;
    vcl::TsSkinManager* sSkinManager1 = nullptr;
    vcl::TTimer* TimerProgramYukle = nullptr;
    TVTAbout* ASAbout1 = nullptr;
    TFileSearch* FileSearch1 = nullptr;
    TVtStorage* FsAyar = nullptr;
    QMenu* PopupMenu1 = nullptr;
    vcl::TMenuItem* TumunuSec = nullptr;
    vcl::TMenuItem* TumunuIptalEt = nullptr;
    vcl::TAction* ActAramaTemizle = nullptr;
    vcl::TImageList* ImgList_x24 = nullptr;

    // Closing is always allowed; a run that is going is told to stop.
    bool FormCloseQuery();

    // What the rows, the run and the dialogs see of the window.
    QWidget* WindowWidget() override { return this; }
    QString WindowCaption() const override { return Caption(); }
    TRunSettings WindowRunSettings() const override;
    void WindowRunState(bool IsStart) override { StartEvent(IsStart); }
    TFileSearch* WindowTranslations() const override { return FileSearch1; }
    TVtGenelCmp* WindowGenel() const override { return FVtGenel; }
    TVtStorage* WindowSettings() const override { return FsAyar; }
    vcl::TImageList* WindowRowImages() const override { return ImgList_x24; }

protected:
    void wheelEvent(QWheelEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void CreateControls();
    // Lays the wait panel out for an attempt under way (the ring and the connecting text) or for
    // one that has failed (AFailed: the failure in words, no ring).
    void LayWaitPanel(bool AFailed);
    // The install-type dialog, shown modally and freed: its InstallRes (0 when left without a
    // choice), ADrive its SelectedDrive.
    int ShowInstallTypeDialog(QString& ADrive);
    // The control-panel dialog, shown modally and freed: its modal result (mrOk when confirmed,
    // mrAbort when the settings could not be written).
    int ShowKontrolPanelDialog();
    // The type loop of the start timer: asks until a type is chosen (and, for a client, the
    // control-panel dialog confirmed), then writes "settings.ini". False when the install-type
    // dialog was left without a choice or the settings could not be written (the user has been
    // told why).
    bool InstallTypeLoop();
    // Writes "settings.ini"; a failure is told to the user, with its reason. True when written.
    bool SaveSettings();
    // Opens a web address with the desktop's opener; a failure is logged.
    void OpenAddress(const QString& AURL);

    TVtGenelCmp* FVtGenel = nullptr;
    // The wait text as designed (and translated) for an attempt under way.
    QString FConnectingText;
    bool FGenislikArttirildi = false;
    bool FCatalogueBusy = false;
    // Set when the window closes: a control-panel request still waiting is given up.
    std::atomic<bool> FCatalogueStop{false};
    bool FRunning = false;
};

// The main window; nullptr until it is created and after it is gone.
TAnaFormF* AnaFormF();
// The installer's unit: makes AForm the main window AnaFormF gives (nullptr: none), and the
// window the rows, the run and the dialogs talk to.
void SetAnaFormF(TAnaFormF* AForm);

}  // namespace vt
