/*
 * Measures the milliseconds between a start and a stop and reports them as one line to the debug
 * output, a message box and a text edit, as far as each is set. Both marks are readings of one
 * clock that runs from construction, so start() only moves the first mark and can be called again.
 * The destructor stops once more, so it reports too, even after an earlier stop.
 */
#include <qvx/qt/message_box.h>
#include <qvx/qt/text_edit.h>
#include <qvx/qt/time_clock.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QtDebug>

struct QVX_QT_TimeClock::Impl {
    // Start and stop are kept as times on one monotonic clock, which runs on over midnight.
    QElapsedTimer clock;
    qint64 started = 0;
    qint64 stopped = 0;
    bool debugOutput = true;
    bool messageBoxOutput = false;
    QString outputText = "needed time:";
    // Turns null when the text edit is destroyed first, and stop() then skips it.
    QPointer<QVX_QT_TextEdit> textEdit;
};

QVX_QT_TimeClock::QVX_QT_TimeClock() : impl_(std::make_unique<Impl>()) {
    impl_->clock.start();
}

QVX_QT_TimeClock::QVX_QT_TimeClock(bool debugOutput, bool messageBoxOutput, const QString& outputText,
                                   QVX_QT_TextEdit* textEdit)
    : QVX_QT_TimeClock() {
    impl_->debugOutput = debugOutput;
    impl_->messageBoxOutput = messageBoxOutput;
    impl_->outputText = outputText;
    impl_->textEdit = textEdit;
}

QVX_QT_TimeClock::~QVX_QT_TimeClock() {
    stop();
}

void QVX_QT_TimeClock::start() {
    impl_->started = impl_->clock.elapsed();
}

void QVX_QT_TimeClock::stop(const QString& text) {
    // Read before any output, so the time a message box stays open is not counted.
    impl_->stopped = impl_->clock.elapsed();
    const QString line = QString("%1 %2").arg(text).arg(msecs());
    if (impl_->debugOutput) {
        qDebug().noquote() << line;
    }
    if (impl_->messageBoxOutput) {
        QVX_QT_MessageBox::information(nullptr, "Performance check", line, QString(), QString(), QString(), 0, -1);
    }
    if (impl_->textEdit) {
        impl_->textEdit->append(line);
    }
}

void QVX_QT_TimeClock::stop() {
    stop(impl_->outputText);
}

int QVX_QT_TimeClock::msecs() const {
    return static_cast<int>(impl_->stopped - impl_->started);
}

int QVX_QT_TimeClock::secs() const {
    // Whole seconds, the rest cut off: 1999 ms gives 1.
    return msecs() / 1000;
}

int QVX_QT_TimeClock::msecCurrent() const {
    return static_cast<int>(impl_->clock.elapsed() - impl_->started);
}

int QVX_QT_TimeClock::secCurrent() const {
    return msecCurrent() / 1000;
}

void QVX_QT_TimeClock::setDebugOutput(bool on) {
    impl_->debugOutput = on;
}

void QVX_QT_TimeClock::setMessageBoxOutput(bool on) {
    impl_->messageBoxOutput = on;
}

void QVX_QT_TimeClock::setOutputText(const QString& text) {
    impl_->outputText = text;
}

void QVX_QT_TimeClock::setTextEditOutput(QVX_QT_TextEdit* textEdit) {
    impl_->textEdit = textEdit;
}
