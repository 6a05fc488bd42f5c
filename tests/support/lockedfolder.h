#pragma once
// A folder in which nothing new can be made, for tests of what a program says when it cannot
// write: for an ordinary user the folder loses its write bits; for root, whom the bits do not
// stop, it is made immutable. Both are undone when the object goes.

#include <QString>

namespace vt::test {

class TLockedFolder {
public:
    // Locks AFolder (which must exist); see Locked().
    explicit TLockedFolder(const QString& AFolder);
    ~TLockedFolder();
    TLockedFolder(const TLockedFolder&) = delete;
    TLockedFolder& operator=(const TLockedFolder&) = delete;

    // False when this machine let neither form be used (a test then skips).
    bool Locked() const { return FHow != hNone; }
    // What the system says when something is made in the folder ("Permission denied" or
    // "Operation not permitted").
    QString Reason() const;

private:
    enum THow { hNone, hBits, hImmutable };
    QString FFolder;
    THow FHow = hNone;
};

}  // namespace vt::test
