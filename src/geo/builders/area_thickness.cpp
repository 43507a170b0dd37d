#include "qvx/geo/builders/area_thickness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "builders/boundary_faces.h"
#include "builders/entry_reads.h"
#include "qvx/geo/builders/record_entries.h"
#include "qvx/geo/evaluation/flat_entry_points.h"
#include "qvx/geo/numeric/minimum_norm_fit.h"
#include "qvx/geo/storage/area_record.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/q/databases.h"
#include "qvx/q/record_view.h"

namespace qvx::geo {

/// A fitted thickness and what it was fitted for.
struct AreaThicknessFit {
    int area = 0;
    int terms = 1;               ///< 1, 3, 4, 6 or 10
    std::array<double, 10> c{};  ///< of 1, u, v, uv, u^2, v^2, u^3, u^2 v, u v^2, v^3, u and v taken from `centre`
    /// The samples' mean parameters. The terms are evaluated about it: far from the parameters' origin the
    /// terms about the origin are large and cancel, and the stages rounded to single precision lose the result.
    std::array<double, 2> centre{};
    float lower_bound = 0;
    bool complete = true;  ///< false when the records could not be read: the thickness 0 is not kept
};

namespace {

constexpr int area_key_high = 32;
/// The words of an area record read.
constexpr std::size_t area_record_capacity = 262;
/// Samples closer than this are one.
constexpr double same_position = 9.999999974752427e-07;
/// The lower bound of a fit starts here and falls to the thinnest sample.
constexpr float bound_start = 1.1F;
/// A fit is good when its residual's root is within this share of the largest sample.
constexpr double good_fit = 0.05;
constexpr int thickness_point = 11;
/// The relative rounding of a single-precision coordinate or parameter.
constexpr double single_precision = 1.1920928955078125e-07;
/// Control word 1 of the flat line entry points: look the line up by number, extended.
constexpr int by_number = 1;

namespace area_word {
/// Of the area record only: the geometry record that may stand first instead holds the first axis there, the
/// definition record a degree.
constexpr std::size_t thickness = 6;
}
namespace boundary_word {
constexpr std::size_t line = 1;
constexpr std::size_t start_point = 2;
constexpr std::size_t end_point = 3;
constexpr std::size_t switch_ = 5;
constexpr std::size_t thickness = 6;
}  // namespace boundary_word
namespace point_word {
constexpr std::size_t use = 1;
constexpr std::size_t position = 6;
constexpr std::size_t thickness = 9;
}  // namespace point_word
namespace point_record_word {
constexpr std::size_t position = 2;
constexpr std::size_t thickness = 16;
}  // namespace point_record_word

Vec3f real3_at(const q::RecordView& record, std::size_t first) {
    return {record.real(first), record.real(first + 1), record.real(first + 2)};
}

/// The area's records: the main record, then the sub-records; empty when the area has none.
struct AreaRecords {
    std::vector<q::Record> records;
    bool failed = false;  ///< a read failed, so the records are not the area's whole
};

AreaRecords read_area(int number) {
    AreaRecords area;
    for (int position = 0;; position = 1) {
        q::Record buffer(area_record_capacity, 0);
        int length = static_cast<int>(buffer.size());
        const int status = QVX_FLIB_GCDGET(0, area_key_high, number, buffer, length, position);
        if (status >= entry_reads::no_record) {
            area.failed = status > entry_reads::no_key;
            return area;
        }
        buffer.resize(static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(buffer.size()))));
        area.records.push_back(std::move(buffer));
    }
}

/// The kind of a sub-record, |word 0|; the most negative word has no positive counterpart and is no kind.
int kind_of(const q::Record& record) {
    const q::Word word = q::RecordView(record).word(0);
    return word == std::numeric_limits<q::Word>::min() ? 0 : std::abs(word);
}

/// The uniform thickness the main record gives, 0 for none. Only the area record holds one; the geometry record,
/// the definition record or a reference to another area may stand first instead, and their word 6 is no
/// thickness (the geometry record's is the x component of its first axis). A thickness that is not finite
/// counts as none.
float uniform_thickness(const q::Record& main) {
    if (!boundary::is_area_record(main) || main.size() <= area_word::thickness) {
        return 0;
    }
    const float thickness = q::RecordView(main).real(area_word::thickness);
    return std::isfinite(thickness) ? thickness : 0;
}

bool is_boundary(const q::Record& record) {
    const int kind = kind_of(record);
    return kind >= 1 && kind <= 6;
}

float line_thickness(const q::Record& boundary) {
    return boundary.size() > boundary_word::thickness ? q::RecordView(boundary).real(boundary_word::thickness) : 0;
}

struct Sample {
    Vec3f position;
    float thickness;
};

/// The rows taken so far, by the cube of a grid they lie in, so that a new sample is compared with the rows
/// near it only. The cubes are twice as wide as two samples that count as one may be apart, so such samples lie
/// in the same or in neighbouring cubes however the division rounds.
class RowGrid {
  public:
    /// Whether one of the rows lies within `same_position` of `at`.
    bool holds_near(const Vec3& at, const std::vector<Sample>& rows) const {
        const Cube centre = cube_of(at);
        for (const double dx : {-1.0, 0.0, 1.0}) {
            for (const double dy : {-1.0, 0.0, 1.0}) {
                for (const double dz : {-1.0, 0.0, 1.0}) {
                    const auto found = cubes_.find({centre[0] + dx, centre[1] + dy, centre[2] + dz});
                    if (found != cubes_.end() && any_near(at, found->second, rows)) {
                        return true;
                    }
                }
            }
        }
        return false;
    }
    void add(const Vec3& at, std::size_t row) { cubes_[cube_of(at)].push_back(row); }

  private:
    using Cube = std::array<double, 3>;
    struct CubeHash {
        std::size_t operator()(const Cube& cube) const {
            std::size_t hash = 0;
            for (const double index : cube) {
                hash = hash * 1000003U ^ std::hash<double>{}(index);
            }
            return hash;
        }
    };
    static constexpr double cube_size = 2 * same_position;

    // Far out the index is the coordinate's own large whole number; neighbouring indexes may then be the same
    // number, which only looks at one cube more than once.
    static Cube cube_of(const Vec3& at) {
        return {std::floor(at.x / cube_size) + 0.0, std::floor(at.y / cube_size) + 0.0,
                std::floor(at.z / cube_size) + 0.0};
    }
    static bool any_near(const Vec3& at, const std::vector<std::size_t>& indexes, const std::vector<Sample>& rows) {
        return std::any_of(indexes.begin(), indexes.end(), [&](std::size_t index) {
            return length(convert<double>(rows[index].position) - at) <= same_position;
        });
    }

    std::unordered_map<Cube, std::vector<std::size_t>, CubeHash> cubes_;
};

/// The rows of the fit: distinct samples, with the thinnest and thickest.
class Samples {
  public:
    /// Takes `sample` unless a row lies at its position already; a sample with a number that is not finite
    /// would leave the fit without a solution or with a row of no parameters, and is dropped.
    void add(const Sample& sample) {
        if (!is_finite(sample.position) || !std::isfinite(sample.thickness)) {
            return;
        }
        const Vec3 at = convert<double>(sample.position);
        if (grid_.holds_near(at, rows_)) {
            return;
        }
        grid_.add(at, rows_.size());
        rows_.push_back(sample);
        thinnest_ = std::min(thinnest_, sample.thickness);
        thickest_ = std::max(thickest_, sample.thickness);
    }
    const std::vector<Sample>& rows() const { return rows_; }
    float thinnest() const { return thinnest_; }
    float thickest() const { return thickest_; }

  private:
    std::vector<Sample> rows_;
    RowGrid grid_;
    float thinnest_ = bound_start;
    float thickest_ = 0;
};

/// A boundary end point: where it lies and its station on the boundary line.
struct EndSample {
    Sample sample;
    float station = 0;
};

/// The sample of a boundary end point; none for a point that is missing or gives none, and none with
/// `unreadable` set for one whose record could not be read.
std::optional<EndSample> end_sample(int point, int line, float given_thickness, bool& unreadable) {
    PointRecord36 record{};
    if (point == 0) {
        return std::nullopt;
    }
    if (const int status = QVX_FLIB_GPTGET(point, record); status >= entry_reads::no_record) {
        unreadable = unreadable || status > entry_reads::no_key;
        return std::nullopt;
    }
    const q::RecordView words(record);
    const float thickness = given_thickness != 0 ? given_thickness : words.real(point_record_word::thickness);
    if (thickness <= 0) {
        return std::nullopt;
    }
    EndSample end{{real3_at(words, point_record_word::position), thickness}};
    if (line != 0) {
        float distance = 0;
        QVX_FLIB_GAXLOT(line, by_number, {}, end.sample.position, end.station, distance);
    }
    return end;
}

/// The samples of a boundary record; the first thickness found becomes `first_thickness` where that is 0.
void add_boundary_samples(const q::Record& boundary, Samples& samples, double& first_thickness, bool& unreadable) {
    const int line = q::RecordView(boundary).word(boundary_word::line);
    const float given = line_thickness(boundary);
    constexpr std::array end_words{boundary_word::start_point, boundary_word::end_point};
    std::array<std::optional<EndSample>, end_words.size()> ends{};
    for (std::size_t k = 0; k < ends.size(); ++k) {
        ends[k] = end_sample(q::RecordView(boundary).word(end_words[k]), line, given, unreadable);
        if (ends[k]) {
            samples.add(ends[k]->sample);
            if (first_thickness == 0) {
                first_thickness = ends[k]->sample.thickness;
            }
        }
    }
    if (!ends[0] || !ends[1] || given <= 1e-8F) {
        return;
    }
    Sample middle{(ends[0]->sample.position + ends[1]->sample.position) / 2.0F,
                  (ends[0]->sample.thickness + ends[1]->sample.thickness) / 2};
    if (line != 0) {
        float station = (ends[0]->station + ends[1]->station) / 2;
        FlatAxisPoint on_line;
        if (QVX_FLIB_GAXIS(line, by_number, {}, station, on_line) < flat_status::invalid) {
            middle.position = on_line.point;
        }
    }
    samples.add(middle);
}

bool boundary_samples_off(const std::vector<q::Record>& records) {
    return std::any_of(records.begin() + 1, records.end(), [](const q::Record& record) {
        return kind_of(record) == thickness_point && q::RecordView(record).word(point_word::use) < -1;
    });
}

/// The samples of the area's records; `unreadable` set where a boundary point's record could not be read.
Samples collect_samples(const std::vector<q::Record>& records, double& first_thickness, bool& unreadable) {
    Samples samples;
    const bool boundaries = !boundary_samples_off(records);
    for (auto record = records.begin() + 1; record != records.end(); ++record) {
        if (is_boundary(*record)) {
            if (boundaries && q::RecordView(*record).word(boundary_word::switch_) >= 0) {
                add_boundary_samples(*record, samples, first_thickness, unreadable);
            }
        } else if (kind_of(*record) == thickness_point) {
            const int use = q::RecordView(*record).word(point_word::use);
            const float thickness = q::RecordView(*record).real(point_word::thickness);
            if ((use == -1 || use > 0) && thickness > 0) {
                samples.add({real3_at(q::RecordView(*record), point_word::position), thickness});
            }
        }
    }
    return samples;
}

/// The ten terms at (u, v).
std::array<double, 10> terms_at(double u, double v) {
    return {1, u, v, u * v, u * u, v * v, u * u * u, u * u * v, u * v * v, v * v * v};
}

/// The powers of u and v in each of the ten terms.
struct Powers {
    int u;
    int v;
};
constexpr std::array<Powers, 10> term_powers{
    {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {0, 2}, {3, 0}, {2, 1}, {1, 2}, {0, 3}}};

/// Where the samples' parameters are centred, and by what length they are scaled.
struct FitFrame {
    std::array<double, 2> centre{};
    double length = 1;
    /// How far the samples' rounding can move them, as a share of the spread they span: a direction of the
    /// scaled terms no larger than this may be made by rounding alone. Coordinates and parameters far from their
    /// origins round in steps that are large beside a small spread.
    double rounding = single_precision;
};

/// The mean of `values` and the largest distance of one from it in any coordinate.
template <std::size_t N>
std::pair<std::array<double, N>, double> centre_and_spread(const std::vector<std::array<double, N>>& values) {
    std::array<double, N> centre{};
    for (const auto& value : values) {
        for (std::size_t k = 0; k < N; ++k) {
            centre[k] += value[k] / static_cast<double>(values.size());
        }
    }
    double spread = 0;
    for (const auto& value : values) {
        for (std::size_t k = 0; k < N; ++k) {
            spread = std::max(spread, std::fabs(value[k] - centre[k]));
        }
    }
    return {centre, spread};
}

/// The rounding of single-precision `values` as a share of their spread, never below the relative rounding of one.
template <std::size_t N>
double rounding_of(const std::vector<std::array<double, N>>& values, double spread) {
    double farthest = 0;
    for (const auto& value : values) {
        for (const double coordinate : value) {
            farthest = std::max(farthest, std::fabs(coordinate));
        }
    }
    return spread > 0 ? single_precision * std::max(1.0, farthest / spread) : single_precision;
}

/// The mean of the samples' parameters and the largest distance of one from it in u or v. Centred terms keep
/// the fit of samples along a line that misses the parameters' origin constant across it; one length for both
/// parameters keeps a term that varies only within their precision (samples a billionth of the area off a line)
/// below the fit's tolerance, and the fit the same at any scale. The rounding is that of the positions and of
/// the parameters found for them, whichever is the coarser beside its spread, so the same samples far from the
/// origin keep every term that their rounding leaves determined.
FitFrame frame_of(const std::vector<std::array<double, 2>>& parameters, const std::vector<Sample>& samples) {
    FitFrame frame;
    const auto [centre, spread] = centre_and_spread(parameters);
    frame.centre = centre;
    frame.length = spread > 0 ? spread : 1.0;
    std::vector<std::array<double, 3>> positions;
    for (const Sample& sample : samples) {
        positions.push_back({sample.position[0], sample.position[1], sample.position[2]});
    }
    const double position_spread = centre_and_spread(positions).second;
    frame.rounding = std::max(rounding_of(parameters, spread), rounding_of(positions, position_spread));
    return frame;
}

/// The scale of each term: the frame's length to the term's degree.
std::array<double, 10> term_scales(const FitFrame& frame) {
    std::array<double, 10> scales{};
    for (std::size_t k = 0; k < scales.size(); ++k) {
        scales[k] = std::pow(frame.length, term_powers[k].u + term_powers[k].v);
    }
    return scales;
}

std::array<double, 2> parameters_of(int area, const Vec3f& point) {
    float u = 0;
    float v = 0;
    float distance = 0;
    QVX_FLIB_GARLOT(area, point, u, v, distance);
    return {u, v};
}

/// The share of the largest singular value of the scaled terms below which a direction counts as undetermined:
/// the samples' rounding, and the solver's own in double precision. The rounding alone, not multiplied by the
/// number of samples, since more samples fix a direction better, not worse.
double fit_tolerance(std::size_t samples, std::size_t terms, const FitFrame& frame) {
    return frame.rounding + std::numeric_limits<double>::epsilon() * static_cast<double>(std::max(samples, terms));
}

/// The next number of terms after `terms`.
int more_terms(int terms) {
    return terms == 3 ? 4 : (terms == 4 ? 6 : 10);
}

/// Fits `samples` with ever more terms into `fit`, starting from the fallback `previous`.
void fit_polynomial(const Samples& samples, AreaThicknessFit& fit, AreaThicknessFit previous) {
    const std::size_t m = samples.rows().size();
    std::vector<std::array<double, 2>> parameters;
    std::vector<std::array<double, 10>> rows;
    std::vector<double> thickness;
    for (const Sample& sample : samples.rows()) {
        parameters.push_back(parameters_of(fit.area, sample.position));
        thickness.push_back(sample.thickness);
    }
    const FitFrame frame = frame_of(parameters, samples.rows());
    for (const auto& uv : parameters) {
        rows.push_back(terms_at(uv[0] - frame.centre[0], uv[1] - frame.centre[1]));
    }
    const std::array<double, 10> scales = term_scales(frame);
    for (int n = 3;; n = more_terms(n)) {
        const std::size_t unknowns = static_cast<std::size_t>(n);
        std::vector<double> matrix(m * unknowns);
        for (std::size_t i = 0; i < m; ++i) {
            for (std::size_t j = 0; j < unknowns; ++j) {
                matrix[i + m * j] = rows[i][j];
            }
        }
        const auto solved = minimum_norm_fit(matrix, thickness, static_cast<int>(m), n,
                                             fit_tolerance(m, unknowns, frame), std::span(scales).first(unknowns));
        const float residual = solved ? static_cast<float>(solved->residual_sum_of_squares) : 0;
        // Terms the samples do not determine (samples along one line, fewer samples than terms) are solved as
        // 0 along the directions left free. The first fit stands so, as for two samples apart in v only, or the
        // ends and middle of one straight boundary; beyond it the free terms only bend the fit between the
        // samples, and the fit before it is kept.
        if (!solved || !std::isfinite(residual) || (solved->rank < n && n > 3)) {
            fit.terms = previous.terms;
            fit.c = previous.c;
            fit.centre = previous.centre;
            return;
        }
        fit.terms = n;
        std::array<double, 10> centred{};
        std::copy_n(solved->solution.begin(), unknowns, centred.begin());
        fit.c = centred;
        fit.centre = frame.centre;
        previous = fit;
        if (std::sqrt(static_cast<double>(residual)) <= good_fit * samples.thickest() || n == 10) {
            return;
        }
    }
}

AreaThicknessFit build_fit(int area) {
    AreaThicknessFit fit;
    fit.area = area;
    const AreaRecords read = read_area(area);
    if (read.failed) {
        fit.complete = false;
        return fit;
    }
    const std::vector<q::Record>& records = read.records;
    if (records.empty()) {
        return fit;
    }
    fit.c[0] = uniform_thickness(records.front());
    AreaThicknessFit previous = fit;
    for (auto record = records.begin() + 1; record != records.end(); ++record) {
        const int kind = kind_of(*record);
        if (kind >= 1 && kind <= 3 && record->size() > boundary_word::thickness && line_thickness(*record) > 1e-10F) {
            fit.c[0] = 0;
        }
    }
    if (fit.c[0] > 0) {
        return fit;
    }
    bool unreadable = false;
    Samples samples = collect_samples(records, previous.c[0], unreadable);
    // A point that could not be read may well give a sample: the fit of the others is not the area's.
    if (unreadable) {
        AreaThicknessFit none;
        none.area = area;
        none.complete = false;
        return none;
    }
    fit.lower_bound = samples.thinnest();
    switch (samples.rows().size()) {
        case 0:
            fit.lower_bound = 0;
            fit.terms = 3;
            return fit;
        case 1:
            fit.c[0] = samples.rows().front().thickness;
            return fit;
        default:
            fit_polynomial(samples, fit, previous);
            return fit;
    }
}

/// The fit evaluated at `point`, in the precision steps of the flat routines.
float evaluate(const AreaThicknessFit& fit, const Vec3f& point) {
    float t = static_cast<float>(fit.c[0]);
    if (fit.terms <= 1) {
        return std::max(fit.lower_bound, t);
    }
    // A point that is not finite has no parameters on the area: they would come back as (0, 0), and the
    // thickness there be answered for it.
    if (!is_finite(point)) {
        return 0;
    }
    const auto parameters = parameters_of(fit.area, point);
    const double u = parameters[0] - fit.centre[0];
    const double v = parameters[1] - fit.centre[1];
    const auto& c = fit.c;
    if (fit.terms > 2) {
        t = static_cast<float>(t + c[1] * u + c[2] * v);
    }
    if (fit.terms > 3) {
        t = static_cast<float>(t + c[3] * u * v);
    }
    if (fit.terms > 5) {
        t = static_cast<float>(t + c[4] * u * u + c[5] * v * v);
    }
    if (fit.terms > 9) {
        t = static_cast<float>(t + u * u * (c[6] * u + c[7] * v) + v * v * (c[8] * u + c[9] * v));
    }
    return std::max(fit.lower_bound, t);
}

}  // namespace

float QVX_FLIB_GARTHICK(int number, const Vec3f& point) {
    const int index = q::databases().current();
    Slot* slot = QDB_GEO_DATA_GET_QDB(index);
    const q::Database* work = q::databases().find(q::Databases::work_index);
    const q::Database* current = q::databases().find(index);
    const bool kept = slot && slot->thickness_fit.serves(number, work, current);
    std::shared_ptr<const AreaThicknessFit> fit = kept ? slot->thickness_fit.fit : nullptr;
    // The area's geometry, which gives the parameters, is read through the slot, which records a read that
    // failed: the parameters then came out as (0, 0).
    INIT_QDB_STATE(index);
    if (!kept) {
        fit = std::make_shared<const AreaThicknessFit>(build_fit(number));
    }
    const float thickness = evaluate(*fit, point);
    if (!fit->complete || ASSERT_QDB_STATE(index)) {
        return 0;
    }
    if (!kept && slot) {
        slot->thickness_fit = {number, work, current, fit};
    }
    return thickness;
}

}  // namespace qvx::geo
