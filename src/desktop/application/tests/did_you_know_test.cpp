/*
 * Drives the modal hint box through real clicks and key presses and checks what it leaves in the
 * application settings. show_hint installs a handler, opens the hint and lets the handler act on
 * the box; its result tells whether a box appeared at all. Entries under "DidYouKnow/" outlive a
 * single hint and are shared by the tests, so each test resets them before it shows anything.
 */
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/qt/application.h>
#include <qvx/qt/did_you_know.h>
#include <qvx/qt/settings.h>
#include <screen_bounds.h>
#include <screenshots.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <utility>

namespace {

QVX_QT_Settings& settings() {
    // The cast is unchecked, so the running application object has to be a QVX_QT_Application.
    return *static_cast<QVX_QT_Application*>(QCoreApplication::instance())->getAppSettings();
}

// Shows the hint and acts on its box once it is open; true when a box was shown.
bool show_hint(int kind, const char* name, std::function<void(QDialog&)> act,
               const QString& text = QStringLiteral("Bars of one mark may be bent on one machine run.")) {
    // The handler must be in place before show(), which hands control back only after the box has
    // gone. With no box the count stays 0 and the result is false.
    const auto answer = qvx::testing::ModalAnswer::each([&](QWidget* box) { act(static_cast<QDialog&>(*box)); });
    QVX_QT_DidYouKnow::show(kind, text, nullptr, name);
    return answer.answered() == 1;
}

void uncheck_and_press_ok(QDialog& box) {
    // The box opens with its check box ticked, so one click clears it. This has to come before OK,
    // which closes the box.
    QTest::mouseClick(box.findChild<QCheckBox*>(), Qt::LeftButton);
    QTest::mouseClick(box.findChild<QPushButton*>(), Qt::LeftButton);
}

void press_ok(QDialog& box) {
    QTest::mouseClick(box.findChild<QPushButton*>(), Qt::LeftButton);
}

TEST(DidYouKnow, ShowsAHintUntilTheUserSwitchesItOff) {
    QVX_QT_DidYouKnow::reset();
    EXPECT_TRUE(show_hint(1, "bending", press_ok));
    EXPECT_TRUE(show_hint(1, "bending", uncheck_and_press_ok));
    // toInt() gives 0 for an absent key too; the next check, where the hint stays away, is what
    // proves the switch was stored.
    EXPECT_EQ(settings().value("DidYouKnow/bending").toInt(), 0);
    EXPECT_FALSE(show_hint(1, "bending", press_ok));
    // Leaving with Escape keeps the cleared check box just as OK does. The entry "marks" is
    // separate from "bending", which is already off here.
    EXPECT_TRUE(show_hint(0, "marks", [](QDialog& box) {
        QTest::mouseClick(box.findChild<QCheckBox*>(), Qt::LeftButton);
        QTest::keyClick(&box, Qt::Key_Escape);
    }));
    EXPECT_FALSE(show_hint(0, "marks", press_ok));
    QVX_QT_DidYouKnow::reset();
    EXPECT_FALSE(settings().childGroups().contains("DidYouKnow"));
    EXPECT_TRUE(show_hint(1, "bending", press_ok));
    EXPECT_TRUE(show_hint(0, "marks", press_ok));
    // A stored 2 also keeps the hint away, so an entry is not simply read as "non-zero means
    // show".
    settings().setValue("DidYouKnow/odd", 2);
    EXPECT_FALSE(show_hint(2, "odd", press_ok));
}

TEST(DidYouKnow, TitlesAndPicturesTheHintByItsKind) {
    QVX_QT_DidYouKnow::reset();
    struct Kind {
        int kind;
        const char* title;
        int picture;
    };
    // Kind 7 stands for a kind outside 0 to 2: it gets the bare title, and its picture label holds
    // no pixmap, hence width 0.
    const Kind kinds[] = {{0, "Quorvex: Tip of The Day", 48},
                          {1, "Quorvex: Did you know ...", 48},
                          {2, "Quorvex: Warning", 32},
                          {7, "Quorvex", 0}};
    for (const Kind& kind : kinds) {
        // All four kinds share one name. That works because press_ok leaves the check box ticked,
        // so the next round is still shown.
        EXPECT_TRUE(show_hint(kind.kind, "kinds", [&](QDialog& box) {
            EXPECT_EQ(box.windowTitle(), kind.title);
            EXPECT_EQ(box.objectName(), "kinds");
            // The picture has to be the first label found in the box; value(0) gives nullptr when
            // there is none.
            QLabel* picture = box.findChildren<QLabel*>().value(0);
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->pixmap(Qt::ReturnByValue).width(), kind.picture);
            EXPECT_TRUE(box.findChild<QCheckBox*>()->isChecked());
            EXPECT_EQ(box.findChild<QCheckBox*>()->text(), "Show again");
            qvx::testing::save_screenshot(box, QString("hint_%1.png").arg(kind.kind));
            press_ok(box);
        }));
    }
}

// A hint whose window another handler deletes while it shows goes with it: the program goes on, and the hint is
// shown again next time, as nobody switched it off. Unchecking "Show again" first changes nothing either.
TEST(DidYouKnow, GoesWithAWindowDeletedWhileItShowsAndStaysSwitchedOn) {
    for (const bool unchecked : {false, true}) {
        SCOPED_TRACE(unchecked);
        QVX_QT_DidYouKnow::reset();
        auto* window = new QWidget;
        window->show();
        // Becomes null when the window is destroyed, so the deletion can be checked without
        // touching the dangling pointer.
        const QPointer<QWidget> left(window);
        bool showed_over_it = false;
        {
            const auto deleting = qvx::testing::ModalAnswer::each([&](QWidget* box) {
                showed_over_it = box->parentWidget() == window;
                if (unchecked) {
                    QTest::mouseClick(box->findChild<QCheckBox*>(), Qt::LeftButton);
                }
                // Takes the box along as the window's child, so neither may be used after this
                // line.
                delete window;
            });
            QVX_QT_DidYouKnow::show(1, QStringLiteral("Marks may repeat."), window, "going");
        }
        EXPECT_TRUE(showed_over_it);
        EXPECT_TRUE(left.isNull());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // Not even a cleared check box may leave an entry, since the box was never closed by the
        // user.
        EXPECT_FALSE(settings().contains("DidYouKnow/going"));
        EXPECT_TRUE(show_hint(1, "going", press_ok));
    }
}

// A hint taller or wider than the screen, such as a long list or a long path, scrolls, so that the box and OK stay
// on the screen; the text stays whole.
TEST(DidYouKnow, KeepsItsBoxOnTheScreenBesideLongHints) {
    QString list;
    for (int line = 0; line < 300; ++line) {
        list += QStringLiteral("Bars of mark %1 may be bent on one machine run.<br>").arg(line);
    }
    // The paragraph has 30,000 characters with spaces to wrap at, so it grows tall; the path has
    // 3,910 characters without a space, so it grows wide.
    const QString paragraph = QStringLiteral("Bars of marks A-17, ").repeated(1500);
    const QString path = QLatin1Char('/') + QStringLiteral("deeper_folder").repeated(300) + QStringLiteral("/bars.txt");
    const std::pair<const char*, QString> hints[] = {{"list", list}, {"paragraph", paragraph}, {"path", path}};
    for (const auto& [name, text] : hints) {
        SCOPED_TRACE(name);
        QVX_QT_DidYouKnow::reset();
        EXPECT_TRUE(show_hint(
            1, name,
            [&text = text](QDialog& box) {
                // The position and size are checked only once the window system has shown the box.
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
                qvx::testing::expect_on_the_screen(box);
                const auto labels = box.findChildren<QLabel*>();
                EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                                        [&](const QLabel* label) { return label->text() == text; }));
                press_ok(box);
            },
            text));
    }
}

}  // namespace
