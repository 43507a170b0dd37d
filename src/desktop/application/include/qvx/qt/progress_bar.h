#pragma once
// A progress bar for long runs, also small enough for the status bar.

#include <QProgressBar>

class QVX_QT_ProgressBar : public QProgressBar {
  public:
    /// From 0 to `totalSteps`.
    QVX_QT_ProgressBar(int totalSteps, QWidget* parent, const char* name);
    QVX_QT_ProgressBar(QWidget* parent, const char* name);

    void setProgress(int value);
    void setTotalSteps(int steps);
    int totalSteps() const;

    /// Hides the text, goes from 0 to 100 and fits into its parent (at most 100 wide, and 2 less than the
    /// parent's height hint, at most 18 high), whether `on` is set or not; without a parent, 18 high.
    void setStatusBarMode(bool on);
    bool statusBarMode() const;

    /// Kept for callers of older toolkits; they change nothing.
    void setCenterIndicator(bool);
    void setIndicatorFollowsStyle(bool);

  private:
    bool status_bar_mode_ = false;
};
