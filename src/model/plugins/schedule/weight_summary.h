#pragma once
// The steel weight summary: one table per material, one record per bar type and diameter.

#include <map>
#include <optional>

#include "generate_table.h"
#include "schedule_types.h"

namespace quorvex::model::cad {

/// Which bars a weight summary counts.
enum class BarFilter { bent = 0, straight = 1, all = 2 };

class GenerateTable_WeightSummary : public GenerateTable {
  public:
    /// Adds up the bars of the request's sheet (and revision) that `filter` selects, by material name
    /// (tables in byte order of the name, "-" for bars without material) and, within a material, by bar
    /// type name, mass per length and diameter (records in order of first appearance).
    GenerateTable_WeightSummary(std::shared_ptr<ProjectContext> context, const CreateSchedule& request,
                                const std::string& sort_text = "bar_diameter", BarFilter filter = BarFilter::all);

    bool tables_at_end() const override { return m_group == m_groups.end(); }
    void next_table() override;
    bool rows_at_end() const override;
    void next_row() override;
    int nesting_levels() const override { return 2; }

  private:
    struct Entry {
        std::string type_name;
        double mass_per_length = 0.0;
        double diameter_mm = 0.0;
        std::int64_t bars = 0;  ///< at most largest_bar_count
        double length = 0.0;
        double weight = 0.0;
        std::optional<Material> material;
    };
    struct Group {
        double weight = 0.0;
        std::int64_t bars = 0;  ///< at most largest_bar_count
        std::vector<Entry> entries;
    };

    void add_row(const std::vector<quorvex::model::table::ColumnSpec>& columns, const quorvex::model::table::Row& row,
                 BarFilter filter);
    void prepare_entry();

    std::map<std::string, Group> m_groups;
    std::map<std::string, Group>::iterator m_group;
    std::size_t m_entry = 0;
};

}  // namespace quorvex::model::cad
