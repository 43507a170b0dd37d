#pragma once
// One-off hints: a "Did you know ..." tip, a "Tip of The Day" or a "Warning" in a small modal box with a
// "Show again" check box. A hint that the user switched off stays off, under its name in the program's
// settings group "DidYouKnow" (1 or missing: show; anything else: not again), until reset.
//
// Nothing happens in a program that is not built on QVX_QT_Application.

#include <QString>

class QWidget;

class QVX_QT_DidYouKnow {
  public:
    QVX_QT_DidYouKnow() = delete;

    /// The settings group of the hints.
    static const char* const m_registry_key;

    /// Shows the hint `name` of `kind` (0 tip of the day, 1 did you know, 2 warning; any other without title
    /// and picture) unless it is switched off; returns when the box is closed.
    static void show(int kind, const QString& text, QWidget* parent, const char* name);
    /// A "Did you know ..." hint.
    static void show(const QString& text, QWidget* parent, const char* name);
    /// Switches every hint on again.
    static void reset();
};
