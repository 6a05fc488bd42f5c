#pragma once
// TUtils' waits that keep the window working.

namespace vt::TUtils {

// Waits ASeconds whole seconds; on the main thread it keeps running handed-over calls and window
// events meanwhile. Returns at once for 0 or fewer seconds.
void Wait(int ASeconds);

}  // namespace vt::TUtils
