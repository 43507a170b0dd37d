// Display meshes of a structural area from its stored nodes and elements, and of the structural lines from
// their members' section outlines.

#include <qvx/log/log.h>
#include <qvx/store/records.h>
#include <qvx/store/statement.h>

#include <cstdlib>
#include <map>
#include <stdexcept>

#include "area_mesh.h"
#include "beam_mesh.h"
#include "cells.h"
#include "project_service.h"

namespace quorvex::model::fea {
namespace {

using qvx::store::Statement;

/// The entity type of structural lines.
constexpr std::int32_t structural_line_type = 1;

constexpr std::string_view area_nodes_text =
    "select number, x, y, z from node where number in\n(\n select distinct(node0) as number from\n (\n"
    "  select number, node0 from quad where area = ?\n  union\n  select number, node1 from quad where area = ?\n"
    "  union\n  select number, node2 from quad where area = ?\n  union\n"
    "  select number, node3 from quad where area = ?\n )\n)\n";

struct AreaElements {
    std::vector<FENode> nodes;
    std::vector<FEQuad> elements;
};

AreaElements read_area(sqlite3* database, const std::string& service, std::int32_t area) {
    AreaElements read;
    QVX_LOG(0) << service << ": select nodes for area " << area;
    Statement nodes(database, area_nodes_text);
    for (int parameter = 1; parameter <= 4; ++parameter) {
        nodes.bind(parameter, area);
    }
    QVX_LOG(0) << service << ": copying";
    while (nodes.step()) {
        require_values(nodes, 4);
        FENode& node = read.nodes.emplace_back();
        node.number = static_cast<std::int32_t>(nodes.integer(0));
        node.position = {nodes.real(1), nodes.real(2), nodes.real(3)};
    }
    QVX_LOG(0) << service << ": copy done";

    QVX_LOG(0) << service << ": select quads for area " << area;
    Statement quads(database, "select node0, node1, node2, node3 from quad where area = ?");
    quads.bind(1, area);
    QVX_LOG(0) << service << ": copying";
    while (quads.step()) {
        require_values(quads, 4);
        FEQuad& element = read.elements.emplace_back();
        element.node0 = static_cast<std::int32_t>(quads.integer(0));
        element.node1 = static_cast<std::int32_t>(quads.integer(1));
        element.node2 = static_cast<std::int32_t>(quads.integer(2));
        element.node3 = static_cast<std::int32_t>(quads.integer(3));
        element.structural_area = area;
    }
    QVX_LOG(0) << service << ": done";
    return read;
}

// The outlines of the stored sections by number, simplified; the first row of a number counts.
std::map<std::int32_t, CrossSectionGeometry> read_section_outlines(sqlite3* database) {
    std::map<std::int32_t, CrossSectionGeometry> sections;
    Statement select(database, "select number, raw from cross_section");
    while (select.step()) {
        auto section = qvx::store::from_blob<CrossSectionGeometry>(select.blob(1));
        simplify_section_outline(section);
        sections.try_emplace(static_cast<std::int32_t>(select.integer(0)), std::move(section));
    }
    return sections;
}

}  // namespace

void Project_Service_Impl::get_mesh(MeshQuery request, MeshQueryResponse& result) {
    QVX_LOG(0) << id() << ": get_mesh()";
    if (request.mesh_type != kTriMeshVB && request.mesh_type != kShell) {
        throw std::runtime_error("mesh_type not supported");
    }
    // The area number as its leading digits; a query without any meshes area 0.
    const auto area = static_cast<std::int32_t>(std::atoi(request.query.c_str()));
    const AreaElements read = read_area(database(), id(), area);
    if (request.mesh_type == kShell) {
        result.mesh = shell_mesh(read.nodes, read.elements);
        QVX_LOG(0) << id() << ": created shell with " << result.mesh.vertices.size() << " vertices.";
    } else {
        result.mesh = vertex_buffer_mesh(read.nodes, read.elements, id());
    }
}

void Project_Service_Impl::get_mesh_for_beams(MeshQuery request, MeshQueryResponse& result) {
    QVX_LOG(0) << id() << ": get_mesh_for_beams()";
    if (request.mesh_type != kTriMeshVB) {
        throw std::runtime_error("mesh_type not supported");
    }
    QVX_LOG(0) << id() << ": get_mesh_for_beams: load sections";
    const std::map<std::int32_t, CrossSectionGeometry> sections = read_section_outlines(database());
    QVX_LOG(0) << id() << ": sections # " << sections.size();
    QVX_LOG(0) << id() << ": load structural lines";
    const std::vector<std::shared_ptr<Entity>> lines = select_entities(bond::maybe<std::int32_t>(structural_line_type));
    QVX_LOG(0) << id() << ": entities # " << lines.size();
    result.mesh = beam_mesh(lines, sections, id());
    QVX_LOG(0) << id() << ": created mesh with " << result.mesh.vertices.size() << " vertices.";
}

}  // namespace quorvex::model::fea
