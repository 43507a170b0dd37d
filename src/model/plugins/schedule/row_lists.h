#pragma once
// The single-table lists of the store's rows: fabrics, mounting parts and bar spacers.

#include <optional>

#include "generate_table.h"
#include "rebar_image_cache.h"
#include "schedule_types.h"

namespace quorvex::model::cad {

/// One record per row of a query, in the store's order unless a kind sorts them; each record publishes the
/// row's columns and what its kind computes from them.
class GenerateTable_RowList : public GenerateTable {
  public:
    bool tables_at_end() const override { return m_table_done; }
    void next_table() override { m_table_done = true; }
    bool rows_at_end() const override { return m_row >= m_table.rows.size(); }
    void next_row() override;
    int nesting_levels() const override { return 1; }

  protected:
    using GenerateTable::GenerateTable;

    /// Keeps the rows and makes the first one current.
    void start(quorvex::model::table::VariantCellTable table);
    /// What the kind publishes beyond the row's columns.
    virtual void prepare_row(const quorvex::model::table::Row& row) = 0;
    const quorvex::model::table::VariantCellTable& table() const { return m_table; }
    std::size_t current_row() const { return m_row; }

  private:
    void prepare();

    quorvex::model::table::VariantCellTable m_table;
    std::size_t m_row = 0;
    bool m_table_done = false;
};

/// The fabric (mesh) schedule, sorted by the sort text (then mark), with a picture of each bent fabric.
class GenerateTable_FabricSchedule : public GenerateTable_RowList {
  public:
    GenerateTable_FabricSchedule(std::shared_ptr<ProjectContext> context, const CreateSchedule& request,
                                 const std::string& sort_text = "member, mark");

  private:
    void prepare_row(const quorvex::model::table::Row& row) override;
    quorvex::docx::CellValue image();

    RebarImageCache m_images;
    std::optional<std::filesystem::path> m_code_folder;
    Fabric m_fabric;  ///< the current row's fabric
};

/// The mounting parts of the sheet, in the store's order; none in a project without mounting parts.
class GenerateTable_MountingPartsSchedule : public GenerateTable_RowList {
  public:
    GenerateTable_MountingPartsSchedule(std::shared_ptr<ProjectContext> context, const CreateSchedule& request,
                                        const std::string& sort_text = "order_number, mark");

  private:
    void prepare_row(const quorvex::model::table::Row& row) override;
};

/// The bar spacers of the sheet, in the store's order. Their weight per piece is held in grams.
class GenerateTable_BarSpacer : public GenerateTable_RowList {
  public:
    GenerateTable_BarSpacer(std::shared_ptr<ProjectContext> context, const CreateSchedule& request,
                            const std::string& sort_text = "mark");

  private:
    void prepare_row(const quorvex::model::table::Row& row) override;
};

}  // namespace quorvex::model::cad
