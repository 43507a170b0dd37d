#pragma once
// What every part of one schedule request shares: the project, its properties and the table settings.

#include <map>
#include <memory>
#include <string>

#include "cad_services_services.h"
#include "schedule_settings_types.h"
#include "table_types.h"

namespace quorvex::model::cad {

struct ProjectContext {
    /// Connects to the project service `project_id` (failing when it is not announced soon) and reads the
    /// project's properties; the table settings start empty.
    explicit ProjectContext(const std::string& project_id);

    /// The project property "code_id" as text; throws std::out_of_range "invalid map<K, T> key" without it.
    std::string code_id() const;

    /// Runs `sql` on the project file.
    quorvex::model::table::VariantCellTable query(const std::string& sql);

    Project::Proxy project;
    std::map<std::string, quorvex::Variant> properties;
    std::map<std::string, settings::TableConfig> table_settings;
};

}  // namespace quorvex::model::cad
