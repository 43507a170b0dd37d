#pragma once
// Measures an interval on the monotonic clock and reports it: "<text> <milliseconds>" on the debug output, in
// an information box titled "Performance check" and at the end of a text edit, each when set.

#include <QString>
#include <memory>

class QVX_QT_TextEdit;

class QVX_QT_TimeClock {
  public:
    /// Debug output on, no box, the text "needed time:", no edit.
    QVX_QT_TimeClock();
    /// Starts the clock; `textEdit` is not owned and may be null.
    QVX_QT_TimeClock(bool debugOutput, bool messageBoxOutput, const QString& outputText, QVX_QT_TextEdit* textEdit);
    QVX_QT_TimeClock(const QVX_QT_TimeClock&) = delete;
    QVX_QT_TimeClock& operator=(const QVX_QT_TimeClock&) = delete;
    /// Reports once more, with the stored text.
    ~QVX_QT_TimeClock();

    void start();
    /// Stops the clock and reports the time from the start with `text` in front.
    void stop(const QString& text);
    void stop();
    /// Whole milliseconds, resp. seconds, from the start to the last stop.
    int msecs() const;
    int secs() const;
    /// The same from the start to now.
    int msecCurrent() const;
    int secCurrent() const;

    void setDebugOutput(bool on);
    void setMessageBoxOutput(bool on);
    void setOutputText(const QString& text);
    void setTextEditOutput(QVX_QT_TextEdit* textEdit);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
