#pragma once
// The skin library's web label: a label that opens its URL in the browser when clicked. How an
// address is opened is one process-wide function, so that tests (and programs that open pages
// their own way) can put theirs in place of the desktop's opener.

#include "platform/vcl/slabel.h"

#include <QString>

#include <functional>

namespace vt::vcl {

// Opens an address ("https://...", "mailto:...").
using TWebLabelOpener = std::function<void(const QString& AURL)>;

class TsWebLabel : public TsLabel {
    Q_OBJECT
    Q_PROPERTY(QString URL READ URL WRITE SetURL)

public:
    explicit TsWebLabel(QWidget* AParent = nullptr);
    TsWebLabel(const QString& ACaption, QWidget* AParent = nullptr);

    // The address a click opens; a label without one is a plain label.
    QString URL() const { return FURL; }
    void SetURL(const QString& AValue);
    // Opens URL through the opener; nothing when it is empty.
    void Open();

    // Replaces the process-wide opener and returns the one before; an empty function brings back
    // the default, the desktop's handler for the address (QDesktopServices).
    static TWebLabelOpener SetOpener(TWebLabelOpener AOpener);

protected:
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    QString FURL;
    bool FPressed = false;
};

}  // namespace vt::vcl
