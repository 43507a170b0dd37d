#pragma once
// Which multiplexer the shared command set routes through: that of the main window or dialog that made it.

class QObject;
class QVX_QT_Multiplexer;
struct QMetaObject;

QVX_QT_Multiplexer* commandMultiplexer();
void setCommandMultiplexer(QVX_QT_Multiplexer* multiplexer);

/// Routes `signal` of `sender` to `slot` of the current object of the class of `target`, unless that class
/// has no such slot: a command whose slot is not there stays inert instead of warning at every activation.
void routeCommand(QVX_QT_Multiplexer* multiplexer, QObject* sender, const char* signal, const char* slot,
                  const QMetaObject& target);
