#pragma once
// A line of the user's text in a dialog: a file path, a project title. It is shown whole, and scrolls sideways
// where it is wider than its room, so that a deep folder never pushes the dialog and its buttons past the screen.

#include <QScrollArea>

class QLabel;

class SidewaysLine : public QScrollArea {
  public:
    /// Takes `label` as its line; the label keeps its name and text.
    explicit SidewaysLine(QLabel* label, QWidget* parent = nullptr);

    /// As wide as the text, up to a share of the screen, also at the least: a text that fits is seen whole as a
    /// label would show it. One line high, with the scroll bar where it is needed.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    bool wider() const;
    int fittingHeight() const;
    void fitHeight();
};
