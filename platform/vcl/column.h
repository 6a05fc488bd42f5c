#pragma once
// The columns of a data grid (Delphi's TColumn, TColumnTitle and TDBGridColumns). A grid whose
// columns were never set shows one default column per visible field; adding a column to it
// drops the default ones, and emptying the columns brings them back, as in the class library.
//
// A column's looks (font, colours, alignment, width, visibility) follow the grid and the field
// until they are set; Assign copies what was set, so a copy follows its own grid as the original
// follows its one. Colours are TColor values (color.h).

#include "platform/vcl/color.h"
#include "platform/vcl/controls.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace vt::db {
class TField;
}

namespace vt::vcl {

class TColumn;
class TDBGrid;

// Delphi's TColumnButtonStyle: what a cell of the column offers while it is edited.
enum TColumnButtonStyle { cbsAuto, cbsEllipsis, cbsNone };

// A column's title: its caption (the field's DisplayLabel until set), font and colours.
class TColumnTitle : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TPersistent")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_PROPERTY(int FontColor READ FontColor WRITE SetFontColor)
    Q_PROPERTY(int Color READ Color WRITE SetColor)

public:
    QString Caption() const;
    void SetCaption(const QString& AValue);
    // The title's font: the grid's TitleFont until set.
    QFont Font() const;
    void SetFont(const QFont& AValue);
    // The colour of the caption (Delphi's Title.Font.Color): clWindowText until set.
    TColor FontColor() const { return FFontColor.value_or(clWindowText); }
    void SetFontColor(int AValue);
    // The title cell's background: the grid's FixedColor until set.
    TColor Color() const;
    void SetColor(int AValue);
    TColumn* Column() const { return FColumn; }
    // Takes what was set on ASource (what was not set follows this title's grid).
    void Assign(const TColumnTitle& ASource);

private:
    friend class TColumn;
    explicit TColumnTitle(TColumn* AColumn);
    TColumn* FColumn;
    std::optional<QString> FCaption;
    std::optional<QFont> FFont;
    std::optional<TColor> FFontColor;
    std::optional<TColor> FColor;
};

class TColumn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCollectionItem TPersistent")
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(QObject* Title READ TitleObject)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_PROPERTY(int FontColor READ FontColor WRITE SetFontColor)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(int Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(int ButtonStyle READ ButtonStyle WRITE SetButtonStyle)
    Q_PROPERTY(int DropDownRows READ DropDownRows WRITE SetDropDownRows)
    Q_PROPERTY(QStringList PickList READ PickList WRITE SetPickList)

public:
    // A column freed on its own leaves the grid's columns.
    ~TColumn() override;

    QString FieldName() const { return FFieldName; }
    void SetFieldName(const QString& AValue);
    // The field of FieldName in the grid's data set, or nullptr.
    db::TField* Field() const;
    TColumnTitle* Title() const { return FTitle; }
    // The cells' font: the grid's font until set.
    QFont Font() const;
    void SetFont(const QFont& AValue);
    // The cells' text colour (Delphi's Font.Color): clWindowText until set.
    TColor FontColor() const { return FFontColor.value_or(clWindowText); }
    void SetFontColor(int AValue);
    // The cells' background: the grid's Color until set.
    TColor Color() const;
    void SetColor(int AValue);
    // A TAlignment: the field's Alignment until set.
    TAlignment Alignment() const;
    void SetAlignment(int AValue);
    // Pixels; until set, wide enough for the field's DisplayWidth digits (64 without a field).
    int Width() const;
    void SetWidth(int AValue);
    // Until set, the field's Visible.
    bool Visible() const;
    void SetVisible(bool AValue);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool AValue) { FReadOnly = AValue; }
    // A TColumnButtonStyle: cbsEllipsis offers a button in the edited cell (the grid's
    // OnEditButtonClick), cbsNone no pick list; cbsAuto the pick list when there is one.
    TColumnButtonStyle ButtonStyle() const { return FButtonStyle; }
    void SetButtonStyle(int AValue);
    // Rows the pick list's drop-down shows at once.
    int DropDownRows() const { return FDropDownRows; }
    void SetDropDownRows(int AValue) { FDropDownRows = AValue; }
    // Values offered in a drop-down when the cell is edited; none: a plain editor.
    QStringList PickList() const { return FPickList; }
    void SetPickList(const QStringList& AValue) { FPickList = AValue; }

    TDBGrid* Grid() const { return FGrid; }
    // Position in the grid's columns.
    int Index() const;
    // Moves the column to AValue (clamped to the columns; the others close up).
    void SetIndex(int AValue);
    // A column the grid made for a field, not one the program added.
    bool IsDefault() const { return FDefault; }
    // Takes what was set on ASource, its title's too (what was not set follows this grid).
    void Assign(const TColumn& ASource);

private:
    friend class TDBGridColumns;
    friend class TColumnTitle;
    friend class TDBGrid;
    TColumn(TDBGrid* AGrid, bool ADefault);
    QObject* TitleObject() const { return FTitle; }
    void Changed();

    TDBGrid* FGrid;
    TColumnTitle* FTitle;
    QString FFieldName;
    std::optional<QFont> FFont;
    std::optional<TColor> FFontColor;
    std::optional<TColor> FColor;
    std::optional<TAlignment> FAlignment;
    std::optional<int> FWidth;
    std::optional<bool> FVisible;
    QStringList FPickList;
    int FDropDownRows = 7;
    bool FReadOnly = false;
    TColumnButtonStyle FButtonStyle = cbsAuto;
    bool FDefault;
};

// Delphi's TDBGridColumnsState.
enum TDBGridColumnsState { csDefault, csCustomized };

class TDBGridColumns : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCollection TPersistent")

public:
    // A new column at the end; the grid's default columns go first.
    TColumn* Add();
    int Count() const { return int(FItems.size()); }
    TColumn* Items(int AIndex) const;
    // Drops every column; the grid shows its default columns again.
    void Clear();
    // Frees the column at AIndex (nothing for an index outside the columns); the others close up.
    void Delete(int AIndex);
    // csCustomized once the program added columns.
    TDBGridColumnsState State() const;
    // Makes the default columns anew from the data set's visible fields (default state only).
    void RebuildColumns();
    // Replaces the columns by copies of ASource's (another grid's); copying a grid's default
    // columns gives customised ones.
    void Assign(const TDBGridColumns& ASource);
    // Brackets many changes: the grid lays its columns out once, at the last EndUpdate.
    void BeginUpdate();
    void EndUpdate();

private:
    friend class TDBGrid;
    friend class TColumn;
    explicit TDBGridColumns(TDBGrid* AGrid);
    void DropAll();
    void Changed();

    TDBGrid* FGrid;
    QList<TColumn*> FItems;
    int FUpdateCount = 0;
    bool FChangedInUpdate = false;
};

}  // namespace vt::vcl
