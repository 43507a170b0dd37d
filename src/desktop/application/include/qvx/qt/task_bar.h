#pragma once
// The task bar along the bottom of the main window: a button for each open sub-window, pressed for the
// active one, that activates its sub-window when clicked and offers to copy the file path, open its folder or
// close sub-windows from its context menu; and buttons that show and hide dock widgets.

#include <qvx/qt/tool_bar.h>

#include <memory>

class QButtonGroup;
class QIcon;
class QMainWindow;
class QMdiSubWindow;

class QVX_QT_TaskBar : public QVX_QT_ToolBar {
    Q_OBJECT

  public:
    /// Goes into the window's bottom tool-bar area and cannot be moved.
    QVX_QT_TaskBar(QMainWindow* mainWindow, const char* name);
    ~QVX_QT_TaskBar() override;

    /// A pressed button for `w`, labelled with `text` (else w's title) and `icon` (else w's icon, else the
    /// picture of a new file); its object name is "taskbutton_" and the first 52 characters of the text.
    void addTaskButton(QWidget* w);
    void addTaskButton(QWidget* w, const QIcon& icon);
    void addTaskButton(QWidget* w, const QString& text);
    void addTaskButton(QWidget* w, const QString& text, const QIcon& icon);
    /// A button that shows and hides `w` (normally a dock widget) and follows its visibility.
    void addDockButton(QWidget* w, const QIcon& icon, const char* name);
    void addDockButton(QWidget* w, const QString& text, const QIcon& icon, const char* name);
    /// The button of `w` shows the file name of `fileName`; the tool tip stays.
    void setText(QWidget* w, const QString& fileName);
    /// Three narrow labels of the bar's height, the middle one sunken; they are not placed in the bar's row.
    void addSeparator();

    /// The width, in the bar's font, of the text that every task button makes room for.
    static int minimumButtonWidth();

  signals:
    /// For programs; the bar itself emits only signalSetActiveSubWindow.
    void signalSetActiveWindow(QWidget* w);
    void signalSetActiveSubWindow(QMdiSubWindow* w);

  public slots:
    /// Takes the button of `w` off the bar; it is deleted once control returns to the event loop, so a
    /// button may remove itself from its own slots.
    void removeTaskButton(QWidget* w);
    /// Presses the button of `w` and, for a sub-window, shows the document area and asks for its activation.
    /// Does nothing while an activation is under way; only presses the button when `w` has the keyboard focus.
    void activateTaskButton(QWidget* w);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::unique_ptr<QButtonGroup> group_;
};
