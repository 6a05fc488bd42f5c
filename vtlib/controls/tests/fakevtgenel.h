/*
 * The fake works out each answer when it is called. The folder getters build a path from the root
 * and the public User field, and they create that folder on disk before returning it, so a test
 * that changes User between calls gets a new folder. The services that would show a dialog or
 * start a program only append to the public lists (Messages, Translated, PanelForms, Opened) and
 * return the public result fields, which a test sets beforehand and reads afterwards. A
 * TFakeVtGenelScope has to be built after its fake and destroyed before it, because the installed
 * provider holds the fake by address.
 */
#pragma once
// A stand-in for the general helper component in the controls' tests: it answers IVtGenel as the
// component does (folders made below a scratch folder, translation from a table of its own,
// the class-level helpers), keeps what the controls asked of it, and lets a test give the
// answers of the services that show dialogs or start programs. TFakeVtGenelScope plugs one in
// for a test, with a form-header maker that makes a plain skinned panel with a title.

#include "platform/vcl/spanel.h"
#include "vtlib/controls/ivtformheader.h"
#include "vtlib/controls/ivtgenel.h"
#include "vtlib/core/crypto/utils_cipher.h"

#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QSysInfo>
#include <QAbstractItemView>

namespace vt::test {

// Deriving from QObject lets Component hand out the fake itself as the object the controls ask
// for.
class TFakeVtGenel : public QObject, public IVtGenel {
public:
    // Folders go below ARoot (a folder the test owns).
    explicit TFakeVtGenel(const QString& ARoot = QDir::tempPath()) : FRoot(QDir(ARoot).absolutePath() + u'/') {}

    // One MesajBilgi call as it was received; recorded entries carry the caller's type, and the
    // default of 1 applies only to entries a test builds itself.
    struct TMessage {
        QString Text;
        quint16 Type = 1;
        QWidget* Control = nullptr;
    };

    QObject* Component() override { return this; }

    QString ProgramDizini() override { return FRoot; }
    // With User set to ALI the path is <root>Settings/Ini/ALI/. GridDizini and KisayolDizini go
    // one level below it, so each of them also creates the Ini folder.
    QString IniDizini() override { return Made(FRoot + QStringLiteral("Settings/Ini/") + User + u'/'); }
    QString GridDizini() override { return Made(IniDizini() + QStringLiteral("Grid/")); }
    QString KisayolDizini() override { return Made(IniDizini() + QStringLiteral("ShortCuts/")); }
    QString TempDizini() override
    {
        // An empty User falls back to an ADMIN folder here only; the Ini folders use User as it
        // is.
        return Made(FRoot + QStringLiteral("TEMP/") + (User.isEmpty() ? QStringLiteral("ADMIN") : User) + u'/');
    }

    // Text that has no entry in Translations comes back unchanged, so a test fills in only the
    // entries it checks.
    QString _(const QString& Value) override { return Translations.value(Value, Value); }
    void MesajBilgi(const QString& Mesaj, quint16 MesajTipiA, QWidget* Control) override
    {
        Messages.append({Mesaj, MesajTipiA, Control});
    }
    // The control is only recorded; none of its texts change.
    void ControlDilYukle(QWidget* Control) override { Translated.append(Control); }
    void ControlsEnabled(QWidget* ParentControl, bool Enabled) override
    {
        // Only direct children are switched. Grandchildren keep their state, and the parent itself
        // is left as it was.
        for (QWidget* child : ParentControl->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->setEnabled(Enabled);
    }
    void ComboDropDown(QComboBox* Sender) override
    {
        // Each item is measured in the combo's own font, and the popup list is widened to the
        // widest item plus 40 pixels; an empty combo gets 40.
        int widest = 0;
        for (int i = 0; i < Sender->count(); ++i)
            widest = std::max(widest, QFontMetrics(Sender->font()).horizontalAdvance(Sender->itemText(i)));
        Sender->view()->setMinimumWidth(widest + 40);
    }
    int PanelFormGoster(QWidget* Panel, const QString& Title, bool, bool, bool) override
    {
        // The three flags are ignored and the panel is never shown; the answer is PanelFormResult,
        // which is 1 unless a test changes it.
        PanelForms.append({Panel, Title});
        return PanelFormResult;
    }
    bool ShellExec(const QString& FileName, const QString& Params) override
    {
        // File and parameters are joined with one blank, so an empty Params leaves a trailing
        // blank in the recorded entry.
        Opened.append(FileName + u' ' + Params);
        return ShellExecResult;
    }
    double ExecuteMathScript(const QString& AScript, double ADefault) override
    {
        bool number = false;
        // Script text that parses as a number is its own result, so "2.5" gives 2.5. Any other
        // text is looked up in MathResults, and ADefault is the answer when there is no entry.
        const double value = AScript.toDouble(&number);
        return number ? value : MathResults.value(AScript, ADefault);
    }

    // Turkish casing turns i into dotted capital İ and ı into I, which the default locale does not
    // do.
    QString VtUpperCase(const QString& Value) override { return QLocale(QLocale::Turkish).toUpper(Value); }
    QString FUPEng(const QString& AStr) override
    {
        static const QString from = QStringLiteral("çöüğışÇÖÜĞİŞ'");
        static const QString to = QStringLiteral("COUGISCOUGIS");
        QString result;
        for (const QChar c : AStr) {
            // A character found in from is replaced by the one at the same position in to. Of the
            // characters not in from, only ASCII a to z are raised to capitals; all others pass
            // through unchanged.
            const qsizetype at = from.indexOf(c);
            result += at < 0 ? (c >= u'a' && c <= u'z' ? c.toUpper() : c) : (at < to.size() ? to[at] : QChar(0));
        }
        return result;
    }
    // Every ampersand is removed, so a doubled && vanishes completely instead of leaving one
    // behind.
    QString AccellTemizle(const QString& MenuCaption) override { return QString(MenuCaption).remove(u'&'); }
    QString MadSifrele(const QString& DataStr, const QString& PasswordStr) override
    {
        // The work goes to the cipher helper, so tests get that helper's real output.
        return TUtils::MadSifrele(DataStr, PasswordStr);
    }
    // This is the name of the machine running the test, not a fixed value.
    QString GetMachine() override { return QSysInfo::machineHostName(); }

    TDatabaseType DatabaseType() override { return Database; }
    TVtFormGosterimTipi FormGosterimTipi() override { return DisplayMode; }
    TJvBalloonHint* BalloonHint() override { return Balloon; }

    QString User;
    QHash<QString, QString> Translations;
    QList<TMessage> Messages;
    QList<QWidget*> Translated;
    QList<QPair<QWidget*, QString>> PanelForms;
    int PanelFormResult = 1;
    QStringList Opened;
    bool ShellExecResult = true;
    QHash<QString, double> MathResults;
    TDatabaseType Database = dbtFirebird;
    TVtFormGosterimTipi DisplayMode = afgtNull;
    TJvBalloonHint* Balloon = nullptr;

private:
    // mkpath also makes any missing parent folders. Its result is not checked, so the path comes
    // back unchanged whether or not the folder exists.
    static QString Made(const QString& AFolder)
    {
        QDir().mkpath(AFolder);
        return AFolder;
    }

    QString FRoot;
};

// A form header for the tests: a skinned panel that keeps and paints its title.
class TFakeFormHeader : public vcl::TsPanel, public IVTFormHeader {
public:
    // The owner argument is ignored. The panel is lowered, has a two-pixel bevel, is 30 pixels
    // high and is aligned to the top of its parent.
    TFakeFormHeader(QObject*, QWidget* AParent) : vcl::TsPanel(AParent)
    {
        SetBevelOuter(vcl::bvLowered);
        SetBevelWidth(2);
        resize(width(), 30);
        SetAlign(vcl::alTop);
    }
    vcl::TsPanel* Panel() override { return this; }
    QString Title() const override { return FTitle; }
    void SetTitle(const QString& AValue) override
    {
        // Setting the same title again does nothing and fires no event. A new title updates the
        // painted caption first and then calls the handler with this header.
        if (AValue == FTitle)
            return;
        FTitle = AValue;
        SetCaption(AValue);
        if (FOnTitleChange)
            FOnTitleChange(this);
    }
    // The getters hand out a copy of each handler, so a caller can keep the previous one and call
    // it from the new one.
    void SetOnTitleChange(TNotifyEvent AHandler) override { FOnTitleChange = std::move(AHandler); }
    TNotifyEvent GetOnTitleChange() const override { return FOnTitleChange; }
    int ImageIndex() const override { return FImageIndex; }
    // A different index is kept and reported.
    void SetImageIndex(int AValue)
    {
        // The index starts at -1, so setting -1 before anything else fires nothing. This setter is
        // not part of the interface and is reached only through this type.
        if (AValue == FImageIndex)
            return;
        FImageIndex = AValue;
        if (FOnImageIndexChange)
            FOnImageIndexChange(this);
    }
    void SetOnImageIndexChange(TNotifyEvent AHandler) override { FOnImageIndexChange = std::move(AHandler); }
    TNotifyEvent GetOnImageIndexChange() const override { return FOnImageIndexChange; }
    // The title font is the panel's own widget font, so setting it changes the font of the whole
    // panel.
    QFont TitleFont() const override { return font(); }
    void SetTitleFont(const QFont& AValue) override { setFont(AValue); }
    int TitleFontColor() const override { return FColor; }
    // The colour is only stored; nothing here paints with it.
    void SetTitleFontColor(int AValue) override { FColor = AValue; }

private:
    QString FTitle;
    TNotifyEvent FOnTitleChange;
    TNotifyEvent FOnImageIndexChange;
    int FImageIndex = -1;
    int FColor = 0;
};

// Plugs AFake in as the process-wide helper component (and the header maker) for a scope.
class TFakeVtGenelScope {
public:
    explicit TFakeVtGenelScope(TFakeVtGenel& AFake)
    {
        TVtGenelProvider provider;
        // The lambda keeps a reference to AFake, so the fake must outlive the scope. Class points
        // at the same object for the class-level helpers.
        provider.Default = [&AFake]() -> IVtGenel* { return &AFake; };
        provider.Class = &AFake;
        SetVtGenelProvider(std::move(provider));
        // Each header the controls ask for while the scope lives is a new TFakeFormHeader; the
        // owner is passed along and ignored there.
        SetFormHeaderFactory([](QObject* AOwner, QWidget* AParent) -> IVTFormHeader* {
            return new TFakeFormHeader(AOwner, AParent);
        });
    }
    ~TFakeVtGenelScope()
    {
        // Both are set to empty instead of being restored, so when an inner scope ends inside an
        // outer one, nothing is installed any more.
        SetVtGenelProvider({});
        SetFormHeaderFactory({});
    }
};

}  // namespace vt::test
