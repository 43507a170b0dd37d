#pragma once
// The parts of the dock widget's compact title bar.

#include <QAbstractButton>
#include <QPixmap>

class QHBoxLayout;
class QLabel;
class QDockWidget;

/// A small flat button of the title bar.
class QVX_QT_DockWidgetButton : public QAbstractButton {
    Q_OBJECT

  public:
    explicit QVX_QT_DockWidgetButton(QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  public slots:
    void slot_parentFloating(bool floating);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    bool floating_ = false;
};

/// The title text: bold in the window colour while the dock floats.
class TitleTextWidget : public QWidget {
    Q_OBJECT

  public:
    TitleTextWidget(const QString& text, QWidget* parent);

  public slots:
    void slot_setFloating(bool floating);
    void setTitleText(QString text);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString text_;
    bool floating_ = false;
};

class QVX_QT_DockWidgetTitle : public QWidget {
    Q_OBJECT

  public:
    QVX_QT_DockWidgetTitle(const QPixmap& icon, const QString& title, QDockWidget* dock);

    QVX_QT_DockWidgetButton* closeButton() const { return close_button_; }
    QVX_QT_DockWidgetButton* floatButton() const { return float_button_; }
    TitleTextWidget* titleText() const { return title_text_; }
    QLabel* iconLabel() const { return icon_label_; }
    /// Inserts behind the title text, before the widgets inserted earlier.
    void insertWidget(QWidget* widget, Qt::AlignmentFlag alignment);

  private:
    QVX_QT_DockWidgetButton* close_button_ = nullptr;
    QVX_QT_DockWidgetButton* float_button_ = nullptr;
    TitleTextWidget* title_text_ = nullptr;
    QHBoxLayout* layout_ = nullptr;
    int insert_index_ = 3;
    QString title_;
    QPixmap icon_;
    QLabel* icon_label_ = nullptr;
};
