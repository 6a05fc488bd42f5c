#pragma once
// The kinds of message dialog and tray notice, alone so that the headers declaring dialogs need
// not pull in the helpers' user-interface header (and Qt's file dialog with it).

namespace vt {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

}  // namespace vt
