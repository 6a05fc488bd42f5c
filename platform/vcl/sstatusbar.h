#pragma once
// The skin library's status bar over QStatusBar: panels with a text each, or, with SimplePanel,
// one SimpleText across the bar. It docks at the bottom of its parent (Align alBottom).

#include <QList>
#include <QObject>
#include <QStatusBar>

class QLabel;

namespace vt::vcl {

class TsStatusBar;

// One panel of a status bar.
class TStatusPanel : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCollectionItem TPersistent")
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)

public:
    // A panel freed on its own leaves its bar.
    ~TStatusPanel() override;

    QString Text() const { return FText; }
    void SetText(const QString& AValue);
    int Width() const { return FWidth; }
    void SetWidth(int AValue);

private:
    friend class TStatusPanels;
    TStatusPanel(QObject* AParent, QLabel* ALabel);
    QLabel* FLabel;
    QString FText;
    int FWidth = 50;
};

// The panels of a status bar, in order.
class TStatusPanels : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCollection TPersistent")

public:
    TStatusPanel* Add();
    int Count() const { return int(FItems.size()); }
    TStatusPanel* Items(int AIndex) const;
    void Clear();

private:
    friend class TsStatusBar;
    friend class TStatusPanel;
    explicit TStatusPanels(TsStatusBar* ABar);
    TsStatusBar* FBar;
    QList<TStatusPanel*> FItems;
};

class TsStatusBar : public QStatusBar {
    Q_OBJECT
    Q_PROPERTY(QString SimpleText READ SimpleText WRITE SetSimpleText)
    Q_PROPERTY(bool SimplePanel READ SimplePanel WRITE SetSimplePanel)

public:
    explicit TsStatusBar(QWidget* AParent = nullptr);

    QString SimpleText() const { return FSimpleText; }
    void SetSimpleText(const QString& AValue);
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool AValue);
    TStatusPanels* Panels() const { return FPanels; }

private:
    friend class TStatusPanels;
    void ShowState();

    TStatusPanels* FPanels;
    QString FSimpleText;
    bool FSimplePanel = false;
};

}  // namespace vt::vcl
