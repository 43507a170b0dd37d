#pragma once
// A tool-tip window that shows the whole of a text line wider than its page. It hides itself once the pointer
// has been over it and then leaves any widget.

#include <QSize>
#include <QTextDocument>
#include <QWidget>

class LineTip : public QWidget {
  public:
    LineTip(QWidget* parent, Qt::WindowFlags flags);
    ~LineTip() override;

    /// Shows `html`, sized to fit it, with the tip's top left at `position` (global coordinates), moved back onto
    /// the screen where it would reach past its edge; a text wider than the screen wraps at the screen's width.
    void showText(const QString& html, const QPoint& position);
    QSize sizeHint() const override { return size_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QTextDocument document_;
    QSize size_;
    /// Whether the pointer has moved over a tip since one was shown; shared by all tips.
    inline static bool pointerWasOver_ = false;
};
