// Cross sections: their properties in plain columns and, in `raw`, either their extra properties or, once
// an outline was put for their number, that outline for the beam meshes.

#include <qvx/log/log.h>
#include <qvx/store/records.h>
#include <qvx/store/row_columns.h>
#include <qvx/store/stopped_query_answer.h>
#include <qvx/store/statement.h>
#include <qvx/store/transaction.h>

#include <stdexcept>

#include "cells.h"
#include "project_service.h"

namespace quorvex::model::fea {
namespace {

using qvx::store::Column;
using qvx::store::field;
using qvx::store::raw_bytes;
using qvx::store::Statement;

struct CrossSectionRow {
    const CrossSection& record;
    std::span<const std::uint8_t> raw;  // the encoded `extprops`
};

constexpr Column<CrossSectionRow> cross_section_columns[] = {
    {"number", field<&CrossSection::number>}, {"guid", field<&CrossSection::guid>},
    {"name", field<&CrossSection::name>},     {"type", field<&CrossSection::type>},
    {"area", field<&CrossSection::area>},     {"zs", field<&CrossSection::zs>},
    {"ys", field<&CrossSection::ys>},         {"iy", field<&CrossSection::iy>},
    {"iz", field<&CrossSection::iz>},         {"iyz", field<&CrossSection::iyz>},
    {"it", field<&CrossSection::it>},         {"raw", raw_bytes},
};

// The column of `raw` after the eleven properties, where it is read.
constexpr int raw_column = 11;

// A statement over the caller's condition, which must leave it one statement that only reads.
Statement conditional_select(sqlite3* database, const std::string& columns, const std::string& condition) {
    Statement select(database, condition.empty() ? columns : columns + " WHERE " + condition);
    if (!select.read_only()) {
        throw std::invalid_argument("a cross-section query only reads");
    }
    return select;
}

// The property in `column`, of the columns in the order of `cross_section_columns`. A section that was created always
// has a guid, and SQLite stores the NaN it was given as NULL, so a NULL there reads as NaN again; rows that only an
// outline made have no guid and read 0.
double read_property(const Statement& select, int column) {
    const bool created = !select.is_null(1);
    const std::string what = "section " + std::string(cross_section_columns[column].name);
    return real_cell(select, column, what, created ? std::numeric_limits<double>::quiet_NaN() : 0.0);
}

// The row's eleven properties. Rows that only an outline made hold NULL there, read as empty text and 0.
CrossSection read_cross_section(const Statement& select) {
    CrossSection section;
    section.number = int32_cell(select, 0, "section number");
    section.guid = select.text(1);
    section.name = select.text(2);
    section.type = select.text(3);
    section.area = read_property(select, 4);
    section.zs = read_property(select, 5);
    section.ys = read_property(select, 6);
    section.iy = read_property(select, 7);
    section.iz = read_property(select, 8);
    section.iyz = read_property(select, 9);
    section.it = read_property(select, 10);
    return section;
}

}  // namespace

void Project_Service_Impl::create_cross_section(CreateCrossSection request, CrossSectionCreated& result) {
    CrossSection& section = request.cross_section;
    if (section.guid.empty()) {
        section.guid = qvx::store::new_uid();
    }
    const bond::blob raw = qvx::store::to_blob(section.extprops);
    qvx::store::Transaction transaction(database());
    const std::span<const Column<CrossSectionRow>> columns = cross_section_columns;
    Statement insert(database(), qvx::store::insert_text("cross_section", columns));
    qvx::store::bind_columns(insert, columns, CrossSectionRow{section, raw.span()});
    insert.run();
    result.id = qvx::store::inserted_id(database(), "cross_section");
    transaction.commit();
}

void Project_Service_Impl::get_cross_section(GetCrossSectionRequest request, CrossSectionReply& result) {
    // The condition is the client's own SQL, held to the bound of a client's query.
    qvx::store::telling_a_stopped_query([&] {
        qvx::store::within_query_time_limit(database(), [&] { read_cross_sections(request, result); });
    });
}

void Project_Service_Impl::read_cross_sections(const GetCrossSectionRequest& request, CrossSectionReply& result) {
    // Each section's extra properties come from its own row: a second query under the same condition may give its
    // rows in another order (one by random(), or after another program changed the table), which paired a section
    // with another's.
    const std::string columns = std::string("SELECT number, guid, name, type, area, zs, ys, iy, iz, iyz, it") +
                                (request.with_extprops ? ", raw" : "") + " FROM cross_section";
    Statement select = conditional_select(database(), columns, request.where_clause);
    while (select.step()) {
        CrossSection& section = result.cross_sections.emplace_back(read_cross_section(select));
        if (request.with_extprops) {
            section.extprops = qvx::store::from_blob<DDataCluster>(select.blob(raw_column));
        }
    }
}

void Project_Service_Impl::upsert_cross_section_geometry(PutObject<CrossSectionGeometry> request,
                                                         quorvex::GenericReply&) {
    qvx::store::Transaction transaction(database());
    const bond::blob raw = qvx::store::to_blob(request.obj);
    QVX_LOG(0) << id() << ": upsert_cross_section_geometry update";
    // Every section of that number gets the outline: numbers are not unique.
    Statement update(database(), "update cross_section set raw=? where number = ?");
    update.bind_blob(1, raw.span());
    update.bind(2, request.id);
    update.run();
    qvx::store::require_update_stored(database(), "cross_section", request.id, "number");
    if (qvx::store::changed_rows(database()) == 0) {
        QVX_LOG(0) << id() << ": upsert_cross_section_geometry updated failed -> trying insert";
        Statement insert(database(), "insert into cross_section (number, raw) values (?, ?)");
        insert.bind(1, request.id);
        insert.bind_blob(2, raw.span());
        insert.run();
        qvx::store::require_row_inserted(database(), "cross_section");
    }
    transaction.commit();
}

}  // namespace quorvex::model::fea
