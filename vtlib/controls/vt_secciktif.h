#pragma once
// The data grid's print-column chooser: every field of the grid's data set on the left, the
// fields to print on the right (moved across with ">", ">>", "<", "<<"), and "Ön İzleme", which
// previews them as a list report titled "Liste" with the widths the grid's columns show.

#include "platform/vcl/form.h"
#include "vtlib/controls/ivtgenel.h"

#include <QPointer>

class QListWidget;

namespace vt {

namespace vcl {
class TButton;
class TsLabel;
class TsListBox;
}  // namespace vcl

class IVTFormHeader;
class TVTRXDBGrid;

class TVt_SecCiktiF : public vcl::TForm {
    Q_OBJECT

public:
    explicit TVt_SecCiktiF(QObject* AOwner = nullptr);
    ~TVt_SecCiktiF() override;

    IVTFormHeader* VTFormHeader1 = nullptr;
    vcl::TsLabel* Label1 = nullptr;
    vcl::TsLabel* Label2 = nullptr;
    vcl::TsLabel* LabelNot = nullptr;
    vcl::TsListBox* SrcList = nullptr;
    vcl::TsListBox* DstList = nullptr;
    vcl::TButton* IncludeBtn = nullptr;
    vcl::TButton* IncAllBtn = nullptr;
    vcl::TButton* ExcludeBtn = nullptr;
    vcl::TButton* ExAllBtn = nullptr;
    vcl::TButton* BtnOnIzleme = nullptr;
    vcl::TButton* BtnKapat = nullptr;

    // The grid whose data set's fields are offered.
    QPointer<TVTRXDBGrid> Grid;
    // The helper component that translates the form and shows its message.
    TVtGenelLink VtGenel;

    // ">" and "<": the selected items of ASource go to the end of ATarget in list order; then the
    // item at ASource's former current index is selected (the last one past the end).
    void MoveSelected(QListWidget* ASource, QListWidget* ATarget);
    // ">>" and "<<": every item, one by one from the top.
    void MoveAll(QListWidget* ASource, QListWidget* ATarget);
    // ">" and ">>" while SrcList has items, "<" and "<<" while DstList has.
    void SetButtons();
    // The preview of the chosen fields; with none, the message that asks for one.
    void OnIzleme();
    // Fills SrcList with the data set's fields and sets the widths of the fields the grid shows.
    void FormShow();

private:
    IVtGenel* Genel() const { return VtGenel.OrDefault(); }
};

}  // namespace vt
