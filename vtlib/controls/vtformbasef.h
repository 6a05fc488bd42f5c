#pragma once
// The base form of the framework's forms: a status code and a prefix that tell the form what to
// show (their changes reach DurumKoduChange and PrefixChange), a link to the helper component
// whose display mode afgtSigdirBaslikGizle takes the title bar off, and the finder of a filter
// form's first sort combo.

#include "platform/vcl/form.h"
#include "vtlib/controls/ivtgenel.h"

namespace vt {

class TVtLangComboBox;

class TVtFormBaseF : public vcl::TForm {
    Q_OBJECT
    Q_PROPERTY(int FormDurumKodu READ FormDurumKodu WRITE SetFormDurumKodu)
    Q_PROPERTY(QString FormPrefix READ FormPrefix WRITE SetFormPrefix)
    Q_PROPERTY(bool NesneOzellestirmeYuklendi READ NesneOzellestirmeYuklendi WRITE SetNesneOzellestirmeYuklendi)

public:
    // A form 535 x 397 owned by AOwner; its creation sets FormDurumKodu to -1.
    explicit TVtFormBaseF(QObject* AOwner = nullptr, QWidget* AParent = nullptr);
    ~TVtFormBaseF() override;

    int FormDurumKodu() const { return FFormDurumKodu; }
    // A different value calls DurumKoduChange.
    void SetFormDurumKodu(int AValue);
    QString FormPrefix() const { return FFormPrefix; }
    // Every value calls PrefixChange.
    void SetFormPrefix(const QString& AValue);
    bool NesneOzellestirmeYuklendi() const { return FNesneOzellestirmeYuklendi; }
    void SetNesneOzellestirmeYuklendi(bool AValue) { FNesneOzellestirmeYuklendi = AValue; }

    // The helper component that shows the form; set by whoever shows it.
    TVtGenelLink VtGenelB;
    // The form has finished loading (set by the form classes).
    bool VtFormLoaded = false;
    bool FNesneOzellestirmeYuklendi = false;

    // The combo "ComboSIRA1" of the sort frame "FR_FilterSort1" the form owns, or of the form
    // itself when it has no such frame; nullptr when there is none.
    TVtLangComboBox* GetComboSIRA() const;

    void setVisible(bool AVisible) override;

protected:
    // The status code changed; nothing here.
    virtual void DurumKoduChange() {}
    // The prefix was set; nothing here.
    virtual void PrefixChange() {}
    // Without a title bar while the linked helper component fits child forms and hides titles.
    void CreateParams(Qt::WindowFlags& AFlags) override;

private:
    void FormCreate();

    qint16 FFormDurumKodu = 0;
    QString FFormPrefix;
    bool FWindowMade = false;
};

}  // namespace vt
