#pragma once
// TVTAbout, the component that shows the framework's about box: the program's name and version,
// an optional warning line and the maker's contact block. The main window holds one; its help
// menu fills the name and version from the running product and links the helper component that
// translates the box before calling Execute.

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace vt {

class TStringList;
class TVtGenelCmp;

class TVTAbout : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString ProgramName READ ProgramName WRITE SetProgramName)
    Q_PROPERTY(QString ProgramVersion READ ProgramVersion WRITE SetProgramVersion)
    Q_PROPERTY(QString UyariMetni READ UyariMetni WRITE SetUyariMetni)
    Q_PROPERTY(QString About READ About WRITE SetAbout)

public:
    // A component owned by AOwner (nullptr: none), with an empty Team.
    explicit TVTAbout(QObject* AOwner = nullptr);
    ~TVTAbout() override;

    // The about box's caption.
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& AValue) { FCaption = AValue; }
    // Shown in LabelTitle.
    QString ProgramName() const { return FProgramName; }
    void SetProgramName(const QString& AValue) { FProgramName = AValue; }
    // Shown in LabelVersion.
    QString ProgramVersion() const { return FProgramVersion; }
    void SetProgramVersion(const QString& AValue) { FProgramVersion = AValue; }
    // Lines added to the box's hidden team list; the component's own list, never nullptr.
    TStringList* Team() const { return FTeam.get(); }
    // Copies the lines of AValue (nothing changes for nullptr).
    void SetTeam(const TStringList* AValue);
    // The warning line at the bottom of the box; empty keeps the box's own text.
    QString UyariMetni() const { return FUyariMetni; }
    void SetUyariMetni(const QString& AValue) { FUyariMetni = AValue; }
    // The component's version; writes are ignored.
    QString About() const { return QStringLiteral("s1.04"); }
    void SetAbout(const QString&) {}
    // The helper component that translates the box; none leaves it untranslated.
    TVtGenelCmp* VtGenel() const;
    void SetVtGenel(TVtGenelCmp* AValue);

    // Makes the about box as a form of the application, fills it from the properties, translates
    // it through VtGenel, shows it modally and frees it.
    void Execute();

private:
    QString FCaption;
    QString FProgramName;
    QString FProgramVersion;
    std::unique_ptr<TStringList> FTeam;
    QString FUyariMetni;
    QPointer<TVtGenelCmp> FVtGenel;
};

}  // namespace vt
