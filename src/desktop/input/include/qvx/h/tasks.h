#pragma once
// Task kinds of a project and the look-ups of the task table: the plug-in that serves a kind, its name, icon and
// place in the default task order, and which numbers stand for group headings and wizards.

#include <QPixmap>
#include <QString>
#include <QStringList>

#include <cstdint>

/// A task kind. 0 is no task; 1 to 93 and 1000 are task kinds, 10000 to 19999 wizards and 90000 to 99999 group
/// headings (the table uses 90001 to 90012, 99997 and 99998). -1 is also taken as a heading.
using QVX_H_Task = std::int32_t;

/// The plug-in identifier ("name::library") of the first table row of `kind`; null for headings and kinds the
/// table lacks. The text lives as long as the library.
const char* qvx_h_getTaskFunction(QVX_H_Task kind);

/// The kind of the first task row whose plug-in identifier equals `function` byte for byte; 0 if none.
QVX_H_Task qvx_h_getTaskId(const char* function);

/// As `qvx_h_getTaskId`, for the identifier's Latin-1 form.
QVX_H_Task qvx_h_getTaskIdFromName(const QString& function);

/// The translated name of the first row of `kind` (headings included); a null text if the table lacks it.
QString qvx_h_getTaskName(QVX_H_Task kind);

/// The icon of the first row of `kind`; a null pixmap for headings and kinds the table lacks.
QPixmap qvx_h_getTaskPixmap(QVX_H_Task kind);

/// The 1-based place of `kind` in the order of a project's first tasks; 0 if it has none.
int qvx_h_getTaskOrder(QVX_H_Task kind);

/// The translated titles of the public group headings, in table order.
QStringList qvx_h_getGroupTitles();

/// Whether `kind` is a group heading (90000 to 99999).
bool qvx_h_isGroupTask(QVX_H_Task kind);

/// Whether `kind` is a wizard (10000 to 19999).
bool qvx_h_isWizardTask(QVX_H_Task kind);
