// The value-changed hook and the varies text.

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/editors/multi_edit_choices.h>
#include <qvx/editors/value_changes.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <memory>
#include <stdexcept>
#include <string>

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

// A check box clicked and toggled with Space, whose hook has no handler or one that fails: the program goes on,
// the box takes every toggle, and the failure shows once in the tool bar's warning box after each event.
TEST(OnValueChangedHook, AClickReachingAnEmptyOrFailingHandlerEndsNothing) {
    QWidget window;
    auto* box = MultiEditCheckBox::create(QStringLiteral("Hooked"), &window);
    box->setChecked(false);
    int failures = 0;
    OnValueChangedHook empty(box, boost::function<void()>());
    OnValueChangedHook failing(box, [&failures] { throw std::runtime_error("no sum " + std::to_string(++failures)); });
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    QStringList texts;
    const auto answer = qvx::testing::ModalAnswer::each(qvx::testing::keeping_message_texts(texts));
    auto* check = box->findChild<QCheckBox*>();
    ASSERT_NE(check, nullptr);
    EXPECT_NO_THROW(QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(check->height() / 2, check->height() / 2)));
    EXPECT_TRUE(box->getValue());
    EXPECT_TRUE(qvx::testing::wait_for("the first warning", [&texts] { return texts.size() == 1; }));
    EXPECT_NO_THROW(QTest::keyClick(check, Qt::Key_Space));
    EXPECT_FALSE(box->getValue());
    EXPECT_TRUE(qvx::testing::wait_for("the second warning", [&texts] { return texts.size() == 2; }));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("An exception occurred:\nno sum 1"),
                                  QStringLiteral("An exception occurred:\nno sum 2")}));
}

// A window that deletes itself on closing, holding a check box for hooks to watch; it shows once they are made.
struct ClosingWindow {
    QWidget* window = new QWidget;
    QPointer<QWidget> alive{window};
    MultiEditCheckBox* box = MultiEditCheckBox::create(QStringLiteral("Hooked"), window);

    ClosingWindow() { window->setAttribute(Qt::WA_DeleteOnClose); }

    /// Shows the window and presses Space on its check box, as the user toggles it.
    void toggle() const {
        window->show();
        ASSERT_TRUE(qvx::testing::exposed(window));
        auto* check = box->findChild<QCheckBox*>();
        ASSERT_NE(check, nullptr);
        EXPECT_NO_THROW(QTest::keyClick(check, Qt::Key_Space));
    }
};

// A handler that closes its own window, or that deletes its own hook, and then fails: the window goes at once, as the
// event loop lets it go before anything else, and the warning shows all the same.
TEST(OnValueChangedHook, WarnsOfAHandlerThatClosesItsWindowOrDeletesItsHookAndThenFails) {
    QStringList texts;
    const auto answer = qvx::testing::ModalAnswer::each(qvx::testing::keeping_message_texts(texts));
    const ClosingWindow shown;
    auto closing = std::make_unique<OnValueChangedHook>(shown.box, [window = shown.window] {
        window->close();
        throw std::runtime_error("closed");
    });
    std::unique_ptr<OnValueChangedHook> deleting;
    deleting = std::make_unique<OnValueChangedHook>(shown.box, [&deleting] {
        deleting.reset();
        throw std::runtime_error("let go");
    });
    shown.toggle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.alive.isNull());
    EXPECT_EQ(deleting, nullptr);
    EXPECT_TRUE(qvx::testing::wait_for("the warning", [&texts] { return !texts.isEmpty(); }));
    EXPECT_EQ(texts, QStringList{QStringLiteral("An exception occurred:\nclosed\nlet go")});
    closing.reset();
}

// A window that closes while the warning of its hook is open: it goes once the warning is answered, not under it.
TEST(OnValueChangedHook, KeepsAWindowThatClosesUnderItsWarningUntilTheWarningIsAnswered) {
    QStringList texts;
    const auto answer = qvx::testing::ModalAnswer::each([&texts](QWidget* modal) {
        QTest::qWait(50);  // the window closes meanwhile
        qvx::testing::keeping_message_texts(texts)(modal);
    });
    const ClosingWindow shown;
    OnValueChangedHook failing(shown.box, [window = shown.window] {
        QTimer::singleShot(10, window, [window] { window->close(); });
        throw std::runtime_error("no sum");
    });
    shown.toggle();
    EXPECT_TRUE(qvx::testing::wait_for("the warning", [&texts] { return !texts.isEmpty(); }));
    EXPECT_EQ(texts, QStringList{QStringLiteral("An exception occurred:\nno sum")});
    EXPECT_TRUE(qvx::testing::wait_for("the window to go", [&shown] { return shown.alive.isNull(); }));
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
