#pragma once
// An action that carries an integer id (in its data), for menus that report entries by id.

#include <QAction>

class QVX_QT_Action : public QAction {
    Q_OBJECT

  public:
    /// Icons are completed to every standard size (qvx_qt_add_missing_icon_sizes).
    QVX_QT_Action(const QIcon& icon, const QString& text, QObject* parent, const char* name);
    QVX_QT_Action(const QIcon& icon, const QString& text, const QKeySequence& shortcut, QObject* parent,
                  const char* name);
    QVX_QT_Action(const QString& text, QObject* parent, const char* name);
    QVX_QT_Action(const QString& text, const QKeySequence& shortcut, QObject* parent, const char* name);
    QVX_QT_Action(QObject* parent, const char* name);

    void setId(int id);
    /// The id; 0 when none was set.
    int getId() const;

  public slots:
    /// Triggers the action.
    void activate();
};
