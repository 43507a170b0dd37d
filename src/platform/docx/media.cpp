/*
 * Shows pictures in runs of the document part and registers what the package needs for them: a
 * media part, a content type for its extension and a relationship. place() runs for each use,
 * while placed() does the registering once for each distinct byte string and afterwards returns
 * the stored relationship id. New ids and names are chosen around those the package already holds.
 * The store edits the caller's DocumentParts through a reference, which must outlive it.
 */
#include "media.h"

#include <strings.h>

#include <algorithm>
#include <stdexcept>

#include "runs.h"

namespace quorvex::docx {
namespace {

constexpr const char* image_relationship = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
constexpr const char* relationship_namespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* drawing_namespace = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
constexpr const char* main_drawing_namespace = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr const char* picture_namespace = "http://schemas.openxmlformats.org/drawingml/2006/picture";

// XML allows an attribute name once in an element, so the second picture must not add the
// declaration again.
void declare_namespace(pugi::xml_node root, const char* prefix, const char* uri) {
    const std::string name = std::string("xmlns:") + prefix;
    if (!root.attribute(name.c_str())) {
        root.append_attribute(name.c_str()) = uri;
    }
}

// A missing or non-numeric id reads as 0 and so does not count. With ids 3 and 7 the result is 7,
// and the first new picture gets 8.
unsigned largest_drawing_id(pugi::xml_node root) {
    unsigned largest = 0;
    for (pugi::xpath_node node : root.select_nodes(".//wp:docPr | .//pic:cNvPr")) {
        largest = std::max(largest, node.node().attribute("id").as_uint());
    }
    return largest;
}

// Returns the new element, so that calls can be nested to build a chain of parents and children.
pugi::xml_node append(pugi::xml_node parent, const char* name,
                      std::initializer_list<std::pair<const char*, std::string>> attributes = {}) {
    pugi::xml_node child = parent.append_child(name);
    for (const auto& [key, value] : attributes) {
        child.append_attribute(key) = value.c_str();
    }
    return child;
}

// The order of the elements is part of the format: extent, docPr and graphic in the inline
// element, then nvPicPr, blipFill and spPr in the picture. The prefixes "a" and "pic" are declared
// here, but "wp" and "r" are not, so the document root must declare them. Sizes are in EMU, 914400
// to the inch: 96 pixels at 96 dpi are 914400.
void append_drawing(pugi::xml_node run, const PictureInfo& info, const std::string& relationship, unsigned id) {
    const std::string cx = std::to_string(info.width_emu);
    const std::string cy = std::to_string(info.height_emu);
    const std::string name = "Picture " + std::to_string(id);
    pugi::xml_node inline_node =
        append(append(run, "w:drawing"), "wp:inline", {{"distT", "0"}, {"distB", "0"}, {"distL", "0"}, {"distR", "0"}});
    append(inline_node, "wp:extent", {{"cx", cx}, {"cy", cy}});
    append(inline_node, "wp:docPr", {{"id", std::to_string(id)}, {"name", name}});
    pugi::xml_node graphic = append(inline_node, "a:graphic", {{"xmlns:a", main_drawing_namespace}});
    pugi::xml_node data = append(graphic, "a:graphicData", {{"uri", picture_namespace}});
    pugi::xml_node picture = append(data, "pic:pic", {{"xmlns:pic", picture_namespace}});
    pugi::xml_node properties = append(picture, "pic:nvPicPr");
    append(properties, "pic:cNvPr", {{"id", std::to_string(id)}, {"name", name}});
    append(properties, "pic:cNvPicPr");
    pugi::xml_node fill = append(picture, "pic:blipFill");
    // The picture is found through this id in the document part's relationships, not by its file
    // name.
    append(fill, "a:blip", {{"r:embed", relationship}});
    append(append(fill, "a:stretch"), "a:fillRect");
    pugi::xml_node shape = append(picture, "pic:spPr");
    pugi::xml_node transform = append(shape, "a:xfrm");
    append(transform, "a:off", {{"x", "0"}, {"y", "0"}});
    append(transform, "a:ext", {{"cx", cx}, {"cy", cy}});
    append(append(shape, "a:prstGeom", {{"prst", "rect"}}), "a:avLst");
}

}  // namespace

PictureStore::PictureStore(DocumentParts& parts, std::string document_part)
    : parts_(parts), document_part_(std::move(document_part)) {
    next_drawing_id_ = largest_drawing_id(parts_.xml(document_part_).document_element()) + 1;
    // Ids of every relationship are collected, not just those of pictures, because an id must be
    // unique in the whole relationships part. A document without that part starts with an empty
    // set.
    const std::string rels = relationships_of(document_part_);
    if (parts_.contains(rels)) {
        const PackageRoot relations = package_root(parts_, rels, "Relationships", "Relationship");
        for (const pugi::xml_node relation : package_entries(relations, "Relationship")) {
            relationship_ids_.insert(relation.attribute("Id").value());
        }
    }
}

void PictureStore::place(pugi::xml_node run, const std::string& bytes) {
    // Cleared before the bytes are looked at, so the token disappears even when there is nothing
    // to draw.
    clear_run(run);
    if (bytes.empty()) {
        return;
    }
    const Placed& picture = placed(bytes);
    pugi::xml_node root = parts_.xml(document_part_).document_element();
    declare_namespace(root, "wp", drawing_namespace);
    declare_namespace(root, "r", relationship_namespace);
    append_drawing(run, picture.info, picture.relationship, next_drawing_id_++);
}

// The bytes are inspected before anything is added, so a refused picture leaves no part, content
// type or relationship behind. The lookup compares whole contents: the same image encoded in two
// ways becomes two parts.
const PictureStore::Placed& PictureStore::placed(const std::string& bytes) {
    if (const auto found = placed_.find(bytes); found != placed_.end()) {
        return found->second;
    }
    const std::optional<PictureInfo> info = inspect_picture(bytes);
    if (!info) {
        throw std::runtime_error("A table cell's picture is neither a PNG nor a JPEG file.");
    }
    // The name is relative to the document part, as the relationship's target needs it; the part
    // itself is stored under the resolved name. For "word/document.xml", "media/picture1.png" is
    // stored as "word/media/picture1.png".
    const std::string media = new_media_name(info->kind.extension);
    parts_.add(resolve_target(document_part_, media), bytes);
    declare_content_type(info->kind.extension, info->kind.content_type);
    const std::string rels = relationships_of(document_part_);
    if (!parts_.contains(rels)) {
        parts_.add(rels,
                   "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                   "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>");
    }
    const std::string id = new_relationship_id();
    const PackageRoot relations = package_root(parts_, rels, "Relationships", "Relationship");
    append(relations.node, relations.entry_name.c_str(), {{"Id", id}, {"Type", image_relationship}, {"Target", media}});
    return placed_.emplace(bytes, Placed{id, *info}).first->second;
}

// An extension may have one default only, and its case does not matter: an entry for "PNG" also
// serves "png" and is left as it is.
void PictureStore::declare_content_type(const std::string& extension, const std::string& content_type) {
    const PackageRoot types = package_root(parts_, content_types_part, "Types", "Default");
    for (const pugi::xml_node known : package_entries(types, "Default")) {
        if (strcasecmp(known.attribute("Extension").value(), extension.c_str()) == 0) {
            return;
        }
    }
    append(types.node, types.entry_name.c_str(), {{"Extension", extension}, {"ContentType", content_type}});
}

std::string PictureStore::new_relationship_id() {
    for (;; ++next_relationship_) {
        std::string id = "rIdPicture" + std::to_string(next_relationship_);
        // The insertion tests the id and reserves it in one step. If the template holds
        // "rIdPicture1", that insertion fails, "rIdPicture2" is returned and the counter stands at
        // 3.
        if (relationship_ids_.insert(id).second) {
            ++next_relationship_;
            return id;
        }
    }
}

bool PictureStore::named_by_override(const std::string& part) {
    const PackageRoot types = package_root(parts_, content_types_part, "Types", "Override");
    // Part names in the content types begin with a slash, while the names in `parts_` do not.
    const std::string part_name = "/" + part;
    for (const pugi::xml_node override_entry : package_entries(types, "Override")) {
        if (strcasecmp(override_entry.attribute("PartName").value(), part_name.c_str()) == 0)
            return true;
    }
    return false;
}

// The number is shared by all extensions, so a JPEG placed after "picture1.png" gets number 2. The
// return skips the loop's own increment, hence the one before it.
std::string PictureStore::new_media_name(const std::string& extension) {
    for (;; ++next_media_) {
        const std::string name = "media/picture" + std::to_string(next_media_) + "." + extension;
        const std::string part = resolve_target(document_part_, name);
        if (!parts_.contains(part) && !named_by_override(part)) {
            ++next_media_;
            return name;
        }
    }
}

}  // namespace quorvex::docx
