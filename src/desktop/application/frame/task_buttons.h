#pragma once
// The task bar's buttons: one for each sub-window, and one for each dock widget.

#include <qvx/qt/tool_button.h>

#include <QPointer>

class QFontMetrics;
class QVX_QT_TaskBar;

namespace qvx::qt::frame {

/// The task bar of `window`, null when it has none (yet).
QVX_QT_TaskBar* task_bar_of(const QWidget* window);

/// What a task button shows of `full_text` in `width` pixels, `margin` of which go to the icon and the edge:
/// the part after the last "/" or "\" (or after a drive "C:"), shortened with "..." until it fits; "..." at
/// the least, however narrow the button.
QString task_button_text(const QString& full_text, const QFontMetrics& metrics, int width, int margin);

class TaskButton : public QVX_QT_ToolButton {
    Q_OBJECT

  public:
    TaskButton(const QIcon& icon, const QString& text, QWidget* target, QVX_QT_TaskBar* parent, const char* name);

    /// The sub-window's title or the document's path, shown shortened.
    QString full_text;
    /// The widget the button stands for; null once it is gone.
    QPointer<QWidget> target;

  protected slots:
    void slotCopyPath();
    void slotOpenFolder();
    void slotActivate();
    void slotClose();
    void slotCloseAll();
    void slotCloseAllButThis();
    void slotCloseAllRight();
    void slotCloseAllLeft();
    void slotContextMenu(const QPoint& pos);

    /// As wide as the bar's minimum, whatever the button shows: the shown text follows the width, so a
    /// width that followed the text would grow a little with each paint.
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    /// The task buttons of this one's bar, in child order.
    QList<TaskButton*> siblings() const;
    /// Closes the sub-windows of those buttons whose documents agree.
    static void closeSubWindows(const QList<TaskButton*>& buttons);
};

class DockButton : public QVX_QT_ToolButton {
    Q_OBJECT

  public:
    DockButton(const QIcon& icon, QWidget* target, QVX_QT_TaskBar* parent, const char* name);

    QPointer<QWidget> target;

  protected slots:
    /// Shows the target when it is hidden, else hides it.
    void slotActivate();
    void slotShow(bool bShow);
};

}  // namespace qvx::qt::frame
