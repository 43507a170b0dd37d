#pragma once
// A spin box above a slider whose filled part is drawn as a bar. The slider's integer position (the range
// value) maps to the number the user reads and types (the display value) by kind:
//   0, 1     the same number, in an integer box;
//   2        range / 10^decimals, in a double box;
//   3        a quadratic law of the factors a0, a1 (and a2 as the box's least maximum):
//            display = 2 (a0 / a1) (range / 100)^2, rounded to a multiple of 10^(d - 3), d being the whole
//            part of log10(display) (10^(d - 2) below 0.0001): 123.456 gives 123.5;
//   others   the same number, in a double box.
// Excluded values are whole numbers the user cannot settle on, in the numbers shown (an excluded 5 is 5.00 to
// 5.99 in the decimal kind): the slider and the boxes step over them in the direction of the move, a slider
// step at a time, and stay where they were when the range ends first.

#include <QWidget>
#include <memory>
#include <set>

class QVX_QT_AdvancedSlider : public QWidget {
    Q_OBJECT

  public:
    /// `width` fixes the widget's width; -1 leaves it free. The integer kinds start with the range 0 to 100.
    QVX_QT_AdvancedSlider(QWidget* parent, int kind, const char* name, int width = -1);
    QVX_QT_AdvancedSlider(QWidget* parent, int kind, const char* name, const std::set<int>& excluded);
    ~QVX_QT_AdvancedSlider() override;

    /// For the integer kinds only.
    void setRange(int minimum, int maximum, int step);
    /// For the double kinds only: the box's range, and the slider's scaled by 10^decimals. The values and
    /// the box's shown decimals stay as they are. A bound or step that is not finite, or a power of ten that
    /// overflows or vanishes, is refused and changes nothing.
    void setRange(double minimum, double maximum, double step, int decimals);
    void setRangeValue(int value);
    int getRangeValue() const;
    double getDisplayValue() const;
    /// Sets the number shown; one that is not finite is refused and changes nothing.
    void setDisplayValue(double value);
    /// Factor 0, 1 or 2 of the quadratic kind; other indexes, and factors that are not finite, are ignored.
    void setAdditionalValue(int index, float value);
    void setKeyboardTracking(bool tracking);
    /// Gives the keyboard focus to the spin box.
    void setLineEditFocus();
    /// Shows the values on the slider (and with `also_boxes` in the spin box) without signals.
    void adjustGUIElements(bool also_boxes);

  public slots:
    /// A position of the slider or the integer box. A box the user types into keeps the text typed until the
    /// typing ends, so that a number is typed whole ("56" past an excluded 5, "1.25" in the double box).
    void slotRangeValueChanged(int value);
    /// A number of the double box.
    void slotRangeValueChanged(double value);

  signals:
    /// After every change of the values.
    void valueChanged();
    /// When the user ends an input on the slider or the spin box.
    void signalUserChange();
    /// The position a move of the slider or the integer box heads for, before excluded values are passed (and
    /// that of a move of the double box onto an excluded number).
    void valueAboutToChange(double position);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;

    void build(int width);
    void calculateDisplayValue();
    bool isTypedIntoBox() const;
    void takeNumber(double value, bool typed);
    int positionHeadedFor(double value) const;
    void moveTo(int position, bool typed);
    void endBoxInput();
    void settleTypedValue();
};
