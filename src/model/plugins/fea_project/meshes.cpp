// Display meshes of a structural area from its stored nodes and elements, and of the structural lines from
// their members' section outlines.

#include <qvx/log/log.h>
#include <qvx/store/records.h>
#include <qvx/store/statement.h>
#include <qvx/store/transaction.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "area_mesh.h"
#include "beam_mesh.h"
#include "cells.h"
#include "project_service.h"

namespace quorvex::model::fea {
namespace {

using qvx::store::CellKind;
using qvx::store::Statement;
using qvx::store::Transaction;

/// The entity type of structural lines.
constexpr std::int32_t structural_line_type = 1;

// Rows numbered this close to the row just read are reached by reading on: stepping over a few rows costs
// less than a fresh search from the top of the table.
constexpr std::int64_t nearby_numbers = 16;

struct AreaElements {
    std::vector<FENode> nodes;
    std::vector<FEQuad> elements;
};

// The node numbers that the area's elements name, ascending, each once. A corner that holds no whole
// number (NULL, a fraction, a text) names no node.
std::vector<std::int64_t> corner_numbers(sqlite3* database, std::int32_t area) {
    Statement quads(database, "select node0, node1, node2, node3 from quad where area = ?");
    quads.bind(1, area);
    std::vector<std::int64_t> numbers;
    while (quads.step()) {
        for (int column = 0; column < 4; ++column) {
            if (quads.kind(column) == CellKind::integer) {
                numbers.push_back(quads.integer(column));
            }
        }
    }
    std::ranges::sort(numbers);
    // Not std::ranges::unique: clang 14 cannot instantiate the subrange it answers with GCC 12's library.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

using Wanted = std::span<const std::int64_t>::iterator;

// Reads on from the row `rows` was sought to, taking the rows of the numbers wanted, while the next number
// wanted stays near the row reached. Returns the first number wanted that is still to be sought.
Wanted read_nearby_nodes(Statement& rows, Wanted wanted, Wanted end, std::vector<FENode>& nodes) {
    while (rows.step()) {
        const std::int64_t number = rows.integer(0);
        // The numbers passed over have no row.
        wanted = std::find_if(wanted, end, [number](std::int64_t next) { return next >= number; });
        if (wanted != end && *wanted == number) {
            // A node sent at no finite point is stored, so its empty coordinates read as NaN again.
            FENode& node = nodes.emplace_back();
            node.number = int32_cell(rows, 0, "node number");
            node.position = {real_or_nan(rows, 1, "node x"), real_or_nan(rows, 2, "node y"),
                             real_or_nan(rows, 3, "node z")};
            ++wanted;
        }
        if (wanted == end || *wanted - number > nearby_numbers) {
            return wanted;
        }
    }
    return end;
}

// The stored nodes of `numbers` (ascending, each once), in that order; a number without a row is passed
// over.
std::vector<FENode> read_nodes(sqlite3* database, std::span<const std::int64_t> numbers) {
    Statement rows(database, "select number, x, y, z from node where number >= ? order by number");
    std::vector<FENode> nodes;
    nodes.reserve(numbers.size());
    for (Wanted wanted = numbers.begin(); wanted != numbers.end();) {
        rows.reset();
        rows.bind(1, *wanted);
        wanted = read_nearby_nodes(rows, wanted, numbers.end(), nodes);
    }
    return nodes;
}

// The area's nodes in ascending number and its elements in stored order, both from one state of the file.
AreaElements read_area(sqlite3* database, const std::string& service, std::int32_t area) {
    // Only read: rolled back at the end. One transaction also locks the file once, not at every search.
    const Transaction reading(database, Transaction::Kind::read);
    AreaElements read;
    QVX_LOG(0) << service << ": select nodes for area " << area;
    const std::vector<std::int64_t> numbers = corner_numbers(database, area);
    QVX_LOG(0) << service << ": copying";
    read.nodes = read_nodes(database, numbers);
    QVX_LOG(0) << service << ": copy done";

    QVX_LOG(0) << service << ": select quads for area " << area;
    Statement quads(database, "select node0, node1, node2, node3 from quad where area = ?");
    quads.bind(1, area);
    QVX_LOG(0) << service << ": copying";
    while (quads.step()) {
        require_values(quads, 4);
        FEQuad& element = read.elements.emplace_back();
        element.node0 = int32_cell(quads, 0, "quad corner node");
        element.node1 = int32_cell(quads, 1, "quad corner node");
        element.node2 = int32_cell(quads, 2, "quad corner node");
        element.node3 = int32_cell(quads, 3, "quad corner node");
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
        sections.try_emplace(int32_cell(select, 0, "section number"), std::move(section));
    }
    return sections;
}

// The area number of a mesh query: its leading digits after blanks and a sign, as atoi reads them; a query
// without any means area 0. A number beyond what an area number holds names no area, where atoi would have
// wrapped it round into another.
std::optional<std::int32_t> queried_area(const std::string& query) {
    errno = 0;
    const long long number = std::strtoll(query.c_str(), nullptr, 10);
    if (errno == ERANGE || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(number);
}

}  // namespace

void Project_Service_Impl::get_mesh(MeshQuery request, MeshQueryResponse& result) {
    QVX_LOG(0) << id() << ": get_mesh()";
    if (request.mesh_type != kTriMeshVB && request.mesh_type != kShell) {
        throw std::runtime_error("mesh_type not supported");
    }
    const std::optional<std::int32_t> area = queried_area(request.query);
    if (!area)
        QVX_LOG(0) << id() << ": the query names a number beyond every area";
    const AreaElements read = area ? read_area(database(), id(), *area) : AreaElements{};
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
