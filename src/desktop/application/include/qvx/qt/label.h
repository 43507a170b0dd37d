#pragma once
// A label that takes its object name at construction, and the factory of status-bar labels.

#include <QLabel>

class QVX_QT_Label : public QLabel {
    Q_OBJECT

  public:
    QVX_QT_Label(const QString& text, QWidget* parent, const char* name, Qt::WindowFlags flags);
    QVX_QT_Label(const QString& text, QWidget* parent, const char* name, Qt::TextFormat format);
    QVX_QT_Label(QWidget* buddy, const QString& text, QWidget* parent, const char* name, Qt::TextFormat format);
    explicit QVX_QT_Label(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    QVX_QT_Label(QWidget* parent, const char* name, Qt::TextFormat format);
    QVX_QT_Label(Qt::TextFormat format, const QString& text, QWidget* parent, const char* name, Qt::WindowFlags flags);

    /// A label for the status bar: centred plain text, no frame, one line high whatever it shows later. A text wider
    /// than a third of the screen shows its start and ends in "…", and shows whole as the tip where the label has no
    /// tip of its own.
    static QVX_QT_Label* newStatusLabel(QWidget* parent, const char* name);
};
