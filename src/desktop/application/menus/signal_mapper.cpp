/*
 * Ties actions to integer ids: once added, a triggered action makes QSignalMapper emit its mapped
 * signals with that id.
 */
#include <qvx/qt/signal_mapper.h>

#include <QAction>

QVX_QT_SignalMapper::QVX_QT_SignalMapper(QObject* parent, const char* name) : QSignalMapper(parent) {
    setObjectName(QString::fromUtf8(name));
}

void QVX_QT_SignalMapper::addAction(QAction* action, int id) {
    setMapping(action, id);
    connect(action, &QAction::triggered, this, qOverload<>(&QSignalMapper::map));
}
