#pragma once
// A stand-in automation server for tests: every object it hands out records what is done with
// it, one line per read, write or call, in order:
//   "Receiver.Member"               a property read
//   "Receiver.Member := value"      a property write
//   "Receiver.Member(arg, ...)"     a call, or an indexed read
// An object is named by the member that produced it ("getCellByPosition(0, 2)"), the root by
// the name given to Root. Values appear as OleVariant::DebugText writes them.
//
// Unless answered otherwise, a read or call gives a new recorded object. What an object was given
// it gives back: a written property, or the argument of a one-argument "setX" call, is what a
// later read of the same member ("X", "getX") answers on any object of the same path (the chain
// of members from the root), so a cell written and read back through two objects agrees. An
// argument declared an out parameter receives a new object, as the server would fill it.

#include "platform/ole/dispatch.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

namespace vt::ole {

class TOleRecorder {
public:
    TOleRecorder();
    ~TOleRecorder();

    // A new root object named AName.
    TDispatchPtr Root(const QString& AName);
    // Every line recorded so far.
    QStringList Calls() const;
    // The lines that contain AText.
    QStringList CallsWith(const QString& AText) const;
    // Forgets the lines (not the values objects were given).
    void ClearCalls();
    // A read or call of AMember (on any object, without regard to case) answers AValue.
    void Answer(const QString& AMember, const OleVariant& AValue);
    // Argument AIndex of calls of AMember is an out parameter: it receives a new object named
    // "AMember#AIndex".
    void OutParam(const QString& AMember, int AIndex);
    // A read, write or call of AMember raises EOleException with AMessage (an empty message
    // lifts it).
    void Fail(const QString& AMember, const QString& AMessage);

private:
    friend class TRecordedObject;
    struct TState;
    std::shared_ptr<TState> FState;
};

}  // namespace vt::ole
