#include <qvx/qt/plain_file.h>
#include <qvx/t/job_control.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <system_error>

#include "qvx/os/file_lock.h"

QVX_T_JobControl::QVX_T_JobControl(const QString& name) {
    const QFileInfo project(name);
    file_ = project.dir().filePath(project.completeBaseName() + QStringLiteral(".job"));
}

bool QVX_T_JobControl::isJobRunning() const {
    try {
        return qvx::os::FileLock::is_held(file_.toStdString());
    } catch (const std::system_error&) {
        // A job-control file that is there but whose lock cannot be probed may be held by a calculation, so
        // that the results are read only once it is known to have ended.
        return QFileInfo::exists(file_);
    }
}

QString QVX_T_JobControl::readJobControl(const QString& name, bool absolute) {
    // Read only where the name leads to a plain file: a named pipe would wait for a writer, a device never end.
    QFile file;
    if (!qvx_qt_openPlainFile(file, name)) return {};
    const QDir folder = QFileInfo(name).absoluteDir();
    QStringList names;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.isEmpty()) continue;
        names << (absolute ? QDir::cleanPath(folder.absoluteFilePath(line)) : line);
    }
    return names.join(QLatin1Char(';'));
}
