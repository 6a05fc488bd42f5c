#pragma once
// Delphi's TDBGrid over QTableView: the records of the data set of DataSource, one row each, in
// the columns of Columns (in their order, titled by their captions). Choosing a row moves the
// data set's cursor and moving the cursor chooses the row; edits go through the data set. The
// framework's grid derives from it.

#include "platform/vcl/controls.h"

#include <QPointer>
#include <QTableView>
#include <functional>
#include <memory>

namespace vt::db {
class TDataSetModel;
class TDataSource;
class TField;
}

namespace vt::vcl {

class TColumn;
class TDBGridColumns;

// Delphi's TDBGridOption bits (the set TDBGridOptions is their sum).
enum : int {
    dgEditing = 1 << 0, dgAlwaysShowEditor = 1 << 1, dgTitles = 1 << 2, dgIndicator = 1 << 3,
    dgColumnResize = 1 << 4, dgColLines = 1 << 5, dgRowLines = 1 << 6, dgTabs = 1 << 7,
    dgRowSelect = 1 << 8, dgAlwaysShowSelection = 1 << 9, dgConfirmDelete = 1 << 10,
    dgCancelOnExit = 1 << 11, dgMultiSelect = 1 << 12, dgTitleClick = 1 << 13, dgTitleHotTrack = 1 << 14
};

class TDBGrid : public QTableView {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCustomDBGrid TCustomGrid TCustomControl TWinControl TControl")
    Q_PROPERTY(int Options READ Options WRITE SetOptions)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(QFont TitleFont READ TitleFont WRITE SetTitleFont)
    Q_PROPERTY(int Align READ Align WRITE SetAlign)

public:
    explicit TDBGrid(QWidget* AParent = nullptr);
    ~TDBGrid() override;

    TDBGridColumns* Columns() const { return FColumns; }
    db::TDataSource* DataSource() const;
    void SetDataSource(db::TDataSource* AValue);
    // The field of the current column, or nullptr.
    db::TField* SelectedField() const;
    // Makes the column showing AValue current (nothing when no column shows it).
    void SetSelectedField(db::TField* AValue);
    // The current column's position in Columns, or -1.
    int SelectedIndex() const;
    void SetSelectedIndex(int AValue);
    // The column shown in model column ASection, or nullptr.
    TColumn* ColumnOfSection(int ASection) const;

    int Options() const { return FOptions; }
    void SetOptions(int AValue);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool AValue);
    QFont TitleFont() const;
    void SetTitleFont(const QFont& AValue);
    int Align() const { return GetAlign(this); }
    void SetAlign(int AValue) { vcl::SetAlign(this, TAlign(AValue)); }

    // The model the grid shows.
    db::TDataSetModel* Model() const;
    // Lays the columns out again (order, visibility, widths, titles).
    void LayoutChanged();

    std::function<void(TDBGrid& Sender, TColumn* Column)> OnTitleClick;
    std::function<void(TDBGrid& Sender)> OnDblClick;

private:
    class Link;
    class GridModel;
    class PickListDelegate;
    friend class TColumn;
    friend class TColumnTitle;
    friend class TDBGridColumns;
    void DataSetChanged();
    void ApplyOptions();

    TDBGridColumns* FColumns;
    GridModel* FModel;
    std::unique_ptr<Link> FLink;
    int FOptions = dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines |
                   dgTabs | dgConfirmDelete | dgCancelOnExit | dgTitleClick | dgTitleHotTrack;
    bool FReadOnly = false;
    bool FLayingOut = false;
};

}  // namespace vt::vcl
