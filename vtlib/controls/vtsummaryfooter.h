#pragma once
// The summary footer of a data grid: a strip at the grid's bottom with one value box
// (TVtFooterCalcEdit) under each numeric column, which follows the column as it moves, is resized
// or scrolls. It chains itself into the data set's AfterOpen, AfterPost, AfterDelete,
// AfterRefresh and AfterClose (calling the handlers it found first) and computes the boxes'
// values by walking the records with the data set's controls disabled and its scroll events
// detached; the walk is skipped while the record count and the last result still hold.

#include "platform/vcl/spanel.h"

#include <QList>
#include <QPointer>

#include <functional>

namespace vt {

namespace db {
class TDataSet;
class TField;
}

class TVTRXDBGrid;
class TVtFooterCalcEdit;

class TVtSummaryFooter : public vcl::TsPanel {
    Q_OBJECT

public:
    // A 25-pixel strip in the colour $E6E6E6 on AGrid (the grid it serves).
    explicit TVtSummaryFooter(QWidget* AGrid = nullptr);
    // Gives the data set its handlers back and frees the boxes.
    ~TVtSummaryFooter() override;

    TVTRXDBGrid* Grid() const;
    // The data set the footer chained itself into, or nullptr.
    db::TDataSet* DataSet() const;
    // Undoes an earlier chaining, then chains into the grid's data set.
    void ChainDataSet();
    // Computes the boxes' values again (see the class comment); the values are shown also after
    // a failure, which propagates.
    void Calc();
    // Makes the boxes of the qualifying columns (found or made) and places them under them.
    void SetPositionRefresh();
    // Forgets the record count and frees every box (the data set is about to close).
    void CloseDataSet();

    // The boxes in the order they were made.
    int Count() const { return int(FBoxes.size()); }
    TVtFooterCalcEdit* Items(int AIndex) const;
    // The box of AField, or nullptr.
    TVtFooterCalcEdit* BoxOf(const db::TField* AField) const;
    // The record count of the last calculation, whether it completed since the last change,
    // and whether the data set's controls were disabled at the last try.
    int SeenRecordCount() const { return FRecordCount; }
    bool Calculated() const { return FCalculated; }
    bool ControlsWereDisabled() const { return FControlsDisabled; }

    // The form whose class names a grid's footer settings: the grid's own form, unless the hook
    // answers another (the full-screen view answers the form of the grid it shows).
    static QWidget* SettingsForm(const TVTRXDBGrid& AGrid);
    static std::function<QWidget*(const TVTRXDBGrid& AGrid)> SettingsFormHook;

private:
    template <int N>
    struct Hook;
    template <int N>
    void Handler(db::TDataSet& ADataSet);
    void Unchain();
    bool Qualifies(const db::TField* AField) const;
    void PlaceBox(TVtFooterCalcEdit* ABox, int AColumn);

    QPointer<db::TDataSet> FDataSet;
    // AfterOpen, AfterPost, AfterDelete, AfterRefresh, AfterClose as they were found.
    std::function<void(db::TDataSet&)> FSaved[5];
    QList<QPointer<TVtFooterCalcEdit>> FBoxes;
    int FRecordCount = 0;
    bool FCalculated = false;
    bool FControlsDisabled = false;
    bool FCalculating = false;
};

}  // namespace vt
