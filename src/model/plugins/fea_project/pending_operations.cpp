// The operations that this store does not answer yet. Each fails with "not implemented" until its topic
// gets a source file of its own, which then takes the operation out of this file.

#include <stdexcept>

#include "project_service.h"

namespace quorvex::model::fea {
namespace {

[[noreturn]] void not_implemented() {
    throw std::runtime_error("not implemented");
}

}  // namespace

void Project_Service_Impl::create_material(Material, MaterialRef&) {
    not_implemented();
}
void Project_Service_Impl::update_material(Material, quorvex::GenericReply&) {
    not_implemented();
}
void Project_Service_Impl::delete_material(MaterialRef, quorvex::GenericReply&) {
    not_implemented();
}
void Project_Service_Impl::get_material(MaterialRef, Material&) {
    not_implemented();
}
void Project_Service_Impl::try_get_material(MaterialRef, quorvex::OptionalValue<Material>&) {
    not_implemented();
}
void Project_Service_Impl::list_materials(ListMaterials, quorvex::Batch<Material>&) {
    not_implemented();
}
void Project_Service_Impl::create_cross_section(CreateCrossSection, CrossSectionCreated&) {
    not_implemented();
}
void Project_Service_Impl::get_cross_section(GetCrossSectionRequest, CrossSectionReply&) {
    not_implemented();
}
void Project_Service_Impl::upsert_cross_section_geometry(PutObject<CrossSectionGeometry>, quorvex::GenericReply&) {
    not_implemented();
}
void Project_Service_Impl::create_view(View, ViewRef&) {
    not_implemented();
}
void Project_Service_Impl::update_view(View, quorvex::GenericReply&) {
    not_implemented();
}
void Project_Service_Impl::delete_view(ViewRef, quorvex::GenericReply&) {
    not_implemented();
}
void Project_Service_Impl::get_view(ViewRef, View&) {
    not_implemented();
}
void Project_Service_Impl::try_get_view(ViewRef, quorvex::OptionalValue<View>&) {
    not_implemented();
}
void Project_Service_Impl::list_views(ListViews, quorvex::Batch<View>&) {
    not_implemented();
}

void Project_Service_Impl::get_mesh(MeshQuery, MeshQueryResponse&) {
    not_implemented();
}
void Project_Service_Impl::get_mesh_for_beams(MeshQuery, MeshQueryResponse&) {
    not_implemented();
}

void Project_Service_Impl::export_dralix(ExportDralixRequest, DralixFiles&) {
    not_implemented();
}

void Project_Service_Impl::log(LogEntry, quorvex::GenericReply&) {
    not_implemented();
}
void Project_Service_Impl::put_flow(quorvex::dataflow::PutFlow, quorvex::dataflow::PutFlowResult&) {
    not_implemented();
}
void Project_Service_Impl::get_flow(quorvex::dataflow::GetFlow, quorvex::dataflow::GetFlowResult&) {
    not_implemented();
}
void Project_Service_Impl::list_flows(quorvex::dataflow::ListFlows, quorvex::dataflow::ListFlowsResult&) {
    not_implemented();
}
void Project_Service_Impl::add_access_infos(AddAccessInfosRequest, quorvex::GenericReply&) {
    not_implemented();
}
void Project_Service_Impl::add_db_log(AddDBLog, quorvex::GenericReply&) {
    not_implemented();
}
void Project_Service_Impl::get_db_log(GetDBLog, DBLogReply&) {
    not_implemented();
}

}  // namespace quorvex::model::fea
