/*
 * Exposes the CAD bar records to Lua as global classes, so a script can build a rebar field by
 * field and pass it to C++ functions. register_rebar_classes drives one bind helper per class
 * through a shared Namespace. Plain fields are bound by member pointer, optional and enum fields
 * through a getter and a setter that convert, and lists through bind_list_member. Nothing is
 * stored here: the result lives in the Lua state that the caller passes in.
 */
#include "rebar_bindings.h"

#include <qvx/lua/binder.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cad_types.h"

namespace qvx::render_rebar {
namespace {

using quorvex::model::cad::GeometryLabel;
using quorvex::model::cad::GeometryLabelType;
using quorvex::model::cad::GeometryObject;
using quorvex::model::cad::GeometryObjectType;
using quorvex::model::cad::Hook;
using quorvex::model::cad::Rebar;
using quorvex::model::cad::RebarGeometry;
using quorvex::model::cad::RebarParams;
using NullableDouble = bond::nullable<double>;

struct Constant {
    const char* name;
    double value;
};

// Sets number fields of the global class table `class_name`.
void set_constants(lua_State* state, const char* class_name, std::initializer_list<Constant> constants) {
    // The class must already be bound, since its table is looked up by its global name; callers
    // therefore do this last.
    lua_getglobal(state, class_name);
    for (const auto& constant : constants) {
        lua_pushnumber(state, constant.value);
        // With the number on top, the table sits at -2; lua_setfield pops the number, which leaves
        // the table on top for the next round.
        lua_setfield(state, -2, constant.name);
    }
    // Drops the table, so the stack is as high as it was on entry.
    lua_pop(state, 1);
}

// A list member, read in place and written by copying the assigned list in.
template <class Record, class Element>
void bind_list_member(lua::Class<Record>& record, const char* name, std::vector<Element> Record::*member) {
    // The pointer to member is captured by value because the setter runs long after this function
    // has returned.
    record.property(name, member).setter(name, [member](Record& self, const std::vector<Element>& list) {
        self.*member = list;
    });
}

// No constructor is bound, so a script gets a list from a record's member, such as
// GeometryObject().labels, and not by calling the class.
template <class Element>
void bind_list(lua::Namespace& globals, const char* name) {
    // Made before any list reaches Lua, so these two methods are all its values offer.
    lua::Class<std::vector<Element>>(globals, name)
        .method("push_back", [](std::vector<Element>& list, const Element& element) { list.push_back(element); })
        .method("clear", [](std::vector<Element>& list) { list.clear(); });
}

// An exact shape parameter of the rebar as an optional number.
void bind_parameter(lua::Class<Rebar>& rebar, const char* name, NullableDouble RebarParams::*parameter) {
    // The setter takes a plain double rather than an optional, which is why a parameter can be
    // overwritten but not removed. Only parameters_exact is touched; the rounded parameters stay
    // as they are.
    rebar.property(
        name,
        [parameter](const Rebar& self) -> std::optional<double> {
            const NullableDouble& value = self.parameters_exact.*parameter;
            return value.has_value() ? std::optional(*value) : std::nullopt;
        },
        [parameter](Rebar& self, double value) { self.parameters_exact.*parameter = value; });
}

// The getter builds a new Hook for each read, so r.start_hook.length = 5 changes a temporary and
// leaves the bar alone. A script reads the hook, changes it and assigns it back.
void bind_hook_slot(lua::Class<Rebar>& rebar, const char* name, bond::nullable<Hook> Rebar::*slot) {
    rebar.property(
        name,
        [slot](const Rebar& self) -> std::optional<Hook> {
            const bond::nullable<Hook>& hook = self.*slot;
            return hook.has_value() ? std::optional(*hook) : std::nullopt;
        },
        [slot](Rebar& self, const Hook& hook) { self.*slot = hook; });
}

// An unset number and a stored 0 both read as 0 through value; hasvalue tells them apart.
// Assigning value, even 0, makes the number present.
void bind_nullable_double(lua::Namespace& globals) {
    lua::Class<NullableDouble>(globals, "nullable_double")
        .call_constructor([] { return NullableDouble{}; })
        .method("hasvalue", [](const NullableDouble& self) { return self.has_value(); })
        .method("empty", [](const NullableDouble& self) { return !self.has_value(); })
        .property(
            "value", [](const NullableDouble& self) { return self.has_value() ? *self : 0.0; },
            [](NullableDouble& self, double value) { self = value; });
}

// The enum crosses into Lua as a number, so scripts compare and assign it with the constants set
// below.
void bind_geometry_label(lua::Namespace& globals) {
    lua::Class<GeometryLabel>(globals, "GeometryLabel")
        .call_constructor([] { return GeometryLabel{}; })
        .property(
            "type", [](const GeometryLabel& self) { return static_cast<double>(self.type); },
            [](GeometryLabel& self, std::int32_t type) { self.type = static_cast<GeometryLabelType>(type); })
        .property("text", &GeometryLabel::text);
    // These numbers must equal the values of GeometryLabelType, because the setter casts them
    // straight to the enum: Angle is 2, and assigning it stores the enumerator whose value is 2.
    set_constants(globals.state(), "GeometryLabel", {{"Length", 0}, {"Radius", 1}, {"Angle", 2}});
}

void bind_geometry_object(lua::Namespace& globals) {
    lua::Class<GeometryObject> object(globals, "GeometryObject");
    object.call_constructor([] { return GeometryObject{}; })
        .property(
            "type", [](const GeometryObject& self) { return static_cast<double>(self.type); },
            [](GeometryObject& self, std::int32_t type) { self.type = static_cast<GeometryObjectType>(type); })
        .property("length", &GeometryObject::length)
        .property("angle", &GeometryObject::angle)
        .property("radius", &GeometryObject::radius);
    bind_list_member(object, "labels", &GeometryObject::labels);
    // As with the labels, the numbers must follow GeometryObjectType: assigning kArc passes 1 to
    // the cast in the type setter.
    set_constants(globals.state(), "GeometryObject", {{"kLine", 0}, {"kArc", 1}, {"kKink", 2}});
}

// Fields left unbound, such as direction, cannot be reached from scripts but still travel when a
// hook is copied from one slot to another.
void bind_hook(lua::Namespace& globals) {
    lua::Class<Hook>(globals, "Hook")
        .call_constructor([] { return Hook{}; })
        .property("length", &Hook::length)
        .property("total_length", &Hook::total_length)
        .property("angle", &Hook::angle)
        .property("type", &Hook::type);
}

void bind_rebar(lua::Namespace& globals) {
    lua::Class<Rebar> rebar(globals, "Rebar");
    rebar.call_constructor([] { return Rebar{}; });
    // Pairs the upper-case Lua names with the lower-case members, so a further parameter needs
    // only a row here.
    const struct {
        const char* name;
        NullableDouble RebarParams::*parameter;
    } parameters[] = {{"A", &RebarParams::a}, {"B", &RebarParams::b}, {"C", &RebarParams::c},
                      {"D", &RebarParams::d}, {"E", &RebarParams::e}, {"F", &RebarParams::f}};
    for (const auto& [name, parameter] : parameters)
        bind_parameter(rebar, name, parameter);
    // shape_code follows the pattern of the parameters, with nil for an absent code. geometry is
    // bound by member pointer, so r.geometry.objects:push_back(o) changes the bar itself, unlike a
    // change to a hook that was read.
    rebar
        .property(
            "shape_code",
            [](const Rebar& self) -> std::optional<std::string> {
                return self.shape_code.has_value() ? std::optional(*self.shape_code) : std::nullopt;
            },
            [](Rebar& self, const std::string& code) { self.shape_code = code; })
        .property("standard_bend_diameter", &Rebar::standard_bend_diameter)
        .property("geometry", &Rebar::geometry);
    bind_hook_slot(rebar, "start_hook", &Rebar::start_hook);
    bind_hook_slot(rebar, "end_hook", &Rebar::end_hook);
}

}  // namespace

// Each list class is bound before the record that hands it out: label lists before GeometryObject,
// object lists before RebarGeometry. Keep that order when adding a list, or its values may reach
// Lua without the methods of bind_list.
void register_rebar_classes(lua_State* state) {
    lua::Namespace globals(state);
    bind_nullable_double(globals);
    bind_geometry_label(globals);
    bind_list<GeometryLabel>(globals, "vector_of_GeometryLabel");
    bind_list<GeometryObject>(globals, "vector_of_GeometryObject");
    bind_geometry_object(globals);
    lua::Class<RebarGeometry> geometry(globals, "RebarGeometry");
    geometry.call_constructor([] { return RebarGeometry{}; });
    bind_list_member(geometry, "objects", &RebarGeometry::objects);
    bind_hook(globals);
    bind_rebar(globals);
}

}  // namespace qvx::render_rebar
