#pragma once
// The smart tab strip's menu-search results: a hidden form holding the panel that the strip
// shows below its search box through the popup host, with the list of commands found. Running a
// result ends the search and runs the command's click once the events now waiting are handled
// (the popup has gone by then).

#include "platform/vcl/form.h"

#include <QPointer>

namespace vt {

namespace vcl {
class TJvImageListBox;
class TsPanel;
}  // namespace vcl

class TVtSmartTabs;

class TF_SmartTabsF : public vcl::TForm {
    Q_OBJECT

public:
    explicit TF_SmartTabsF(QObject* AOwner = nullptr);
    ~TF_SmartTabsF() override;

    vcl::TsPanel* PanelPopupAramaSonuc;
    vcl::TJvImageListBox* JvImageListBox1;
    // The strip whose search the list shows now.
    QPointer<TVtSmartTabs> FAsSmartTabs;

    // Runs the selected result (nothing without one): its command runs later, once, and the
    // search ends now.
    void RunSelected();

private:
    void JvImageListBox1DblClick();
    void JvImageListBox1KeyPress(QChar& Key);
};

}  // namespace vt
