#pragma once
// The texts and numbers that the typed input library's widgets, tables and project files share.

#include "qvx/h/line_edit_records.h"

#include <QString>

namespace qvx::h {

/// The text form of the generic input table: item tags, separators and the head block.
namespace table_text {
inline const QString simple_line_edit = QStringLiteral("ITEM_SimpleLE");
inline const QString simple_combo = QStringLiteral("ITEM_SimpleCombo");
inline const QString editable_combo = QStringLiteral("ITEM_EditableCombo");
inline const QString simple_check = QStringLiteral("ITEM_SimpleCheck");
inline const QString unknown_item = QStringLiteral("ITEM_UNKNOWN");
inline const QString item_separator = QStringLiteral("==");      ///< between a cell's text and its item tag
inline const QString cell_end = QStringLiteral(" (CELL_END) ");
inline const QString line_end = QStringLiteral(" (LINE_END)\n");  ///< twelve characters, the line feed included
inline const QString info_begin = QStringLiteral("(TableInfo)");
inline const QString info_end = QStringLiteral("(EndeTableInfo)");
inline const QString column_count = QStringLiteral("NumCols");
inline const QString row_count = QStringLiteral("NumRows");
inline const QString format_version = QStringLiteral("QVX_H_TableWidgetVersion");
}  // namespace table_text

/// Element and attribute names of the XML project file.
namespace project_text {
inline constexpr const char* names[] = {
    "access", "accesses", "application", "qdbase", "date", "dlgdata", "entry", "file", "firstaccess",
    "function", "group", "groups", "id", "info", "internal_id", "major_version", "name", "open", "page",
    "program", "state", "task", "tasks", "title", "version"};
/// The name, program and version of a project object that belongs to no element of a file.
inline const QString unassigned = QStringLiteral("unassigned");
/// A task-group name that counts as none.
inline const QString no_group_name = QStringLiteral("[-]");
}  // namespace project_text

/// The answer of a log-version query for a file that yields none.
inline const QString not_available = QStringLiteral("not available");
/// The scope name of the functions of the variable store.
inline const QString functions_scope = QStringLiteral("Functions");
/// The object name of the layout that holds the variables widget's buttons.
inline const QString buttons_layout = QStringLiteral("Buttons_Lay");

/// A missing upper limit, and a missing lower one.
inline constexpr double no_upper_limit = unbounded;
inline constexpr double no_lower_limit = -unbounded;

}  // namespace qvx::h
