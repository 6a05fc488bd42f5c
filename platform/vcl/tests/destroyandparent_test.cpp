// A control cannot be put on itself nor on a control that sits on it; a form whose OnDestroy
// raises is destroyed all the same and its error reaches whoever freed it.
#include "platform/vcl/controls.h"
#include "platform/vcl/form.h"
#include "platform/vcl/panel.h"

#include "platform/rtl/destroyerrorscope.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/inuse.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace vt::vcl {
namespace {

const QString kParentToSelf = QStringLiteral("A control cannot have itself as its parent");

TEST(Parent, AControlCannotSitOnItselfNorOnWhatSitsOnIt)
{
    TForm form;
    auto* outer = new TPanel(&form);
    auto* inner = new TPanel(outer);
    auto* innermost = new TPanel(inner);
    // Each pair: the control and the parent refused for it.
    const std::pair<QWidget*, QWidget*> refused[] = {
        {outer, outer}, {outer, inner}, {outer, innermost}, {inner, innermost}, {&form, &form}, {&form, innermost}};
    for (const auto& [control, parent] : refused) {
        QWidget* before = control->parentWidget();
        try {
            SetParent(control, parent);
            ADD_FAILURE() << "no error for " << control->metaObject()->className();
        } catch (const EInvalidOperation& e) {
            EXPECT_EQ(e.Message(), kParentToSelf);
        }
        EXPECT_EQ(control->parentWidget(), before);
    }
    // A sibling, a parent's parent and another form's panel are no rings.
    auto* sibling = new TPanel(&form);
    SetParent(inner, sibling);
    EXPECT_EQ(inner->parentWidget(), sibling);
    SetParent(innermost, outer);
    EXPECT_EQ(innermost->parentWidget(), outer);
    TForm other;
    auto* host = new TPanel(&other);
    auto* lent = new TForm;
    SetParent(lent, host);
    EXPECT_EQ(lent->parentWidget(), host);
}

TEST(Form, WhatOnDestroyRaisesReachesWhoeverFreedTheFormAndTheFormGoes)
{
    auto* owner = new TForm;
    auto* form = new TForm(owner);
    const QPointer<TForm> alive(form);
    QStringList heard;
    form->OnDestroy = [&](TForm& f) {
        heard << QStringLiteral("destroying");
        EXPECT_TRUE(TInUse::IsDying(static_cast<const QObject*>(&f)));
        throw EConvertError(QStringLiteral("kapanamadı"));
    };
    TDestroyErrorScope errors;
    delete owner;
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(heard, QStringList{QStringLiteral("destroying")});
    try {
        errors.Rethrow();
        ADD_FAILURE() << "the error did not come";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("kapanamadı"));
    }
}

}  // namespace
}  // namespace vt::vcl
