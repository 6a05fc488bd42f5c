#pragma once
// A named pipe used as a log file: the writer thread blocks when it opens it, until the test
// opens the reading end. That holds the writer at a known point without sleeping.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vt::test {

class FifoGate {
public:
    explicit FifoGate(const QString& path) : FPath(QFile::encodeName(path))
    {
        Created = ::mkfifo(FPath.constData(), 0600) == 0;
    }
    ~FifoGate() { Finish(); }

    // Opens the reading end, which lets the blocked writer through, and reads until it closes.
    void Release()
    {
        if (FReader.joinable() || FReleased)
            return;
        FReleased = true;
        FReader = std::thread([this] {
            const int fd = ::open(FPath.constData(), O_RDONLY);
            if (fd < 0)
                return;
            char buf[4096];
            ssize_t n;
            while ((n = ::read(fd, buf, sizeof buf)) > 0)
                FData.append(buf, n);
            ::close(fd);
        });
    }
    // Releases the gate if needed, waits for the writer to close it and returns what it wrote.
    QByteArray Finish()
    {
        Release();
        if (FReader.joinable())
            FReader.join();
        return FData;
    }

    bool Created = false;

private:
    QByteArray FPath;
    QByteArray FData;
    std::thread FReader;
    bool FReleased = false;
};

}  // namespace vt::test
