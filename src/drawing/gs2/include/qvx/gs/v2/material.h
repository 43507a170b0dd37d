#pragma once
// The drawing attributes that a `Draw` applies to a whole kit segment.

#include <memory>
#include <string>

namespace qvx::gs::v2 {

/// Line type, line weight and visibility switches shared by every primitive drawn in it. A material is made
/// by `Draw::create_material`, which gives it its own kit segment; one made by the public constructor draws
/// nowhere. Changes are applied to the segment at the next `Draw::end`.
class Material {
  public:
    /// The kit visibility switches, by the kit's name.
    enum class Visibility { Lines = 0, Faces = 1, Edges = 2, CuttingSections = 3, CutGeometry = 4 };

    /// The line settings of one material; the setters return the options for chaining.
    class LineOptions {
      public:
        /// A kit line pattern name: "dashed" is defined by every `Draw`; any other name is handed to the kit,
        /// which warns through its warning event when it does not know it.
        LineOptions& set_linetype(const std::string& name);
        /// The line weight as a factor of the kit's standard weight.
        LineOptions& set_weight(double factor);

      protected:
        friend class Material;
        explicit LineOptions(Material& material) : material_(&material) {}

      private:
        Material* material_;
    };

    Material();
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;
    ~Material();

    LineOptions lines();
    void set_visible(Visibility switch_, bool on);

  private:
    friend class Draw;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qvx::gs::v2
