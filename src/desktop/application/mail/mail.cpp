#include <fcntl.h>
#include <qvx/qt/mail.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <memory>

namespace {

constexpr int sent = 0;
constexpr int failure = 2;
constexpr int attachment_not_found = 11;
constexpr int invalid_recipients = 25;
constexpr int helper_not_startable = 1000;
constexpr int helper_without_mail_program = 1001;
constexpr int most_attachments = 2;
// How long the helper may take to hand the message over; it fails at once when it cannot.
constexpr int handover_wait_ms = 10000;

struct ErrorName {
    int code;
    const char* name;
};

constexpr ErrorName error_names[] = {
    {1, "MAPI_USER_ABORT"},
    {2, "MAPI_E_FAILURE"},
    {3, "MAPI_E_LOGON_FAILURE"},
    {4, "MAPI_E_DISK_FULL"},
    {5, "MAPI_E_INSUFFICIENT_MEMORY"},
    {6, "MAPI_E_ACCESS_DENIED"},
    {8, "MAPI_E_TOO_MANY_SESSIONS"},
    {9, "MAPI_E_TOO_MANY_FILES"},
    {10, "MAPI_E_TOO_MANY_RECIPIENTS"},
    {11, "MAPI_E_ATTACHMENT_NOT_FOUND"},
    {12, "MAPI_E_ATTACHMENT_OPEN_FAILURE"},
    {13, "MAPI_E_ATTACHMENT_WRITE_FAILURE"},
    {14, "MAPI_E_UNKNOWN_RECIPIENT"},
    {15, "MAPI_E_BAD_RECIPTYPE"},
    {16, "MAPI_E_NO_MESSAGES"},
    {17, "MAPI_E_INVALID_MESSAGE"},
    {18, "MAPI_E_TEXT_TOO_LARGE"},
    {19, "MAPI_E_INVALID_SESSION"},
    {20, "MAPI_E_TYPE_NOT_SUPPORTED"},
    {21, "MAPI_E_AMBIGUOUS_RECIPIENT"},
    {22, "MAPI_E_MESSAGE_IN_USE"},
    {23, "MAPI_E_NETWORK_FAILURE"},
    {24, "MAPI_E_INVALID_EDITFIELDS"},
    {25, "MAPI_E_INVALID_RECIPS"},
    {26, "MAPI_E_NOT_SUPPORTED"},
    {27, "MAPI_E_UNICODE_NOT_SUPPORTED"},
    {1000, "MAPI32.DLL not loadad"},
    {1001, "MAPI32.DLL loadad, but functions not loadable"},
};

// The codes of the mail helper's exit statuses that have one of their own.
struct ExitCode {
    int status;
    int code;
};

constexpr ExitCode exit_codes[] = {
    {0, sent},
    {2, attachment_not_found},
    {3, helper_without_mail_program},
};

int code_of_exit(int status) {
    for (const ExitCode& known : exit_codes) {
        if (known.status == status) {
            return known.code;
        }
    }
    return failure;
}

QStringList existing_attachments(const QStringList& paths) {
    QStringList files;
    for (const QString& path : paths) {
        if (files.size() == most_attachments) {
            break;
        }
        const QFileInfo file(path);
        if (!path.isEmpty() && file.isFile()) {
            files << QDir::toNativeSeparators(file.absoluteFilePath());
        }
    }
    return files;
}

// The helper's arguments: texts in UTF-8, every attachment, and the address last unless it is blank. The
// helper refuses an option with an empty value, so an empty subject or text is left out.
QStringList helper_arguments(const QString& address, const QString& subject, const QString& text,
                             const QStringList& attachments) {
    QStringList arguments{"--utf8"};
    if (!subject.isEmpty()) {
        arguments << "--subject" << subject;
    }
    if (!text.isEmpty()) {
        arguments << "--body" << text;
    }
    for (const QString& file : existing_attachments(attachments)) {
        arguments << "--attach" << file;
    }
    if (!address.trimmed().isEmpty()) {
        arguments << address;
    }
    return arguments;
}

// The mail helper, whose mail program may run on after the call: it gets the null device for its standard files
// and none of the caller's other descriptors, so that it holds no pipe that the caller's own caller reads to its
// end.
class MailHelper : public QProcess {
  public:
    MailHelper() {
        setStandardInputFile(QProcess::nullDevice());
        setStandardOutputFile(QProcess::nullDevice());
        setStandardErrorFile(QProcess::nullDevice());
    }

  protected:
    // Runs in the child before its program starts: the caller's descriptors close as the program starts, while
    // the process object's own, which report a failed start, stay open until then.
    void setupChildProcess() override {
        if (::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC) == 0) {
            return;
        }
        const long most = ::sysconf(_SC_OPEN_MAX);
        for (int descriptor = STDERR_FILENO + 1; descriptor < most; ++descriptor) {
            ::fcntl(descriptor, F_SETFD, FD_CLOEXEC);
        }
    }
};

// True for an address that the helper would not take as one: an option, or a whole mail link, which could
// bring recipients, texts and attachments of its own.
bool reads_as_more_than_an_address(const QString& address) {
    const QString trimmed = address.trimmed();
    return trimmed.startsWith('-') || trimmed.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
}

int send(const QString& address, const QString& subject, const QString& text, const QStringList& attachments) {
    if (reads_as_more_than_an_address(address)) {
        return invalid_recipients;
    }
    auto helper = std::make_unique<MailHelper>();
    helper->start("xdg-email", helper_arguments(address, subject, text, attachments));
    if (!helper->waitForStarted(-1)) {
        return helper_not_startable;
    }
    if (!helper->waitForFinished(handover_wait_ms)) {
        // The mail program runs in the helper's place until the user closes it: it has the message, and
        // it is let be.
        QProcess* running = helper.release();
        QObject::connect(running, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), running,
                         &QObject::deleteLater);
        return sent;
    }
    if (helper->exitStatus() != QProcess::NormalExit) {
        return failure;
    }
    return code_of_exit(helper->exitCode());
}

const QString forbidden_characters = QStringLiteral(" \u00e4\u00fc\u00f6\u00dc\u00d6\u00c4#+*~\u00b4`\"!^|\u00b0,;:'/");

bool acceptable_piece(const QString& piece) {
    for (const QChar character : piece) {
        if (forbidden_characters.contains(character)) {
            return false;
        }
    }
    return !(piece.startsWith('-') || piece.startsWith('_') || piece.startsWith('.'));
}

}  // namespace

int qvx_qt_sendmail(const QString& /*sender*/, const QString& address, const QString& subject, const QString& text) {
    return send(address, subject, text, {});
}

int qvx_qt_sendmailWithAttachment(const QString& /*sender*/, const QString& address, const QString& subject,
                                  const QString& text, const QString& attachment) {
    return send(address, subject, text, {attachment});
}

int qvx_qt_sendmailWithAttachment(const QString& /*sender*/, const QString& address, const QString& subject,
                                  const QString& text, const QStringList& attachments) {
    return send(address, subject, text, attachments.mid(0, most_attachments));
}

QString qvx_qt_sendmail_error(int code) {
    QString name;
    for (const ErrorName& known : error_names) {
        if (known.code == code) {
            name = QString::fromLatin1(known.name);
        }
    }
    return "MAPI Send Mail Error: " + name + QString(" ( Error Code %1)").arg(code);
}

int qvx_qt_check_email(const QString& address) {
    const QStringList pieces = address.split('@', Qt::KeepEmptyParts);
    if (pieces.size() != 2 || !acceptable_piece(pieces[0]) || !acceptable_piece(pieces[1])) {
        return 1;
    }
    return pieces[1].split('.', Qt::KeepEmptyParts).size() > 1 ? 0 : 1;
}
