#pragma once
// The fabric cutting plan: the fabric pieces nested onto whole sheets of their fabric type, one record per
// distinct sheet layout.

#include <qvx/bin_packing/records.h>

#include <map>

#include "generate_table.h"
#include "schedule_types.h"

namespace quorvex::model::cad {

class GenerateTable_FabricCut : public GenerateTable {
  public:
    /// Nests the fabrics of the request's revision (of the whole project without one, or with all revisions)
    /// onto sheets of their type, one table per fabric type. Equal layouts are one record with their count.
    /// Throws std::runtime_error naming the type when a piece fits no sheet of it.
    GenerateTable_FabricCut(std::shared_ptr<ProjectContext> context, const CreateSchedule& request,
                            const std::string& sort_text = "ref_fabric_type_name");

    bool tables_at_end() const override { return m_group >= m_groups.size(); }
    void next_table() override;
    bool rows_at_end() const override;
    void next_row() override;
    int nesting_levels() const override { return 2; }

  private:
    struct Layout {
        std::int32_t count = 0;
        std::vector<quorvex::model::bin_packing::RectsOutput> pieces;
    };
    struct Group {
        FabricType type;
        std::vector<Layout> layouts;
        std::int32_t sheets = 0;
    };

    void prepare_layout();
    quorvex::docx::CellValue image();

    std::vector<Group> m_groups;
    std::size_t m_group = 0;
    std::size_t m_layout = 0;
    CreateImageOptions m_image_options;
};

/// The distinct layouts of packed pieces, each with the number of sheets that have it, in order of first
/// appearance. Pieces compare by everything but the number of their sheet.
std::vector<std::pair<std::int32_t, std::vector<quorvex::model::bin_packing::RectsOutput>>> distinct_layouts(
    const std::vector<quorvex::model::bin_packing::RectsOutput>& placed);

}  // namespace quorvex::model::cad
