#pragma once
// The service of one open FEA project file.
//
// The operations are implemented by topic, one source file each; the list below names the file of each
// group. Every writing operation runs in one transaction, so a request is stored whole or not at all.

#include <qvx/store/project_file.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fea_services_services.h"

namespace quorvex::model::fea {

/// Serves one project file under its own identifier ("quorvex.model.fea.Project:0"...). The file is
/// opened on construction and its tables, views, `db_info` row and default design case made when nothing
/// was there before; an existing file is used as it is. Requests are served one after another on the
/// service's own thread.
class Project_Service_Impl : public ProjectComm::SyncService {
  public:
    /// Throws when the file cannot be opened or its schema made; nothing is announced then.
    Project_Service_Impl(const std::string& identifier, const std::string& file_name);
    ~Project_Service_Impl() override;

    /// Whether the file name still names the file this service holds open.
    bool serves_the_file_under_its_name() const { return file_.still_under_its_name(); }

    /// The name of the file this service holds open, its links followed.
    const std::string& served_file_name() const { return file_.held_name(); }

    // The project's lifecycle: project_service.cpp.
    void clear(ClearProjectRequest request, quorvex::GenericReply& result) override;
    void add_designcase(AddDesignCaseInfoRequest request, AddDesignCaseInfoReply& result) override;

    // Raw table queries and counting: table_queries.cpp.
    void query_table(quorvex::model::table::GET_TABLE request, quorvex::model::table::TABLE& result) override;
    void query_value(quorvex::model::table::GET_TABLE request, quorvex::Variant& result) override;
    void count(CountRequest request, CountReply& result) override;

    // Structural entities and finite elements: entities.cpp.
    void add_object(CREATE request, quorvex::GenericReply& result) override;
    void get_objects(GET_ALL_ENTITIES request, ALL_ENTITIES& result) override;
    void get_objects_id(GET_ALL_ENTITIES_ID request, ALL_ENTITIES_ID& result) override;
    void add_finite_elements(AddFiniteElements request, quorvex::GenericReply& result) override;
    /// As add_finite_elements, storing each element as soon as it is decoded from the request's bytes.
    void add_finite_elements_request(std::span<const std::uint8_t> request, quorvex::GenericReply& result);

    /// The stored entities of `type`, or of every type when it is nothing, in ascending `id`.
    std::vector<std::shared_ptr<Entity>> select_entities(const bond::maybe<std::int32_t>& type) const;

    // Load cases and design cases: loadcases.cpp.
    void add_loadcases(AddLoadcasesRequest request, quorvex::GenericReply& result) override;
    void get_loadcases(GetLoadcaseInfoRequest request, LoadcaseInfoReply& result) override;
    void get_loadcases_ext(GetLoadcaseExtInfoRequest request, LoadcaseExtInfoReply& result) override;
    void get_designcase(GetDesignCaseInfoRequest request, DesignCaseInfoReply& result) override;

    // Results: results.cpp.
    void add_result(AddResultRequest request, quorvex::GenericReply& result) override;
    /// As add_result, storing each result as soon as it is decoded from the request's bytes.
    void add_result_request(std::span<const std::uint8_t> request, quorvex::GenericReply& result);
    void get_object_result(GetEntityResultRequest request, ForcesResultReply& result) override;
    void get_objects_results(GetEntitiesResultsRequest request, EntitiesForcesResultsReply& result) override;

    // Materials and views: materials.cpp; cross sections: cross_sections.cpp.
    void create_material(Material request, MaterialRef& result) override;
    void update_material(Material request, quorvex::GenericReply& result) override;
    void delete_material(MaterialRef request, quorvex::GenericReply& result) override;
    void get_material(MaterialRef request, Material& result) override;
    void try_get_material(MaterialRef request, quorvex::OptionalValue<Material>& result) override;
    void list_materials(ListMaterials request, quorvex::Batch<Material>& result) override;
    void create_cross_section(CreateCrossSection request, CrossSectionCreated& result) override;
    void get_cross_section(GetCrossSectionRequest request, CrossSectionReply& result) override;
    void upsert_cross_section_geometry(PutObject<CrossSectionGeometry> request, quorvex::GenericReply& result) override;
    void create_view(View request, ViewRef& result) override;
    void update_view(View request, quorvex::GenericReply& result) override;
    void delete_view(ViewRef request, quorvex::GenericReply& result) override;
    void get_view(ViewRef request, View& result) override;
    void try_get_view(ViewRef request, quorvex::OptionalValue<View>& result) override;
    void list_views(ListViews request, quorvex::Batch<View>& result) override;

    // Meshes: meshes.cpp (areas), pending_operations.cpp (beams).
    void get_mesh(MeshQuery request, MeshQueryResponse& result) override;
    void get_mesh_for_beams(MeshQuery request, MeshQueryResponse& result) override;

    // The Dralix input export: dralix_export.cpp.
    void export_dralix(ExportDralixRequest request, DralixFiles& result) override;

    // Flows, access information and the logs: side_records.cpp.
    void log(LogEntry request, quorvex::GenericReply& result) override;
    void put_flow(quorvex::dataflow::PutFlow request, quorvex::dataflow::PutFlowResult& result) override;
    void get_flow(quorvex::dataflow::GetFlow request, quorvex::dataflow::GetFlowResult& result) override;
    void list_flows(quorvex::dataflow::ListFlows request, quorvex::dataflow::ListFlowsResult& result) override;
    void add_access_infos(AddAccessInfosRequest request, quorvex::GenericReply& result) override;
    void add_db_log(AddDBLog request, quorvex::GenericReply& result) override;
    void get_db_log(GetDBLog request, DBLogReply& result) override;

  private:
    /// Serves the methods of the service, add_result and add_finite_elements reading their requests themselves.
    void serve_methods();

    /// get_cross_section() without its bound.
    void read_cross_sections(const GetCrossSectionRequest& request, CrossSectionReply& result);

    /// The connection, for qvx::store::Statement, Transaction and execute.
    sqlite3* database() const { return file_.handle(); }

    /// The file's last name without its last extension ("model.fea" of "model.fea.db").
    const std::string& project_name() const { return project_name_; }

    qvx::store::ProjectFile file_;
    std::string project_name_;
};

}  // namespace quorvex::model::fea
