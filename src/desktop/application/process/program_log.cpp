#include <qvx/qt/file_names.h>
#include <qvx/qt/program_log.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextCodec>

#include "platform/private_file.h"

struct QVX_QT_ProgramLog::Impl {
    QFile file;
    // The last line went out only in part, as on a full disk, and left no line end behind it.
    bool cut = false;
    bool running = false;

    void writeLine(const QString& text) {
        if (!file.isOpen()) {
            return;
        }
        // The line and its end go out in one unbuffered write: runs logging at once keep their lines whole, however
        // long, and what a full disk refused is dropped, never written later in front of another line.
        QByteArray bytes = QTextCodec::codecForLocale()->fromUnicode(text + '\n');
        if (cut) {
            bytes.prepend('\n');
        }
        const qint64 written = file.write(bytes);
        if (written > 0) {
            cut = written < bytes.size();
        }
    }
};

namespace {

QString now() {
    return QDateTime::currentDateTime().toString(Qt::TextDate);
}

}  // namespace

QVX_QT_ProgramLog::QVX_QT_ProgramLog(const QString& fileName) : impl_(std::make_unique<Impl>()) {
    impl_->file.setFileName(QString("%1/%2").arg(qvx_qt_temporaryFolder(), fileName));
}

QVX_QT_ProgramLog::~QVX_QT_ProgramLog() {
    endLog();
}

void QVX_QT_ProgramLog::startLog() {
    if (impl_->file.isOpen()) {
        impl_->file.close();
    }
    impl_->running = true;
    impl_->cut = false;
    qvx::qt::platform::open_emptied_without_links(impl_->file, impl_->file.fileName(), QIODevice::Unbuffered);
    impl_->writeLine(QString("**** Starting log at %1 ****").arg(now()));
}

void QVX_QT_ProgramLog::writeLog(const QString& text) {
    if (impl_->running) {
        impl_->writeLine(text);
    }
}

void QVX_QT_ProgramLog::endLog() {
    if (!impl_->running) {
        return;
    }
    impl_->running = false;
    impl_->writeLine(QString("**** Ending log at %1 ****").arg(now()));
    impl_->file.close();
}
