#pragma once
// A web address that looks and acts like a link: underlined under the mouse, opened by a click.

#include <QLabel>

class QVX_QT_WWWLabel : public QLabel {
    Q_OBJECT

  public:
    QVX_QT_WWWLabel(const QString& text, QWidget* parent, const char* name);

  protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    /// The role it goes back to when the mouse leaves.
    QPalette::ColorRole saved_role_;
};
