#include "reinforcement_rows.h"

#include <quorvex/cad_project/stored_copies.h>
#include <qvx/rpc3/calls.h>
#include <qvx/store/batch_stream.h>
#include <qvx/store/records.h>
#include <qvx/store/row_columns.h>

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace quorvex::model::cad {
namespace {

using qvx::store::Column;
using qvx::store::field;
using qvx::store::nested_field;
using qvx::store::raw_bytes;
using qvx::store::Statement;

struct RebarRow {
    const Rebar& record;
    std::span<const std::uint8_t> raw;
    std::optional<std::int32_t> end_treatment_start;
    std::optional<std::int32_t> end_treatment_end;
};

struct FabricRow {
    const Fabric& record;
    std::span<const std::uint8_t> raw;
};

struct SpacerRow {
    const BarSpacer& record;
    std::span<const std::uint8_t> raw;
};

void start_treatment(Statement& statement, int index, const RebarRow& row) {
    statement.bind(index, row.end_treatment_start);
}

void end_treatment(Statement& statement, int index, const RebarRow& row) {
    statement.bind(index, row.end_treatment_end);
}

// The columns a row has beside those that copy its record's fields (quorvex/cad_project/stored_copies.h): its
// references to other rows and the record's bytes.
constexpr Column<RebarRow> rebar_columns[] = {
    {"rev_id", field<&Rebar::rev_id>},
    {"end_treatment_start", start_treatment},
    {"end_treatment_end", end_treatment},
    {"raw", raw_bytes},
};

constexpr Column<FabricRow> fabric_columns[] = {
    {"rev_id", field<&Fabric::rev_id>},
    {"fabric_type_id", nested_field<&Fabric::fabric_type, &FabricType::id>},
    {"raw", raw_bytes},
};

constexpr Column<SpacerRow> spacer_columns[] = {
    {"rev_id", field<&BarSpacer::rev_id>},
    {"sheet_id", field<&BarSpacer::sheet_id>},
    {"raw", raw_bytes},
};

// The insert of a row of `table`: the columns of `columns`, then those that copy the record's fields.
template <typename Record, typename Row>
std::string row_insert_text(std::string_view table, std::span<const Column<Row>> columns) {
    std::vector<std::string_view> names;
    for (const Column<Row>& column : columns) {
        names.push_back(column.name);
    }
    const auto& copies = copied_columns<Record>();
    names.insert(names.end(), copies.begin(), copies.end());
    return qvx::store::insert_text(table, names);
}

// Binds a row for the statement of row_insert_text().
template <typename Row>
void bind_row(Statement& statement, std::span<const Column<Row>> columns, const Row& row) {
    qvx::store::bind_columns(statement, columns, row);
    bind_copies(statement, static_cast<int>(columns.size()) + 1, row.record);
}

// The rows of `end_treatment`, found by their five texts. Texts compare exactly; `draw_pointer` is not
// stored. The table has no index on its texts, so it is read once, at the first treatment of a call that was
// not yet seen, rather than searched for each: a batch with thousands of distinct treatments would otherwise
// take their number squared.
class EndTreatmentRows {
  public:
    explicit EndTreatmentRows(sqlite3* database)
        : database_(database),
          insert_(database,
                  "insert into end_treatment (type,type_description,manufacturer,model,comment) "
                  "values (?,?,?,?,?)") {}

    std::optional<std::int32_t> id_of(const bond::nullable<EndTreatment>& treatment) {
        if (!treatment) {
            return std::nullopt;
        }
        // Looked up by views of the texts: a treatment seen before copies none of them.
        const TextViews views{treatment->type, treatment->type_description, treatment->manufacturer, treatment->model,
                              treatment->comment};
        if (const auto known = known_.find(views); known != known_.end()) {
            return known->second;
        }
        if (!read_) {
            read_stored_rows();
            if (const auto stored = known_.find(views); stored != known_.end()) {
                return stored->second;
            }
        }
        Texts texts(views);
        bind_texts(insert_, texts);
        insert_.run();
        const std::int32_t id = qvx::store::inserted_id(database_, "end_treatment");
        known_.emplace(std::move(texts), id);
        return id;
    }

  private:
    using Texts = std::tuple<std::string, std::string, std::string, std::string, std::string>;
    using TextViews =
        std::tuple<std::string_view, std::string_view, std::string_view, std::string_view, std::string_view>;
    // Orders stored texts and looked-up views alike, each as views (std::less<> would compare a tuple of strings
    // with one of views, which clang 14 cannot with GCC 12's library).
    struct ViewsLess {
        using is_transparent = void;
        bool operator()(const TextViews& left, const TextViews& right) const { return left < right; }
    };

    static void bind_texts(Statement& statement, const Texts& texts) {
        std::apply(
            [&](const auto&... text) {
                int index = 1;
                (statement.bind(index++, text), ...);
            },
            texts);
    }

    // Every row that a treatment can be found as: the first of equal texts, as a search by "=" finds it. A text
    // that is NULL equals nothing, and a row whose id a bar's column cannot hold is never referred to.
    void read_stored_rows() {
        read_ = true;
        Statement select(
            database_,
            "SELECT id, type, type_description, manufacturer, model, comment FROM end_treatment WHERE "
            "type IS NOT NULL AND type_description IS NOT NULL AND manufacturer IS NOT NULL AND "
            "model IS NOT NULL AND comment IS NOT NULL AND id BETWEEN -2147483648 AND 2147483647 ORDER BY id");
        while (select.step()) {
            known_.try_emplace(Texts{select.text(1), select.text(2), select.text(3), select.text(4), select.text(5)},
                               static_cast<std::int32_t>(select.integer(0)));
        }
    }

    sqlite3* database_;
    Statement insert_;
    bool read_ = false;
    std::map<Texts, std::int32_t, ViewsLess> known_;
};

template <typename Row, typename Record>
void add_rows(sqlite3* database, std::string_view table, std::span<const Column<Row>> columns,
              const std::vector<Record>& records) {
    qvx::store::Transaction transaction(database);
    Statement insert(database, row_insert_text<Record>(table, columns));
    qvx::store::InsertedRowCheck stored(database, std::string(table));
    qvx::store::RawRecords raw;
    for (const Record& record : records) {
        bind_row(insert, columns, Row{record, raw.of(record)});
        insert.run();
        stored.require_stored();
    }
    transaction.commit();
}

// The rebar inserts of one transaction, with the end treatments they point to.
class RebarInserts {
  public:
    explicit RebarInserts(sqlite3* database)
        : insert_(database, row_insert_text<Rebar, RebarRow>("rebar", rebar_columns)),
          stored_(database, "rebar"),
          treatments_(database) {}

    void add(const Rebar& rebar, std::span<const std::uint8_t> raw) {
        const RebarRow row{rebar, raw, treatments_.id_of(rebar.end_treatment_start),
                           treatments_.id_of(rebar.end_treatment_end)};
        bind_row<RebarRow>(insert_, rebar_columns, row);
        insert_.run();
        stored_.require_stored();
    }

  private:
    Statement insert_;
    qvx::store::InsertedRowCheck stored_;
    EndTreatmentRows treatments_;
};

void add_streamed_rebars(sqlite3* database, std::span<const std::uint8_t> request) {
    qvx::store::Transaction transaction(database);
    RebarInserts inserts(database);
    qvx::store::BatchStream<quorvex::Batch<Rebar>> stream(request);
    while (const auto* part = stream.next()) {
        for (std::size_t index = 0; index < part->size(); ++index) {
            inserts.add(part->record(index), part->raw(index));
        }
    }
    transaction.commit();
}

}  // namespace

void add_rebars(sqlite3* database, const std::vector<Rebar>& rebars) {
    qvx::store::Transaction transaction(database);
    RebarInserts inserts(database);
    qvx::store::RawRecords raw;
    for (const Rebar& rebar : rebars) {
        inserts.add(rebar, raw.of(rebar));
    }
    transaction.commit();
}

void add_rebars(sqlite3* database, std::span<const std::uint8_t> request) {
    // Shorter requests are decoded whole.
    if (request.size() >= qvx::store::least_bytes_decoded_ahead) {
        try {
            add_streamed_rebars(database, request);
            return;
        } catch (const std::exception&) {
            // Nothing is stored. Read whole, the request fails or succeeds as it always has, for the same
            // reason, be it its bytes (which a stream may not have reached yet when an insert failed) or a row.
        }
    }
    add_rebars(database, qvx::rpc3::from_payload<quorvex::Batch<Rebar>>(request).data);
}

void add_fabrics(sqlite3* database, const std::vector<Fabric>& fabrics) {
    add_rows<FabricRow>(database, "fabric", fabric_columns, fabrics);
}

void add_barspacers(sqlite3* database, const std::vector<BarSpacer>& spacers) {
    add_rows<SpacerRow>(database, "barspacer", spacer_columns, spacers);
}

}  // namespace quorvex::model::cad
