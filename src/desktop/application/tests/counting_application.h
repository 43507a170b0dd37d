#pragma once
// An application that counts the native events it is asked to filter, as a derived application would.

#include <qvx/qt/application.h>

#include <QAbstractEventDispatcher>

class CountingApplication : public QVX_QT_Application {
  public:
    using QVX_QT_Application::QVX_QT_Application;

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override {
        ++filtered;
        return QVX_QT_Application::nativeEventFilter(eventType, message, result);
    }

    /// How many filters a native event passes, as the event loop hands it on.
    static bool dispatch_native_event() {
        long result = 0;
        return QAbstractEventDispatcher::instance()->filterNativeEvent("test", nullptr, &result);
    }

    int filtered = 0;
};
