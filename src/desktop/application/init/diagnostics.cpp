#include <qvx/q/text.h>
#include <qvx/qt/application.h>
#include <qvx/qt/diagnostics.h>
#include <qvx/qt/dialog.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/message_box.h>

#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/private_file.h"

namespace {

// The most a trace record (line feed, number and message) may take.
constexpr std::size_t record_limit = 8191;

int debug_records = 0;

// The longest UTF-8 character.
constexpr std::size_t longest_character = 4;

// The message, cut a character beyond what fits into one record, so that the record can be cut after its last
// whole character.
std::string format_message(const char* format, std::va_list arguments) {
    std::string text(record_limit + longest_character, '\0');
    const int length = std::vsnprintf(text.data(), text.size(), format, arguments);
    text.resize(length < 0 ? 0 : std::min(static_cast<std::size_t>(length), text.size() - 1));
    return text;
}

// A record cut at its limit keeps no half of a character.
QByteArray cut_record(std::string record) {
    record.resize(qvx::q::whole_characters(record, record_limit));
    return QByteArray::fromStdString(record);
}

}  // namespace

bool qvx_qt_assert(const char* expression, const char* file, int line) {
    if (qEnvironmentVariableIsSet("QVX_QS_TEST")) {
        return false;
    }
    bool owns_parent = false;
    QWidget* parent = resolveParentWidget(true, owns_parent, nullptr);
    const QString text = QString::fromUtf8(expression) + "\nfailed in file\n" + QString::fromUtf8(file) + "(" +
                         QString::number(line) + ")";
    const QPointer<QWidget> owned(owns_parent ? parent : nullptr);
    auto* box = new QMessageBox(QMessageBox::Critical, "Quorvex Assertion failed", text,
                                QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, parent);
    // An expression such as "0 < i && i > n" looks like markup to Qt, which would drop its middle and its line breaks.
    box->setTextFormat(Qt::PlainText);
    // A long expression scrolls within the box, which stays on the screen with its buttons.
    qvx::qt::keepOnScreen(*box);
    box->setDefaultButton(QMessageBox::Retry);
    box->setEscapeButton(QMessageBox::Ignore);
    // The active window may be deleted by another handler while the box shows, which takes the box with it: that
    // answers as Escape does.
    const int answer = qvx::qt::runModal(
        box, [](QMessageBox&, int result) { return result; }, int(QMessageBox::Ignore));
    if (!owned.isNull()) {
        owned->deleteLater();
    }
    return answer != QMessageBox::Ignore;
}

void write_debug(const char* format, ...) {
    ++debug_records;
    const QString path = qvx_qt_getTempPath(false) + "/debug.out";
    const bool first = debug_records == 1;
    std::va_list arguments;
    va_start(arguments, format);
    const std::string message = format_message(format, arguments);
    va_end(arguments);
    char number[16];
    std::snprintf(number, sizeof number, "%3d: ", debug_records);
    if (first && qvx::qt::platform::write_new_without_links(path, cut_record(number + message))) {
        return;
    }
    // Where a file took the name while the first record was being drafted, the record joins it on a line of its own.
    const QByteArray record = cut_record("\n" + std::string(number) + message);
    QFile file;
    if (qvx::qt::platform::open_appending_without_links(file, path)) {
        file.write(record);
    }
}
