#pragma once
// The skin library's file-name edit: its button opens a file dialog with the edit's filter (the
// class library's "Text|*.ext;*.ext2|Text|*.*" form) at the current file; the chosen file becomes
// the text. The name can also be typed.

#include "platform/vcl/scomboedit.h"

namespace vt::vcl {

class TsFilenameEdit : public TsComboEdit {
    Q_OBJECT
    Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)
    Q_PROPERTY(QString DialogTitle READ DialogTitle WRITE SetDialogTitle)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)

public:
    explicit TsFilenameEdit(QWidget* AParent = nullptr);
    ~TsFilenameEdit() override;

    QString Filter() const { return FFilter; }
    void SetFilter(const QString& AValue) { FFilter = AValue; }
    QString DialogTitle() const { return FDialogTitle; }
    void SetDialogTitle(const QString& AValue) { FDialogTitle = AValue; }
    // The text, as the file name it holds.
    QString FileName() const { return text(); }
    void SetFileName(const QString& AValue) { setText(AValue); }

    // The filter as the file dialog takes it: "Text (*.ext *.ext2);;Text (*.*)".
    static QString DialogFilter(const QString& AFilter);

protected:
    // Opens the file dialog; a chosen file becomes the text.
    void ButtonClick() override;

private:
    QString FFilter;
    QString FDialogTitle;
};

}  // namespace vt::vcl
