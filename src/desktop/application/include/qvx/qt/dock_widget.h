#pragma once
// The dock widget of the main windows, with a compact title bar of its own: an icon, the title, room for
// widgets of the program, a float button and a close button.

#include <QDockWidget>
#include <QPixmap>
#include <memory>

class QVX_QT_DockWidget : public QDockWidget {
    Q_OBJECT

  public:
    QVX_QT_DockWidget(const QPixmap& icon, const QString& title, QWidget* parent = nullptr, const char* name = nullptr,
                      Qt::WindowFlags flags = {});
    QVX_QT_DockWidget(const QString& title, QWidget* parent = nullptr, const char* name = nullptr,
                      Qt::WindowFlags flags = {});
    explicit QVX_QT_DockWidget(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~QVX_QT_DockWidget() override;

    /// Installs the compact title bar made of the stored icon and title; until then Qt's own title bar shows.
    void init();
    /// Installs a compact title bar of this icon and title; the stored ones stay.
    void init(const QPixmap& icon, const QString& title);

    /// Store the icon or title, and show it in the compact title bar when there is one.
    void setIcon(const QPixmap& icon);
    void setTitle(const QString& title);
    /// Puts `widget` into the title bar behind the title; each later one goes before those put in earlier.
    /// Nothing happens before init().
    void addIntoTitleWidget(QWidget* widget, Qt::AlignmentFlag alignment);

  public slots:
    /// Floats a docked widget, docks a floating one.
    void slot_toggleTopLevel();

  private slots:
    void slot_manageTopLevel();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
