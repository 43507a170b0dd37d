#pragma once
// The task table: one row for each task kind and group heading, in the order the insert-task dialog shows them.
// A heading row opens a section that its task rows follow; the row of `developer_heading` starts the rows that
// only developers are offered.

#include <span>
#include <string>

#include "qvx/h/tasks.h"

namespace qvx::h::tasks {

/// Flags of a task row.
namespace flag {
inline constexpr std::uint32_t single_instance = 0x1 | 0x2;  ///< not offered while the project serves the plug-in
inline constexpr std::uint32_t text_editor = 0x4;            ///< offered in the choice of a text-editor task
inline constexpr std::uint32_t marked = 0x8;                 ///< carried with the row, read nowhere here
inline constexpr std::uint32_t withdrawn = 0x10;             ///< never offered for insertion
inline constexpr std::uint32_t beta = 0x1000;                ///< " - BETA" follows the description
}  // namespace flag

/// The heading whose row opens the developers' part of the table.
inline constexpr QVX_H_Task developer_heading = 99998;

/// The translation context of the names and descriptions.
inline constexpr const char* translation_context = "InsertTaskDlg";

struct TaskRow {
    QVX_H_Task kind;
    const std::string* function;  ///< the plug-in identifier; null for headings
    const char* const* icon;      ///< XPM data; null for headings
    std::uint32_t flags;
    const char* name;         ///< untranslated
    const char* description;  ///< untranslated; null for headings
};

/// Every row of the table, in order.
std::span<const TaskRow> taskTable();

/// The first row of `kind`, or null.
const TaskRow* findTask(QVX_H_Task kind);

/// Whether `kind` counts as a heading where headings are recognised (90000 to 99999, or -1).
bool isHeading(QVX_H_Task kind);

}  // namespace qvx::h::tasks
