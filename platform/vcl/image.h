#pragma once
// The class library's picture holder and image control: TPicture keeps one graphic of its own (a
// copy of what it is given, of the same class), TImage shows its picture at its top left corner,
// or centred (Center), fitted to the control (Stretch) or shrunk to fit keeping its proportions
// (Proportional, which also enlarges it when Stretch is set), as the class library draws it.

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

    // The picture's graphic, a part of the picture (scripts may not free it); nullptr while it has
    // none.
    TGraphic* Graphic() const { return FGraphic.get(); }
    // Keeps a copy of AGraphic of its class (nullptr: no graphic); the graphic held before is freed.
    void SetGraphic(const TGraphic* AGraphic);
    // Calls AOnChange after every change.
    void SetOnChange(std::function<void()> AOnChange) { FOnChange = std::move(AOnChange); }

private:
    std::unique_ptr<TGraphic> FGraphic;
    std::function<void()> FOnChange;
};

class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Center READ Center WRITE SetCenter)
    Q_PROPERTY(bool Proportional READ Proportional WRITE SetProportional)
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
public:
    explicit TImage(QWidget* AParent = nullptr);
    ~TImage() override;

    // The picture shown; a change repaints the control.
    TPicture* Picture() { return &FPicture; }
    bool Center() const { return FCenter; }
    void SetCenter(bool AValue);
    bool Proportional() const { return FProportional; }
    void SetProportional(bool AValue);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool AValue);
    // Where the picture is drawn in the control now.
    QRect DestRect() const;

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    TPicture FPicture;
    bool FCenter = false;
    bool FProportional = false;
    bool FStretch = false;
};

}  // namespace vt::vcl
