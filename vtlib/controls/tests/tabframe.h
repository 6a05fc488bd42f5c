#pragma once
// The program's MDI frame for the tab strips' tests: the main form with its client area, the
// helper component's stand-in, and child forms with or without a form header.

#include "vtlib/controls/tests/fakevtgenel.h"

#include "platform/vcl/application.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"
#include "platform/vcl/tests/windowtest.h"

#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace vt::test {

class TabFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fake = std::make_unique<TFakeVtGenel>(Temp.path());
        Scope = std::make_unique<TFakeVtGenelScope>(*Fake);
        Frame = std::make_unique<vcl::TForm>();
        Frame->setObjectName(QStringLiteral("AnaForm"));
        Frame->SetCaption(QStringLiteral("Tamrix Muhasebe"));
        Frame->resize(900, 560);
        Frame->SetFormStyle(vcl::fsMDIForm);
        vcl::Application().SetMainForm(Frame.get());
        Frame->show();
        Frame->activateWindow();
        vcl::test::Pump();
    }

    void TearDown() override
    {
        vcl::Application().SetMainForm(nullptr);
        Frame.reset();
        Scope.reset();
        Fake.reset();
    }

    // A child form with an edit; with a header "VtFormHeader1" titled ATitle, else captioned so.
    vcl::TForm* Child(const QString& AName, const QString& ATitle, bool AHeader = true)
    {
        auto* child = new vcl::TForm(Frame.get());
        child->setObjectName(AName);
        child->SetCaption(AHeader ? QStringLiteral("Form ") + AName : ATitle);
        child->resize(320, 200);
        if (AHeader) {
            IVTFormHeader* header = CreateFormHeader(child, child);
            header->Panel()->setObjectName(QStringLiteral("VtFormHeader1"));
            vcl::SetOwner(header->Panel(), child);
            header->SetTitle(ATitle);
        }
        auto* edit = new QLineEdit(child);
        edit->setObjectName(QStringLiteral("Edit1"));
        edit->setGeometry(12, 60, 160, 24);
        return child;
    }

    // Makes AChild an MDI child (it shows and becomes the active one).
    static void Show(vcl::TForm* AChild)
    {
        AChild->SetFormStyle(vcl::fsMDIChild);
        vcl::test::Pump();
    }

    static IVTFormHeader* Header(vcl::TForm* AChild)
    {
        return dynamic_cast<IVTFormHeader*>(vcl::FindComponent(AChild, QStringLiteral("VtFormHeader1")));
    }

    QTemporaryDir Temp;
    std::unique_ptr<TFakeVtGenel> Fake;
    std::unique_ptr<TFakeVtGenelScope> Scope;
    std::unique_ptr<vcl::TForm> Frame;
};

}  // namespace vt::test
