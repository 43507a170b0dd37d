// Collecting fixture records by key and writing them into a new QDB file.

#include "qvx/results/testkit/qdb_fixture.h"

#include <qvx/geo/classes/curves3d.h>
#include <qvx/geo/storage/geometry_store.h>
#include <qvx/q/database.h>
#include <qvx/q/databases.h>
#include <qvx/q/text.h>

#include <bit>
#include <cstdio>
#include <stdexcept>
#include <variant>

namespace qvx::results::testkit {
namespace {

namespace keys = records::key_high;
using records::Word;

// The design record and the action list behind it.

void put(double (&field)[3], const geo::Point3d& point) {
    field[0] = point.x();
    field[1] = point.y();
    field[2] = point.z();
}

// The field is filled up with zero bytes and its last byte is set to zero, so the text is
// terminated even when it is as long as the field; it then loses its last character.
records::GuidRecord guid_record(const std::string& guid) {
    records::GuidRecord record{};
    put_text(record.guid, guid, '\0');
    record.guid[sizeof(record.guid) - 1] = '\0';
    return record;
}

// Serves both a structural line and each side of an area; the fields other than the two end points
// stay 0.
records::SegmentElementRecord segment(const geo::Point3d& from, const geo::Point3d& to) {
    records::SegmentElementRecord record{};
    put(record.from, from);
    put(record.to, to);
    return record;
}

// The file's database for the time of the writing, under an index of the process's table.
class OpenFile {
  public:
    explicit OpenFile(const std::filesystem::path& path) {
        // An old file is removed first, so that none of its records survive. A missing file is no
        // error here, and a failed removal throws a filesystem error, which is a
        // std::runtime_error too.
        std::filesystem::remove(path);
        auto opened = q::databases().open(path, q::Access::read_write);
        // When the constructor throws, the destructor does not run, so a failed opening never
        // leads to closing an index that was not obtained.
        if (const auto* error = std::get_if<q::OpenError>(&opened)) {
            throw std::runtime_error("cannot create the QDB " + path.string() + " (" +
                                     std::to_string(static_cast<int>(*error)) + ")");
        }
        index_ = std::get<int>(opened);
    }
    ~OpenFile() {
        // Lines written through the geometry classes stay in the slot's tables otherwise.
        geo::QDB_GEO_DATA_FREE(index_);
        // Closing comes last, because the call before it needs the index while it still stands for
        // this file. Both also run when `write` leaves with an exception.
        q::databases().close(index_);
    }
    // The object owns the open index; a copy would close it a second time.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int index() const { return index_; }
    q::Database& database() const { return *q::databases().find(index_); }

  private:
    int index_ = 0;
};

// The GUID must be appended after the curve has been written, as it has to be the last record of
// the line's key. A line that gives no curve and a failed write end in the same error.
void write_line_geometry(const OpenFile& file, const FixtureLine& line) {
    const auto curve = geo::Line3d::create(line.from, line.to);
    if (!curve || !curve->writeQdb(file.index(), keys::structural_line, line.number)) {
        throw std::runtime_error("cannot write the geometry of line " + std::to_string(line.number));
    }
    file.database().append({keys::structural_line, line.number}, words_of(guid_record(line.guid)));
}

}  // namespace

records::Word code_word(const std::string& code) {
    Word word = 0;
    q::pack_text(code, q::characters_per_word, std::span<Word>(&word, 1));
    return word;
}

records::ActionRecord action_record(const std::string& code, const std::array<float, 7>& factors,
                                    const std::string& title) {
    records::ActionRecord action{};
    // The first underscore splits the code: "Q_A" gives "Q" and "A". Without one, `separator` is
    // npos, `substr` takes the whole text and the part code stays 0.
    const auto separator = code.find('_');
    action.code = code_word(code.substr(0, separator));
    action.part_code = separator == std::string::npos ? 0 : code_word(code.substr(separator + 1));
    action.gamma_u = factors[0];
    action.gamma_f = factors[1];
    action.psi0 = factors[2];
    action.psi1 = factors[3];
    action.psi2 = factors[4];
    action.psi1s = factors[5];
    action.gamma_a = factors[6];
    if (!title.empty()) {
        // Title word 0, then 64 characters of the action's own title.
        q::pack_text(title, 64, std::span<Word>(action.title + 1, 16));
    }
    return action;
}

std::string element_guid(int kind, int number) {
    char text[40];
    std::snprintf(text, sizeof text, "%08x-0000-4000-8000-%012d", 0x5a000000 + kind, number);
    return text;
}

QdbFixture& QdbFixture::system(const records::SystemMainRecord& record) {
    // `this->` is needed here and in the methods below where a parameter or local variable called
    // `record` hides the method of that name.
    return this->record(keys::system, 0, words_of(record));
}

QdbFixture& QdbFixture::node(const records::NodeRecord& record) {
    return this->record(keys::nodes, 0, words_of(record));
}

QdbFixture& QdbFixture::constraint(const records::ConstraintRecord& record, std::size_t size) {
    return this->record(keys::constraints, 0, words_of(record, size));
}

// Splits each term over two records that must stay next to each other. Term i, counted from 0, has
// its node and code in words 3 + 2i and 4 + 2i of the first record and its factor in word 2 + i of
// the second, stored as the bits of the float.
QdbFixture& QdbFixture::equation(int group, int node, int dof, const std::vector<EquationTerm>& terms) {
    Words pairs{group * records::constraint_group_factor + records::constraint_equation_type, node, dof};
    Words factors{0, 0};
    for (const EquationTerm& term : terms) {
        pairs.push_back(term.node);
        pairs.push_back(term.dof);
        factors.push_back(std::bit_cast<Word>(term.factor));
    }
    record(keys::constraints, 0, std::move(pairs));
    return record(keys::constraints, 0, std::move(factors));
}

QdbFixture& QdbFixture::group(const records::GroupRecord& record, int low) {
    return this->record(keys::groups, low, words_of(record));
}

QdbFixture& QdbFixture::brick(const records::BrickRecord& record, std::size_t size) {
    return this->record(keys::bricks, 0, words_of(record, size));
}

QdbFixture& QdbFixture::boundary(const records::BoundaryRecord& record) {
    return this->record(keys::boundaries, 0, words_of(record));
}

QdbFixture& QdbFixture::spring(const records::SpringRecord& record, std::size_t size) {
    return this->record(keys::springs, 0, words_of(record, size));
}

QdbFixture& QdbFixture::spring_worklaw(int spring) {
    records::SpringWorklawRecord law{};
    law.spring = spring;
    return record(keys::spring_worklaws, 0, words_of(law));
}

QdbFixture& QdbFixture::quad_node(int node, int group, int count, const std::vector<int>& quads,
                                  const records::QuadNodeDataRecord& data) {
    // The test looks at the key's records, so the head goes in once, ahead of the first node, and
    // not at all if something was already put there through `record`.
    if (records_[{keys::quad_nodes, 0}].empty()) {
        record(keys::quad_nodes, 0, {0, 0, 1, 1});
    }
    // Group and count share one negative word: group 2 with 3 records to come gives -2003. A count
    // of 1000 or more would run into the group's digits.
    Words header{-(group * 1000 + count), node};
    header.insert(header.end(), quads.begin(), quads.end());
    record(keys::quad_nodes, 0, std::move(header));
    return record(keys::quad_nodes, 0, words_of(data));
}

QdbFixture& QdbFixture::node(int number, const geo::Point3d& position, int fixity) {
    records::NodeRecord record{};
    record.number = number;
    record.fixity = fixity;
    // Taken before the new record is appended, so the first node gets 1. Records given through the
    // other `node` overload count as well.
    record.position = static_cast<Word>(records_[{keys::nodes, 0}].size() + 1);
    record.x = static_cast<float>(position.x());
    record.y = static_cast<float>(position.y());
    record.z = static_cast<float>(position.z());
    return this->record(keys::nodes, 0, words_of(record));
}

QdbFixture& QdbFixture::bar(records::Word kind, const records::BarRecord& record, int group) {
    // `kind` does double duty: it names the counter here and is the high part of the key the
    // record goes under.
    ++group_counts_[{group, kind}];
    return this->record(kind, 0, words_of(record));
}

// Counts one beam even when `size` cuts the record short. The group is used for the count and is
// not written into the record.
QdbFixture& QdbFixture::beam(const records::BeamRecord& record, std::size_t size, int group) {
    ++group_counts_[{group, records::element_kind::beam}];
    return this->record(keys::beams, 0, words_of(record, size));
}

QdbFixture& QdbFixture::beam_station(const records::BeamStationRecord& station) {
    // Stations share the key of the beams and belong to the beam before them by position alone, so
    // they have to be added before the next beam. They do not count as elements.
    return this->record(keys::beams, 0, words_of(station));
}

QdbFixture& QdbFixture::beam(int number, int node0, int node1, int line, int group) {
    records::BeamRecord record{};
    record.number = number;
    record.node0 = node0;
    record.node1 = node1;
    record.line = line;
    // The local z axis is the unit vector (0, 0, 1), which suits beams that do not run along z
    // themselves.
    record.local_z[2] = 1.0f;
    ++group_counts_[{group, records::element_kind::beam}];
    return this->record(keys::beams, 0, words_of(record));
}

QdbFixture& QdbFixture::quad(int number, const std::array<int, 4>& nodes, int group) {
    records::QuadRecord record{};
    record.number = number;
    std::copy(nodes.begin(), nodes.end(), record.nodes);
    record.group_word = group * records::quad_group_factor;
    record.thickness = 0.2f;
    // Elements 0, 4 and 8 are the diagonal of a 3 by 3 matrix, so the quad's axes are the global
    // ones whatever its nodes are.
    record.axes[0] = record.axes[4] = record.axes[8] = 1.0f;
    ++group_counts_[{group, records::element_kind::quad}];
    return this->record(keys::quads, 0, words_of(record));
}

QdbFixture& QdbFixture::quad(const records::QuadRecord& quad, int group, std::size_t size) {
    // `group` feeds the counter alone; the group word inside the given record is kept, so the
    // caller must make the two agree.
    ++group_counts_[{group, records::element_kind::quad}];
    return record(keys::quads, 0, words_of(quad, size));
}

QdbFixture& QdbFixture::point(int number, const geo::Point3d& position, std::string guid) {
    records::PointElementRecord main{};
    main.number = number;
    main.x = static_cast<float>(position.x());
    main.y = static_cast<float>(position.y());
    main.z = static_cast<float>(position.z());
    record(keys::structural_elements, 0, words_of(main));
    return record(keys::structural_elements, 0, words_of(guid_record(guid.empty() ? element_guid(0, number) : guid)));
}

// Taken by value so that a missing GUID can be filled in once and kept: the element records here
// and the geometry made later by `write` then carry the same text. The main record comes first, as
// those after it hold no line number set here.
QdbFixture& QdbFixture::line(FixtureLine line) {
    if (line.guid.empty()) {
        line.guid = element_guid(1, line.number);
    }
    records::LineElementRecord main{};
    main.number = line.number;
    put_text(main.name, line.name, ' ');
    record(keys::structural_elements, 0, words_of(main));
    record(keys::structural_elements, 0, words_of(segment(line.from, line.to)));
    if (line.section > 0) {
        records::LineBeamElementRecord beam{};
        beam.section = line.section;
        record(keys::structural_elements, 0, words_of(beam));
    }
    record(keys::structural_elements, 0, words_of(guid_record(line.guid)));
    // The move must stay behind the last use of `line`.
    lines_.push_back(std::move(line));
    return *this;
}

QdbFixture& QdbFixture::area(FixtureArea area) {
    records::AreaElementRecord main{};
    main.number = area.number;
    main.thickness = static_cast<float>(area.thickness);
    record(keys::structural_elements, 0, words_of(main));
    for (std::size_t corner = 0; corner < area.boundary.size(); ++corner) {
        // The remainder closes the polygon: with 4 corners the last side runs from corner 3 to
        // corner 0, so the first corner is not to be repeated at the end. An empty boundary skips
        // the loop and adds no sides.
        const geo::Point3d& next = area.boundary[(corner + 1) % area.boundary.size()];
        record(keys::structural_elements, 0, words_of(segment(area.boundary[corner], next)));
    }
    const std::string guid = area.guid.empty() ? element_guid(2, area.number) : area.guid;
    return record(keys::structural_elements, 0, words_of(guid_record(guid)));
}

QdbFixture& QdbFixture::group_areas(int group, const std::vector<int>& candidates) {
    Words words{records::group_list_kind};
    words.insert(words.end(), candidates.begin(), candidates.end());
    return record(keys::group_list, group, std::move(words));
}

// The name record goes ahead of the data; `section` does it the other way round, values first and
// name last.
QdbFixture& QdbFixture::material(int number, const std::string& name, const records::MaterialDataRecord& data) {
    records::MaterialNameRecord title{};
    put_text(title.name, name, ' ');
    record(keys::material, number, words_of(title));
    return record(keys::material, number, words_of(data));
}

QdbFixture& QdbFixture::section(int number, const std::string& name, const records::SectionValuesRecord& values) {
    records::SectionNameRecord title{};
    put_text(title.name, name, ' ');
    record(keys::cross_section, number, words_of(values));
    return record(keys::cross_section, number, words_of(title));
}

QdbFixture& QdbFixture::loadcase(int number, const std::string& title, Word kind) {
    records::LoadcaseRecord record{};
    record.kind = kind;
    put_text(record.rtex, title, ' ');
    return this->record(keys::loadcase, number, words_of(record));
}

QdbFixture& QdbFixture::loadcase(int number, const records::LoadcaseRecord& control) {
    return record(keys::loadcase, number, words_of(control));
}

QdbFixture& QdbFixture::design_record(const records::DesignCodeRecord& design, std::size_t words) {
    // The length is given in words but `words_of` takes bytes: 14 words become 56 bytes, and the
    // record is cut there.
    return record(records::key_high::system, records::design_code_low, words_of(design, words * sizeof(Word)));
}

QdbFixture& QdbFixture::listed_action(const records::ActionRecord& action) {
    // Same key as the design record, so the order of the calls alone decides which of them comes
    // first.
    return record(records::key_high::system, records::design_code_low, words_of(action));
}

QdbFixture& QdbFixture::standard_entry(Word options) {
    records::ActionRecord entry{};
    entry.code = code_word("STD");
    // In this entry the field for class and group carries the option bits.
    entry.class_group = options;
    return listed_action(entry);
}

QdbFixture& QdbFixture::action(const std::string& full_code, const records::ActionRecord& action) {
    return record(records::action_key_high, code_word(full_code), words_of(action));
}

QdbFixture& QdbFixture::node_result(int loadcase, const records::NodeResultRecord& result, bool with_support) {
    // Without the flag, support values set in `result` are dropped with the end of the record.
    const std::size_t size = with_support ? sizeof(result) : records::node_result_short_size;
    return record(keys::node_results, loadcase, words_of(result, size));
}

QdbFixture& QdbFixture::beam_result(int loadcase, const records::BeamResultRecord& result, std::size_t words) {
    return record(keys::beam_results, loadcase, words_of(result, words * sizeof(Word)));
}

QdbFixture& QdbFixture::reinforcement(int designcase, const records::ReinforcementRecord& result) {
    return record(keys::reinforcement, designcase, words_of(result));
}

QdbFixture& QdbFixture::access_info(const records::AccessInfoRecord& info) {
    return record(keys::access_log, records::access_log_low, words_of(info));
}

QdbFixture& QdbFixture::access_title(int info_id, const std::string& head) {
    records::AccessTitleRecord title{};
    title.info_id = info_id;
    put_text(title.head, head, ' ');
    return record(keys::access_log, records::access_log_low, words_of(title));
}

// The adding methods end here. Records are appended and never merged or checked, so giving the
// same element twice stores it twice.
QdbFixture& QdbFixture::record(std::int32_t high, std::int32_t low, Words words) {
    records_[{high, low}].push_back(std::move(words));
    return *this;
}

const std::vector<Words>& QdbFixture::records(std::int32_t high, std::int32_t low) const {
    // A shared empty list answers for an unknown key, so that asking does not create the key,
    // which `write` would then handle. For a known key the reference shows later additions too.
    static const std::vector<Words> none;
    const auto found = records_.find({high, low});
    return found == records_.end() ? none : found->second;
}

// Leaves the fixture unchanged, so it can be written to several paths. The order matters: the
// collected lists are put in with `replace` first, and counts and line geometry are added after
// them, as a later `replace` of the same key would discard them.
void QdbFixture::write(const std::filesystem::path& path) const {
    const OpenFile file(path);
    q::Database& database = file.database();
    for (const auto& [key, list] : records_) {
        database.replace({key.first, key.second}, list);
    }
    // The counts follow the group records given with `record`, which stay as they are.
    for (const auto& [group_kind, count] : group_counts_) {
        // One record per pair of group and element kind: two beams and a quad in group 0 give a
        // beam record with count 2 and a quad record with count 1.
        records::GroupRecord group{};
        group.group = group_kind.first;
        group.element_kind = group_kind.second;
        group.element_count = count;
        database.append({keys::groups, 0}, words_of(group));
    }
    for (const FixtureLine& line : lines_) {
        // Runs after the collected records are in, so the GUID also ends up behind anything
        // `structural_record` gave for this line.
        write_line_geometry(file, line);
    }
    // Flushed while the database is still open; `file` closes it on leaving the function.
    database.flush();
}

}  // namespace qvx::results::testkit
