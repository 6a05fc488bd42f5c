#include "vtlib/core/net/utils_download.h"

#include <atomic>
#include <exception>

namespace vt::TUtils {

bool DownloadFile(const QString& AURL, const QString& ASaveFile, bool AWait,
                  TDownloadDoneProc AOnDone)
{
    try {
        if (AWait) {
            const std::atomic<bool> stop{false};
            const TDownloadResult result = TDownloadThread::Run(AURL, ASaveFile, stop, {});
            if (AOnDone)
                AOnDone(result);
            return result.IsCompleted();
        }
        const std::shared_ptr<TDownloadThread> thread = TDownloadThread::Create(AURL, ASaveFile);
        if (AOnDone) {
            // A plain pointer: the thread keeps itself alive until this has run, and a shared one
            // would keep it alive for ever.
            TDownloadThread* const raw = thread.get();
            thread->OnTerminate = [raw, onDone = std::move(AOnDone)] { onDone(raw->Result()); };
        }
        thread->Start();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace vt::TUtils
