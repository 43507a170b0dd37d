#pragma once
// The library's push button, which reports right clicks, and the factories of the standard small buttons.

#include <QPushButton>

class QVX_QT_PushButton : public QPushButton {
    Q_OBJECT

  public:
    QVX_QT_PushButton(const QIcon& icon, const QString& text, QWidget* parent, const char* name);
    QVX_QT_PushButton(const QString& text, QWidget* parent, const char* name);
    QVX_QT_PushButton(QWidget* parent, const char* name);

    /// Flat square icon buttons with the tool tips "Browse...", "New..." and "Properties...".
    static QVX_QT_PushButton* browseButton(QWidget* parent, const char* name);
    static QVX_QT_PushButton* newButton(QWidget* parent, const char* name);
    /// With `with_text` the text button "New", else the icon button.
    static QVX_QT_PushButton* newButton(QWidget* parent, bool with_text, const char* name);
    static QVX_QT_PushButton* propertiesButton(QWidget* parent, const char* name);
    /// The text button "Delete", tool tip "Delete...".
    static QVX_QT_PushButton* deleteButton(QWidget* parent, const char* name);
    static QVX_QT_PushButton* iconButton(const char* const* xpm, const QString& tool_tip, QWidget* parent,
                                         const char* name);
    /// A flat button for the status bar, as high as its labels.
    static QVX_QT_PushButton* newStatusButton(QWidget* parent, const char* name);

  signals:
    void contextMenuRequested(const QPoint& position);

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void init(const char* name);
};
