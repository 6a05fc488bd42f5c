#pragma once
// The framework's in-memory data set: JVCL's memory data set that can show the currency code "TL"
// as the lira sign.

#include "platform/db/memtable.h"
#include "platform/vcl/component.h"


#include <QObject>
#include <QString>

namespace vt {

// The unit switch: on, Loaded puts the lira-sign hook in front of the after-open handler. The
// framework ships with it off and never changes it.
inline bool MemoryDataLiraSignHook = false;

class TVtMemoryData : public db::TJvMemoryData, public vcl::IComponentLifeCycle {
    Q_OBJECT
public:
    explicit TVtMemoryData(QObject* AOwner = nullptr);

    // Called once the data set's properties are set (after a form has loaded it): with
    // MemoryDataLiraSignHook on, keeps the current AfterOpen handler in FOldAfterOpen and puts
    // the lira-sign hook in front of it.
    void Loaded() override;

    // The field's text, except that the value "TL" is shown as "₺".
    void GetTLGetText(db::TField& Sender, QString& Text, bool DisplayText);

private:
    // Calls the kept handler, then gives GetTLGetText to the currency columns.
    void LiraSignAfterOpen(db::TDataSet& DataSet);

    db::TDataSetNotifyEvent FOldAfterOpen;
};

}  // namespace vt
