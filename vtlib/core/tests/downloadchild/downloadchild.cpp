// A program that downloads one address into one file with the download thread and prints how it
// ended; the tests kill it half-way to see what a later run finds. It waits on a quiet line for
// ten minutes, so that nothing but the kill ends its first attempt.
//
//   vt_core_downloadchild <address> <target file>
#include "platform/http/httpclient.h"
#include "vtlib/core/net/downloadthread.h"

#include <QCoreApplication>

#include <atomic>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <address> <target file>\n", argv[0]);
        return 2;
    }
    const std::shared_ptr<vt::TDownloadThread> thread = vt::TDownloadThread::Create(
        QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    thread->HttpClient()->SetReadTimeout(600000);
    thread->HttpClient()->SetMinSpeed(1, 600);
    const std::atomic<bool> stop{false};
    thread->StartWait(stop);
    const vt::TDownloadResult result = thread->Result();
    std::printf("%d %lld %s\n", int(result.Status), result.BytesRead,
                qUtf8Printable(result.ErrorMsg));
    return result.IsCompleted() ? 0 : 1;
}
