#pragma once
// The set-up and tear-down of a module hosted inside another program, run once, with the module's own
// settings, and ended with the last window.

#include <QObject>
#include <memory>

class QVX_QT_MainWindow;

/// A module derives from it and puts its set-up into doInitialize and its tear-down into doTerminate. While
/// they run, the application's settings are the module's own (unless the module runs as a program of its
/// own, or its settings name is the program's).
class QVX_QT_Init : public QObject {
    Q_OBJECT

  public:
    /// Support flags: the module runs as a program of its own (no settings switch); a flag only reported;
    /// the main window's task bar hidden and the module ended with that window.
    enum SupportFlags { exe = 0x1, zpd = 0x2, endWithWindow = 0x20 };

    explicit QVX_QT_Init(const QString& settingsName = QString());
    ~QVX_QT_Init() override;

    /// Records the window (or the application's main window when none is recorded yet) and, the first time,
    /// runs doInitialize with the module's settings installed. Needs the library's application object.
    void initialize(int supportFlags, QVX_QT_MainWindow* mainWindow = nullptr);
    /// Runs doTerminate with the module's settings installed, and drops them.
    void terminate();

    bool isInitialized() const;
    /// The window recorded, else the application's main window.
    QVX_QT_MainWindow* mainWindow() const;
    int supportFlag() const;
    bool exeSupport() const;
    bool zpdSupport() const;

  public slots:
    void slotLastWindowClosed();

  protected:
    virtual void doInitialize() {}
    virtual void doTerminate() {}

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
