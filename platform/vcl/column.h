#pragma once
// The columns of a data grid (Delphi's TColumn, TColumnTitle and TDBGridColumns). A grid whose
// columns were never set shows one default column per visible field; adding a column to it
// drops the default ones, and emptying the columns brings them back, as in the class library.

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

// A column's title: its caption (the field's DisplayLabel until set) and font.
class TColumnTitle : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TPersistent")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)

public:
    QString Caption() const;
    void SetCaption(const QString& AValue);
    // The title's font: the grid's TitleFont until set.
    QFont Font() const;
    void SetFont(const QFont& AValue);
    TColumn* Column() const { return FColumn; }

private:
    friend class TColumn;
    explicit TColumnTitle(TColumn* AColumn);
    TColumn* FColumn;
    std::optional<QString> FCaption;
    std::optional<QFont> FFont;
};

class TColumn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCollectionItem TPersistent")
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(QObject* Title READ TitleObject)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(int DropDownRows READ DropDownRows WRITE SetDropDownRows)
    Q_PROPERTY(QStringList PickList READ PickList WRITE SetPickList)

public:
    QString FieldName() const { return FFieldName; }
    void SetFieldName(const QString& AValue);
    // The field of FieldName in the grid's data set, or nullptr.
    db::TField* Field() const;
    TColumnTitle* Title() const { return FTitle; }
    // The cells' font: the grid's font until set.
    QFont Font() const;
    void SetFont(const QFont& AValue);
    // Pixels; until set, wide enough for the field's DisplayWidth digits (64 without a field).
    int Width() const;
    void SetWidth(int AValue);
    // Until set, the field's Visible.
    bool Visible() const;
    void SetVisible(bool AValue);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool AValue) { FReadOnly = AValue; }
    // Rows the pick list's drop-down shows at once.
    int DropDownRows() const { return FDropDownRows; }
    void SetDropDownRows(int AValue) { FDropDownRows = AValue; }
    // Values offered in a drop-down when the cell is edited; none: a plain editor.
    QStringList PickList() const { return FPickList; }
    void SetPickList(const QStringList& AValue) { FPickList = AValue; }

    TDBGrid* Grid() const { return FGrid; }
    // Position in the grid's columns.
    int Index() const;
    // A column the grid made for a field, not one the program added.
    bool IsDefault() const { return FDefault; }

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
    std::optional<int> FWidth;
    std::optional<bool> FVisible;
    QStringList FPickList;
    int FDropDownRows = 7;
    bool FReadOnly = false;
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
    // csCustomized once the program added columns.
    TDBGridColumnsState State() const;
    // Makes the default columns anew from the data set's visible fields (default state only).
    void RebuildColumns();

private:
    friend class TDBGrid;
    friend class TColumn;
    explicit TDBGridColumns(TDBGrid* AGrid);
    void DropAll();

    TDBGrid* FGrid;
    QList<TColumn*> FItems;
};

}  // namespace vt::vcl
