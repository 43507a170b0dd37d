#pragma once
// A QSignalMapper with an object name that maps actions to ids.

#include <QSignalMapper>

class QAction;

class QVX_QT_SignalMapper : public QSignalMapper {
    Q_OBJECT

  public:
    QVX_QT_SignalMapper(QObject* parent, const char* name);
    /// Triggering `action` emits mappedInt(id).
    void addAction(QAction* action, int id);
};
