#pragma once
// Runs a step in a child process whose files may not grow past a given size, as a full disk or a
// user's file-size limit stops a save half way.

#include <QtGlobal>

#include <functional>

namespace vt::test {

// The exit of RunWithFileSizeLimit's child.
enum class TLimitedRun { Returned, Raised, Died };

// Forks; the child ignores SIGXFSZ (so a write past the limit fails with EFBIG instead of killing
// it), limits its files to ABytes and runs AStep. Only for test binaries that run no other
// threads while the step runs.
TLimitedRun RunWithFileSizeLimit(qint64 ABytes, const std::function<void()>& AStep);

}  // namespace vt::test
