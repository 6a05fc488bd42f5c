#pragma once
// The language of Qt's own texts: its file and message dialogs, its edit menus.

class QLocale;

namespace vt::vcl {

// Puts Qt's own texts in the language of ALocale, from the translations that come with the
// system's Qt; the language set before is taken out. A locale of English or C leaves Qt's own
// English. False, with Qt's English, when the system has no translation for the language. Needs
// the application object.
bool SetQtLanguage(const QLocale& ALocale);

}  // namespace vt::vcl
