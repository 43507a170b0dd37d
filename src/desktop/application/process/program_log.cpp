#include <qvx/qt/program_log.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include "platform/private_file.h"

struct QVX_QT_ProgramLog::Impl {
    QFile file;
    QTextStream stream;
    bool running = false;

    void writeLine(const QString& text) {
        if (file.isOpen()) {
            // One piece, so that the stream writes the line and its end at once: a line longer than its buffer
            // would otherwise go out without its end, and another run logging at once would write between.
            stream << text + '\n';
            stream.flush();
        }
    }
};

namespace {

QString now() {
    return QDateTime::currentDateTime().toString(Qt::TextDate);
}

}  // namespace

QVX_QT_ProgramLog::QVX_QT_ProgramLog(const QString& fileName) : impl_(std::make_unique<Impl>()) {
    impl_->file.setFileName(QString("%1/%2").arg(QDir::tempPath(), fileName));
}

QVX_QT_ProgramLog::~QVX_QT_ProgramLog() {
    endLog();
}

void QVX_QT_ProgramLog::startLog() {
    if (impl_->file.isOpen()) {
        impl_->file.close();
    }
    impl_->running = true;
    if (qvx::qt::platform::open_emptied_without_links(impl_->file, impl_->file.fileName())) {
        impl_->stream.setDevice(&impl_->file);
    }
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
    impl_->stream.setDevice(nullptr);
    impl_->file.close();
}
