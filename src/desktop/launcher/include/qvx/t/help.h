#pragma once
// Context help: a widget's help topic, shown through the suite's help program.

#include <QString>

class QVX_T_String;
class QWidget;

class QVX_T_Help {
  public:
    /// Keeps the topic (the widget's object name when empty) of a help catalogue for the widget.
    static void add(QWidget* widget, const QString& topic = QString(), const QString& catalogue = QStringLiteral("quorvex"));
    /// Forgets the widget's topic.
    static void clear(QWidget* widget);
    /// Shows the topic kept for the widget or, failing that, for its nearest parent; false when none has one.
    static bool show(QWidget* widget);
    /// Hands the catalogue's help file (found as by QVX_T_Quorvex::SearchHlpFile) and the topic to the help
    /// program; reports a missing file and answers false.
    static bool show(QWidget* parent, const QVX_T_String& catalogue, const QVX_T_String& topic);
};
