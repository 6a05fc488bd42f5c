#pragma once
// TUtils' file download: one call over the resumable download thread.

#include "vtlib/core/net/downloadthread.h"

#include <QString>

#include <functional>

namespace vt::TUtils {

// Receives how a download that DownloadFile did not wait for ended, on the main thread.
using TDownloadDoneProc = std::function<void(const TDownloadResult& AResult)>;

// Downloads AURL into ASaveFile with the download thread (3 attempts 5000 ms apart, resuming
// what an earlier run left). With AWait it waits while the window keeps working and returns true
// when the file is in place. Without AWait it returns true once the download has started: that
// says nothing of the outcome, which AOnDone receives when given. AOnDone also gets the result of
// a waited download. Any exception gives false.
bool DownloadFile(const QString& AURL, const QString& ASaveFile, bool AWait,
                  TDownloadDoneProc AOnDone = {});

}  // namespace vt::TUtils
