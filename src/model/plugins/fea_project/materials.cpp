// Materials and views: whole records in `raw`, with the properties clients search for in plain columns.
// The columns `id` and `uid` say which record a row is; `list_t_impl` puts them over the copies in `raw`.

#include <qvx/store/records.h>
#include <qvx/store/row_columns.h>
#include <qvx/store/statement.h>
#include <qvx/store/transaction.h>

#include <stdexcept>

#include "project_service.h"
#include "record_rows.h"
#include "record_tables.h"

namespace quorvex::model::fea {
namespace {

using qvx::store::Column;
using qvx::store::field;
using qvx::store::raw_bytes;
using qvx::store::Statement;

using MaterialRow = RecordRow<Material>;
using ViewRow = RecordRow<View>;

// The columns of a material's row. An update sets all but the first two, `number` and `uid`, which stay as
// they were stored.
constexpr Column<MaterialRow> material_columns[] = {
    {"number", field<&Material::matno>},
    {"uid", field<&Material::uid>},
    {"name", field<&Material::name>},
    {"family", field<&Material::fam>},
    {"class", field<&Material::matcl>},
    {"emod", field<&Material::emod>},
    {"gmod", field<&Material::gmod>},
    {"kmod", field<&Material::kmod>},
    {"mue", field<&Material::mue>},
    {"gamma", field<&Material::gamma>},
    {"rho", field<&Material::rho>},
    {"alpha", field<&Material::alpha>},
    {"raw", raw_bytes},
};
constexpr std::size_t unchanged_by_update = 2;

constexpr std::string_view update_material_text =
    "UPDATE material SET name=?, family=?, class=?, emod=?, gmod=?, kmod=?, mue=?, gamma=?, rho=?, alpha=?, raw=? "
    "where id=?";

}  // namespace

void Project_Service_Impl::create_material(Material request, MaterialRef& result) {
    qvx::store::Transaction transaction(database());
    if (request.uid.empty()) {
        request.uid = qvx::store::new_uid();
    }
    // The blob holds the material with the uid it is stored under; the client's id means nothing here.
    insert_rows<Material>(database(), "material", material_columns, {request});
    result.uid = request.uid;
    result.id = qvx::store::inserted_id(database(), "material");
    transaction.commit();
}

void Project_Service_Impl::update_material(Material request, quorvex::GenericReply&) {
    qvx::store::Transaction transaction(database());
    const bond::blob raw = qvx::store::to_blob(request);
    Statement update(database(), update_material_text);
    const auto columns = std::span<const Column<MaterialRow>>(material_columns).subspan(unchanged_by_update);
    qvx::store::bind_columns(update, columns, MaterialRow{request, raw.span()});
    update.bind(static_cast<int>(columns.size()) + 1, request.id);
    update.run();
    qvx::store::require_update_stored(database(), "material", request.id);
    transaction.commit();
}

void Project_Service_Impl::delete_material(MaterialRef request, quorvex::GenericReply&) {
    delete_t_impl(database(), "material", request);
}

void Project_Service_Impl::get_material(MaterialRef, Material&) {
    throw std::runtime_error("not implemented");
}

void Project_Service_Impl::try_get_material(MaterialRef, quorvex::OptionalValue<Material>&) {
    throw std::runtime_error("not implemented");
}

void Project_Service_Impl::list_materials(ListMaterials, quorvex::Batch<Material>& result) {
    list_t_impl(database(), "material", result.data);
}

void Project_Service_Impl::create_view(View request, ViewRef& result) {
    qvx::store::Transaction transaction(database());
    // The blob keeps the view as it came: a uid made here lives only in its column.
    const bond::blob raw = qvx::store::to_blob(request);
    if (request.uid.empty()) {
        request.uid = qvx::store::new_uid();
    }
    Statement insert(database(), "insert into view (uid, raw, name) values (?, ?, ?)");
    insert.bind(1, request.uid);
    insert.bind_blob(2, raw.span());
    insert.bind(3, request.name);
    insert.run();
    result.uid = request.uid;
    result.id = qvx::store::inserted_id(database(), "view");
    transaction.commit();
}

void Project_Service_Impl::update_view(View request, quorvex::GenericReply&) {
    qvx::store::Transaction transaction(database());
    const bond::blob raw = qvx::store::to_blob(request);
    Statement update(database(), "update view set raw=?, name=? where id=?");
    update.bind_blob(1, raw.span());
    update.bind(2, request.name);
    update.bind(3, request.id);
    update.run();
    qvx::store::require_update_stored(database(), "view", request.id);
    transaction.commit();
}

void Project_Service_Impl::delete_view(ViewRef request, quorvex::GenericReply&) {
    delete_t_impl(database(), "view", request);
}

void Project_Service_Impl::get_view(ViewRef, View&) {
    throw std::runtime_error("not implemented");
}

void Project_Service_Impl::try_get_view(ViewRef, quorvex::OptionalValue<View>&) {
    throw std::runtime_error("not implemented");
}

void Project_Service_Impl::list_views(ListViews, quorvex::Batch<View>& result) {
    list_t_impl(database(), "view", result.data);
}

}  // namespace quorvex::model::fea
