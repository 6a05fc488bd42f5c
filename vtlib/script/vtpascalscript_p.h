#pragma once
// The script host's private parts: its hidden window, its posted calls and the list of hosts.

#include "vtlib/script/vtpascalscript.h"

#include "platform/script/exec.h"
#include "platform/script/scriptref.h"

#include <QEvent>
#include <QObject>

namespace vt {

// Every live host, in the order made.
QList<TVtPascalScript*>& ScriptHosts();

// The receiver of the host's window messages. It may outlive its host for a moment (the host can
// be freed from inside one of its messages): once released it answers nothing and goes as soon as
// it is not handling a message.
class TVtPascalScript::TScriptWindow : public QObject {
public:
    explicit TScriptWindow(TVtPascalScript* AHost) : FHost(AHost) {}

    // Called by the host as it goes.
    void Release();

protected:
    bool event(QEvent* AEvent) override;

private:
    TVtPascalScript* FHost;
    int FDepth = 0;
};

// A script procedure posted to run later, with its Sender.
struct TVtPascalScript::TPostedCall {
    script::TPSMethod Method;
    script::TScriptRef Sender;
};

}  // namespace vt
