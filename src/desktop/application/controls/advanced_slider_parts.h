#pragma once
// The spin boxes and the slider inside an advanced slider. Each reports the end of a user's input; the
// slider paints its filled part as a bar. Style sheets and casts know them by their class names.

#include <qvx/qt/double_spin_box.h>
#include <qvx/qt/slider.h>
#include <qvx/qt/spin_box.h>

class QVX_AdvancedSlider_Slider : public QVX_QT_Slider {
    Q_OBJECT

  public:
    /// Horizontal, named "internalSlider", at most `height_limit` high.
    QVX_AdvancedSlider_Slider(QWidget* parent, int height_limit);

    /// The filled part for that position; none while the range is empty.
    void setProgress(int position);

  public slots:
    void slotPaintProgress(int position);

  signals:
    void endOfInput();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    double progress_ = 0.0;
    int handle_width_ = 0;
};

class QVX_Advanced_SpinBox : public QVX_QT_SpinBox {
    Q_OBJECT

  public:
    explicit QVX_Advanced_SpinBox(QWidget* parent);

    /// Whether the user has typed into the box since its text was last set.
    bool isBeingTyped() const;

  signals:
    void endOfInput();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class QVX_Advanced_DoubleSpinBox : public QVX_QT_DoubleSpinBox {
    Q_OBJECT

  public:
    explicit QVX_Advanced_DoubleSpinBox(QWidget* parent);

    /// Whether the user has typed into the box since its text was last set.
    bool isBeingTyped() const;

  signals:
    void endOfInput();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
