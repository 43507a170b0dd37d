// Materials of the QDB (key 1/material number) into the project: the name record and the data record of
// fluids, concrete and steel, with the words that the typed fields do not take as named properties.

#include <qvx/q/text.h>

#include <iostream>
#include <span>

#include "fea_agent.h"
#include "property_lists.h"
#include "qdb_records.h"

namespace quorvex::model {

namespace {

namespace records = qvx::results::records;

constexpr std::size_t name_offset = offsetof(records::MaterialNameRecord, name);
constexpr std::size_t name_characters = sizeof(records::MaterialNameRecord::name);
constexpr std::size_t longest_record =
    std::max(sizeof(records::MaterialNameRecord), sizeof(records::MaterialDataRecord));

constexpr NamedWord fluid_properties[] = {{"nue", 16}};

constexpr NamedWord concrete_properties[] = {
    {"E90", 40},    {"mue90", 44}, {"ALF", 48},   {"BET", 52},   {"scm", 56},  {"fc", 60},    {"fck", 64},
    {"ftm", 68},    {"ftl", 72},   {"ftk", 76},   {"EC", 80},    {"ET", 84},   {"muer", 88},  {"fcm", 92},
    {"rdcl", 96},   {"fcr", 100},  {"Ecr", 104},  {"fbd", 108},  {"ftd", 112}, {"feqr", 116}, {"feqt", 120},
    {"fcfat", 124}, {"scms", 128}, {"scmu", 132}, {"scmc", 136},
};

// The words at 120 and 124 mean nothing for steel.
constexpr NamedWord steel_properties[] = {
    {"E90", 40},  {"mue90", 44}, {"ALF", 48},   {"BET", 52}, {"scm", 56},   {"fy", 60},    {"ft", 64},    {"eps", 68},
    {"rel1", 72}, {"rel2", 76},  {"R", 80},     {"K1", 84},  {"Eh", 88},    {"fe", 92},    {"epse", 96},  {"fdyn", 100},
    {"fyc", 104}, {"ftc", 108},  {"tmax", 112}, {"BC", 116}, {"scms", 128}, {"scmu", 132}, {"scmc", 136},
};

/// A range of material kinds and how its data record fills a material.
struct MaterialKind {
    int first;
    int last;
    fea::MatFamily family;
    /// A fluid keeps its Poisson's ratio as a named property, not as `mue`.
    bool fluid;
    std::span<const NamedWord> properties;
};

constexpr MaterialKind material_kinds[] = {
    {800, 899, fea::kFluid, true, fluid_properties},
    {1000, 1999, fea::kConcrete, false, concrete_properties},
    {2000, 2999, fea::kSteel, false, steel_properties},
};

const MaterialKind* kind_of(int kind) {
    for (const MaterialKind& known : material_kinds) {
        if (kind >= known.first && kind <= known.last) {
            return &known;
        }
    }
    return nullptr;
}

void read_data_record(const QdbRecord& record, fea::Material& material) {
    const auto data = record.as<records::MaterialDataRecord>();
    const MaterialKind* kind = kind_of(data.material);
    if (!kind) {
        return;
    }
    material.fam = kind->family;
    material.matcl = data.material_class;
    material.emod = data.emod;
    if (kind->fluid) {
        material.mue.set_nothing();
    } else {
        material.mue = data.poisson;
    }
    material.gmod = data.gmod;
    material.kmod = data.kmod;
    // A fluid holds its unit weight and density the other way round.
    material.gamma = kind->fluid ? data.rho : data.gamma;
    material.rho = kind->fluid ? data.gamma : data.rho;
    material.alpha = data.alpha;
    insert_properties(record, kind->properties, material.extprops.values);
}

fea::Material read_material(const qvx::qdb::IQdb& qdb, int number) {
    fea::Material material;
    material.matno = number;
    for_each_record(qdb, records::key_high::material, number, longest_record, [&](const QdbRecord& record) {
        if (record.type() == records::material_kind::name) {
            material.name = record.packed_text(name_offset, name_characters);
        } else if (record.type() == records::material_kind::data) {
            read_data_record(record, material);
        }
        return true;
    });
    return material;
}

/// Whether the project holds a material of the same family, class and name. Our names lose their trailing
/// blanks, so a stored one is compared without them too: projects written before may keep the padding.
bool already_stored(const std::vector<fea::Material>& stored, const fea::Material& material) {
    return std::any_of(stored.begin(), stored.end(), [&](const fea::Material& known) {
        return known.fam == material.fam && known.matcl == material.matcl &&
               qvx::q::trim_blanks(known.name) == material.name;
    });
}

}  // namespace

bool FeaAgent::copy_materials(NumberFilter filter) {
    if (!opened || !qdb) {
        return false;
    }
    return run_reporting_failure(served_by(), [&] {
        std::vector<fea::Material> stored;
        if (query_max("id", "material") >= 1) {
            stored = list_project_materials(*project);
        }
        std::set<int> numbers;
        qdb->getKwls(records::key_high::material, numbers);
        std::size_t created = 0;
        for (const int number : numbers) {
            if (filter && !filter(number)) {
                continue;
            }
            const fea::Material material = read_material(*qdb, number);
            if (!already_stored(stored, material)) {
                project->create_material(material);
                ++created;
            }
        }
        if (std::ostream* out = progress()) {
            *out << created << " of " << numbers.size() << " materials copied" << std::endl;
        }
        return true;
    });
}

}  // namespace quorvex::model
