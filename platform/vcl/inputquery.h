#pragma once
// The class library's input dialog (InputQuery): a caption, a prompt over one edit, and the
// buttons "Tamam" and "İptal" named "OK" and "Cancel" as the system's message boxes name theirs, so
// that a test can answer it.

#include <QString>

namespace vt::vcl {

// Asks for one text, the edit starting with AValue (all of it selected). True, with the edit's text
// in AValue, when "Tamam" or Enter closes the dialog; false, AValue unchanged, on "İptal", Escape or
// the close box. With APassword the edit shows "*" for every character.
bool InputQuery(const QString& ACaption, const QString& APrompt, QString& AValue, bool APassword = false);

}  // namespace vt::vcl
