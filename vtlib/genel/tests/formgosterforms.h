/*
 * Builds each form completely in its constructor, so a test only has to create it: every child is
 * made, passed through Owned for an object name and an owner, then given a fixed rectangle. Public
 * member pointers let tests reach a control directly, while the object names let code that
 * searches a form's components by name find the same controls. Parent and owner often differ. On
 * the card form the record buttons sit on a panel and the filter editors sit in a group box, yet
 * the form owns them all. The frame's filter edit is owned by the frame alone. Tab sheets and
 * caption labels are made without Owned, so no owner is set for them here.
 */
#pragma once
// Forms of the kinds the form display opens, for its tests and pictures: a card form with a
// header, pages, edits, filter editors, record buttons and a frame; a plain form; a list form
// with a status bar and a grid.

#include "vtlib/controls/vtfiltredateedit.h"
#include "vtlib/controls/vtfiltreedit.h"
#include "vtlib/controls/vtfiltretimeedit.h"
#include "vtlib/controls/vtformbasef.h"
#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/genel/vtformheader.h"

#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/component.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/form.h"
#include "platform/vcl/frame.h"
#include "platform/vcl/jvcalcedit.h"
#include "platform/vcl/scombobox.h"
#include "platform/vcl/sdbdateedit.h"
#include "platform/vcl/sgroupbox.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/smaskedit.h"
#include "platform/vcl/spagecontrol.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/sspeedbutton.h"
#include "platform/vcl/sstatusbar.h"
#include "platform/vcl/stabsheet.h"

#include <QLabel>

namespace vt::test {

// Names a component and gives it to AOwner.
template <class C>
C* Owned(QObject* AOwner, C* AComponent, const char* AName)
{
    // Latin-1 conversion is enough because every name passed in these forms is plain ASCII.
    AComponent->setObjectName(QString::fromLatin1(AName));
    vcl::SetOwner(AComponent, AOwner);
    // Returning the pointer with its own type lets creation, naming and assignment to a typed
    // member happen in one expression.
    return AComponent;
}

// A frame with a filter edit of its own.
class TFR_CariOzet : public vcl::TFrame {
    Q_OBJECT
public:
    explicit TFR_CariOzet(QWidget* AParent) : vcl::TFrame(AParent)
    {
        // The frame, not the form that will hold it, is given as owner here, so this edit counts
        // among the frame's components rather than the form's.
        FiltreKod = Owned(this, new TVtFiltreEdit(this), "FiltreKod");
        FiltreKod->setGeometry(8, 8, 120, 22);
    }
    TVtFiltreEdit* FiltreKod;
};

// A card form: header, three pages, edits, filter editors, a frame and the record buttons.
class TCariF : public TVtFormBaseF {
    Q_OBJECT
public:
    // The client size of 520 by 330 matches the lowest child: the page control starts at y 70 and
    // is 260 high, and 70 + 260 = 330.
    explicit TCariF(QObject* AOwner = nullptr) : TVtFormBaseF(AOwner)
    {
        setObjectName(QStringLiteral("CariF"));
        SetClientWidth(520);
        SetClientHeight(330);
        VtFormHeader1 = Owned(this, new TVTFormHeader(nullptr, this), "VtFormHeader1");
        VtFormHeader1->SetTitle(QStringLiteral("Cari Kartı"));
        ActionKS = Owned(this, new vcl::TActionList(this), "ActionKS");
        KAYIT_SAYISI = Owned(this, new vcl::TAction(this), "KAYIT_SAYISI");
        KAYIT_SAYISI->SetCaption(QStringLiteral("Kayıt Sayısı"));
        // The action is owned by the form and also added to the action list, so it can be reached
        // both ways.
        ActionKS->AddAction(KAYIT_SAYISI);

        PanelUst = Owned(this, new vcl::TsPanel(this), "PanelUst");
        PanelUst->SetBevelOuter(vcl::bvNone);
        PanelUst->setGeometry(0, 30, 520, 36);
        // The names and the loop share the index, so Buttons[0] is BtnFirst and Buttons[3] is
        // BtnLast.
        const char* names[] = {"BtnFirst", "BtnPrior", "BtnNext", "BtnLast"};
        for (int i = 0; i < 4; ++i) {
            Buttons[i] = Owned(this, new vcl::TsSpeedButton(PanelUst), names[i]);
            // Buttons start at x = 4 + i * 100, that is 4, 104, 204 and 304. The first is 96 wide
            // and ends at 100, the others are 80 wide, so none overlaps the next.
            Buttons[i]->setGeometry(4 + i * 100, 4, i == 0 ? 96 : 80, 28);
        }
        Pages = Owned(this, new vcl::TsPageControl(this), "PageControl1");
        Pages->setGeometry(0, 70, 520, 260);
        const char* captions[] = {"Genel", "Adres", "Ayarlar"};
        const char* sheetNames[] = {"TabGenel", "TabAdres", "TabAyarlar"};
        for (int i = 0; i < 3; ++i) {
            // Sheets skip Owned: they get their name directly and no owner is set in this
            // constructor. SetPageControl is what places each one in Pages.
            Sheets[i] = new vcl::TsTabSheet(this);
            Sheets[i]->setObjectName(QString::fromLatin1(sheetNames[i]));
            Sheets[i]->SetCaption(QString::fromLatin1(captions[i]));
            Sheets[i]->SetPageControl(Pages);
        }
        // The label has only a Qt parent and no object name, so a search by component name does
        // not reach it.
        auto* label = new QLabel(QStringLiteral("Ünvanı"), Sheets[0]);
        label->setGeometry(10, 14, 80, 20);
        EditUnvan = Owned(this, new vcl::TsMaskEdit(Sheets[0]), "EditUnvan");
        EditUnvan->setGeometry(100, 12, 220, 22);
        ComboGrup = Owned(this, new vcl::TsComboBox(Sheets[0]), "ComboGrup");
        ComboGrup->setGeometry(100, 42, 220, 22);
        Bakiye = Owned(this, new vcl::TJvCalcEdit(Sheets[0]), "Bakiye");
        Bakiye->setGeometry(100, 72, 120, 22);
        KayitTarihi = Owned(this, new vcl::TsDBDateEdit(Sheets[0]), "KayitTarihi");
        KayitTarihi->SetReadOnly(true);
        KayitTarihi->setGeometry(100, 102, 120, 22);
        Grup = Owned(this, new vcl::TsGroupBox(Sheets[0]), "GroupBox1");
        Grup->SetCaption(QStringLiteral("Filtre"));
        Grup->setGeometry(330, 10, 180, 140);
        // The group box is its parent for layout, yet the form owns it, as it owns the other
        // editors.
        FiltreAd = Owned(this, new TVtFiltreEdit(Grup), "FiltreAd");
        FiltreAd->setGeometry(8, 24, 160, 22);
        FiltreTarih = Owned(this, new TVtFiltreDateEdit(Grup), "FiltreTarih");
        FiltreTarih->setGeometry(8, 54, 160, 22);
        FiltreSaat = Owned(this, new TVtFiltreTimeEdit(Grup), "FiltreSaat");
        FiltreSaat->setGeometry(8, 84, 160, 22);
        // The frame sits below the edits on the first sheet. Its own filter edit is owned by the
        // frame, so the form holds filter edits at two levels.
        Ozet = Owned(this, new TFR_CariOzet(Sheets[0]), "FR_CariOzet1");
        Ozet->setGeometry(10, 150, 200, 40);
    }

    TVTFormHeader* VtFormHeader1;
    vcl::TActionList* ActionKS;
    vcl::TAction* KAYIT_SAYISI;
    vcl::TsPanel* PanelUst;
    vcl::TsSpeedButton* Buttons[4];
    vcl::TsPageControl* Pages;
    vcl::TsTabSheet* Sheets[3];
    vcl::TsMaskEdit* EditUnvan;
    vcl::TsComboBox* ComboGrup;
    vcl::TJvCalcEdit* Bakiye;
    vcl::TsDBDateEdit* KayitTarihi;
    vcl::TsGroupBox* Grup;
    TVtFiltreEdit* FiltreAd;
    TVtFiltreDateEdit* FiltreTarih;
    TVtFiltreTimeEdit* FiltreSaat;
    TFR_CariOzet* Ozet;
};

// A form without a header.
class TStokF : public vcl::TForm {
    Q_OBJECT
public:
    explicit TStokF(QObject* AOwner = nullptr) : vcl::TForm(AOwner)
    {
        setObjectName(QStringLiteral("StokF"));
        // Unlike the card form, the size is set on the whole window with resize, not by client
        // width and height, and there is no header or action list.
        resize(360, 200);
        auto* label = new QLabel(QStringLiteral("Stok Kodu"), this);
        label->setGeometry(12, 14, 90, 22);
        EditKod = Owned(this, new vcl::TsMaskEdit(this), "EditKod");
        EditKod->setGeometry(110, 12, 160, 22);
    }
    vcl::TsMaskEdit* EditKod;
};

// A list form: its name begins with "f_"; a grid, an action list and a status bar.
class TF_CariListeF : public vcl::TForm {
    Q_OBJECT
public:
    explicit TF_CariListeF(QObject* AOwner = nullptr) : vcl::TForm(AOwner)
    {
        setObjectName(QStringLiteral("f_CariListe"));
        resize(600, 320);
        ActionKS = Owned(this, new vcl::TActionList(this), "ActionKS");
        Grid = Owned(this, new TVTRXDBGrid(this), "VtRxDBGrid1");
        Grid->setGeometry(0, 0, 600, 270);
        StatusBar = Owned(this, new vcl::TsStatusBar(this), "sStatusBar1");
        // The status bar starts where the grid ends, at 270, and ends at 294, inside the 320-pixel
        // height.
        StatusBar->setGeometry(0, 270, 600, 24);
    }
    vcl::TActionList* ActionKS;
    TVTRXDBGrid* Grid;
    vcl::TsStatusBar* StatusBar;
};

}  // namespace vt::test
