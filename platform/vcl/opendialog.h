#pragma once
// Delphi's TOpenDialog and TSaveDialog: Execute shows a modal file chooser over the active window,
// starting in InitialDir (else the folder of FileName) with FileName chosen, the filters of Filter
// ("Text files (*.txt)|*.txt|All files|*.*") with the FilterIndex-th (from 1) current, and keeps
// the names chosen (FileName, Files) and the filter used when the user confirms. The chooser is
// Qt's own file dialog (never the desktop's), so the modal driver of the tests can answer it.
//
// Options holds 1 << option for each TOpenOption; those that mean something here: ofAllowMultiSelect
// (several files, all in Files), ofFileMustExist and ofPathMustExist (only existing files),
// ofOverwritePrompt (a save asks before replacing a file), ofForceShowHidden (hidden files shown).
// DefaultExt (without its dot) is added to a name typed without an extension.

#include "platform/rtl/stringlist.h"

#include <QObject>
#include <QString>

namespace vt::vcl {

// Delphi's TOpenOption, in its order.
enum TOpenOption {
    ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate, ofAllowMultiSelect,
    ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware, ofNoReadOnlyReturn,
    ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog, ofNoDereferenceLinks,
    ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent, ofForceShowHidden
};

class TOpenDialog : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCommonDialog TComponent")
    Q_PROPERTY(QString DefaultExt READ DefaultExt WRITE SetDefaultExt)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)
    Q_PROPERTY(int FilterIndex READ FilterIndex WRITE SetFilterIndex)
    Q_PROPERTY(QString InitialDir READ InitialDir WRITE SetInitialDir)
    Q_PROPERTY(int Options READ Options WRITE SetOptions)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)

public:
    explicit TOpenDialog(QObject* AOwner = nullptr);

    QString DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const QString& AValue) { FDefaultExt = AValue; }
    QString FileName() const { return FFileName; }
    void SetFileName(const QString& AValue) { FFileName = AValue; }
    QString Filter() const { return FFilter; }
    void SetFilter(const QString& AValue) { FFilter = AValue; }
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int AValue) { FFilterIndex = AValue; }
    QString InitialDir() const { return FInitialDir; }
    void SetInitialDir(const QString& AValue) { FInitialDir = AValue; }
    // [ofHideReadOnly, ofEnableSizing] after creation, as in the class library.
    int Options() const { return FOptions; }
    void SetOptions(int AValue) { FOptions = AValue; }
    QString Title() const { return FTitle; }
    void SetTitle(const QString& AValue) { FTitle = AValue; }
    // The names chosen last, with their folders (one unless ofAllowMultiSelect).
    TStringList* Files() { return &FFiles; }

    // Shows the chooser modally; true (and FileName, Files and FilterIndex those chosen) when the
    // user confirmed a choice.
    bool Execute();

    // Delphi's filter text in Qt's form ("Text files (*.txt);;All files (*.*)").
    static QString QtFilters(const QString& AFilter);

protected:
    // The save dialog's chooser asks for a name to write.
    virtual bool Saves() const { return false; }

private:
    QString FDefaultExt;
    QString FFileName;
    QString FFilter;
    int FFilterIndex = 1;
    QString FInitialDir;
    int FOptions = (1 << ofHideReadOnly) | (1 << ofEnableSizing);
    QString FTitle;
    TStringList FFiles;
};

class TSaveDialog : public TOpenDialog {
    Q_OBJECT

public:
    explicit TSaveDialog(QObject* AOwner = nullptr) : TOpenDialog(AOwner) {}

protected:
    bool Saves() const override { return true; }
};

}  // namespace vt::vcl
