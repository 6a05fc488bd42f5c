#pragma once
// A shell runner that starts nothing: it records every call the code under test makes, answers
// with the results the test sets, and is in place for its own lifetime. Header-only, so that the
// support library needs no link to platform/win; every binary that uses it links that layer.

#include "platform/win/shellrunner.h"

#include <QList>
#include <QString>

#include <functional>

namespace vt::test {

class TRecordingShell : public win::TShellRunner {
public:
    // One call: ShellExecute (Verb set, possibly empty), OpenDocument (IsDocument) or Execute
    // (IsExecute).
    struct TCall {
        bool IsExecute = false;
        QString Verb;
        QString File;  // the program of Execute
        QString Params;
        win::TShowCmd Show = win::swShowNormal;
        bool Wait = false;
        bool IsDocument = false;
    };

    TRecordingShell() { FPrevious = win::SetShellRunner(this); }
    ~TRecordingShell() override { win::SetShellRunner(FPrevious); }
    TRecordingShell(const TRecordingShell&) = delete;
    TRecordingShell& operator=(const TRecordingShell&) = delete;

    bool ShellExecute(const QString& AVerb, const QString& AFile, const QString& AParams, win::TShowCmd AShow,
                      bool AWait) override
    {
        Calls.append({false, AVerb, AFile, AParams, AShow, AWait});
        if (OnCall)
            OnCall(Calls.last());
        return ShellResult;
    }

    bool OpenDocument(const QString& AVerb, const QString& AFile, bool AWait) override
    {
        Calls.append({false, AVerb, AFile, QString(), win::swShowNormal, AWait, true});
        if (OnCall)
            OnCall(Calls.last());
        return ShellResult;
    }

    int Execute(const QString& AProgram, const QString& AParams, win::TShowCmd AShow, bool AWait) override
    {
        Calls.append({true, QString(), AProgram, AParams, AShow, AWait});
        if (OnCall)
            OnCall(Calls.last());
        return ExecuteResult;
    }

    // What ShellExecute and OpenDocument answer, and what Execute answers.
    bool ShellResult = true;
    int ExecuteResult = 0;
    // Runs on every call after it is recorded (a test may change the world the program sees).
    std::function<void(const TCall&)> OnCall;
    QList<TCall> Calls;

private:
    win::TShellRunner* FPrevious = nullptr;
};

}  // namespace vt::test
