// The Dralix input texts of the open project, made from its stored cross sections and entities.

#include <qvx/store/records.h>
#include <qvx/store/statement.h>

#include "cells.h"
#include "dralix_input.h"
#include "project_service.h"

namespace quorvex::model::fea {
namespace {

// Sections that only an outline made have no number or name: they read as 0 and "".
std::vector<SectionTitle> section_titles(sqlite3* database) {
    std::vector<SectionTitle> titles;
    qvx::store::Statement select(database, "select number, name from cross_section");
    while (select.step()) {
        titles.push_back({int32_cell(select, 0, "section number"), select.text(1)});
    }
    return titles;
}

}  // namespace

void Project_Service_Impl::export_dralix(ExportDralixRequest request, DralixFiles& result) {
    const std::vector<SectionTitle> sections = section_titles(database());
    std::vector<Entity> entities;
    if (request.with_structure) {
        for (const auto& entity : select_entities(bond::maybe<std::int32_t>())) {
            entities.push_back(*entity);
        }
    }
    result = dralix_files(project_name(), sections, entities, request.with_structure);
}

}  // namespace quorvex::model::fea
