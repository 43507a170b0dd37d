/*
 * Puts up the library's message boxes and error reports for callers that pass printf-style texts.
 * The functions with a format turn it and its arguments into one QString first and open the box
 * after that. Questions go through two shared helpers that map the pressed button to a number,
 * while error reports are handed on to the qvx_qt error functions. Where a native window handle is
 * given, a temporary widget stands in as the box's parent; otherwise the active window is the
 * parent, or the qvx_qt function gets none.
 */
#include <qvx/t/messages.h>

#include <qvx/qt/error_messages.h>
#include <qvx/qt/message_box.h>
#include <qvx/qt/win_widget.h>

#include <QApplication>
#include <QCoreApplication>

#include <cstdarg>
#include <memory>

namespace {

// The message box buttons, with the marks of the default and the escape button.
constexpr int yes_default = QMessageBox::Yes | QMessageBox::Default;
// In a box with two buttons the Escape key counts as No; in one with three it counts as Cancel, so
// No goes there without the mark.
constexpr int no_escape = QMessageBox::No | QMessageBox::Escape;
constexpr int no = QMessageBox::No;
constexpr int cancel_escape = QMessageBox::Cancel | QMessageBox::Escape;
constexpr int ok = QMessageBox::Ok;

// The texts of this file, translated under the context the catalogue's tools read from here.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(QVX_T_Messages)
};

// A null format gives an empty text. Qt reads the format and its %s arguments as UTF-8, unlike the
// char titles below, which are in the local 8-bit encoding.
QString formatted(const char* format, va_list arguments) {
    return format ? QString::vasprintf(format, arguments) : QString();
}

// An arrow cursor while a box is open.
class ArrowCursor {
  public:
    // Qt keeps override cursors on a stack, so each one set needs exactly one restore. The
    // destructor does that on every way out, and a copy would restore once too often.
    ArrowCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~ArrowCursor() { QApplication::restoreOverrideCursor(); }
    ArrowCursor(const ArrowCursor&) = delete;
    ArrowCursor& operator=(const ArrowCursor&) = delete;
};

// The parent of a box owned by a native window: a widget centred on it, deleted with the box.
std::unique_ptr<QWinWidget> centred_on(WId owner) {
    auto widget = std::make_unique<QWinWidget>(owner);
    widget->showCentered();
    return widget;
}

int ask_yes_no(QWidget* parent, const QString& title, const QString& text) {
    const ArrowCursor arrow;
    return QVX_QT_MessageBox::question(parent, title, text, yes_default, no_escape) == QMessageBox::Yes ? 1 : 0;
}

int ask_yes_no_cancel(QWidget* parent, const QString& title, const QString& text) {
    const ArrowCursor arrow;
    const int answer = QVX_QT_MessageBox::question(parent, title, text, yes_default, no, cancel_escape);
    // Yes gives 1, No 0 and everything else -1. As -1 is also true in a condition, callers have to
    // compare the answer with 1.
    if (answer == QMessageBox::Yes) return 1;
    return answer == QMessageBox::No ? 0 : -1;
}

}  // namespace

int AskYesNo(const QString& title, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const QString text = formatted(format, arguments);
    va_end(arguments);
    return ask_yes_no(QApplication::activeWindow(), title, text);
}

int AskYesNo(WId owner, const char* title, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const QString text = formatted(format, arguments);
    va_end(arguments);
    // The widget must outlive the box, so it is held in a local until the answer is there.
    const auto parent = centred_on(owner);
    return ask_yes_no(parent.get(), QString::fromLocal8Bit(title), text);
}

int AskYesNo(const char* title, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const QString text = formatted(format, arguments);
    va_end(arguments);
    return ask_yes_no(QApplication::activeWindow(), QString::fromLocal8Bit(title), text);
}

int AskYesNoCancel(const QString& title, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const QString text = formatted(format, arguments);
    va_end(arguments);
    return ask_yes_no_cancel(QApplication::activeWindow(), title, text);
}

int AskYesNoCancel(WId owner, const char* title, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const QString text = formatted(format, arguments);
    va_end(arguments);
    const auto parent = centred_on(owner);
    return ask_yes_no_cancel(parent.get(), QString::fromLocal8Bit(title), text);
}

int AskYesNoCancel(const char* title, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const QString text = formatted(format, arguments);
    va_end(arguments);
    return ask_yes_no_cancel(QApplication::activeWindow(), QString::fromLocal8Bit(title), text);
}

void Meldung(const char* title, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const QString text = formatted(format, arguments);
    va_end(arguments);
    const ArrowCursor arrow;
    QVX_QT_MessageBox::warning(QApplication::activeWindow(), QString::fromLocal8Bit(title), text, ok);
}

void Printf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const QString text = formatted(format, arguments);
    va_end(arguments);
    const ArrowCursor arrow;
    QVX_QT_MessageBox::information(QApplication::activeWindow(), QString(), text, ok);
}

void Fehler(WId owner, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const QString text = formatted(format, arguments);
    va_end(arguments);
    const auto parent = centred_on(owner);
    qvx_qt_errorMessage(parent.get(), text, true);
}

void Fehler(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const QString text = formatted(format, arguments);
    va_end(arguments);
    qvx_qt_errorMessage(text, true);
}

// For a finished text: a percent sign in it is shown as it is, where Fehler would read it as a
// format.
void qvx_t_errorText(const QString& text) {
    qvx_qt_errorMessage(text, true);
}

void ErrorCanNotExecute(const QString& name) {
    qvx_qt_errorCanNotExecute(name, true);
}

void ErrorCanNotExecute(const char* name) {
    ErrorCanNotExecute(QString::fromLocal8Bit(name));
}

void ErrorNotExist(const QString& name) {
    qvx_qt_errorNotExist(name, true);
}

void ErrorNotExist(const char* name) {
    ErrorNotExist(QString::fromLocal8Bit(name));
}

void ErrorMissingDLL(const QString& name) {
    // The English texts are the keys for the translation, so changing one letter here loses the
    // translated text until the catalogue follows.
    const QString program = name.isEmpty() ? Texts::tr("Program") : name;
    qvx_qt_errorMessage(program + QLatin1Char('\n') + Texts::tr("can not be executed.") + QStringLiteral("\n\n") +
                            Texts::tr("Possibly a dll file or a ohter component is missing."),
                        true);
}
