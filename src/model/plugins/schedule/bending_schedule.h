#pragma once
// The bar bending schedule: one record per bar row of the sheet, in mark order, with a picture of the bar.

#include <optional>
#include <unordered_map>

#include "rebar_image_cache.h"
#include "row_lists.h"
#include "schedule_types.h"

namespace quorvex::model::cad {

class GenerateTable_BendingSchedule : public GenerateTable_RowList {
  public:
    /// Reads the bars of the request's sheet (and revision, unless all revisions are asked for), sorted by
    /// `sort_text` (then mark and submark). Bars with a shape script get a picture only when
    /// `show_standard_shapes` is 1; a record repeating the previous record's mark with a submark keeps only
    /// its first `rows_to_keep` template rows.
    GenerateTable_BendingSchedule(std::shared_ptr<ProjectContext> context, const CreateSchedule& request,
                                  int show_standard_shapes = 1, const std::string& sort_text = "member, mark",
                                  int rows_to_keep = 1);

    void next_row() override;

  private:
    void prepare_row(const quorvex::model::table::Row& row) override;
    void set_hook(const std::string& prefix, const bond::nullable<Hook>& hook);
    quorvex::docx::CellValue image();
    std::string cell_string(std::size_t row, std::size_t column) const;

    RebarImageCache m_images;
    Rebar m_bar;  ///< the current row's bar
    std::unordered_map<std::int32_t, Material> m_materials;
    std::size_t m_material_column = 0;
    std::size_t m_mark_column = 0;
    std::size_t m_submark_column = 0;
    bool m_show_standard_shapes = true;
    std::optional<std::filesystem::path> m_code_folder;
};

}  // namespace quorvex::model::cad
