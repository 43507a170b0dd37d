/*
 * Builds the input texts in memory from section titles and entities the caller has already read,
 * and returns them as named contents. dralix_files blanks control characters in the project name
 * once and uses that one name for the file names and inside every text, so the main file's
 * includes lead to the names given to the other files. The section text is plain concatenation,
 * while the mesh text goes through a MeshInput, whose stream carries the number format and whose
 * current entity number serves the error message. A number that is not finite throws out of
 * dralix_files, so the caller then gets no files at all.
 */
#include "dralix_input.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace quorvex::model::fea {
namespace {

// A name that stays on its line: control characters become blanks, and so does `quote` when given.
std::string one_line(std::string name, char quote = '\0') {
    // The cast keeps bytes from 0x80 up, as in UTF-8 names: where char is signed they are
    // negative, would pass as below 0x20 and turn into blanks. Each byte is replaced by one blank,
    // so the length stays the same.
    std::ranges::replace_if(
        name, [quote](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || (quote && c == quote); },
        ' ');
    return name;
}

constexpr std::string_view section_program_head =
    "+prog ondra\n"
    "head sections\n"
    "norm DIN '1045-1'\n"
    "echo sect\n"
    "conc 1   C  25\n"
    "stee 2 BST 500\n"
    "\n";

// Every section is given as the same square of 0.5 by 0.5.
constexpr std::string_view section_outline =
    "poly O\n"
    "vert 10   Y -0.25   Z -0.25\n"
    "      11  Y  0.25   Z -0.25\n"
    "      12  Y  0.25   Z  0.25\n"
    "      13  Y -0.25   Z  0.25\n"
    "cut  1 zb  S\n"
    "\n";

constexpr std::string_view mesh_program_head =
    "+prog trelkc\n"
    "head\n"
    "syst spac\n"
    "ctrl mesh 2\n"
    "ctrl hmin 0.5\n"
    "ctrl efac 0\n"
    "ctrl fine 0\n";

std::string section_file(const std::string& project, std::span<const SectionTitle> sections) {
    std::string text = "#define project=" + project + "\n";
    text += section_program_head;
    for (const SectionTitle& section : sections) {
        // The title stands between single quotes, so a quote in the name would end it early:
        // Girder 'A' is written as 'Girder  A '.
        text += "sect " + std::to_string(section.number) + " titl '" + one_line(section.name, '\'') + "'\n";
        text += section_outline;
    }
    return text + "end\n";
}

// The mesh generator's text; reals in fixed notation with 4 decimals whatever the process's locale.
class MeshInput {
  public:
    MeshInput() {
        // A new stream takes the global locale, which could write a decimal comma or group the
        // digits of an entity number, as in 12,345.
        out_.imbue(std::locale::classic());
        out_.setf(std::ios::fixed);
        out_.precision(4);
    }

    // Meant for one call per object: out_ is not cleared, so a second call would return the first
    // text with the second behind it.
    std::string text(const std::string& project, std::span<const Entity> entities) {
        out_ << "#define project=" << project << "\n" << mesh_program_head;
        for (const Entity& entity : entities) {
            write(entity);
        }
        out_ << "end\n";
        return out_.str();
    }

  private:
    void write(const Entity& entity) {
        if (entity.no <= 0) {
            return;
        }
        // Set before anything is written, because finite() names this number when it throws.
        entity_ = entity.no;
        // The first geometry present decides, in the order point, line, area; an entity with none
        // of them adds nothing to the text.
        if (entity.spt.has_value()) {
            write_point(entity.no, *entity.spt);
        } else if (entity.sln.has_value()) {
            write_line(entity.no, *entity.sln);
        } else if (entity.sar.has_value()) {
            write_area(entity.no, *entity.sar);
        }
    }

    template <typename Triple>
    void write_components(const Triple& value) {
        out_ << finite(value.x) << " " << finite(value.y) << " " << finite(value.z);
    }

    // The mesh generator reads no "nan" or "inf", so an entity holding one is not written.
    double finite(double value) const {
        if (!std::isfinite(value)) {
            throw std::invalid_argument("entity " + std::to_string(entity_) +
                                        " holds a number that is not finite, which the mesh generator cannot read");
        }
        return value;
    }

    void write_point(std::int32_t number, const StructuralPoint& point) {
        out_ << "spt " << number << " x ";
        write_components(point.position);
        out_ << " sx ";
        write_components(point.coordinate_system.x);
        out_ << " nx ";
        write_components(point.coordinate_system.z);
        const std::string codes = fixed_support_codes(point);
        if (!codes.empty()) {
            out_ << " fix " << codes;
        }
        out_ << "\n";
    }

    // The codes follow each other without a separator, in the stored order: a fixed support with
    // id 0 and a local one with id 2 give "pxlpz". Supports of another kind are left out, and an
    // empty result makes write_point omit "fix".
    static std::string fixed_support_codes(const StructuralPoint& point) {
        static constexpr std::string_view names[] = {"px", "py", "pz", "mx", "my", "mz", "mb"};
        std::string codes;
        if (!point.supports.has_value()) {
            return codes;
        }
        for (const Support& support : *point.supports) {
            // A negative id becomes a huge unsigned number, so the one comparison with the size of
            // `names` rejects it too.
            const auto direction = static_cast<std::size_t>(support.id);
            if (support.kind != kSupport_Fixed || direction >= std::size(names)) {
                continue;
            }
            codes += (support.ref_cs == kSupport_Local ? "l" : "") + std::string(names[direction]);
        }
        return codes;
    }

    void write_line(std::int32_t number, const StructuralLine& line) {
        out_ << "sln " << number;
        // True while the current output line still lacks its line break. A bare "sln 7" needs one
        // at the end; " sno 3 \n" brings its own, and an excentricity written after it opens a
        // line again. write_segment ends its line on both of its paths, so any segment closes it.
        bool line_open = true;
        if (line.member.has_value() && line.member->start.profile > 0) {
            const Member& member = *line.member;
            out_ << " sno " << member.start.profile << " \n";
            line_open = false;
            // The excentricities share their line with the first segment.
            line_open |= write_excentricity(" exa ", member.start.excentricity);
            line_open |= write_excentricity(" exe ", member.end.excentricity);
        }
        for (const geometry::AnyCurve& segment : line.geometry) {
            write_segment(segment);
            line_open = false;
        }
        if (line_open) {
            out_ << "\n";
        }
    }

    // Writes `label` and the excentricity unless it is shorter than 1e-5; answers whether it wrote.
    bool write_excentricity(std::string_view label, const geometry::Vector3& excentricity) {
        // A NaN or infinite component makes this comparison false, so the value goes on to
        // write_components and throws there instead of passing as no excentricity.
        if (std::hypot(excentricity.x, excentricity.y, excentricity.z) < 1e-5) {
            return false;
        }
        out_ << label;
        write_components(excentricity);
        return true;
    }

    void write_segment(const geometry::AnyCurve& segment) {
        if (!segment.line.has_value()) {
            out_ << "$ unknown geometry segment type\n";
            return;
        }
        out_ << " slnb x1 ";
        write_components(segment.line->from);
        out_ << " x2 ";
        write_components(segment.line->to);
        out_ << "\n";
    }

    // The mesh generator takes no area thinner than this; a thickness that is not a number gets it as well.
    static constexpr double least_thickness = 0.001;

    void write_area(std::int32_t number, const StructuralArea& area) {
        // A thickness of 0.0005 is raised and written as 0.0010, and 0.25 stays 0.2500. An
        // infinite one passes the comparison and is stopped by finite().
        const double thickness = area.thickness > least_thickness ? area.thickness : least_thickness;
        out_ << "sar " << number << " t " << finite(thickness) << " mctl 1\n";
        for (const geometry::Loop& loop : area.loops) {
            const char* side = loop.kind == geometry::kOuterLoop ? "out" : "in";
            for (const geometry::AnyCurve& curve : loop.curves) {
                // The prefix belongs to the segment on the same line, as in " sarb out ;  slnb x1
                // ...". A curve that is not straight gets no prefix and leaves only the "$" line
                // of write_segment.
                if (curve.line.has_value()) {
                    out_ << " sarb " << side << " ; ";
                }
                write_segment(curve);
            }
        }
    }

    std::ostringstream out_;
    std::int32_t entity_ = 0;  // the number of the entity being written
};

std::string main_file(const std::string& project) {
    return "#define projekt=" + project + "\n#include \"$(projekt)_odr.dat\"\n#include \"$(projekt)_msh.dat\"\n";
}

GeneratedDralixFile file(std::string name, std::string contents) {
    GeneratedDralixFile made;
    made.filename = std::move(name);
    made.contents = std::move(contents);
    return made;
}

}  // namespace

DralixFiles dralix_files(const std::string& project, std::span<const SectionTitle> sections,
                         std::span<const Entity> entities, bool with_structure) {
    const std::string name = one_line(project);
    DralixFiles files;
    files.files.push_back(file(name + "_odr.dat", section_file(name, sections)));
    if (with_structure) {
        files.files.push_back(file(name + "_msh.dat", MeshInput().text(name, entities)));
    }
    files.files.push_back(file(name + ".dat", main_file(name)));
    return files;
}

}  // namespace quorvex::model::fea
