#include <bounded_wait.h>
#include <callers_pipes.h>
#include <gtest/gtest.h>
#include <qvx/qt/desktop_links.h>
#include <signal.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// A stand-in for the desktop's opener in a folder of its own at the front of PATH. It records its arguments, one
// a line, then its process number, and stays as the program it would start does until that is closed.
class DesktopOpener {
  public:
    DesktopOpener() : path_(qgetenv("PATH")) {
        QFile script(folder_.filePath("xdg-open"));
        script.open(QIODevice::WriteOnly);
        script.write(
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.arguments\"\n"
            "echo $$ > \"$0.id\"\nexec sleep 60\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", (folder_.path() + ":").toLocal8Bit() + path_);
    }
    ~DesktopOpener() {
        qputenv("PATH", path_);
        QFile id(folder_.filePath("xdg-open.id"));
        if (id.open(QIODevice::ReadOnly)) {
            ::kill(id.readAll().trimmed().toInt(), SIGKILL);
        }
    }
    DesktopOpener(const DesktopOpener&) = delete;
    DesktopOpener& operator=(const DesktopOpener&) = delete;

    // The arguments it was started with, once it has started; empty when it has not within the bound.
    QStringList arguments() const {
        const QString id = folder_.filePath("xdg-open.id");
        if (!qvx::testing::wait_for("the opener to start", [&id] { return QFile::exists(id); })) {
            return {};
        }
        QFile record(folder_.filePath("xdg-open.arguments"));
        record.open(QIODevice::ReadOnly);
        QStringList lines = QString::fromUtf8(record.readAll()).split('\n');
        lines.removeLast();
        return lines;
    }

  private:
    QTemporaryDir folder_;
    QByteArray path_;
};

}  // namespace

// The viewer or browser that the opener starts runs on after the call: neither holds a pipe of the caller's, as its
// standard output or beside it, so that a script reading the caller's output reaches its end with the caller.
TEST(DesktopLinks, StartTheOpenerWithNoneOfTheCallersDescriptors) {
    const DesktopOpener opener;
    const QUrl url = QUrl::fromLocalFile("/docs/manual #2 ü.pdf");
    qvx::testing::CallersPipes pipes;
    const bool opened = qvx_qt_openOnDesktop(url);
    pipes.restore_output();
    EXPECT_TRUE(opened);
    EXPECT_EQ(opener.arguments(), QStringList{QString::fromLatin1(url.toEncoded())});
    EXPECT_EQ(pipes.held(), 0) << "the opener holds the caller's pipes";
}

TEST(DesktopLinks, AnswerFalseWhereNoOpenerStarts) {
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toLocal8Bit());
    EXPECT_FALSE(qvx_qt_openOnDesktop(QUrl("https://example.org")));
    qputenv("PATH", path);
}

TEST(DesktopLinks, HandLinksToACatcherWhileOneIsSet) {
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", empty.path().toLocal8Bit());
    QList<QUrl> caught;
    qvx_qt_catchDesktopLinks([&caught](const QUrl& url) { caught << url; });
    EXPECT_TRUE(qvx_qt_openOnDesktop(QUrl("qvxtest://manual/loads")));
    qvx_qt_catchDesktopLinks({});
    EXPECT_FALSE(qvx_qt_openOnDesktop(QUrl("qvxtest://manual/loads")));
    qputenv("PATH", path);
    EXPECT_EQ(caught, QList<QUrl>{QUrl("qvxtest://manual/loads")});
}
