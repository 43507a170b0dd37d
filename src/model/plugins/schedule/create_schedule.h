#pragma once
// The making of one schedule document.

#include <filesystem>
#include <map>
#include <string>

#include "schedule_settings_types.h"
#include "schedule_types.h"

namespace quorvex::model::cad {

/// The table settings of a "units.json" file; none when the file does not exist. Throws the JSON reader's
/// error for a file that does not fit, and "The table settings <file> cannot be read" for one that is no regular
/// file, is too large, or whose place cannot be looked up (a link loop, a name too long).
std::map<std::string, settings::TableConfig> load_table_settings(const std::filesystem::path& file);

/// Fills the template of the request's parameter "template" with the request's sheet and writes it to the
/// parameter "output". The output is replaced only when the whole document has been made.
void create_schedule(const CreateSchedule& request);

}  // namespace quorvex::model::cad
