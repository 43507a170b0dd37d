#pragma once
// The warnings that the code under test writes through Qt's message handler.

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The warnings written while it lives; one at a time.
class WarningCatcher {
  public:
    WarningCatcher() : previous_(qInstallMessageHandler(&WarningCatcher::keep)) { texts().clear(); }
    ~WarningCatcher() { qInstallMessageHandler(previous_); }
    WarningCatcher(const WarningCatcher&) = delete;
    WarningCatcher& operator=(const WarningCatcher&) = delete;

    static QStringList& texts() {
        static QStringList kept;
        return kept;
    }

  private:
    static void keep(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg) {
            texts() << text;
        }
    }
    QtMessageHandler previous_;
};
