#pragma once
// The service of one open CAD project file.

#include <qvx/store/project_file.h>

#include <cstdint>
#include <span>
#include <string>

#include "cad_services_services.h"

namespace quorvex::model::cad {

/// Serves one project file under its own identifier ("quorvex.model.cad.Project:0"...). The file is
/// opened on construction and its nine tables made when nothing was there before; an existing file is
/// used as it is. Requests are served one after another on the service's own thread.
class Project_Service_Impl : public ProjectComm::SyncService {
  public:
    /// Throws when the file cannot be opened or its tables made; nothing is announced then.
    Project_Service_Impl(const std::string& identifier, const std::string& file_name);
    ~Project_Service_Impl() override;

    /// Whether the file name still names the file this service holds open.
    bool serves_the_file_under_its_name() const { return file_.still_under_its_name(); }

    /// The name of the file this service holds open, its links followed.
    const std::string& served_file_name() const { return file_.held_name(); }

    void clear(ClearProjectRequest request, quorvex::GenericReply& result) override;

    void create_material(Material request, MaterialRef& result) override;
    void update_material(Material request, quorvex::GenericReply& result) override;
    void delete_material(MaterialRef request, quorvex::GenericReply& result) override;
    void get_material(MaterialRef request, Material& result) override;
    void try_get_material(MaterialRef request, quorvex::OptionalValue<Material>& result) override;
    void list_materials(ListMaterials request, quorvex::Batch<Material>& result) override;

    void create_fabric_type(FabricType request, FabricTypeRef& result) override;
    void update_fabric_type(FabricType request, quorvex::GenericReply& result) override;
    void delete_fabric_type(FabricTypeRef request, quorvex::GenericReply& result) override;
    void get_fabric_type(FabricTypeRef request, FabricType& result) override;
    void try_get_fabric_type(FabricTypeRef request, quorvex::OptionalValue<FabricType>& result) override;
    void list_fabric_type(ListFabricType request, quorvex::Batch<FabricType>& result) override;

    void create_sheet(Sheet request, SheetRef& result) override;
    void update_sheet(Sheet request, quorvex::GenericReply& result) override;
    void delete_sheet(SheetRef request, quorvex::GenericReply& result) override;
    void get_sheet(SheetRef request, Sheet& result) override;
    void try_get_sheet(SheetRef request, quorvex::OptionalValue<Sheet>& result) override;
    void list_sheets(ListSheets request, quorvex::Batch<Sheet>& result) override;

    void create_revision(Revision request, RevisionRef& result) override;
    void update_revision(Revision request, quorvex::GenericReply& result) override;
    void delete_revision(RevisionRef request, quorvex::GenericReply& result) override;
    void get_revision(RevisionRef request, Revision& result) override;
    void try_get_revision(RevisionRef request, quorvex::OptionalValue<Revision>& result) override;
    void list_revisions(ListRevisions request, quorvex::Batch<Revision>& result) override;

    void get_project(GetProject request, ProjectData& result) override;
    void update_project(UpdateProject request, quorvex::GenericReply& result) override;

    void get_all_rebars_for_revision(RevisionRef request, Rebars& result) override;
    void clear_for_revision(RevisionRef request, quorvex::GenericReply& result) override;
    void get_all_revisions_for_sheetid(SheetRef request, Revisions& result) override;
    void get_all_fabrics_for_revision(FabricRef request, Fabrics& result) override;

    void add_fabric(quorvex::Batch<Fabric> request, quorvex::GenericReply& result) override;
    void add_rebar(quorvex::Batch<Rebar> request, quorvex::GenericReply& result) override;
    void get_rebars(RevisionRef request, quorvex::Batch<Rebar>& result) override;
    void add_barspacer(quorvex::Batch<BarSpacer> request, quorvex::GenericReply& result) override;
    void addget_rebar(quorvex::Batch<Rebar> request, quorvex::Batch<Rebar>& result) override;

    void query_table(quorvex::model::table::GET_TABLE request, quorvex::model::table::TABLE& result) override;
    void query_value(quorvex::model::table::GET_TABLE request, quorvex::Variant& result) override;

  private:
    sqlite3* database() const { return file_.handle(); }

    /// Serves the generated method table, with add_rebar and get_rebars served by the methods below and
    /// query_table answered with the table's bytes as its cells are read.
    void serve_methods();
    /// add_rebar as it is served: a long batch is stored while it is decoded.
    void add_rebar_request(std::span<const std::uint8_t> request, quorvex::GenericReply& result);
    /// get_rebars as it is served: the answer's bytes, made from those the rebars are stored in.
    bond::blob get_rebars_answer(const RevisionRef& request);

    qvx::store::ProjectFile file_;
};

}  // namespace quorvex::model::cad
