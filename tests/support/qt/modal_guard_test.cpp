#include "modal_guard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <iostream>
#include <string>

#include "bounded_wait.h"
#include "modal_answer.h"

using namespace std::chrono_literals;
using qvx::testing::ModalAnswer;

namespace {

// The cases below, each a mistake or a slow test, run in a program of their own with a short bound, started
// by the test at the end; in the program as the test runner starts it, they do nothing.
constexpr const char* cases_variable = "QVX_MODAL_GUARD_CASES";
constexpr std::chrono::milliseconds short_bound = 1s;

class ModalGuardCases : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet(cases_variable)) {
            GTEST_SKIP() << "a case that the guard's test runs in a program of its own";
        }
    }
};

}  // namespace

TEST_F(ModalGuardCases, ForgetsAMessageBox) {
    QMessageBox box(QMessageBox::Warning, "Forgotten box", "Nothing answers this box.");
    box.setObjectName("forgotten_box");
    box.exec();
    std::cout << "the box's exec returned" << std::endl;
}

TEST_F(ModalGuardCases, ForgetsAMenu) {
    QMenu menu("Forgotten menu");
    menu.setObjectName("forgotten_menu");
    menu.addAction("Nothing chooses this");
    EXPECT_EQ(menu.exec(QPoint(10, 10)), nullptr);
}

TEST_F(ModalGuardCases, RunsAfterTheForgottenWindows) {
    SUCCEED();
}

// As an answer on a starved machine might: it looks at the window for longer than the bound before it closes it.
TEST_F(ModalGuardCases, AnswersSlowerThanTheBound) {
    QMessageBox box(QMessageBox::Question, "Slow answer", "Answered late.", QMessageBox::Yes | QMessageBox::No);
    const ModalAnswer answer([](QWidget* window) {
        qvx::testing::let_events_run(2 * short_bound);
        static_cast<QMessageBox*>(window)->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(box.exec(), QMessageBox::Yes);
}

// A window that the case shows and drives itself, for longer than the bound, is the case's own.
TEST_F(ModalGuardCases, DrivesAModalWindowItShowed) {
    QMessageBox box(QMessageBox::Information, "Driven", "Shown by the case.");
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    qvx::testing::let_events_run(2 * short_bound);
    EXPECT_TRUE(box.isVisible());
    box.accept();
}

TEST(ModalGuard, FailsACaseWaitingInAForgottenWindowWithItsNameAndRunsTheNextCases) {
    QProcess cases;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(cases_variable, "1");
    environment.insert("QVX_TEST_MODAL_BOUND_MS", QString::number(short_bound.count()));
    cases.setProcessEnvironment(environment);
    cases.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    cases.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ModalGuardCases.*"});
    ASSERT_TRUE(qvx::testing::ends(cases, "the cases of the modal guard"));
    const std::string output = cases.readAll().toStdString();
    SCOPED_TRACE(output);

    EXPECT_NE(cases.exitCode(), 0);
    EXPECT_LT(clock.elapsed(), qvx::testing::patience.count()) << "the forgotten windows failed fast";
    EXPECT_THAT(output, ::testing::HasSubstr("waiting for the modal window QMessageBox forgotten_box \"Forgotten "
                                             "box\", which no answer covers, to close; closing it"));
    EXPECT_THAT(output, ::testing::HasSubstr("the box's exec returned"));
    EXPECT_THAT(output,
                ::testing::HasSubstr("waiting for the pop-up menu QMenu forgotten_menu, which no answer covers"));
    for (const char* failed : {"ForgetsAMessageBox", "ForgetsAMenu"}) {
        EXPECT_THAT(output, ::testing::HasSubstr(std::string("[  FAILED  ] ModalGuardCases.") + failed + " ("));
    }
    for (const char* passed :
         {"RunsAfterTheForgottenWindows", "AnswersSlowerThanTheBound", "DrivesAModalWindowItShowed"}) {
        EXPECT_THAT(output, ::testing::HasSubstr(std::string("[       OK ] ModalGuardCases.") + passed));
    }
}
