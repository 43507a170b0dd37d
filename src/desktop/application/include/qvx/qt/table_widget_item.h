#pragma once
// A table item that carries the settings of a conditional format besides its text: a value scale, an
// optional value range, a drawing form and two colours. The settings of a column's horizontal header item
// apply to the whole column. None of the setters repaints.

#include <qvx/qt/table_widget.h>

#include <QColor>
#include <QTableWidgetItem>

class QVX_QT_TableWidgetItem : public QTableWidgetItem {
  public:
    explicit QVX_QT_TableWidgetItem(int type = 0);
    QVX_QT_TableWidgetItem(const QString& text, int type = 0);
    QVX_QT_TableWidgetItem(const QIcon& icon, const QString& text, int type = 0);
    /// Copies the item (text, data, flags) but not its format, which starts afresh.
    QVX_QT_TableWidgetItem(const QVX_QT_TableWidgetItem& other);
    /// Copies the item and its format.
    QVX_QT_TableWidgetItem& operator=(const QVX_QT_TableWidgetItem& other);
    ~QVX_QT_TableWidgetItem() override;

    /// A copy as the copy constructor makes it.
    QTableWidgetItem* clone() const override;

    /// `max` scales the bars: a bar's length is the value over max, times the column width.
    void setMinMax(double min, double max);
    double getMin() const;
    double getMax() const;

    /// The value range; with an active range only the values inside it are drawn (`showWithinRange`) or only
    /// those outside it.
    void setRange(double rangeMin, double rangeMax, bool showWithinRange);
    double getRangeMin() const;
    double getRangeMax() const;
    bool getShowWithInRange() const;
    void setRangeActive(bool active);
    bool isRangeActive() const;
    /// Whether the range's lower (upper) bound applies.
    void setUseMin(bool use);
    bool getUseMin() const;
    void setUseMax(bool use);
    bool getUseMax() const;

    void setFormat(QVX_QT_TableWidget::Formats format);
    QVX_QT_TableWidget::Formats getFormat() const;
    /// The colours of positive and of negative values.
    void setColor(const QColor& positive, const QColor& negative);
    QColor getColorPos() const;
    QColor getColorNeg() const;

    /// Makes the item enabled and editable, or neither; its other flags stay.
    void setEnabled(bool enabled);
    /// The item's table when it is a QVX_QT_TableWidget, else null.
    QVX_QT_TableWidget* tableWidget() const;

  private:
    struct Format {
        double max = 0;
        double min = 0;
        double range_min = 0;
        double range_max = 0;
        bool use_min = true;
        bool use_max = true;
        bool range_active = false;
        bool show_within_range = false;
        QVX_QT_TableWidget::Formats format = QVX_QT_TableWidget::NoFormat;
        QColor positive{0, 0, 255, 150};
        QColor negative{Qt::red};
    };
    Format format_;
};
