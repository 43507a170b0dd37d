#pragma once
// Pictures placed in the main document: one media part for each distinct picture, however often it is shown.

#include <pugixml.hpp>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "parts.h"
#include "pictures.h"

namespace quorvex::docx {

class PictureStore {
  public:
    /// Pictures of the part `document_part` ("word/document.xml") of `parts`.
    PictureStore(DocumentParts& parts, std::string document_part);

    /// Makes `run` show the picture `bytes` inline (its formatting stays). Empty bytes leave the run empty.
    /// Throws std::runtime_error for bytes that are no PNG or JPEG picture.
    void place(pugi::xml_node run, const std::string& bytes);

  private:
    struct Placed {
        std::string relationship;
        PictureInfo info;
    };

    const Placed& placed(const std::string& bytes);
    void declare_content_type(const std::string& extension, const std::string& content_type);
    std::string new_relationship_id();
    /// Whether the content types give `part` a type of its own, as they may for a part the package does not hold:
    /// a picture stored there would take that type.
    bool named_by_override(const std::string& part);
    /// A media part name, relative to the document part, that no part has in any case and no override names.
    std::string new_media_name(const std::string& extension);

    DocumentParts& parts_;
    std::string document_part_;
    std::unordered_map<std::string, Placed> placed_;  ///< by the picture's bytes
    std::unordered_set<std::string> relationship_ids_;
    unsigned next_drawing_id_ = 0;
    unsigned next_relationship_ = 1;
    unsigned next_media_ = 1;
};

}  // namespace quorvex::docx
