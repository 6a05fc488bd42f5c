/*
 * Builds the find or replace window on demand and moves values between it and the dialog's fields.
 * Execute raises a window that is shown, or else deletes the hidden one and builds a new window
 * from FindText, ReplaceText, Options, Left and Top. Widgets are looked up again by object name
 * through Part, so the setters and Take reach the window without holding pointers to its widgets.
 * A button click first runs Take, which copies the edits, check boxes and direction into the
 * fields and sets the pressed button's bit, and then runs OnFind or Replaced through
 * CallEventHandler.
 */
#include "platform/vcl/finddialog.h"

#include "platform/vcl/application.h"
#include "platform/vcl/component.h"
#include "platform/vcl/handleexception.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vt::vcl {

namespace {

// Searches the whole widget tree by object name; a null window gives nullptr, so callers can pass
// a window that was never built or is already gone.
template <class W>
W* Part(QDialog* AWindow, const char* AName)
{
    return AWindow ? AWindow->findChild<W*>(QString::fromLatin1(AName)) : nullptr;
}

}  // namespace

TFindDialog::TFindDialog(QObject* AOwner)
{
    if (AOwner)
        SetOwner(this, AOwner);
}

// FWindow is a QPointer, so if the window was already destroyed along with its parent form, data()
// is null and the delete does nothing.
TFindDialog::~TFindDialog()
{
    delete FWindow.data();
}

void TFindDialog::SetFindText(const QString& AValue)
{
    FFindText = AValue;
    if (auto* edit = Part<QLineEdit>(FWindow, "FindText"))
        edit->setText(AValue);
}

void TReplaceDialog::SetReplaceText(const QString& AValue)
{
    FReplaceText = AValue;
    if (auto* edit = Part<QLineEdit>(Window(), "ReplaceText"))
        edit->setText(AValue);
}

// A shown window reports its live position, so a move by the user is seen; otherwise the last
// value set is returned (-1 until then).
int TFindDialog::Left() const
{
    return Window() ? Window()->x() : FLeft;
}

// FLeft is kept for the next Build, and a shown window moves at once while keeping its y.
void TFindDialog::SetLeft(int AValue)
{
    FLeft = AValue;
    if (Window())
        Window()->move(AValue, Window()->y());
}

int TFindDialog::Top() const
{
    return Window() ? Window()->y() : FTop;
}

void TFindDialog::SetTop(int AValue)
{
    FTop = AValue;
    if (Window())
        Window()->move(Window()->x(), AValue);
}

// A hidden window also counts as none, so Left, Top and Execute fall back to the stored values.
QDialog* TFindDialog::Window() const
{
    return FWindow && FWindow->isVisible() ? FWindow.data() : nullptr;
}

bool TFindDialog::Execute()
{
    if (Window()) {
        FWindow->raise();
        FWindow->activateWindow();
        return true;
    }
    // Cancel only hides the window, so a hidden one is deleted and rebuilt here to show the
    // current texts and options.
    delete FWindow.data();
    Build();
    // When both are -1, placement is left to the desktop; when only one is set, the other is
    // clamped to 0, e.g. FLeft 100 with FTop -1 gives move(100, 0).
    if (FLeft >= 0 || FTop >= 0)
        FWindow->move(qMax(FLeft, 0), qMax(FTop, 0));
    FWindow->show();
    return true;
}

// Hides without deleting; the window lives on until the next Execute or the destructor.
void TFindDialog::CloseDialog()
{
    if (FWindow)
        FWindow->hide();
}

void TFindDialog::Build()
{
    // Tests the option's bit in FOptions, e.g. frMatchCase (5) tests bit 32.
    const auto has = [this](TFindOption AOption) { return (FOptions & (1 << AOption)) != 0; };
    auto* window = new QDialog(Application().ActiveForm());
    FWindow = window;
    window->setObjectName(Replaces() ? QStringLiteral("ReplaceDialog") : QStringLiteral("FindDialog"));
    window->setWindowTitle(Replaces() ? QStringLiteral("Değiştir") : QStringLiteral("Bul"));
    auto* grid = new QGridLayout(window);

    auto* findLabel = new QLabel(QStringLiteral("&Aranan:"), window);
    auto* findEdit = new QLineEdit(FFindText, window);
    // Part and Take find the edit by this object name, so renaming it breaks them.
    findEdit->setObjectName(QStringLiteral("FindText"));
    findEdit->setMinimumWidth(200);
    findLabel->setBuddy(findEdit);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(findEdit, 0, 1);
    // row counts the grid rows in use: 1 for the find dialog, 2 for the replace dialog; the
    // choices go in that row and the button column spans row + 1 rows.
    int row = 1;
    if (Replaces()) {
        auto* replaceLabel = new QLabel(QStringLiteral("&Yeni değer:"), window);
        auto* replaceEdit = new QLineEdit(ReplaceTextShown(), window);
        replaceEdit->setObjectName(QStringLiteral("ReplaceText"));
        replaceLabel->setBuddy(replaceEdit);
        grid->addWidget(replaceLabel, row, 0);
        grid->addWidget(replaceEdit, row, 1);
        ++row;
    }

    auto* choices = new QHBoxLayout;
    auto* checks = new QVBoxLayout;
    auto* wholeWord = new QCheckBox(QStringLiteral("Yalnızca &tam sözcük"), window);
    wholeWord->setObjectName(QStringLiteral("WholeWord"));
    wholeWord->setChecked(has(frWholeWord));
    wholeWord->setHidden(has(frHideWholeWord));
    wholeWord->setDisabled(has(frDisableWholeWord));
    auto* matchCase = new QCheckBox(QStringLiteral("&Büyük/küçük harf eşleştir"), window);
    matchCase->setObjectName(QStringLiteral("MatchCase"));
    matchCase->setChecked(has(frMatchCase));
    matchCase->setHidden(has(frHideMatchCase));
    matchCase->setDisabled(has(frDisableMatchCase));
    checks->addWidget(wholeWord);
    checks->addWidget(matchCase);
    checks->addStretch();
    choices->addLayout(checks);
    // Without this group, Take finds no "Down" button and frDown stays as it was in FOptions.
    if (!Replaces()) {
        auto* direction = new QGroupBox(QStringLiteral("Yön"), window);
        direction->setObjectName(QStringLiteral("Direction"));
        auto* directions = new QHBoxLayout(direction);
        auto* up = new QRadioButton(QStringLiteral("&Yukarı"), direction);
        up->setObjectName(QStringLiteral("Up"));
        auto* down = new QRadioButton(QStringLiteral("&Aşağı"), direction);
        down->setObjectName(QStringLiteral("Down"));
        (has(frDown) ? down : up)->setChecked(true);
        directions->addWidget(up);
        directions->addWidget(down);
        direction->setHidden(has(frHideUpDown));
        direction->setDisabled(has(frDisableUpDown));
        choices->addWidget(direction);
    }
    grid->addLayout(choices, row, 0, 1, 2);

    auto* buttons = new QVBoxLayout;
    auto button = [window, buttons](const QString& AText, const char* AName) {
        auto* b = new QPushButton(AText, window);
        b->setObjectName(QString::fromLatin1(AName));
        // Auto-default is off so that FindNext stays the only default button and Enter in an edit
        // presses it.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* findNext = button(QStringLiteral("&Sonrakini Bul"), "FindNext");
    findNext->setDefault(true);
    QList<QPushButton*> searching{findNext};
    if (Replaces()) {
        QPushButton* replace = button(QStringLiteral("&Değiştir"), "Replace");
        QPushButton* replaceAll = button(QStringLiteral("&Tümünü Değiştir"), "ReplaceAll");
        searching << replace << replaceAll;
        // Take runs before the handler, so the handler sees the window's current text and options.
        connect(replace, &QPushButton::clicked, this, [this] {
            Take(frReplace);
            CallEventHandler([this] { Replaced(); });
        });
        connect(replaceAll, &QPushButton::clicked, this, [this] {
            Take(frReplaceAll);
            CallEventHandler([this] { Replaced(); });
        });
    }
    QPushButton* cancel = button(QStringLiteral("İptal"), "Cancel");
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, row + 1, 1);

    // The list is captured by copy because the lambda outlives Build; the connection uses the
    // window as context, so it ends when the window is destroyed.
    const auto enable = [searching](const QString& AText) {
        for (QPushButton* b : searching)
            b->setEnabled(!AText.isEmpty());
    };
    // The search buttons start disabled when the find text is empty.
    enable(FFindText);
    connect(findEdit, &QLineEdit::textChanged, window, enable);
    connect(findNext, &QPushButton::clicked, this, [this] {
        Take(frFindNext);
        if (OnFind)
            CallEventHandler([this] { OnFind(this); });
    });
    connect(cancel, &QPushButton::clicked, this, &TFindDialog::CloseDialog);
    findEdit->selectAll();
    findEdit->setFocus();
}

void TFindDialog::Take(TFindOption APressed)
{
    QDialog* window = FWindow;
    if (auto* edit = Part<QLineEdit>(window, "FindText"))
        FFindText = edit->text();
    if (auto* edit = Part<QLineEdit>(window, "ReplaceText"))
        TakeReplaceText(edit->text());
    // The three button bits are cleared so that only the pressed one is set, e.g. FOptions 3
    // (frDown, frFindNext) with Replace pressed and no Down button gives 1, then 513.
    int options = FOptions & ~((1 << frFindNext) | (1 << frReplace) | (1 << frReplaceAll));
    const auto set = [&options](TFindOption AOption, bool AOn) {
        options = AOn ? options | (1 << AOption) : options & ~(1 << AOption);
    };
    // Hidden or disabled check boxes are still read; they keep the state Build gave them.
    if (auto* box = Part<QCheckBox>(window, "WholeWord"))
        set(frWholeWord, box->isChecked());
    if (auto* box = Part<QCheckBox>(window, "MatchCase"))
        set(frMatchCase, box->isChecked());
    if (auto* down = Part<QRadioButton>(window, "Down"))
        set(frDown, down->isChecked());
    FOptions = options | (1 << APressed);
}

}  // namespace vt::vcl
