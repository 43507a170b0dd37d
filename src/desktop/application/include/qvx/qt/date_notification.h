#pragma once
// Edits the date line of a page layout: the date of calculation, today's or a date the user types. Every
// change goes straight into the layout.

#include <QWidget>
#include <memory>

class QVX_QT_PageLayout;

class QVX_QT_DateNotification : public QWidget {
    Q_OBJECT

  public:
    QVX_QT_DateNotification(QWidget* parent, const char* name);
    ~QVX_QT_DateNotification() override;

    /// Shows the layout's date line; not owned.
    void setPageLayout(QVX_QT_PageLayout* layout);
    /// Enables the group, which starts disabled.
    void setEnabled(bool enabled);

  public slots:
    void slotDateNotificationToggled(bool checked);
    void slotDateNotificationChanged();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
