#pragma once
// A one-line status label that reports left clicks. A text wider than a third of the screen shows its start and ends
// in "…", and shows whole as the tip where the label has no tip of its own.

#include <QLabel>

class QVX_QT_StatusLabel : public QLabel {
    Q_OBJECT

  public:
    QVX_QT_StatusLabel(const QString& text, QWidget* parent, const char* name, Qt::WindowFlags flags = {});
    explicit QVX_QT_StatusLabel(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    void clicked();

  protected:
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
