#pragma once
// Delphi's TClipboard over the desktop's clipboard (Qt's): text, pictures and the clipboard
// formats of Windows that have a counterpart here. Clipboard() is the process's one object.

#include <QObject>
#include <QString>

namespace vt::vcl {

class TGraphic;

// Windows' standard clipboard formats that have a counterpart here.
enum : int { CF_TEXT = 1, CF_BITMAP = 2, CF_UNICODETEXT = 13 };

class TClipboard : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TPersistent")
    Q_PROPERTY(QString AsText READ AsText WRITE SetAsText)
    Q_PROPERTY(int FormatCount READ FormatCount)

public:
    TClipboard() = default;

    // The clipboard's text; empty when it holds none. Setting replaces the whole content.
    QString AsText() const;
    void SetAsText(const QString& AValue);
    // How many of the formats CF_TEXT, CF_UNICODETEXT and CF_BITMAP it holds now.
    int FormatCount() const;
    // Whether it holds data of the format (CF_TEXT, CF_UNICODETEXT, CF_BITMAP); false for others.
    bool HasFormat(int AFormat) const;
    // Empties the clipboard.
    void Clear();
    // Puts the graphic's picture on the clipboard; nothing for nullptr.
    void Assign(TGraphic* ASource);
};

// The process's clipboard object, made on first use (again after a script freed it).
TClipboard* Clipboard();

}  // namespace vt::vcl
