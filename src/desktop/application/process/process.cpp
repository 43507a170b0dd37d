#include <qvx/os/process.h>
#include <qvx/qt/process.h>

namespace {

constexpr QChar quote = '"';
constexpr QChar blank = ' ';

// Appends the text from `position` up to the next double quote (or the end) to `argument`, the closing
// quote only when `keep_quote`; gives the position behind it.
int append_quoted(const QString& line, int position, bool keep_quote, QString& argument) {
    const int closing = line.indexOf(quote, position);
    const int end = closing < 0 ? line.size() : closing;
    argument += QStringView(line).mid(position, end - position);
    if (closing < 0) {
        return end;
    }
    if (keep_quote) {
        argument += quote;
    }
    return closing + 1;
}

}  // namespace

QVX_QT_Process::QVX_QT_Process(QObject* parent) : QProcess(parent) {
    setProcessChannelMode(QProcess::MergedChannels);
    connect(this, &QProcess::stateChanged, this, &QVX_QT_Process::followState);
}

// A job runner ended alone, as at an abort, left the programs it had started running on.
QVX_QT_Process::~QVX_QT_Process() {
    if (isRunning()) {
        qvx::os::kill_process_group(static_cast<pid_t>(processId()));
        waitForFinished();
    }
    // QProcess's own destructor may still report a state, which this object, half gone by then, cannot follow.
    disconnect(this, &QProcess::stateChanged, this, &QVX_QT_Process::followState);
    qvx::os::forget_process_group(static_cast<pid_t>(group_leader_));
}

// A program ended by a signal or a crash destroys nothing, so its children's groups are also ended from there;
// a child reaped is forgotten at once, since its number may then be given to another program.
void QVX_QT_Process::followState(QProcess::ProcessState state) {
    if (state == QProcess::Running) {
        group_leader_ = processId();
        qvx::os::end_process_group_with_program(static_cast<pid_t>(group_leader_));
    } else if (state == QProcess::NotRunning) {
        qvx::os::forget_process_group(static_cast<pid_t>(group_leader_));
        group_leader_ = 0;
    }
}

void QVX_QT_Process::setupChildProcess() {
    qvx::os::lead_own_process_group();
}

bool QVX_QT_Process::isRunning() const {
    return state() != QProcess::NotRunning;
}

QStringList QVX_QT_Process::toStringList(const QString& commandLine) {
    QStringList arguments;
    int position = 0;
    while (position < commandLine.size()) {
        if (commandLine[position] == blank) {
            ++position;
            continue;
        }
        QString argument;
        if (commandLine[position] == quote) {
            position = append_quoted(commandLine, position + 1, false, argument);
        }
        while (position < commandLine.size() && commandLine[position] != blank) {
            const QChar character = commandLine[position++];
            argument += character;
            if (character == quote) {
                position = append_quoted(commandLine, position, true, argument);
            }
        }
        arguments << argument;
    }
    return arguments;
}
