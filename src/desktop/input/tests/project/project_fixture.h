#pragma once
// What the project file tests share: a temporary folder, the message boxes a call shows, and files read as
// bytes or by Python's XML parser.

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <optional>

/// Answers message boxes with their first button and keeps their texts.
class BoxRecorder {
  public:
    /// Answers the next message box; the test fails if the one this answered before never came.
    void answerNext(qvx::testing::CallSite where = qvx::testing::CallSite::here()) {
        answer_.reset();
        answer_.emplace(
            [this](QWidget* window) {
                if (auto* box = qobject_cast<QMessageBox*>(window)) {
                    texts << box->text();
                    box->buttons().first()->click();
                }
            },
            where);
    }
    QStringList texts;

  private:
    std::optional<qvx::testing::ModalAnswer> answer_;
};

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

/// What Python's ElementTree makes of the file: the result of `expression` on its root `r`, printed.
inline QString pythonReads(const QString& path, const QString& expression, const QString& encoding = "utf-8") {
    QProcess python;
    python.start("python3", {"-c",
                             "import sys, xml.etree.ElementTree as E\n"
                             "r = E.parse(sys.argv[1]).getroot()\n"
                             "sys.stdout.buffer.write(str(" + expression + ").encode('" + encoding + "'))",
                             path});
    EXPECT_TRUE(qvx::testing::finishes(python, "python reading the project file"));
    return QString::fromUtf8(python.readAllStandardOutput());
}

/// Runs `call` in a child process of its own, so that a hold ends there at the alarm after `held_for_good_s`; the
/// child's wait status, 0 where `call` answered true.
inline int statusOfAChildRunning(const std::function<bool()>& call) {
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr unsigned held_for_good_s = 10;
        ::alarm(held_for_good_s);
        ::_exit(call() ? 0 : 1);
    }
    int status = -1;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    return status;
}
