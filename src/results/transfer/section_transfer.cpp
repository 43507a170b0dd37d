// Cross sections of the QDB (key 9/section number) into the project: the section values, the name and the
// shape records of T-beams, annular sections, tubes and cables.

#include <iostream>
#include <span>

#include "fea_agent.h"
#include "property_lists.h"
#include "qdb_records.h"

namespace quorvex::model {

namespace {

namespace records = qvx::results::records;
namespace record_type = records::section_kind;
namespace round_kind = records::round_section;

// These positions come from offsetof and follow the record structs when a field moves. The numbers
// in the tables below do not, and have to be changed by hand together with the layout.
constexpr std::size_t name_offset = offsetof(records::SectionNameRecord, name);
constexpr std::size_t name_characters = 255;
constexpr std::size_t strand_offset = offsetof(records::CableSectionRecord, strand);
constexpr std::size_t grade_offset = offsetof(records::CableSectionRecord, grade);
constexpr std::size_t longest_record = sizeof(records::SectionNameRecord);

// These go into extprops.values under the names given here, beside the values that read_values
// assigns to fields.
constexpr NamedWord value_properties[] = {{"Ay", 16}, {"Az", 20}, {"ysc", 48}, {"zsc", 52}};

constexpr NamedWord t_beam_properties[] = {
    {"H", 12},     {"B", 16},     {"SO", 20},   {"SU", 24},    {"AsO", 28},   {"AsU", 32},  {"HO", 36},
    {"BO", 40},    {"DAsO", 44},  {"DAsU", 48}, {"fkIt", 52},  {"fkAy", 56},  {"fkAz", 60}, {"ysmp", 64},
    {"zssmp", 68}, {"ys", 72},    {"zs", 76},   {"phib", 80},  {"beff", 84},  {"Asbm", 88}, {"a", 92},
    {"amin", 96},  {"amax", 100}, {"SS", 104},  {"DAsS", 108}, {"hmax", 112},
};

// Some names also occur in the T-beam table but at other positions: hmax is at 48 here and at 112
// there. A table therefore fits only its own record layout.
constexpr NamedWord annular_properties[] = {
    {"RO", 12},  {"RI", 16},   {"ROs", 20},  {"RIs", 24},  {"AsO", 28},
    {"AsI", 32}, {"DAsO", 36}, {"amax", 40}, {"Asbm", 44}, {"hmax", 48},
};

constexpr NamedWord tube_properties[] = {{"D", 12}, {"T", 16}};

constexpr NamedWord cable_properties[] = {
    {"D", 12}, {"Nli", 28}, {"Ndr", 32}, {"F", 36},  {"K", 40},
    {"W", 44}, {"Ke", 48},  {"ZD", 52},  {"ZB", 56}, {"GAM", 60},
};

void read_values(const QdbRecord& record, fea::CrossSection& section) {
    const auto values = record.as<records::SectionValuesRecord>();
    section.area = values.area;
    section.it = values.it;
    section.iy = values.iy;
    section.iz = values.iz;
    section.iyz = values.iyz;
    section.ys = values.ys;
    section.zs = values.zs;
    insert_properties(record, value_properties, section.extprops.values);
}

// Annular sections, tubes and cables arrive under one record type, and sub_kind decides which
// table of positions fits. D is at 12 for tubes and cables alike, so section.type is what tells
// the two apart afterwards.
void read_round(const QdbRecord& record, fea::CrossSection& section) {
    std::span<const NamedWord> properties;
    switch (record.as<records::RoundSectionRecord>().sub_kind) {
        case round_kind::annular:
            section.type = "Annular";
            properties = annular_properties;
            break;
        case round_kind::tube:
            section.type = "Tube";
            properties = tube_properties;
            break;
        case round_kind::cable:
            // A strand text X and a grade text Y give the type "Cable, X, Y". Both commas are
            // written even when a text is empty.
            section.type = "Cable, " + record.packed_text(strand_offset, sizeof(records::CableSectionRecord::strand)) +
                           ", " + record.packed_text(grade_offset, sizeof(records::CableSectionRecord::grade));
            properties = cable_properties;
            break;
        default:
            // An unlisted sub_kind adds neither a type nor shape properties; the section is still
            // created with what its other records supply.
            return;
    }
    insert_properties(record, properties, section.extprops.values);
}

// Gathers the records of one section in whatever order they come, since the name, the values and
// the shape fill different fields or property names. If no record of a known type turns up, the
// result carries just its number, and the caller creates it all the same.
fea::CrossSection read_section(const qvx::qdb::IQdb& qdb, int number) {
    fea::CrossSection section;
    section.number = number;
    for_each_record(qdb, records::key_high::cross_section, number, longest_record, [&](const QdbRecord& record) {
        switch (record.type()) {
            case record_type::values:
                read_values(record, section);
                break;
            case record_type::name:
                section.name = record.packed_text(name_offset, name_characters);
                break;
            case record_type::t_beam:
                section.type = "Rectangular T-Beam";
                insert_properties(record, t_beam_properties, section.extprops.values);
                break;
            case record_type::round:
                read_round(record, section);
                break;
            default:
                break;
        }
        return true;
    });
    return section;
}

}  // namespace

// Needs an open project and an attached QDB. Sections go in under their QDB number without a
// look-up of those the project already holds, so copying into the same project twice adds them
// twice.
bool FeaAgent::copy_cross_sections() {
    if (!opened || !qdb) {
        return false;
    }
    return run_reporting_failure(served_by(), [&] {
        // The set holds each number once and in ascending order, which is also the order in which
        // the sections are created.
        std::set<int> numbers;
        qdb->getKwls(records::key_high::cross_section, numbers);
        for (const int number : numbers) {
            fea::CreateCrossSection request;
            request.cross_section = read_section(*qdb, number);
            const fea::CrossSectionCreated created = project->create_cross_section(request);
            // progress() may answer null, and the copy then runs without output. The id printed is
            // the one in the project's answer, not the section number of the QDB.
            if (std::ostream* out = progress()) {
                *out << "cross section " << created.id << " copied" << std::endl;
            }
        }
        return true;
    });
}

}  // namespace quorvex::model
