// What the end-to-end host counts as shown: what a user sees of a control, in small window trees
// made for each case.

#include "installer/e2e/seenbyuser.h"

#include "platform/vcl/slabel.h"

#include <QCheckBox>
#include <QScrollArea>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vt::e2e {
namespace {

// Used where a box is far too narrow for it: 30 pixels plain, 60 pixels wrapped, and 30 pixels
// with dots.
const QString LongText = QStringLiteral("Program sürümünüz güncel.");

// A window of 300 x 200 with a row of 300 x 50 at its top; the case puts its control in the row
// (or elsewhere) and gives it back.
struct TSeenCase {
    const char* Name;
    // Gets the 300 x 200 window and its 300 x 50 top row, and returns the control to check. The
    // case either builds into the row or reshapes the tree itself.
    std::function<QWidget*(QWidget& AWindow, QWidget& ARow)> Make;
    bool Seen;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const TSeenCase& ACase, std::ostream* AOut)
{
    *AOut << ACase.Name;
}

// The label is a child of AParent, so it is freed with the window the test owns.
QLabel* Label(QWidget& AParent, const QRect& ABox, const QString& AText = QStringLiteral("Güncelle"))
{
    auto* label = new QLabel(AText, &AParent);
    label->setGeometry(ABox);
    return label;
}

// A label 20 high at y 30 ends at 50, exactly the row's bottom, so it is seen. At y 34 it ends at
// 54 and hangs 4 pixels below. At x 200 it reaches 350 in a 300-wide row.
const TSeenCase SeenCases[] = {
    {"LabelInsideItsRow", [](QWidget&, QWidget& ARow) { return Label(ARow, {10, 15, 150, 20}); }, true},
    {"LabelReachingTheRowsBottomEdge", [](QWidget&, QWidget& ARow) { return Label(ARow, {10, 30, 150, 20}); }, true},
    {"LabelHangingBelowTheRow", [](QWidget&, QWidget& ARow) { return Label(ARow, {10, 34, 150, 20}); }, false},
    {"LabelLaidOutForATallerRow", [](QWidget&, QWidget& ARow) { return Label(ARow, {10, 64, 150, 20}); }, false},
    {"LabelPastTheRowsRightEdge", [](QWidget&, QWidget& ARow) { return Label(ARow, {200, 15, 150, 20}); }, false},
    {"HiddenLabel",
     [](QWidget&, QWidget& ARow) {
         QLabel* label = Label(ARow, {10, 15, 150, 20});
         label->hide();
         return label;
     },
     false},
    {"LabelOfAHiddenRow",
     [](QWidget&, QWidget& ARow) {
         ARow.hide();
         return Label(ARow, {10, 15, 150, 20});
     },
     false},
    {"RowPastTheWindowsBottom",
     [](QWidget&, QWidget& ARow) {
         // The row then covers 170 to 220 of a 200-high window, so the label at 185 to 205 runs
         // past the bottom.
         ARow.move(0, 170);
         return Label(ARow, {10, 15, 150, 20});
     },
     false},
    {"EmptyLabel", [](QWidget&, QWidget& ARow) { return Label(ARow, {10, 15, 0, 20}); }, false},
    {"TextWiderThanItsBox", [](QWidget&, QWidget& ARow) { return Label(ARow, {10, 15, 30, 20}, LongText); }, false},
    {"WrappedTextTallerThanItsBox",
     [](QWidget&, QWidget& ARow) {
         // Wrapped into 60 pixels, the text needs several lines, more than the 20 pixels of height
         // it is given.
         QLabel* label = Label(ARow, {10, 15, 60, 20}, LongText);
         label->setWordWrap(true);
         return label;
     },
     false},
    {"TextCutWithDotsOnPurpose",
     [](QWidget&, QWidget& ARow) {
         auto* label = new vcl::TsLabel(&ARow);
         label->SetAutoSize(false);
         label->setGeometry(10, 15, 30, 20);
         // With dots marking the cut, the shortened text is expected to count as seen even in 30
         // pixels.
         label->SetEllipsisPosition(1);
         label->SetCaption(LongText);
         return label;
     },
     true},
    {"CheckBoxWithRoomForItsCaption",
     [](QWidget&, QWidget& ARow) {
         auto* box = new QCheckBox(QStringLiteral("Sürüm Uyuşmazlığı."), &ARow);
         box->setGeometry(10, 15, 200, 20);
         return box;
     },
     true},
    {"CheckBoxCuttingItsCaption",
     [](QWidget&, QWidget& ARow) {
         auto* box = new QCheckBox(QStringLiteral("Sürüm Uyuşmazlığı."), &ARow);
         // Fifty pixels hold the tick box but not the whole caption.
         box->setGeometry(10, 15, 50, 20);
         return box;
     },
     false},
    {"RowScrolledOutOfTheBoxsView",
     [](QWidget& AWindow, QWidget& ARow) {
         // The user scrolls to it: a row below the scroll box's view is there all the same.
         auto* box = new QScrollArea(&AWindow);
         // The view spans 60 to 160 of the window, while the content is 400 high. A row at 300
         // inside it lies well outside the view.
         box->setGeometry(0, 60, 300, 100);
         auto* content = new QWidget;
         content->resize(280, 400);
         box->setWidget(content);
         ARow.setParent(content);
         ARow.setGeometry(0, 300, 280, 50);
         // setParent hides a widget, so the row must be shown again, or it would fail as a hidden
         // row.
         ARow.show();
         return Label(ARow, {10, 15, 150, 20});
     },
     true},
};

class SeenByUserTest : public ::testing::TestWithParam<TSeenCase> {};

TEST_P(SeenByUserTest, CountsAsShownOnlyWhatTheUserSees)
{
    const TSeenCase& c = GetParam();
    auto window = std::make_unique<QWidget>();
    window->resize(300, 200);
    auto* row = new QWidget(window.get());
    row->setGeometry(0, 0, 300, 50);
    QWidget* control = c.Make(*window, *row);
    // Shown only after Make, so controls a case hid stay hidden on their own while the rest
    // appear.
    window->show();
    EXPECT_EQ(SeenByUser(control), c.Seen);
}

// Each case's Name becomes its test's name.
INSTANTIATE_TEST_SUITE_P(Cases, SeenByUserTest, ::testing::ValuesIn(SeenCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST(SeenByUserTest, NothingIsNotShown)
{
    // A null control never counts as shown.
    EXPECT_FALSE(SeenByUser(nullptr));
}

}  // namespace
}  // namespace vt::e2e
