#include "platform/db/datasource.h"

#include "platform/db/tests/dbtestdata.h"

#include <gtest/gtest.h>

using namespace vt;
using namespace vt::db;
using namespace vt::db::test;

namespace {

const char* const StateNames[] = {"Inactive", "Browse", "Edit", "Insert", "SetKey", "CalcFields"};

class DataSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ds.Result = PeopleResult();
        source.SetDataSet(&ds);
        source.OnStateChange = [this](TDataSource& s) {
            log.append(QStringLiteral("state:") + QString::fromLatin1(StateNames[s.State()]));
        };
        source.OnDataChange = [this](TDataSource&, TField* field) {
            log.append(QStringLiteral("data:") + (field ? field->FieldName() : QStringLiteral("-")));
        };
        source.OnUpdateData = [this](TDataSource&) { log.append(QStringLiteral("update")); };
    }
    QString Take()
    {
        const QString text = log.join(QLatin1Char(','));
        log.clear();
        return text;
    }

    TScriptedDataSet ds;
    TDataSource source;
    QStringList log;
};

}  // namespace

TEST_F(DataSourceTest, PassesStateDataAndUpdateEvents)
{
    ds.Open();
    EXPECT_EQ(Take(), "state:Browse,data:-");
    ds.Next();
    EXPECT_EQ(Take(), "data:-");
    ds.Edit();
    EXPECT_EQ(Take(), "state:Edit,data:-");
    ds.FieldByName("CITY")->SetAsString("Aydın");
    EXPECT_EQ(Take(), "data:CITY");
    ds.Post();
    EXPECT_EQ(Take(), "update,state:Browse,data:-");
    ds.Close();
    EXPECT_EQ(Take(), "state:Inactive");

    // A disabled source is inactive and silent; enabling it catches up.
    ds.Open();
    Take();
    source.SetEnabled(false);
    EXPECT_EQ(source.State(), dsInactive);
    EXPECT_EQ(Take(), "state:Inactive");
    ds.Next();
    ds.Edit();
    EXPECT_EQ(Take(), "");
    source.SetEnabled(true);
    EXPECT_EQ(Take(), "state:Edit,data:-");
    ds.Cancel();
    Take();

    // AutoEdit lets controls start an edit.
    source.Edit();
    EXPECT_EQ(ds.State(), dsEdit);
    ds.Cancel();
    source.SetAutoEdit(false);
    source.Edit();
    EXPECT_EQ(ds.State(), dsBrowse);
}

TEST_F(DataSourceTest, DisabledControlsHearOneChangeWhenEnabled)
{
    ds.Open();
    Take();
    ds.DisableControls();
    ds.DisableControls();
    ds.Last();
    ds.Edit();
    ds.FieldByName("CITY")->SetAsString("Sinop");
    ds.Post();
    ds.First();
    ds.EnableControls();
    EXPECT_EQ(Take(), "");
    ds.EnableControls();
    EXPECT_EQ(Take(), "data:-");

    // A change of state while disabled is told when enabled.
    ds.DisableControls();
    ds.Edit();
    ds.EnableControls();
    EXPECT_EQ(Take(), "state:Edit,data:-");
    ds.Cancel();
    Take();

    // Destroying the data set detaches the source.
    {
        TScriptedDataSet temporary;
        temporary.Result = PeopleResult();
        temporary.Open();
        source.SetDataSet(&temporary);
        Take();
    }
    EXPECT_EQ(source.DataSet(), nullptr);
    EXPECT_EQ(source.State(), dsInactive);
}

TEST_F(DataSourceTest, FieldDataLinkDrivesAnEditor)
{
    // A minimal editor: shows NAME, keeps typed text until the record is posted.
    QString shown;
    QString typed;
    QStringList events;
    TFieldDataLink link;
    link.SetFieldName("NAME");
    link.OnActiveChange = [&](TFieldDataLink& l) { events.append(l.Active() ? "active" : "inactive"); };
    link.OnDataChange = [&](TFieldDataLink& l) { shown = l.Field() ? l.Field()->Text() : QString(); };
    link.OnEditingChange = [&](TFieldDataLink& l) { events.append(l.Editing() ? "editing" : "browsing"); };
    link.OnUpdateData = [&](TFieldDataLink& l) { l.Field()->SetText(typed); };
    link.OnFocusControl = [&](TFieldDataLink&) { events.append("focus"); };
    link.SetDataSource(&source);
    EXPECT_EQ(link.Field(), nullptr);

    ds.Open();
    EXPECT_EQ(link.Field(), ds.FieldByName("NAME"));
    EXPECT_EQ(shown, "Ayşe");
    ds.Next();
    EXPECT_EQ(shown, "Burak");

    // Typing: the editor asks to edit, marks itself modified and writes at post.
    EXPECT_TRUE(link.Edit());
    typed = QStringLiteral("Berk");
    link.Modified();
    ds.FieldByName("CITY")->SetAsString("Muğla");  // another field does not reset the editor
    EXPECT_TRUE(link.IsModified());
    ds.Post();
    EXPECT_EQ(ds.FieldByName("NAME")->AsString(), "Berk");
    EXPECT_EQ(shown, "Berk");
    ASSERT_EQ(ds.Writes.size(), 1);
    EXPECT_EQ(ds.Writes[0].New.value("NAME"), "Berk");

    // Reset drops the typed text.
    link.Edit();
    link.Modified();
    link.Reset();
    EXPECT_FALSE(link.IsModified());
    ds.Cancel();

    // A required field left empty asks its editor for the focus.
    ds.Append();
    events.clear();
    EXPECT_EQ(DbErrorOf([&] { ds.Post(); }), "Field 'ID' must have a value");
    ds.FieldByName("ID")->SetAsInteger(8);
    EXPECT_EQ(DbErrorOf([&] { ds.Post(); }), "Field 'NAME' must have a value");
    EXPECT_EQ(events, QStringList({"focus"}));
    ds.Cancel();

    // A read-only field is not edited through the link.
    ds.FieldByName("NAME")->SetReadOnly(true);
    EXPECT_FALSE(link.CanModify());
    EXPECT_FALSE(link.Edit());
    EXPECT_EQ(ds.State(), dsBrowse);

    events.clear();
    ds.Close();
    EXPECT_EQ(events, QStringList({"inactive"}));
    EXPECT_EQ(link.Field(), nullptr);
}
