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

    /// Shows `html`, sized to fit it.
    void setText(const QString& html);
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
