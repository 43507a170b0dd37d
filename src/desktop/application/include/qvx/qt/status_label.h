#pragma once
// A one-line status label that reports left clicks.

#include <QLabel>

class QVX_QT_StatusLabel : public QLabel {
    Q_OBJECT

  public:
    QVX_QT_StatusLabel(const QString& text, QWidget* parent, const char* name, Qt::WindowFlags flags = {});
    explicit QVX_QT_StatusLabel(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
