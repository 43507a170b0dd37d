/*
 * Sends messages through the library with a shell script in place of the desktop's mail helper,
 * and checks the arguments the script received and the code the call returned. The script and the
 * tests talk through environment variables, which the child process inherits: where to record the
 * arguments, which status to end with and, for one test, where to write the id of a program left
 * running. These variables belong to the whole test process, so a test that changes PATH has to
 * put it back. The remaining tests check the error texts and the address check, which need no
 * helper.
 */
#include <callers_pipes.h>
#include <gtest/gtest.h>
#include <qvx/qt/mail.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A stand-in for the desktop's mail helper in a folder of its own at the front of PATH: it records its
// arguments, one a line, and ends with the status it is told. Like the real helper it ends with 1 at once
// when an option's value is empty.
class MailHelper {
  public:
    MailHelper() : path_(qgetenv("PATH")) {
        QFile script(folder_.filePath("xdg-email"));
        script.open(QIODevice::WriteOnly);
        // The arguments are recorded before the options are checked, so a run that ends with 1 for
        // an empty value still leaves its record. The background sleep is started only when
        // QVX_MAIL_PROGRAM_ID is set and not empty.
        script.write(
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$QVX_MAIL_RECORD\"\n"
            "while [ $# -gt 0 ]; do\n"
            "  case \"$1\" in --subject|--body|--attach) [ -n \"$2\" ] || exit 1; shift;; esac\n"
            "  shift\n"
            "done\n"
            "[ -z \"$QVX_MAIL_PROGRAM_ID\" ] || { sleep 60 & echo $! > \"$QVX_MAIL_PROGRAM_ID\"; }\n"
            "exit \"$QVX_MAIL_STATUS\"\n");
        // Closing writes the buffered text out; until then the script on disk may be incomplete.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The old PATH stays behind the folder because the script itself needs it to find sleep.
        qputenv("PATH", (folder_.path() + ":").toLocal8Bit() + path_);
        qputenv("QVX_MAIL_RECORD", record().toLocal8Bit());
    }
    ~MailHelper() { qputenv("PATH", path_); }

    // The status stays in the environment until the next call, so one call serves all the messages
    // of a test that expects the same ending.
    void endWith(int status) { qputenv("QVX_MAIL_STATUS", QByteArray::number(status)); }
    QString record() const { return folder_.filePath("arguments"); }
    // Creates an empty file, since an attachment has to exist to be passed on, and returns its
    // full path.
    QString file(const QString& name) const {
        QFile file(folder_.filePath(name));
        file.open(QIODevice::WriteOnly);
        return folder_.filePath(name);
    }
    /// The arguments of the last run; empty when the helper did not run since.
    QStringList arguments() {
        // Reading also deletes the record, so each call reports one run, and a call after no run
        // gives an empty list. Empty lines are skipped, so an argument that is an empty string
        // would not appear.
        QFile file(record());
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        file.remove();
        return lines;
    }

  private:
    QTemporaryDir folder_;
    // PATH as it was before the script's folder was put in front, for the destructor to restore.
    QByteArray path_;
};

TEST(Mail, HandsTheMessageToTheMailHelper) {
    MailHelper helper;
    const QString a = helper.file("a.dat"), b = helper.file("b c.dat"), c = helper.file("c.dat");
    // The suffix is added after "x" was created, so this path names no file.
    const QString missing = helper.file("x") + "-missing";
    // Every case starts with these arguments; only the address and the attachments in its tail
    // differ.
    const QStringList head{"--utf8", "--subject", "Support", "--body", "Bitte prüfen"};
    struct Case {
        QString address;
        QStringList attachments;
        int status;
        int code;
        QStringList tail;
    };
    // Only the first two entries of the attachment list are considered, and the limit applies
    // before unusable ones are left out: {missing, b, c} passes on b alone, not b and c. An
    // address of blanks counts as none. The helper's status is translated too: 3 becomes 1001, 2
    // becomes 11, and 1 and 4 both become 2.
    const Case cases[] = {
        {"info@firm.de", {}, 0, 0, {"info@firm.de"}},
        {"  ", {a}, 0, 0, {"--attach", a}},
        {"", {a, b, c}, 0, 0, {"--attach", a, "--attach", b}},
        {"", {missing, b, c}, 0, 0, {"--attach", b}},
        {"", {"", a}, 0, 0, {"--attach", a}},
        {"i@f.de", {}, 3, 1001, {"i@f.de"}},
        {"i@f.de", {}, 2, 11, {"i@f.de"}},
        {"i@f.de", {}, 1, 2, {"i@f.de"}},
        {"i@f.de", {}, 4, 2, {"i@f.de"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(
            (test.address + " " + test.attachments.join(",") + " " + QString::number(test.status)).toStdString());
        helper.endWith(test.status);
        EXPECT_EQ(qvx_qt_sendmailWithAttachment("Me", test.address, "Support", "Bitte prüfen", test.attachments),
                  test.code);
        EXPECT_EQ(helper.arguments(), head + test.tail);
    }
    helper.endWith(0);
    // The attachment may also be given as a single path. The blank in "b c.dat" must not split it
    // into two arguments.
    EXPECT_EQ(qvx_qt_sendmailWithAttachment("Me", "", "Support", "Bitte prüfen", b), 0);
    EXPECT_EQ(helper.arguments(), (head + QStringList{"--attach", b}));
    EXPECT_EQ(qvx_qt_sendmail("Me", "i@f.de", "Support", "Bitte prüfen"), 0);
    EXPECT_EQ(helper.arguments(), (head + QStringList{"i@f.de"}));
}

TEST(Mail, LeavesOutAnEmptySubjectOrText) {
    MailHelper helper;
    helper.endWith(0);
    struct Case {
        QString subject;
        QString text;
        QStringList arguments;
    };
    // The option has to go together with its empty value. If "--subject" were passed with "", the
    // script would end with 1 and the call would return 2 instead of 0.
    const Case cases[] = {
        {"", "Bitte prüfen", {"--utf8", "--body", "Bitte prüfen", "i@f.de"}},
        {"Support", "", {"--utf8", "--subject", "Support", "i@f.de"}},
        {"", "", {"--utf8", "i@f.de"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE((test.subject + "|" + test.text).toStdString());
        EXPECT_EQ(qvx_qt_sendmail("Me", "i@f.de", test.subject, test.text), 0);
        EXPECT_EQ(helper.arguments(), test.arguments);
    }
}

TEST(Mail, RefusesAnAddressThatReadsAsAnOptionOrALink) {
    MailHelper helper;
    helper.endWith(0);
    // Two of these begin with a blank and one is in capitals, so neither may hide an option or a
    // mailto link from the check.
    for (const char* address : {"--attach=/etc/passwd", " -x@y.de", "mailto:i@f.de?attach=/etc/passwd",
                                " MAILTO:i@f.de?cc=x@y.de"}) {
        EXPECT_EQ(qvx_qt_sendmail("Me", address, "s", "t"), 25) << address;
        // No record means the helper was not even started, so the refusal comes before the launch.
        EXPECT_TRUE(helper.arguments().isEmpty()) << address;
    }
}

// The mail program that the helper starts for the message runs on after the call: it holds none of the caller's
// descriptors, so that a pipe the caller's own caller reads, as its standard output or beside it, reaches its end
// once the caller closes it.
TEST(Mail, StartsTheMailProgramWithNoneOfTheCallersDescriptors) {
    MailHelper helper;
    helper.endWith(0);
    QTemporaryDir folder;
    const QString program_id = folder.filePath("mail program");
    qputenv("QVX_MAIL_PROGRAM_ID", program_id.toLocal8Bit());
    // The pipes must be open before the message is sent, or there would be nothing for the started
    // programs to inherit.
    qvx::testing::CallersPipes pipes;
    const int code = qvx_qt_sendmail("Me", "i@f.de", "Support", "Bitte prüfen");
    pipes.restore_output();
    // Left set, the variable would make the script of each later test start a sleeping program as
    // well.
    qunsetenv("QVX_MAIL_PROGRAM_ID");
    EXPECT_EQ(code, 0);
    // The sleep lasts 60 seconds and is ended only below, so it is still running when this is
    // checked.
    EXPECT_EQ(pipes.held(), 0) << "the mail program holds the caller's pipes";
    QFile id(program_id);
    // Stops the test if no id was written, as the line below needs it to end the sleeping program.
    ASSERT_TRUE(id.open(QIODevice::ReadOnly)) << "the mail program did not start";
    ::kill(id.readAll().trimmed().toInt(), SIGKILL);
}

TEST(Mail, GivesItsOwnCodeWhenNoHelperStarts) {
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    // PATH now holds nothing but an empty folder, so no helper can be found, not even one
    // installed on the machine.
    qputenv("PATH", empty.path().toLocal8Bit());
    EXPECT_EQ(qvx_qt_sendmail("Me", "i@f.de", "s", "t"), 1000);
    qputenv("PATH", path);
}

TEST(Mail, NamesItsErrorCodes) {
    EXPECT_EQ(qvx_qt_sendmail_error(11), "MAPI Send Mail Error: MAPI_E_ATTACHMENT_NOT_FOUND ( Error Code 11)");
    // A code without a name of its own, like 7 or 0, keeps the same frame with nothing between the
    // colon and the bracket, which leaves two blanks.
    EXPECT_EQ(qvx_qt_sendmail_error(7), "MAPI Send Mail Error:  ( Error Code 7)");
    EXPECT_EQ(qvx_qt_sendmail_error(1), "MAPI Send Mail Error: MAPI_USER_ABORT ( Error Code 1)");
    EXPECT_EQ(qvx_qt_sendmail_error(27), "MAPI Send Mail Error: MAPI_E_UNICODE_NOT_SUPPORTED ( Error Code 27)");
    EXPECT_EQ(qvx_qt_sendmail_error(1000), "MAPI Send Mail Error: MAPI32.DLL not loadad ( Error Code 1000)");
    EXPECT_EQ(qvx_qt_sendmail_error(1001),
              "MAPI Send Mail Error: MAPI32.DLL loadad, but functions not loadable ( Error Code 1001)");
    EXPECT_EQ(qvx_qt_sendmail_error(0), "MAPI Send Mail Error:  ( Error Code 0)");
}

TEST(Mail, ChecksAnAddress) {
    // The result reads like an exit status, not a truth value: 0 accepts the address and 1 refuses
    // it. Letters outside ASCII are refused on both sides of the "@", and so are a second "@", a
    // blank anywhere and a domain without a dot.
    const std::pair<QString, int> cases[] = {
        {"anna.bauer@firm.de", 0},
        {"a@firm.de.", 0},
        {"@firm.de", 0},
        {"a@firmde", 1},
        {"a@b@firm.de", 1},
        {"a b@firm.de", 1},
        {"a@firm .de", 1},
        {".a@firm.de", 1},
        {"a@-firm.de", 1},
        {"j\u00fcrgen@firm.de", 1},
        {"a@f\u00e4rm.de", 1},
        {"_a@firm.de", 1},
        {"a+b@firm.de", 1},
        {"a@firm.de;", 1},
        {"a\u00b4@firm.de", 1},
        {"", 1},
        {"a@.de", 1},
        {"a:b@firm.de", 1},
        {"a'b@firm.de", 1},
        {"a@f/rm.de", 1},
    };
    for (const auto& [address, result] : cases) {
        EXPECT_EQ(qvx_qt_check_email(address), result) << address.toStdString();
    }
}

}  // namespace
