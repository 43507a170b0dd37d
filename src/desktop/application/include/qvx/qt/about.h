#pragma once
// The suite's about box, for Qt parents and for native windows of other toolkits.

#include <QString>
#include <QWidget>

/// Shows the about box centred on the native window `parent`.
void qvx_qt_aboutDialog(WId parent);
void qvx_qt_aboutDialog(QWidget* parent);
/// The about box with the page at `page`, else the program's own page.
void qvx_qt_aboutDialog(QWidget* parent, const QString& page);
