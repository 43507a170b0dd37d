/*
 * Reads the process's arguments, or a run string, into settings and file names, and writes
 * arguments back as a run string for another instance. Both parse calls fill one argument list and
 * walk it once, switches going to read_switch and the rest to the files. hasArg searches that same
 * list afresh, so it also finds switches that parsing gives no meaning. Arguments added later join
 * the list, but change no parsed setting except the current folder set by addCurrentDir.
 */
#include <qvx/assert/smart_assert.h>
#include <qvx/qt/application.h>
#include <qvx/qt/command_line.h>
#include <qvx/qt/file_names.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <optional>

#include "files/names.h"

namespace {

constexpr int highest_instance_switch = 4;

// Fetched once and then kept. While no application object exists the list stays empty and the next
// call tries again.
QStringList& process_arguments() {
    static QStringList arguments;
    if (arguments.isEmpty() && QCoreApplication::instance() != nullptr) {
        arguments = QCoreApplication::arguments();
    }
    return arguments;
}

// As written on Windows every absolute path would be a switch; a "/" argument is a file name when it
// exists or looks like a path.
bool is_switch(const QString& argument) {
    if (argument.startsWith('-')) {
        return true;
    }
    if (!argument.startsWith('/')) {
        return false;
    }
    // A second slash ahead of the first ":" or "=" marks a path: in "/home/a:b" it stands at 5 and
    // the colon at 7. In "/cwd:/tmp" the colon at 4 comes first, so that is a switch.
    const int second_slash = argument.indexOf('/', 1);
    int separator = argument.indexOf(':');
    const int equals = argument.indexOf('=');
    if (separator < 0 || (equals >= 0 && equals < separator)) {
        separator = equals;
    }
    const bool looks_like_path = second_slash > 0 && (separator < 0 || second_slash < separator);
    return !looks_like_path && !QFileInfo::exists(argument);
}

struct Switch {
    QString name;
    QString value;
};

// Drops the leading "-" or "/" and cuts at the separator: "-instance:2" gives "instance" and "2".
// Without a separator the value is empty, which callers read as no value given.
Switch split_switch(const QString& argument) {
    int separator = argument.indexOf(':');
    if (separator < 0) {
        separator = argument.indexOf('=');
    }
    if (separator < 0) {
        return {argument.mid(1), QString()};
    }
    QString value = argument.mid(separator + 1);
    // Takes off the quotes that addArgument puts around a value with blanks; tokens_of leaves them
    // in place.
    if (value.startsWith('"')) {
        value = value.mid(1, value.size() - 2);
    }
    return {argument.mid(1, separator - 1), value};
}

// Text that is no number, or one beyond the range of int, gives 0.
int number_of(const QString& text) {
    return text.toInt();
}

// The suite folder written directly behind "-s": a drive, or a path beginning with "\", "/" or ".".
std::optional<QString> joined_suite_folder(const QString& argument) {
    // "-s" and at least two more characters, as in "-sC:".
    constexpr int shortest = 4;
    if (argument.size() < shortest) {
        return std::nullopt;
    }
    int at = 2;
    if (argument[at] == '"') {
        ++at;
    }
    if (at >= argument.size()) {
        return std::nullopt;
    }
    const QChar first = argument[at];
    // One letter and a colon make a drive, so "-sC:\Suite" gives "C:\Suite", while "-suite:x" is
    // no folder because "i" follows the "u".
    const bool drive = first.isLetter() && at + 1 < argument.size() && argument[at + 1] == ':';
    if (!drive && first != '\\' && first != '/' && first != '.') {
        return std::nullopt;
    }
    QString folder = argument.mid(at);
    if (folder.endsWith('"')) {
        folder.chop(1);
    }
    return folder;
}

// Splits at blanks outside quotes. A token that begins with a quote loses its quotes; one with
// quotes further in keeps them, so -cwd:"C:\My Files" stays a single token for split_switch to
// take apart.
QStringList tokens_of(const QString& text) {
    QStringList tokens;
    int at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        if (text[at] == '"') {
            const int closing = text.indexOf('"', at + 1);
            tokens << (closing < 0 ? text.mid(at + 1) : text.mid(at + 1, closing - at - 1));
            at = closing < 0 ? text.size() : closing + 1;
            continue;
        }
        const int start = at;
        bool unclosed = false;
        while (at < text.size() && text[at] != ' ') {
            if (text[at] != '"') {
                ++at;
                continue;
            }
            const int closing = text.indexOf('"', at + 1);
            if (closing < 0) {
                unclosed = true;
                break;
            }
            // The token ends with the closing quote; what follows starts the next one.
            at = closing + 1;
            break;
        }
        // With no closing quote, the token is tried again one character further on, until the
        // quote itself comes first and takes the rest: ab"c d gives the one token c d.
        if (unclosed) {
            at = start + 1;
            continue;
        }
        tokens << text.mid(start, at - start);
    }
    // An empty pair of quotes leaves no argument behind.
    tokens.removeAll(QString());
    return tokens;
}

QString recent_file(int index) {
    // The cast gives null where there is no application, or one of another class, and then there
    // are no recent files.
    auto* application = dynamic_cast<QVX_QT_Application*>(QCoreApplication::instance());
    return application == nullptr ? QString() : application->getRecentFile(index);
}

// Text that ends with a quote is left alone, since addArgument has already quoted its value; a
// second pair around -cwd:"C:\My Files" would break it up.
QString quoted_when_blank(const QString& text) {
    return text.contains(' ') && !text.endsWith('"') ? "\"" + text + "\"" : text;
}

// Whether the run string made of `argument` reads back as that one argument, with the switch value `value`
// when one is given. The run string has no escape, so a double quote inside a name or a value, or blanks in
// both, would reach the running instance as other arguments.
bool carried_whole(const QString& argument, const QString& value) {
    // With blanks in both, -my n:"a b" is not quoted as a whole and would read back as -my and
    // n:"a b", so it is refused.
    if (tokens_of(quoted_when_blank(argument)) != QStringList{argument}) {
        return false;
    }
    // The name must not shift the cut: name "a:b" with value "c" makes "-a:b:c", whose value reads
    // back as "b:c".
    return value.isEmpty() || split_switch(argument).value == value;
}

// The file of `extension` named after `input`, beside it as the system names it: a "\" of an existing file's name is
// a character of it.
QString named_after(const QString& input, const char* extension) {
    return qvx_qt_changeExtension(input, extension, qvx::qt::files::backslash_of(input));
}

}  // namespace

struct QVX_QT_CommandLine::Private {
    int instance = 0;
    // 0 without the switch, 1 for a bare "-test", else the number given with it.
    int test_state = 0;
    QString suite_folder;
    QString current_folder;
    QStringList files;
    // Without the program's name, but with the values that follow their switches as separate
    // arguments.
    QStringList arguments;
    QStringList value_switches;
};

QVX_QT_CommandLine::QVX_QT_CommandLine(int) : d_(std::make_unique<Private>()) {
    process_arguments();
}

QVX_QT_CommandLine::~QVX_QT_CommandLine() = default;

bool QVX_QT_CommandLine::parse(const QStringList* valueSwitches) {
    if (QCoreApplication::instance() == nullptr) {
        qvx::smartassert::SmartAssert("qApp").setFileContext("lib/qt/src/cmdline", 271);
        return false;
    }
    // The first argument is the program itself, which getExeName reads from the full list. A run
    // string has no such entry, so the other parse skips nothing.
    d_->arguments = process_arguments().mid(1);
    parse_arguments(valueSwitches);
    return true;
}

bool QVX_QT_CommandLine::parse(const QString& runString, const QStringList* valueSwitches) {
    d_->arguments = tokens_of(runString);
    parse_arguments(valueSwitches);
    return true;
}

namespace {

// "+" and "++" stand for the most recent files; anything else is a file name.
void read_file_name(QStringList& files, const QString& argument) {
    if (argument != "+" && argument != "++") {
        files << argument;
        return;
    }
    // The length picks the entry: "+" is recent file 0, "++" is 1. A missing entry adds no file.
    const QString file = recent_file(argument.size() - 1);
    if (!file.isEmpty()) {
        files << file;
    }
}

}  // namespace

// Takes the switch at `index`, and the following argument when the switch takes it as its value (then
// `index` moves on to it). False when parsing ends here: a value switch without its value.
bool QVX_QT_CommandLine::read_switch(int& index) {
    const QStringList& arguments = d_->arguments;
    const QString& argument = arguments[index];
    const Switch found = split_switch(argument);
    const QString name = found.name.toLower();
    // A lone "-" has no name and is passed over.
    if (name.isEmpty()) {
        return true;
    }
    // "-1" to "-4" choose the instance directly; higher numbers need "-instance:5".
    if (name.size() == 1 && name[0] >= '1' && name[0] <= QChar('0' + highest_instance_switch) &&
        found.value.isEmpty()) {
        d_->instance = name[0].digitValue();
    } else if (name == "test") {
        d_->test_state = found.value.isEmpty() ? 1 : number_of(found.value);
    } else if (const auto folder = name.startsWith('s') ? joined_suite_folder(argument) : std::nullopt) {
        // Has to come before the branch for values: split_switch cuts "-sC:\Suite" at the drive's
        // colon into "sC" and "\Suite", and the folder would be lost.
        d_->suite_folder = *folder;
    } else if (!found.value.isEmpty()) {
        if (name == "s") {
            d_->suite_folder = found.value;
        } else if (name == "instance") {
            d_->instance = number_of(found.value);
        } else if (name == "cwd") {
            d_->current_folder = found.value;
        }
    } else if (name == "stylesheet" || d_->value_switches.contains(name, Qt::CaseInsensitive)) {
        // The next argument is the switch's value, never a file name.
        if (index + 1 >= arguments.size()) {
            return false;
        }
        // "stylesheet" takes whatever follows, even what looks like a switch. A registered switch
        // leaves a following switch to be read by itself. The value is only skipped here; hasArg
        // looks up that of a registered switch.
        if (name == "stylesheet" || !is_switch(arguments[index + 1])) {
            ++index;
        }
    }
    return true;
}

void QVX_QT_CommandLine::parse_arguments(const QStringList* valueSwitches) {
    // Null keeps the value switches of an earlier parse.
    if (valueSwitches != nullptr) {
        d_->value_switches = *valueSwitches;
    }
    // Only the files start anew; instance, test state and folders keep their earlier values until
    // a switch replaces them.
    d_->files.clear();
    for (int index = 0; index < d_->arguments.size(); ++index) {
        if (!is_switch(d_->arguments[index])) {
            read_file_name(d_->files, d_->arguments[index]);
        } else if (!read_switch(index)) {
            return;
        }
    }
}

int QVX_QT_CommandLine::getFileNameCount() const {
    return d_->files.size();
}

QString QVX_QT_CommandLine::getFileName() const {
    return getFileName(0);
}

QString QVX_QT_CommandLine::getFileName(int index) const {
    // Files are kept as given and get the system's separators on the way out; an index out of
    // range gives a null string.
    return index >= 0 && index < d_->files.size() ? QDir::toNativeSeparators(d_->files[index]) : QString();
}

bool QVX_QT_CommandLine::getFileName(QString& name) const {
    return getFileName(name, 0);
}

bool QVX_QT_CommandLine::getFileName(QString& name, int index) const {
    // On failure `name` keeps what it held.
    if (index < 0 || index >= d_->files.size()) {
        return false;
    }
    name = getFileName(index);
    return true;
}

QString QVX_QT_CommandLine::getInputFile() const {
    return getFileName(0);
}

QString QVX_QT_CommandLine::getHashFile() const {
    return d_->files.isEmpty() ? QString() : named_after(getFileName(0), "###");
}

QString QVX_QT_CommandLine::getListFile() const {
    return d_->files.isEmpty() ? QString() : named_after(getFileName(0), "lst");
}

QString QVX_QT_CommandLine::getProtocolFile() const {
    return d_->files.isEmpty() ? QString() : named_after(getFileName(0), "prt");
}

QString QVX_QT_CommandLine::getQdbaseFile() const {
    if (d_->files.isEmpty()) {
        return QString();
    }
    // A second file, where given, names the database; otherwise the first does.
    return named_after(getFileName(d_->files.size() >= 2 ? 1 : 0), "qdb");
}

QString QVX_QT_CommandLine::getCurrentDir() const {
    return QDir::toNativeSeparators(d_->current_folder);
}

QString QVX_QT_CommandLine::getQuorvex() const {
    return QDir::toNativeSeparators(d_->suite_folder);
}

int QVX_QT_CommandLine::getInstance() const {
    return d_->instance;
}

int QVX_QT_CommandLine::getTestState() const {
    return d_->test_state;
}

int QVX_QT_CommandLine::getArgCount() const {
    return d_->arguments.size();
}

QString QVX_QT_CommandLine::getExeName() const {
    const QStringList& arguments = process_arguments();
    return arguments.isEmpty() ? QString() : arguments.front();
}

bool QVX_QT_CommandLine::hasArg(const QString& name) const {
    QString ignored;
    return hasArg(name, ignored, nullptr);
}

// `name` comes without its dash and in either case. The first match decides, and `value` is
// written only when there is one.
bool QVX_QT_CommandLine::hasArg(const QString& name, QString& value, const QStringList* valueSwitches) const {
    const QStringList& arguments = d_->arguments;
    for (int index = 0; index < arguments.size(); ++index) {
        if (!is_switch(arguments[index])) {
            continue;
        }
        const Switch found = split_switch(arguments[index]);
        if (found.name.compare(name, Qt::CaseInsensitive) != 0) {
            continue;
        }
        value = found.value;
        // A list passed in replaces the one from parsing and is not added to it.
        const QStringList& registered = valueSwitches != nullptr ? *valueSwitches : d_->value_switches;
        if (value.isEmpty() && registered.contains(name, Qt::CaseInsensitive) && index + 1 < arguments.size() &&
            !is_switch(arguments[index + 1])) {
            value = arguments[index + 1];
        }
        return true;
    }
    return false;
}

bool QVX_QT_CommandLine::addArgument(const QString& name) {
    return addArgument(name, QString());
}

bool QVX_QT_CommandLine::addArgument(const QString& name, const QString& value) {
    if (name.isEmpty()) {
        return false;
    }
    // A name that brings its own "-" or "/" keeps it.
    QString argument = name.startsWith('-') || name.startsWith('/') ? name : "-" + name;
    if (!value.isEmpty()) {
        argument += ":" + (value.contains(' ') ? "\"" + value + "\"" : value);
    }
    // Checked before anything is stored, so a refused argument leaves the list as it was.
    if (!carried_whole(argument, value)) {
        return false;
    }
    d_->arguments << argument;
    return true;
}

bool QVX_QT_CommandLine::addFilename(const QString& name) {
    if (name.isEmpty()) {
        return false;
    }
    // Joins the files only, so getRunstring does not carry it.
    d_->files << name;
    return true;
}

bool QVX_QT_CommandLine::addCurrentDir(const QString& folder) {
    // The folder is set even where its argument is refused; the result tells only whether the run
    // string will carry it.
    d_->current_folder = folder.isEmpty() ? QDir::currentPath() : folder;
    return addArgument("cwd", d_->current_folder);
}

// Made to be read by tokens_of: an argument with blanks, such as my file.dat, is put in quotes as
// a whole.
QString QVX_QT_CommandLine::getRunstring() const {
    QStringList parts;
    for (const QString& argument : d_->arguments) {
        parts << quoted_when_blank(argument);
    }
    return parts.join(' ');
}
