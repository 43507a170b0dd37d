#pragma once
// The library's tool button, with an optional drop-down list whose clicked entry it reports by position,
// and the factories of the standard auto-raise buttons.

#include <QToolButton>

class QListWidgetItem;

class QVX_QT_ToolButton : public QToolButton {
    Q_OBJECT

  public:
    QVX_QT_ToolButton(const QIcon& icon, const QString& tool_tip, QWidget* parent, const char* name);
    QVX_QT_ToolButton(QWidget* parent, const char* name);
    QVX_QT_ToolButton(Qt::ArrowType arrow, QWidget* parent, const char* name);

    /// Gives the button a drop-down menu ("undo_menu") that announces itself with signalDropDown.
    void setWidthDropDownList();
    /// Fills the drop-down with `entries` in a list ("undo_list"); nothing without a drop-down. The second
    /// text is not used.
    void showDropDownList(const QStringList& entries, const QString& unused = QString());

    static QVX_QT_ToolButton* browseButton(QWidget* parent, const char* name);
    static QVX_QT_ToolButton* newButton(QWidget* parent, const char* name);
    static QVX_QT_ToolButton* propertiesButton(QWidget* parent, const char* name);
    /// "System Visualisation...".
    static QVX_QT_ToolButton* aniButton(QWidget* parent, const char* name);
    static QVX_QT_ToolButton* iconButton(const QIcon& icon, const QString& text, QWidget* parent, const char* name);

  public slots:
    /// Reports the entry's 1-based position and closes the drop-down.
    void slotClicked(QListWidgetItem* item);

  signals:
    void signalDropDown();
    void signalClicked(int position);
};
