#pragma once
// The data grid's full-screen view: a borderless form over the whole screen showing a grid's
// records alone, read-only, with the grid's columns, cell colours and title clicks. Its bottom
// panel sets a refresh of the records every so many minutes and zooms the font; Esc or the close
// button ends it. The refresh interval and the font size are kept per grid (the class of the
// grid's form and the grid's name) in "GridFullScreen.Ini" of the per-user grid folder, a list of
// name=value lines in the Windows-1254 code page, written when the view goes.

#include "platform/vcl/form.h"
#include "vtlib/controls/ivtgenel.h"

#include <QPointer>

#include <memory>

namespace vt {

namespace vcl {
class TButton;
class TDBGrid;
class TsBitBtn;
class TsLabel;
class TsPanel;
class TsSpinEdit;
class TTimer;
}  // namespace vcl

class TStringList;
class TVTRXDBGrid;

class TK_VtRXDBGridTamEkranF : public vcl::TForm {
    Q_OBJECT

public:
    // A borderless form covering the primary screen.
    explicit TK_VtRXDBGridTamEkranF(QObject* AOwner = nullptr);
    // After SetGrid: writes the interval and the font size to "GridFullScreen.Ini".
    ~TK_VtRXDBGridTamEkranF() override;

    TVTRXDBGrid* VTRXDBGrid1 = nullptr;
    vcl::TsPanel* Panel1 = nullptr;
    vcl::TsLabel* Label1 = nullptr;
    vcl::TsSpinEdit* sSpinEdit1 = nullptr;
    vcl::TsBitBtn* BtnKapat = nullptr;
    vcl::TsBitBtn* BtnKucult = nullptr;
    vcl::TsBitBtn* BtnBuyut = nullptr;
    vcl::TButton* Button1 = nullptr;
    vcl::TTimer* Timer1 = nullptr;

    // Shows aGrid's records (its data source, columns, cell colours, title clicks, summary
    // footer) and takes the grid's stored interval and font size; aVtGenel gives the folder.
    void SetGrid(vcl::TDBGrid* aGrid, QObject* aVtGenel);
    // The grid shown, or nullptr.
    vcl::TDBGrid* Grid() const { return FGrid; }
    // The font size set on the view's grid; 0 until set.
    int FontSize() const { return FFontSize; }
    // Gives every column and the view's grid the font size AValue.
    void SetFontSize(int AValue);
    // With columns: the grid's font size one point larger, or one smaller (not below 1).
    void BuyutClick();
    void KucultClick();
    // The refresh every sSpinEdit1 minutes (none at 0).
    void sSpinEdit1Change();
    // Fetches the grid's records again, unless they are being edited.
    void Timer1Timer();
    // The settings file ("" before SetGrid or without a helper component).
    QString SettingsFileName() const { return FFileName; }
    // The settings' key of the grid: its form's class, "_" and its name ("_Interval" and
    // "_FontSize" follow).
    QString SettingsKey() const { return FKey; }

private:
    int FirstColumnFontSize() const;

    QPointer<vcl::TDBGrid> FGrid;
    TVtGenelLink FVtGenel;
    int FFontSize = 0;
    std::unique_ptr<TStringList> FList;
    QString FKey;
    QString FFileName;
};

}  // namespace vt
