// The value-changed hook and the varies text.

#include <gtest/gtest.h>
#include <qvx/editors/value_changes.h>

#include <QCoreApplication>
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
    QObject plain;
    int calls = 0;
    OnValueChangedHook hook(&plain, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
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
