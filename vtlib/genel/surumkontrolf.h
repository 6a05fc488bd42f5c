#pragma once
// TSurumKontrolF, the dialog of the web version check: the program's name, code, newest and
// running versions and the state line under a title band, the automatic-check settings, the
// "Tamam" band or the "Güncelle"/"Kapat" band, and a wait panel over everything while the maker's
// page is asked. It runs the check itself, on its timer 100 ms after it shows or at once when
// the component checks silently, and keeps the automatic-check settings when it closes.

#include "platform/vcl/form.h"

#include <QPointer>
#include <QString>

#include <memory>

class QGroupBox;
class QLabel;
class QSlider;

namespace vt {

class TVTSurumKontrol;
class TVtGenelCmp;

namespace vcl {
class TAction;
class TActionList;
class TButton;
class TsCheckBox;
class TsLabel;
class TsPanel;
class TTimer;
}  // namespace vcl
namespace http {
class THttpClient;
}

class TSurumKontrolF : public vcl::TForm {
    Q_OBJECT
public:
    // The dialog, owned by AOwner (nullptr: none): fixed border, system menu only, centred on the
    // screen, client area 378 x 389; its timer runs from here on.
    explicit TSurumKontrolF(QObject* AOwner = nullptr);
    ~TSurumKontrolF() override;

    // The show step: the test server's page when its marker is in the program folder, the
    // automatic-check settings from the settings file (ticked and 7 days without one), the
    // height fitted to the bands shown, the translation, and the wait panel over everything.
    // OnShow runs it unless it ran already.
    void FormShow();
    // The check; see TVTSurumKontrol::Execute. Its timer calls it.
    void SurumKontrol();
    // Stores the automatic-check settings into the settings file (other keys kept). OnClose
    // runs it.
    void AyarlariKaydet();
    // "Güncelle": opens the download address (only an http or https one), else the update-news
    // page, then closes.
    void ButtonGuncelleClick();

    // The controls, named as on the form.
    QLabel* Image1 = nullptr;
    vcl::TsLabel* LabelBaslik = nullptr;
    vcl::TsPanel* PanelBilgi = nullptr;
    vcl::TsLabel* LabelPAdi = nullptr;
    vcl::TsLabel* LabelPKodu = nullptr;
    vcl::TsLabel* LabelPSurum = nullptr;
    vcl::TsLabel* LabelKSurum = nullptr;
    vcl::TsLabel* LabelDurum = nullptr;
    vcl::TsPanel* PanelOtoKontrol = nullptr;
    vcl::TsCheckBox* CheckOtoKontrol = nullptr;
    QGroupBox* GroupAralik = nullptr;
    QSlider* TrackBarAralik = nullptr;
    vcl::TsLabel* LabelAralik = nullptr;
    vcl::TsPanel* PanelTamam = nullptr;
    vcl::TButton* ButtonTamam = nullptr;
    vcl::TsPanel* PanelGuncelle = nullptr;
    vcl::TButton* ButtonGuncelle = nullptr;
    vcl::TButton* ButtonKapat = nullptr;
    vcl::TsPanel* PanelBekle = nullptr;
    vcl::TTimer* Timer1 = nullptr;
    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* Kapat = nullptr;

    // Set by the component before the dialog shows.
    QPointer<TVTSurumKontrol> ASurumKontrol;
    QString AyarDosyasi;
    QString ProgName;
    QString ProgKod;
    QString ProgVers;
    QString DwnlAdres;
    QString WebServicePage;
    bool FUpdateButtonVisible = true;
    QString FUpdateMessageText;
    // The value of "id" on the update-news page; nothing fills it.
    QString HaberId;
    // A newer version exists.
    bool YeniSurumVar = false;
    // The show step ran (a silent check runs it before the dialog shows).
    bool GosterimYapildi = false;

private:
    // The helper component of the component that opened the dialog; nullptr without one.
    TVtGenelCmp* VtGenel() const;
    // Places the bands from the top and fits the client height to those shown.
    void Yerlesim();

    std::unique_ptr<http::THttpClient> FHttp;
};

}  // namespace vt
