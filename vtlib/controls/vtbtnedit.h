#pragma once
// The framework's button edit: a one-line edit with an embedded button that never holds a line
// break. Whatever road a text takes in (typing, pasting by keys, the context menu or the middle
// button, setting Text), CR and LF are removed; Enter adds nothing. The text filter edit derives
// from it.

#include "platform/vcl/scomboedit.h"

namespace vt {

class TVtBtnEdit : public vcl::TsComboEdit {
    Q_OBJECT
    Q_PROPERTY(QString About READ About WRITE SetAbout)

public:
    // The button shows the hand-point cursor.
    explicit TVtBtnEdit(QWidget* AParent = nullptr);
    ~TVtBtnEdit() override;

    // The component's version; writes are ignored.
    QString About() const { return QStringLiteral("s1.04"); }
    void SetAbout(const QString&) {}
    // What the component is: three lines joined by CR LF.
    virtual QString GetTanim() const;
    // The button's width while it is shown, else 0.
    int ButtonWidth() const;

    // AText without any CR or LF.
    static QString StripCrLf(const QString& AText);

protected:
    // Pastes in place of the selection without line breaks; the caret stands right after the
    // pasted text.
    void PasteText(const QString& AText) override;
    // A text that came in with line breaks is set again without them; a shown skin is redrawn.
    void Change() override;
    // Enter is swallowed after the base's handling (the form still hears it).
    void KeyPress(QChar& Key) override;
};

}  // namespace vt
