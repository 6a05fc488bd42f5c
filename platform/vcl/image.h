#pragma once
// The class library's picture holder and image control: TPicture keeps one graphic of its own (a
// copy of what it is given, of the same class), TImage shows its picture at its top left corner.

#include <QWidget>

#include <functional>
#include <memory>

namespace vt::vcl {

class TGraphic;

class TPicture : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TInterfacedPersistent TPersistent")
public:
    TPicture();
    ~TPicture() override;
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    // The picture's graphic; nullptr while it has none.
    TGraphic* Graphic() const { return FGraphic.get(); }
    // Keeps a copy of AGraphic (nullptr: no graphic).
    void SetGraphic(const TGraphic* AGraphic);
    // Calls AOnChange after every change.
    void SetOnChange(std::function<void()> AOnChange) { FOnChange = std::move(AOnChange); }

private:
    std::unique_ptr<TGraphic> FGraphic;
    std::function<void()> FOnChange;
};

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* AParent = nullptr);
    ~TImage() override;

    // The picture shown; a change repaints the control.
    TPicture* Picture() { return &FPicture; }

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    TPicture FPicture;
};

}  // namespace vt::vcl
