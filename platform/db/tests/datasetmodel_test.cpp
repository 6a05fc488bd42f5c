#include "platform/db/datasetmodel.h"

#include "platform/db/tests/dbtestdata.h"
#include "platform/rtl/exception.h"

#include <QItemSelectionModel>
#include <QTableView>

#include <gtest/gtest.h>

using namespace vt;
using namespace vt::db;
using namespace vt::db::test;

namespace {

// Counts the model's structural signals.
struct ModelSignals {
    explicit ModelSignals(TDataSetModel& model)
    {
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { ++resets; });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex&, int first, int) { inserted.append(first); });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                         [this](const QModelIndex&, int first, int) { removed.append(first); });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, [this] { ++changed; });
    }
    void Clear()
    {
        resets = changed = 0;
        inserted.clear();
        removed.clear();
    }
    int resets = 0;
    int changed = 0;
    QList<int> inserted;
    QList<int> removed;
};

class DataSetModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ds.Result = PeopleResult();
        ds.Open();
        ds.FieldByName("NAME")->SetDisplayLabel("Ad");
        model.OnError = [this](const std::exception& e) { errors.append(ExceptionMessage(e)); };
        model.SetDataSet(&ds);
    }
    QString Cell(int row, int column, int role = Qt::DisplayRole)
    {
        return model.data(model.index(row, column), role).toString();
    }

    TScriptedDataSet ds;
    TDataSetModel model;
    QStringList errors;
};

}  // namespace

TEST_F(DataSetModelTest, ShowsVisibleFieldsWithTheirLabelsAndTexts)
{
    ASSERT_EQ(model.rowCount(), 5);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Ad");
    EXPECT_EQ(Cell(1, 1), "Burak");
    EXPECT_EQ(Cell(2, 2), "");
    EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(ds.RecNo(), 1);  // reading rows does not move the cursor

    ds.FieldByName("ID")->SetVisible(false);
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.FieldAt(0), ds.FieldByName("NAME"));
    ds.FieldByName("NAME")->OnGetText = [](TField& f, QString& text, bool display) {
        text = display ? f.AsString().toUpper() : f.AsString();
    };
    EXPECT_EQ(Cell(0, 0), "AYŞE");
    EXPECT_EQ(Cell(0, 0, Qt::EditRole), "Ayşe");

    ds.FieldByName("NAME")->SetReadOnly(true);
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(model.flags(model.index(0, 1)).testFlag(Qt::ItemIsEditable));
}

TEST_F(DataSetModelTest, ViewAndCursorFollowEachOther)
{
    QTableView view;
    view.setModel(&model);
    TDataSetSelectionSync sync(view.selectionModel(), &model);
    EXPECT_EQ(view.currentIndex().row(), 0);

    ds.SetRecNo(4);
    EXPECT_EQ(view.currentIndex().row(), 3);
    EXPECT_TRUE(view.selectionModel()->isRowSelected(3, QModelIndex()));
    view.setCurrentIndex(model.index(1, 1));
    EXPECT_EQ(ds.RecNo(), 2);
    ds.Last();
    EXPECT_EQ(view.currentIndex().row(), 4);

    // A move the data set refuses puts the view back on the cursor's record.
    ds.Edit();
    ds.FieldByName("NAME")->Clear();
    view.setCurrentIndex(model.index(0, 1));
    EXPECT_EQ(errors, QStringList({"Field 'Ad' must have a value"}));
    EXPECT_EQ(ds.RecNo(), 5);
    EXPECT_EQ(view.currentIndex().row(), 4);
    ds.Cancel();

    // After a reset the view is put on the cursor again.
    ds.SetRecNo(3);
    ds.Refresh();
    EXPECT_EQ(view.currentIndex().row(), 2);

    // A record inserted at the cursor, or cancelled again, leaves the view on the cursor's row
    // (the view, moving its own current row as rows go, does not move the cursor).
    ds.Insert();
    EXPECT_EQ(view.currentIndex().row(), 2);
    EXPECT_EQ(model.rowCount(), 6);
    ds.Cancel();
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(view.currentIndex().row(), ds.RecNo() - 1);
    ds.SetRecNo(4);
    ds.Delete();
    EXPECT_EQ(ds.RecordCount(), 4);
    EXPECT_EQ(view.currentIndex().row(), ds.RecNo() - 1);
    EXPECT_EQ(model.RowBookmark(ds.RecNo() - 1), ds.GetBookmark());
    EXPECT_TRUE(model.RowBookmark(4).isEmpty());
}

TEST_F(DataSetModelTest, EditsGoThroughEditAndPost)
{
    ASSERT_TRUE(model.setData(model.index(2, 2), "Edirne"));
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_EQ(ds.State(), dsBrowse);
    ASSERT_EQ(ds.Writes.size(), 1);
    EXPECT_EQ(ds.Writes[0].New.value("CITY"), "Edirne");
    EXPECT_EQ(Cell(2, 2), "Edirne");

    // A bad value is reported and the edit the model started is dropped.
    EXPECT_FALSE(model.setData(model.index(1, 0), "abc"));
    EXPECT_EQ(errors, QStringList({"'abc' is not a valid integer value for field 'ID'"}));
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(Cell(1, 0), "2");

    // An edit the program started stays open for it to post.
    ds.Edit();
    EXPECT_TRUE(model.setData(model.index(1, 2), "Tokat"));
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(Cell(1, 2), "Tokat");
    ds.Post();

    // Abort from an event is silent.
    ds.BeforeEdit = [](TDataSet&) { Abort(); };
    errors.clear();
    EXPECT_FALSE(model.setData(model.index(0, 2), "x"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(DataSetModelTest, RowsInsertedRemovedAndReset)
{
    ModelSignals sig(model);
    ds.SetRecNo(2);
    ds.Insert();
    EXPECT_EQ(sig.inserted, QList<int>({1}));
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_EQ(model.CurrentRow(), 1);
    ds.Cancel();
    EXPECT_EQ(sig.removed, QList<int>({1}));
    EXPECT_EQ(model.rowCount(), 5);
    ds.Last();
    ds.Delete();
    EXPECT_EQ(sig.removed, QList<int>({1, 4}));
    EXPECT_EQ(sig.resets, 0);

    ds.Refresh();
    EXPECT_EQ(sig.resets, 1);
    EXPECT_EQ(model.rowCount(), 5);
    ds.Close();
    EXPECT_EQ(sig.resets, 2);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    EXPECT_EQ(model.CurrentRow(), -1);
    ds.Open();
    EXPECT_EQ(sig.resets, 3);
    EXPECT_EQ(model.rowCount(), 5);

    // A data set that goes away leaves an empty model, not dangling fields.
    {
        TScriptedDataSet temporary;
        temporary.Result = PeopleResult();
        temporary.Open();
        model.SetDataSet(&temporary);
        EXPECT_EQ(model.rowCount(), 5);
    }
    EXPECT_EQ(model.DataSet(), nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

TEST_F(DataSetModelTest, DisabledControlsMeanNoSignalsThenOneReset)
{
    ModelSignals sig(model);
    int moves = 0;
    QObject::connect(&model, &TDataSetModel::currentRowChanged, [&] { ++moves; });
    ds.DisableControls();
    for (int i = 0; i < 3; ++i) {
        ds.Append();
        ds.FieldByName("ID")->SetAsInteger(10 + i);
        ds.FieldByName("NAME")->SetAsString(QStringLiteral("N%1").arg(i));
        ds.Post();
    }
    ds.First();
    ds.Delete();
    ds.Next();
    EXPECT_EQ(sig.resets + sig.changed + sig.inserted.size() + sig.removed.size(), 0);
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(model.rowCount(), 5);  // what the view was last told

    ds.EnableControls();
    EXPECT_EQ(sig.resets, 1);
    EXPECT_TRUE(sig.inserted.isEmpty());
    EXPECT_EQ(model.rowCount(), 7);
    EXPECT_EQ(model.CurrentRow(), 1);
    EXPECT_EQ(Cell(6, 1), "N2");

    // With only values changed, enabling repaints without a reset.
    sig.Clear();
    ds.DisableControls();
    ds.Edit();
    ds.FieldByName("CITY")->SetAsString("Ordu");
    ds.Post();
    ds.EnableControls();
    EXPECT_EQ(sig.resets, 0);
    EXPECT_GE(sig.changed, 1);
}
