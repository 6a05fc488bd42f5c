#pragma once
// What the tab strips of MDI child forms ask of the main form and its children, posted as the
// Windows program posts WM_MDIACTIVATE (546), WM_MDIRESTORE (547) and WM_CLOSE: the request runs
// once the events now waiting are handled, so a strip never changes the active child or frees a
// form inside its own mouse or activation handling. A request whose form is gone by then, or
// that finds no MDI main form, does nothing.

namespace vt::vcl {

class TForm;

// Shows AChild as the active child of the main form: restored first when it is minimised at
// the time of the call (WM_MDIRESTORE), else activated (WM_MDIACTIVATE).
void PostMDIActivate(TForm* AChild);
// Asks AForm to close as its close box does (OnCloseQuery, OnClose and the action it chose).
void PostClose(TForm* AForm);

}  // namespace vt::vcl
