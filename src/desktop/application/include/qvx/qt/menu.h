#pragma once
// A menu whose entries carry integer ids and report the chosen one by signalTriggeredId.

#include <QActionGroup>
#include <QMenu>

class QSignalMapper;
class QVX_QT_Action;

class QVX_QT_Menu : public QMenu {
    Q_OBJECT

  public:
    QVX_QT_Menu(const QString& title, QWidget* parent, const char* name);
    QVX_QT_Menu(QWidget* parent, const char* name);

    /// Appends an entry with `id`; choosing it emits signalTriggeredId(id) besides Qt's own signals.
    QVX_QT_Action* addActionId(const QIcon& icon, const QString& text, int id);
    QVX_QT_Action* addActionId(const QString& text, int id);
    /// The entry of `id`, or null.
    QVX_QT_Action* actionId(int id) const;

    /// Runs the menu at `position` (or where it is) and answers the id entry chosen; null when the menu was
    /// dismissed or another kind of entry was chosen.
    QVX_QT_Action* exec(const QPoint& position, QAction* at = nullptr);
    QVX_QT_Action* exec();

  signals:
    void signalTriggeredId(int id);

  private:
    QVX_QT_Action* add_with_id(QVX_QT_Action* action, int id);

    QSignalMapper* id_mapper_ = nullptr;
};

namespace qvx::qt {

/// Shows `menu`, made on the heap, at `position` until an entry is chosen or it is dismissed, and deletes it.
/// Another handler, or that of the entry chosen, may delete the window under the menu while it shows: the menu
/// then closes, and goes once its entry's handler has returned. The menu leaves its parent while it shows.
void runPopup(QMenu* menu, const QPoint& position);

/// The same for a `menu` its parent keeps to show again: it goes back to its parent afterwards, and is deleted only
/// where the parent has gone meanwhile. A menu that shows without a parent is kept by its caller. Answers the entry
/// chosen; none where the menu was dismissed or its parent has gone.
QAction* runKeptPopup(QMenu* menu, const QPoint& position);

}  // namespace qvx::qt

/// A QActionGroup with an object name.
class QVX_QT_ActionGroup : public QActionGroup {
    Q_OBJECT

  public:
    QVX_QT_ActionGroup(QObject* parent, const char* name);
};
