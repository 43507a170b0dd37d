// Contours and section points of the element at a cross-section iterator's position.

#include <qvx/dbo/cros_contour.h>
#include <qvx/dbo/elem_cros.h>
#include <qvx/dbo/iter_cros.h>

#include <cmath>
#include <numbers>

#include "sections/element_outline.h"
#include "sections/iter_cros_data.h"

namespace {

namespace sections = qvx::dbo::sections;

// getSPoint uses the same two codes as literal case labels, so a change here has to be made there
// as well.
constexpr int polygon_point = 101;
constexpr int cut_point = 300;
constexpr int first_polygon_member = 0x80;
constexpr int new_polygon = 1;
constexpr int join_contours = 2;
constexpr int close_points = 1;
/// The element bit that draws polygon elements.
constexpr int polygon_elements = 8;

bool is_point_list(int kind) {
    return kind == polygon_point || kind == cut_point;
}

// The count is returned negated: five points give -5 and an empty outline gives 0. `out` may be
// null when just the count is wanted.
int answer(const std::vector<QVX_Point3d>& points, std::vector<QVX_Point3d>* out) {
    const int count = static_cast<int>(points.size());
    if (out) {
        *out = points;
    }
    return -count;
}

/// The outlines of the members of `group` from `from` on that the iterator's kind mask lets through.
void members_outline(const QVX_DBO_IterCrosData& d, const sections::ElementGroup& group, std::size_t from,
                     const sections::ContourSettings& s, std::vector<QVX_Point3d>& points) {
    // A start beyond the last member adds nothing.
    for (std::size_t i = from; i < group.elements.size(); ++i) {
        const sections::ElementEntry& member = *group.elements[i];
        const int bit = sections::kind_bit(member.kind, member.values[0], member.values[1]);
        // A negative kind is skipped whatever bit it maps to.
        if (member.kind >= 0 && (bit & d.kindMask) != 0) {
            sections::append_outline(member, s, points);
        }
    }
}

}  // namespace

// Each object owns its settings block. Copying duplicates the block and assignment copies its
// content, so two objects do not share one and the destructor can delete it.
QVX_DBO_CROS_CtrlContour::QVX_DBO_CROS_CtrlContour() : s_(new Settings) {}

QVX_DBO_CROS_CtrlContour::QVX_DBO_CROS_CtrlContour(const QVX_DBO_CROS_CtrlContour& other)
    : s_(new Settings(*other.s_)) {}

QVX_DBO_CROS_CtrlContour& QVX_DBO_CROS_CtrlContour::operator=(const QVX_DBO_CROS_CtrlContour& other) {
    *s_ = *other.s_;
    return *this;
}

QVX_DBO_CROS_CtrlContour::~QVX_DBO_CROS_CtrlContour() {
    delete s_;
}

void QVX_DBO_CROS_CtrlContour::setMode(int mode, int elementBits, int barBits, int contourBits) {
    s_->mode = mode;
    s_->elementBits = elementBits;
    s_->barBits = barBits;
    s_->contourBits = contourBits;
}

// Gives the outline of the current group from the iterator's current member on, without moving the
// iterator. Without a group the result is 0 and `out` is emptied.
int QVX_DBO_IterCros::getPoints(const QVX_DBO_CROS_CtrlContour& settings, std::vector<QVX_Point3d>* out) {
    const sections::ElementGroup* group = cd_->groupReady() ? cd_->group() : nullptr;
    if (!group) {
        if (out) {
            out->clear();
        }
        return 0;
    }
    std::vector<QVX_Point3d> points;
    // A position before the first member is raised to 0, because the cast to an unsigned index
    // would turn a negative value into a huge one.
    members_outline(*cd_, *group, static_cast<std::size_t>(std::max<std::int64_t>(cd_->point, 0)), settings.settings(),
                    points);
    // One or two points enclose nothing and are left open.
    if ((settings.settings().contourBits & close_points) && points.size() > 2) {
        sections::close_to(points, 0);
    }
    return answer(points, out);
}

// Collects one contour from the current group on, joining following polygon groups if the settings
// ask for it. The iterator ends on the last group used, so the caller's next step leads to the
// first group not yet drawn.
int QVX_DBO_IterCros::getContour(const QVX_DBO_CROS_CtrlContour& settings, std::vector<QVX_Point3d>* out) {
    const sections::ContourSettings& s = settings.settings();
    QVX_DBO_IterCrosData saved = *cd_;
    std::vector<QVX_Point3d> points;
    while (const sections::ElementGroup* group = cd_->groupReady() ? cd_->group() : nullptr) {
        if (group->elements.empty()) {
            break;
        }
        const sections::ElementEntry& first = *group->elements.front();
        if (!is_point_list(first.kind)) {
            // A group of other kinds forms a contour by itself and is not appended to polygon
            // points already collected. In that case it stays for the next call.
            if (points.empty()) {
                members_outline(*cd_, *group, 0, s, points);
                if (points.size() > 2) {
                    sections::close_to(points, 0);
                }
                saved = *cd_;
            }
            break;
        }
        const int flags = first.values[1];
        // Flags of 0x80 continue the contour, while 0x81 start a new polygon, as the low bit
        // overrides.
        const bool continues = (flags & first_polygon_member) && !(flags & new_polygon);
        if (!points.empty() && !((s.contourBits & join_contours) && continues)) {
            break;
        }
        const std::size_t start = points.size();
        members_outline(*cd_, *group, 0, s, points);
        // The new part is closed on its own first point, then the path returns to the very first
        // point, so that joined contours form one connected line.
        sections::close_to(points, start);
        if (start > 0) {
            sections::close_to(points, 0);
        }
        // Saved before the step forward, so a following group that is refused at the top of the
        // loop does not count as used.
        saved = *cd_;
        if (cd_->next() < 0) {
            break;
        }
    }
    *cd_ = saved;
    return answer(points, out);
}

namespace {

// `t` is not limited: 0 gives `a`, 1 gives `b`, and 2 lies as far beyond `b` as `b` is from `a`.
QVX_Point3d blend(const QVX_Point3d& a, const QVX_Point3d& b, float t) {
    const float s = 1 - t;
    return {s * a.x + t * b.x, s * a.y + t * b.y, s * a.z + t * b.z};
}

// Needs at least one point, as it divides by the count. Callers pass the points of a group that
// has a member, or an outline already tested for being empty.
QVX_Point3d mean_of(const std::vector<QVX_Point3d>& points) {
    QVX_Point3d sum;
    for (const QVX_Point3d& p : points) {
        sum = {sum.x + p.x, sum.y + p.y, sum.z + p.z};
    }
    const auto n = static_cast<float>(points.size());
    return {sum.x / n, sum.y / n, sum.z / n};
}

/// The point of a polygon or cut member at `t`, as the mode asks.
QVX_Point3d point_list_point(const sections::ElementGroup& group, std::size_t at, int mode, float t) {
    const sections::ElementEntry& member = *group.elements[at];
    // Bit 1 wins over the others, so mode 3 also interpolates from the previous member. The first
    // member has no predecessor and gives its own point for every `t`.
    if (mode & 1) {
        return at == 0 ? member.first : blend(group.elements[at - 1]->first, member.first, t);
    }
    if ((mode & 6) == 2) {
        return member.first;
    }
    // Reached with bit 4 set. The point lies about a third of the way to the member's second point
    // and ignores `t`: x values 0 and 3 give 0.99.
    if (mode & 6) {
        return {0.67F * member.first.x + 0.33F * member.second.x, 0.67F * member.first.y + 0.33F * member.second.y,
                0.67F * member.first.z + 0.33F * member.second.z};
    }
    std::vector<QVX_Point3d> firsts;
    for (const sections::ElementEntry* e : group.elements) {
        firsts.push_back(e->first);
    }
    // Without mode bits 1, 2 and 4, `t` runs from the centre of the group's first points to this
    // member's point.
    return blend(mean_of(firsts), member.first, t);
}

}  // namespace

/// A radius word that is no number reads as this; the point then stays at the centre.
constexpr float undefined_radius = -99999.0F;

// Gives a point, direction and length for the iterator's current member. Returns 0 on success, 1
// without an iterator or an outline, and 2 without a member. The three outputs may be null.
int QVX_DBO_ElemCros::getSPoint(QVX_DBO_IterCros* iterator, int mode, float t, QVX_Point3d* point,
                                QVX_Point3d* direction, float* length) {
    QVX_Point3d p{0, 0, 0};
    QVX_Point3d d{0, 1, 0};
    float l = 0;
    // Used on every way out, so on an error the outputs receive the defaults, among them the
    // direction (0, 1, 0), instead of keeping old values.
    const auto give = [&](int code) {
        if (point)
            *point = p;
        if (direction)
            *direction = d;
        if (length)
            *length = l;
        return code;
    };
    if (!iterator) {
        return give(1);
    }
    const QVX_DBO_IterCrosData& data = *iterator->cd_;
    const sections::ElementEntry* member = data.memberReady() ? data.member() : nullptr;
    if (!member) {
        return give(2);
    }
    // Mode 0 means that the caller leaves the choice to the iterator's own polygon mode.
    const int used = mode != 0 ? mode : data.polygonMode;
    const int kind = member->kind;
    switch (kind) {
        case 101:
        case 300:
            p = point_list_point(*data.group(), static_cast<std::size_t>(data.point), used, t);
            break;
        case 102:
        case 202:
        case 212:
        case 222: {
            p = member->first;
            const float stored = member->real(kind == 102 ? 2 : 4);
            // With bit 1 the point runs round a circle in the y-z plane, starting on the +y side.
            // Radius 2 and `t` 0.25 move it by 2 in z and by practically nothing in y. The sign of
            // the stored radius has no effect.
            if ((used & 1) && stored != undefined_radius) {
                const float radius = std::abs(stored);
                const double angle = 2 * std::numbers::pi * t;
                p.y += radius * static_cast<float>(std::cos(angle));
                p.z += radius * static_cast<float>(std::sin(angle));
            }
            break;
        }
        case 191:
        case 311:
        case 313: {
            // The default settings, but a polygon element is drawn: it would have no outline without bit 8.
            sections::ContourSettings s;
            s.elementBits |= polygon_elements;
            s.contourBits = mode;
            std::vector<QVX_Point3d> outline;
            sections::append_outline(*member, s, outline);
            if (outline.empty()) {
                return give(1);
            }
            p = blend(mean_of(outline), outline.front(), t);
            // Returns before the direction step, so these kinds report the default direction and
            // length 0.
            return give(0);
        }
        default:
            p = blend(member->first, member->second, t);
            break;
    }
    const float dy = member->second.y - member->first.y;
    const float dz = member->second.z - member->first.z;
    const float dx = member->second.x - member->first.x;
    const float span = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The default direction stays for coinciding end points, and for polygon and cut points when
    // bit 8 is set. The length is still the measured distance.
    const bool keeps_direction =
        (is_point_list(kind) && (used & 8)) || sections::same_point(member->first, member->second);
    if (!keeps_direction) {
        // A difference of (0, 3, 4) has length 5 and gives (0, 0.6, 0.8). A length close to zero
        // gives the zero vector, which avoids dividing by it.
        d = span > 1e-12F ? QVX_Point3d{dx / span, dy / span, dz / span} : QVX_Point3d{0, 0, 0};
    }
    l = span;
    return give(0);
}
