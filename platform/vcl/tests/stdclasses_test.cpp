// The object list, the clipboard, the data-aware memo and the tool button's click.
#include "platform/db/datasource.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/memtable.h"
#include "platform/rtl/exception.h"
#include "platform/vcl/clipboard.h"
#include "platform/vcl/graphic.h"
#include "platform/vcl/list.h"
#include "platform/vcl/sdbmemo.h"
#include "platform/vcl/sgroupbox.h"
#include "platform/vcl/tests/windowtest.h"
#include "platform/vcl/toolbar.h"
#include "platform/vcl/toolbutton.h"
#include "platform/vcl/windowmessage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace vt::vcl {
namespace {

using namespace Qt::StringLiterals;

TEST(ObjectList, KeepsOrderChecksIndexesAndForgetsDestroyedObjects)
{
    TList list;
    QObject a, b;
    auto* c = new QObject;
    // Add returns the new index. Inserting b at 0 then shifts a to index 1.
    EXPECT_EQ(list.Add(rtti::TObjectRef::Of(&a)), 0);
    EXPECT_EQ(list.Add(rtti::TObjectRef::Of(c)), 1);
    list.Insert(0, rtti::TObjectRef::Of(&b));
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items(0).AsQObject(), &b);
    EXPECT_EQ(list.IndexOf(rtti::TObjectRef::Of(&a)), 1);
    // After c is deleted, its slot stays in the list but reads as nil, so Count stays 3.
    delete c;
    EXPECT_TRUE(list.Items(2).IsNil()) << "a destroyed object reads as nil";
    EXPECT_EQ(list.Count(), 3);
    // Remove returns the index the object had, or -1 when it is not in the list.
    EXPECT_EQ(list.Remove(rtti::TObjectRef::Of(&a)), 1);
    EXPECT_EQ(list.Remove(rtti::TObjectRef::Of(&a)), -1);
    // The count is now 2. Indexes -1, 2 and 99 throw EListError with the index in the message.
    for (int bad : {-1, 2, 99}) {
        try {
            list.Items(bad);
            ADD_FAILURE() << bad;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (%1)").arg(bad));
        }
    }
    EXPECT_THROW(list.Delete(2), EListError);
    // Inserting at 4, beyond the count of 2, throws as well.
    EXPECT_THROW(list.Insert(4, rtti::TObjectRef()), EListError);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(Clipboard, TextPicturesAndFormatsOfTheDesktopsClipboard)
{
    // Clipboard() returns one object shared by the whole process, and makes a new one after that
    // object is deleted.
    TClipboard* clipboard = Clipboard();
    ASSERT_NE(clipboard, nullptr);
    EXPECT_EQ(Clipboard(), clipboard) << "one object for the process";
    // Text set through the object becomes the desktop clipboard's text. It reports exactly two
    // formats, CF_TEXT and CF_UNICODETEXT, and no bitmap or unknown format.
    clipboard->SetAsText(u"Merhaba ğü"_s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"Merhaba ğü");
    EXPECT_EQ(clipboard->AsText(), u"Merhaba ğü");
    EXPECT_TRUE(clipboard->HasFormat(CF_TEXT));
    EXPECT_TRUE(clipboard->HasFormat(CF_UNICODETEXT));
    EXPECT_FALSE(clipboard->HasFormat(CF_BITMAP));
    EXPECT_FALSE(clipboard->HasFormat(49999));
    EXPECT_EQ(clipboard->FormatCount(), 2);

    TBitmap picture;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    picture.SetImage(image);
    // Assigning a bitmap puts a 4x3 image on the system clipboard. Clear leaves no formats.
    clipboard->Assign(&picture);
    EXPECT_TRUE(clipboard->HasFormat(CF_BITMAP));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(4, 3));
    clipboard->Clear();
    EXPECT_EQ(clipboard->FormatCount(), 0);

    // A script that freed it gets a new one next time.
    QPointer<TClipboard> old = clipboard;
    // The QPointer turns null once the object is deleted, and Clipboard() then hands out a new
    // one.
    delete clipboard;
    EXPECT_NE(Clipboard(), nullptr);
    EXPECT_TRUE(old.isNull());
}

// The fixture builds a memo field MSG with two records, the first holding text with CR LF and the
// second left empty. The memo sits in a laid-out widget and is bound through the source.
class DBMemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto text = std::make_unique<db::TMemoField>();
        text->SetFieldName(u"MSG"_s);
        Table.AddField(std::move(text));
        Table.CreateDataSet();
        for (const QString& msg : {u"bir\r\niki"_s, QString()}) {
            Table.Append();
            // An empty message is not written, so the field stays null.
            if (!msg.isEmpty())
                Table.FieldByName(u"MSG"_s)->SetAsString(msg);
            Table.Post();
        }
        Table.First();
        Source.SetDataSet(&Table);
        Memo = new TsDBMemo(&Form);
        new QVBoxLayout(&Form);
        Form.layout()->addWidget(Memo);
        Memo->SetDataSource(&Source);
        Memo->SetDataField(u"MSG"_s);
    }

    db::TMemTable Table;
    db::TDataSource Source;
    QWidget Form;
    TsDBMemo* Memo = nullptr;
};

TEST_F(DBMemo, ShowsTheFieldOfTheCurrentRecord)
{
    // The memo shows the stored CR LF line break as a plain line feed.
    EXPECT_EQ(Memo->toPlainText(), u"bir\niki");
    EXPECT_EQ(Memo->Field(), Table.FieldByName(u"MSG"_s));
    EXPECT_EQ(Table.State(), db::dsBrowse) << "showing a record does not edit it";
    Table.Next();
    EXPECT_EQ(Memo->toPlainText(), QString()) << "a null field shows nothing";
    Table.Prior();
    // Edits to the field show in the memo at once, and Cancel brings back the stored text.
    Table.Edit();
    Table.FieldByName(u"MSG"_s)->SetAsString(u"yeni"_s);
    EXPECT_EQ(Memo->toPlainText(), u"yeni");
    Table.Cancel();
    EXPECT_EQ(Memo->toPlainText(), u"bir\niki");
    // A data-aware control answers with its data link.
    TWindowMessageEvent ask(CM_GETDATALINK);
    QCoreApplication::sendEvent(Memo, &ask);
    EXPECT_NE(ask.Result(), 0);
}

TEST_F(DBMemo, TypingEditsAndWritesTheFieldUnlessReadOnly)
{
    // The form is shown, the memo focused and pending events pumped before any key is sent.
    Form.show();
    Memo->setFocus();
    test::Pump();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, u"x"_s);
    // A key press puts the data set into edit state. Post writes the text back with its lines
    // still joined by CR LF.
    QCoreApplication::sendEvent(Memo, &key);
    EXPECT_EQ(Table.State(), db::dsEdit) << "typing asked the data set to edit";
    Table.Post();
    EXPECT_TRUE(Table.FieldByName(u"MSG"_s)->AsString().contains(u'x'));
    EXPECT_TRUE(Table.FieldByName(u"MSG"_s)->AsString().contains(u"\r\n")) << "lines kept with CR LF";

    // While read-only, a key press neither starts an edit nor changes the field.
    Memo->SetReadOnly(true);
    const QString before = Table.FieldByName(u"MSG"_s)->AsString();
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, u"y"_s);
    QCoreApplication::sendEvent(Memo, &again);
    EXPECT_EQ(Table.State(), db::dsBrowse);
    EXPECT_EQ(Table.FieldByName(u"MSG"_s)->AsString(), before);
}

TEST(ToolButton, OnClickRunsForAClick)
{
    TToolBar bar;
    // The button's OnClick runs once for one programmatic click().
    auto* button = new TToolButton(&bar);
    int clicks = 0;
    button->OnClick = [&clicks](TToolButton&) { ++clicks; };
    button->click();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace vt::vcl
