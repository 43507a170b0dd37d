// The structural model of a QDB (points, lines and areas of key 39/0) as the project's entities.

#include <quorvex/model/normalize_guid.h>

#include <cstddef>
#include <iostream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "fea_agent.h"
#include "qdb_records.h"

namespace quorvex::model {
namespace {

namespace records = qvx::results::records;

enum class ElementKind { point, line, area };

// One structural element: its main record and what the records after it add.
struct StructuralElement {
    ElementKind kind = ElementKind::point;
    int number = 0;
    geometry::Point3d position;
    std::string name;
    double thickness = 0;
    std::vector<geometry::AnyCurve> segments;
    std::optional<std::string> guid;
    std::optional<int> section;
};

// The main record of `kind` must be whole; a short one means the structure cannot be trusted.
void require_length(std::size_t length, std::size_t minimum) {
    if (length < minimum) {
        throw std::runtime_error("invalid data");
    }
}

geometry::AnyCurve straight_segment(const records::SegmentElementRecord& segment) {
    geometry::AnyCurve curve;
    geometry::Line& line = curve.line.set();
    line.kind = geometry::kLine;
    line.from = {segment.from[0], segment.from[1], segment.from[2]};
    line.to = {segment.to[0], segment.to[1], segment.to[2]};
    return curve;
}

// The elements of key 39/0 in record order; the areas' numbers go into `areas` as they are met.
std::vector<StructuralElement> read_structural_elements(const qvx::qdb::IQdb& qdb, std::set<int>& areas) {
    // Every record is read padded to the longest layout; the main records must be whole all the same.
    constexpr std::size_t longest = sizeof(records::AreaElementRecord);
    std::vector<StructuralElement> elements;
    for_each_record(qdb, records::key_high::structural_elements, 0, longest, [&](const QdbRecord& record) {
        const records::Word type = record.type();
        if (type == records::element_record::point) {
            require_length(record.length, sizeof(records::PointElementRecord));
            const auto point = record.as<records::PointElementRecord>();
            StructuralElement& element = elements.emplace_back();
            element.kind = ElementKind::point;
            element.number = point.number;
            element.position = {point.x, point.y, point.z};
        } else if (type == records::element_record::line) {
            require_length(record.length, sizeof(records::LineElementRecord));
            const auto line = record.as<records::LineElementRecord>();
            StructuralElement& element = elements.emplace_back();
            element.kind = ElementKind::line;
            element.number = line.number;
            element.name = record.packed_text(offsetof(records::LineElementRecord, name), sizeof line.name);
        } else if (type == records::element_record::area) {
            require_length(record.length, sizeof(records::AreaElementRecord));
            const auto area = record.as<records::AreaElementRecord>();
            StructuralElement& element = elements.emplace_back();
            element.kind = ElementKind::area;
            element.number = area.number;
            element.thickness = area.thickness;
            areas.insert(area.number);
        } else if (elements.empty()) {
            // Records before the first main record belong to no element.
        } else if (type == records::element_record::segment) {
            elements.back().segments.push_back(straight_segment(record.as<records::SegmentElementRecord>()));
        } else if (type == records::element_record::guid) {
            elements.back().guid = record.text(offsetof(records::GuidRecord, guid));
        } else if (type == records::element_record::line_beam) {
            elements.back().section = record.as<records::LineBeamElementRecord>().section;
        }
        return true;
    });
    return elements;
}

fea::Entity entity_of(const StructuralElement& element) {
    fea::Entity entity;
    entity.no = element.number > 0 ? element.number : 0;
    entity.guid = element.guid.value_or("");
    switch (element.kind) {
        case ElementKind::point:
            entity.type = 0;
            entity.spt.set().position = element.position;
            break;
        case ElementKind::line: {
            entity.type = 1;
            fea::StructuralLine& line = entity.sln.set();
            if (element.section) {
                fea::Member& member = line.member.set();
                member.start.profile = *element.section;
                member.end.profile = *element.section;
            }
            line.geometry = element.segments;
            if (!element.name.empty()) {
                entity.properties["name"].value_string = element.name;
            }
            break;
        }
        case ElementKind::area: {
            entity.type = 2;
            fea::StructuralArea& area = entity.sar.set();
            area.thickness = element.thickness;
            area.loops.emplace_back().curves = element.segments;
            break;
        }
    }
    return entity;
}

}  // namespace

void FeaAgent::forget_entities() {
    entity_guid_to_id.clear();
    line_entity_guids.clear();
    // While the lines' entities are known the result copies would not read the entities again, and would take
    // the project for one without entities.
    gln_to_entity_id.clear();
    entity_tables_loaded = false;
}

bool FeaAgent::is_known_entity(int number, const std::string& guid) const {
    // A guid that one entity holds is known by (0, guid); one that several hold, by the number of each.
    const std::string normalized = normalize_guid(guid);
    return entity_guid_to_id.contains(std::pair(0, normalized)) ||
           (number > 0 && entity_guid_to_id.contains(std::pair(number, normalized)));
}

bool FeaAgent::copy_elements() {
    if (!ready_for_numbered_copies()) {
        return false;
    }
    return run_reporting_failure(served_by(), [&] {
        const std::vector<StructuralElement> elements = read_structural_elements(*qdb, group_areas);
        if (joined) {
            // The project's entities as they stand now, not added to those a result copy read before.
            forget_entities();
            load_entity_ids();
        }
        fea::CREATE request;
        for (const StructuralElement& element : elements) {
            if (joined && element.guid && is_known_entity(element.number, *element.guid)) {
                continue;
            }
            request.entities.push_back(entity_of(element));
        }
        // The next copy that needs the identity tables reads them again, with the new entities.
        forget_entities();
        project->add_object(request);
        if (std::ostream* out = progress()) {
            *out << request.entities.size() << " elements added" << std::endl;
        }
        return true;
    });
}

}  // namespace quorvex::model
