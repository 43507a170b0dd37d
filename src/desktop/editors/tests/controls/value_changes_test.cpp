// The value-changed hook and the varies text.

#include <gtest/gtest.h>
#include <qvx/editors/value_changes.h>

#include <QCoreApplication>
#include <QSpinBox>
#include <QTranslator>
#include <memory>

namespace qvx::qt {
namespace {

class Source : public OptionalMultiEditWidgetBase {
  public:
    Source() : OptionalMultiEditWidgetBase(nullptr) {}
    void change() { emit valueChanged(); }
};

TEST(OnValueChangedHook, RunsOncePerChangeWhileBothLive) {
    int calls = 0;
    auto source = std::make_unique<Source>();
    auto hook = std::make_unique<OnValueChangedHook>(source.get(), [&] { ++calls; });
    source->change();
    source->change();
    EXPECT_EQ(calls, 2);
    hook.reset();
    source->change();
    EXPECT_EQ(calls, 2);

    OnValueChangedHook survivor(source.get(), [&] { ++calls; });
    source.reset();  // the hook outlives its source and is never called again
    EXPECT_EQ(calls, 2);
}

TEST(OnValueChangedHook, ASourceWithoutTheSignalNeverCalls) {
    // A spin box announces its changes with valueChanged(int), never with the parameterless signal.
    QSpinBox spin_box;
    int announced = 0;
    QObject::connect(&spin_box, qOverload<int>(&QSpinBox::valueChanged), [&] { ++announced; });
    int spin_box_calls = 0;
    OnValueChangedHook on_spin_box(&spin_box, [&] { ++spin_box_calls; });
    Source source;
    int source_calls = 0;
    OnValueChangedHook on_source(&source, [&] { ++source_calls; });
    spin_box.setValue(5);
    spin_box.setValue(6);
    source.change();
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(spin_box_calls, 0);
    EXPECT_EQ(source_calls, 1);
}

TEST(OnValueChangedHook, AnEmptyHandlerThrowsIntoTheEmitter) {
    Source source;
    OnValueChangedHook hook(&source, boost::function<void()>());
    EXPECT_THROW(source.change(), boost::bad_function_call);
}

TEST(VariesString, FollowsTheInstalledCatalogue) {
    EXPECT_EQ(getVariesString(), QStringLiteral("*VARIES*"));
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(QVX_RUN_DIR "/languages/de/qvx_qt2_dll.qm")));
    QCoreApplication::installTranslator(&german);
    EXPECT_EQ(getVariesString(), QStringLiteral("*VERSCHIEDEN*"));
    QCoreApplication::removeTranslator(&german);
    EXPECT_EQ(getVariesString(), QStringLiteral("*VARIES*"));
}

}  // namespace
}  // namespace qvx::qt
