#include "qvx/g/arrow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "qvx/g/base_draw.h"
#include "symbols/vec3.h"

using namespace qvx::g;
using namespace qvx::g::symbols;

struct QVX_G_ArrowData {
    QVX_Point3d first{};
    QVX_Point3d second{};
    float minLength = 0;
    float maxLength = 1e30f;
    float facLength = 0;
    /// Negative: that many percent of the shaft length.
    float headLength = 0.1f;
    float headWidthFactor = 0.4f;
    int headType = QVX_G_Arrow::Filled;
    int headTypeUp = QVX_G_Arrow::NoSymbol;
    int headSelection = QVX_G_Arrow::SymbolOr3d;
    int headPos = QVX_G_Arrow::FirstPoint;
    std::string text;
    int textPos = QVX_G_Arrow::Middle;
    int textDir = QVX_G_Arrow::AlongArrow;
};

namespace {

/// Arrows closer than this to the viewing axis are shown as the circle symbol.
const float symbol_cone_cosine = static_cast<float>(std::cos(0.3490658503988659));
/// An arrow with a unit z component beyond this is not in the drawing plane.
constexpr float in_plane_z = 0.001f;
/// Vectors not longer than this have no direction.
constexpr float zero_vector_length = 1.1920929e-7f;

/// The three-dimensional head: four triangles about the tip (index 1) and the base quadrilateral.
constexpr std::array<int, 21> pyramid_faces = {3, 1, 3, 2, 3, 1, 4, 3, 3, 1, 5, 4, 3, 1, 2, 5, 4, 2, 3, 4, 5};

std::string textOf(const char* text) { return text ? std::string(text) : std::string(); }


bool isReversed(int type) { return type == 3 || type == 6 || type == 9; }
bool isDoubled(int type) { return type == 4 || type == 7 || type == 10 || type == 13 || type == 16; }
bool isFilled(int type) { return type >= 8 && type <= 10; }
bool isOpen(int type) { return type >= 2 && type <= 4; }
bool isOutlined(int type) { return type >= 5 && type <= 7; }

// Finite ends may still put a wide head's corners beyond the floats: a line, area or pyramid with a point there
// has nowhere to be drawn and is left out, as the other symbols leave theirs out.
void polyline(CQvxBaseDraw* d, std::vector<QVX_Point3d> points)
{
    if (all_finite(points))
        d->Polyline(static_cast<int>(points.size()), points.data());
}

void fillarea(CQvxBaseDraw* d, std::vector<QVX_Point3d> points)
{
    if (all_finite(points))
        d->Fillarea(static_cast<int>(points.size()), points.data());
}

/// Both ends of an arrow of `length` along D about P, `factor` of it before P.
std::pair<QVX_Point3d, QVX_Point3d> aboutReference(const QVX_Point3d& P, float length, float factor,
                                                   const QVX_Point3d& D)
{
    return {P - D * (factor * length), P + D * ((1 - factor) * length)};
}

/// The end of a vector arrow from P along D, its length |D| held between the bounds. The length is taken in
/// double: a D whose length, or its square, lies beyond the floats still has a direction.
QVX_Point3d vectorEnd(const QVX_Point3d& P, const QVX_Point3d& D, float minLength, float maxLength, float factor)
{
    const double g = length_in_double(D);
    const double l = std::max<double>(minLength, std::min<double>(g, maxLength));
    if (!(g > zero_vector_length))
        return P;
    const double share = (1 - factor) * l / g;
    return P + QVX_Point3d{float(D.x * share), float(D.y * share), float(D.z * share)};
}

/// A head's length and width are taken in double: a head of half an arrow longer than twice the largest float
/// still has tips and corners within the floats.
struct Head {
    double length;
    double width;
    int type;
};

void drawFlatHead(CQvxBaseDraw* d, const QVX_Point3d& P, const QVX_Point3d& u, const Head& head)
{
    const QVX_Point3d n = unit_times({-u.y, u.x, 0}, static_cast<float>(head.width / 2));
    if (head.type == QVX_G_Arrow::Bar) {
        polyline(d, {P + n, P - n});
        return;
    }
    const QVX_Point3d back = along(P, u, head.length);
    const bool reversed = isReversed(head.type);
    const QVX_Point3d a = reversed ? P + n : back + n;
    const QVX_Point3d b = reversed ? back : P;
    const QVX_Point3d c = reversed ? P - n : back - n;
    if (isOpen(head.type)) {
        polyline(d, {P, back});
        polyline(d, {a, b, c});
    } else if (isFilled(head.type)) {
        fillarea(d, {a, b, c, a});
    } else {
        polyline(d, {a, b, c, a});
    }
}

void draw3dHead(CQvxBaseDraw* d, const QVX_Point3d& P, const QVX_Point3d& u, const Head& head)
{
    QVX_Point3d e1;
    QVX_Point3d e2;
    if (std::fabs(u.z) < 0.9f) {
        e1 = normalised({-u.y, u.x, 0});
        e2 = normalised(cross(u, e1));
    } else {
        e2 = normalised(cross(u, {0, 1, 0}));
        e1 = normalised(cross(e2, u));
    }
    const bool reversed = isReversed(head.type);
    const QVX_Point3d base = reversed ? P : along(P, u, head.length);
    const QVX_Point3d tip = reversed ? along(P, u, head.length) : P;
    const auto h = static_cast<float>(head.width / 2);
    const QVX_Point3d c1 = base + (e1 + e2) * h;
    const QVX_Point3d c2 = base + (e1 - e2) * h;
    const QVX_Point3d c3 = base - (e1 + e2) * h;
    const QVX_Point3d c4 = base + (e2 - e1) * h;
    if (isFilled(head.type)) {
        std::array<QVX_Point3d, 6> points = {base, tip, c1, c2, c3, c4};
        std::array<int, 21> faces = pyramid_faces;
        if (all_finite(points))
            d->Shell(int(points.size()), points.data(), int(faces.size()), faces.data());
        return;
    }
    if (isOutlined(head.type))
        polyline(d, {c1, c2, c3, c4, c1});
    else
        polyline(d, {base, tip});
    polyline(d, {c1, tip, c2});
    polyline(d, {c3, tip, c4});
}

using Row = std::array<double, 3>;

Row inDouble(const QVX_Point3d& p) { return {p.x, p.y, p.z}; }

Row crossInDouble(const Row& a, const Row& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

/// The rows of the inverse of the view's linear part: the world directions of the screen axes. False when
/// the part is singular or not finite, or its inverse lies beyond the floats. The inverse is taken in double:
/// the determinant, a product of three rows, leaves the floats long before the inverse does.
bool screenAxesInWorld(const QVX_Trans& T, std::array<QVX_Point3d, 3>& rows)
{
    const Row a = inDouble(T.r0);
    const Row b = inDouble(T.r1);
    const Row c = inDouble(T.r2);
    // The inverse of a matrix with rows a, b, c has the columns b×c, c×a, a×b over the determinant.
    const std::array<Row, 3> columns = {crossInDouble(b, c), crossInDouble(c, a), crossInDouble(a, b)};
    const double det = a[0] * columns[0][0] + a[1] * columns[0][1] + a[2] * columns[0][2];
    if (det == 0 || !std::isfinite(det))
        return false;
    for (std::size_t i = 0; i < 3; ++i)
        rows[i] = {float(columns[0][i] / det), float(columns[1][i] / det), float(columns[2][i] / det)};
    return all_finite(rows);
}

/// A filled disc facing the viewer with a cross (toward) or a small square (away) in it.
void drawCircleSymbol(CQvxBaseDraw* d, const QVX_Point3d& P, float size, const QVX_Trans& T, bool toward)
{
    std::array<QVX_Point3d, 3> axes;
    if (!screenAxesInWorld(T, axes))
        return;
    const auto& [X, Y, Z] = axes;
    const float r = size / 2;
    const QVX_Point3d o = Z * 0.01f;
    std::vector<QVX_Point3d> q;
    for (int k = 0; k <= 20; ++k) {
        const float angle = static_cast<float>(k * 0.3141592653589793);
        q.push_back(P + (X * std::cos(angle) + Y * std::sin(angle)) * r - o);
    }
    if (all_finite(q))
        d->Fillarea(20, q.data());
    for (QVX_Point3d& p : q)
        p = P + (p - P) * 0.95f + o;
    polyline(d, q);
    if (toward) {
        const float f = r * 0.95f / std::sqrt(2.0f);
        const QVX_Point3d d1 = (X + Y) * f;
        const QVX_Point3d d2 = (X - Y) * f;
        polyline(d, {P + d1, P - d1});
        polyline(d, {P + d2, P - d2});
    } else {
        const float f = 0.03f * r;
        polyline(d, {P + (X + Y) * f, P + (Y - X) * f, P - (X + Y) * f, P + (X - Y) * f, P + (X + Y) * f});
    }
}

enum class Look { Flat, ThreeD, Symbol };

Look lookOf(int selection, const QVX_Point3d& u, const QVX_Point3d& screen)
{
    const bool near_axis = std::fabs(normalised(screen).z) > symbol_cone_cosine;
    switch (selection) {
    case QVX_G_Arrow::Heads3d:
        return Look::ThreeD;
    case QVX_G_Arrow::AlwaysSymbol:
        return Look::Symbol;
    case QVX_G_Arrow::SymbolOr3d:
        return near_axis ? Look::Symbol : Look::ThreeD;
    case QVX_G_Arrow::SymbolOrFlatInPlane:
        if (near_axis)
            return Look::Symbol;
        return std::fabs(u.z) > in_plane_z ? Look::ThreeD : Look::Flat;
    default:
        return Look::Flat;
    }
}

void drawText(CQvxBaseDraw* d, const std::string& text, const QVX_Point3d& at, int direction,
              const QVX_Point3d& screen)
{
    if (text.empty() || !all_finite({at}))
        return;
    switch (direction) {
    case QVX_G_Arrow::AlongArrow:
        d->setTextDirection({screen.x, screen.y, 0});
        break;
    case QVX_G_Arrow::AcrossArrow:
        d->setTextDirection({screen.y, -screen.x, 0});
        break;
    case QVX_G_Arrow::Horizontal:
        d->setTextDirection({1, 0, 0});
        break;
    default:
        break;
    }
    d->Text(at, text.c_str());
}

/// Draws the heads at one end and answers where the shaft begins there.
QVX_Point3d drawEnd(CQvxBaseDraw* d, const QVX_Point3d& at, const QVX_Point3d& u, const Head& head, bool flat)
{
    const auto one = [&](const QVX_Point3d& p) { flat ? drawFlatHead(d, p, u, head) : draw3dHead(d, p, u, head); };
    if (isDoubled(head.type)) {
        one(along(at, u, head.length / 2));
        one(at);
        return along(at, u, 1.5 * head.length);
    }
    one(at);
    return along(at, u, head.length);
}

void drawArrow(CQvxBaseDraw* d, const QVX_G_ArrowData& arrow, const QVX_Point3d& A, const QVX_Point3d& B,
               const std::string& text, const QVX_Trans& T)
{
    // An arrow without finite ends has no place; its length and direction are taken in double, so that ends
    // further apart than a float holds keep a direction.
    if (!all_finite({A, B}))
        return;
    // So are the head's share of the length and the middle: an arrow may be longer than the largest float.
    const double dx = double(B.x) - A.x, dy = double(B.y) - A.y, dz = double(B.z) - A.z;
    const double length_in_double = std::sqrt(dx * dx + dy * dy + dz * dz);
    double L0 = arrow.headLength;
    if (L0 < 0)
        L0 = std::fabs(arrow.headLength * 0.01f) * length_in_double;
    const double half = length_in_double / 2;
    const double L = std::min(L0, half);
    Head head{L, arrow.headWidthFactor * L, arrow.headType};
    // A head whose length is no number, or whose width is none or beyond the floats, is left off, and the shaft
    // runs whole.
    if (!std::isfinite(head.length) || !std::isfinite(static_cast<float>(head.width)))
        head = {0, 0, 0};
    const QVX_Point3d u = length_in_double > shortest_normalisable
                              ? QVX_Point3d{float(dx / length_in_double), float(dy / length_in_double),
                                            float(dz / length_in_double)}
                              : QVX_Point3d{};
    const QVX_Point3d screen = T.map_direction(u);
    const Look look = lookOf(arrow.headSelection, u, screen);

    if (look == Look::Symbol) {
        if (arrow.headTypeUp >= 1 && arrow.headTypeUp <= 24) {
            const bool toward = arrow.headSelection != QVX_G_Arrow::AlwaysSymbol && screen.z > 0;
            drawCircleSymbol(d, A, static_cast<float>(head.width), T, toward);
        }
        drawText(d, text, A, QVX_G_Arrow::Horizontal, screen);
        return;
    }

    QVX_Point3d start = A;
    QVX_Point3d end = B;
    const bool at_first = arrow.headPos == QVX_G_Arrow::FirstPoint || arrow.headPos == QVX_G_Arrow::BothPoints;
    const bool at_second = arrow.headPos == QVX_G_Arrow::SecondPoint || arrow.headPos == QVX_G_Arrow::BothPoints;
    if (head.type == QVX_G_Arrow::Bar) {
        if (at_first)
            drawFlatHead(d, A, u, head);
        if (at_second)
            drawFlatHead(d, B, -u, head);
    } else if (head.type >= 2 && head.type <= 16) {
        const bool flat = look == Look::Flat;
        if (at_first)
            start = drawEnd(d, A, u, head, flat);
        if (at_second)
            end = drawEnd(d, B, -u, head, flat);
    }
    polyline(d, {start, end});

    const QVX_Point3d text_at = arrow.textPos == QVX_G_Arrow::Middle        ? midpoint(A, B)
                                : arrow.textPos == QVX_G_Arrow::SecondPoint ? B
                                                                            : A;
    drawText(d, text, text_at, arrow.textDir, screen);
}

/// The attributes of an arrow drawn by a static call.
QVX_G_ArrowData oneOff(float headLength, float headWidthFactor, int headType, int selection, int textPosition,
                       int textDirection)
{
    QVX_G_ArrowData data;
    data.headLength = headLength;
    data.headWidthFactor = headWidthFactor;
    data.headType = headType;
    data.headSelection = selection;
    data.textPos = textPosition;
    data.textDir = textDirection;
    return data;
}

}  // namespace

QVX_G_Arrow::QVX_G_Arrow(const QVX_Point3d& p1, const QVX_Point3d& p2, float headLength, float headWidthFactor,
                         HeadType headType, const char* text, Position textPosition, TextDirection textDirection)
    : m_pData(std::make_unique<QVX_G_ArrowData>())
{
    *m_pData = oneOff(headLength, headWidthFactor, headType, SymbolOr3d, textPosition, textDirection);
    m_pData->first = p1;
    m_pData->second = p2;
    m_pData->text = textOf(text);
}

QVX_G_Arrow::QVX_G_Arrow(const QVX_Point3d& P, float headLength, const QVX_Point3d& D, float minLength,
                         float maxLength, float headWidthFactor, HeadType headType, const char* text,
                         Position textPosition, TextDirection textDirection)
    : QVX_G_Arrow(P, vectorEnd(P, D, minLength, maxLength, 0), headLength, headWidthFactor, headType, text,
                  textPosition, textDirection)
{
    m_pData->minLength = minLength;
    m_pData->maxLength = maxLength;
}

QVX_G_Arrow::QVX_G_Arrow(const QVX_Point3d& P, float headLength, float length, float lengthFactor,
                         const QVX_Point3d& D, float headWidthFactor, HeadType headType, const char* text,
                         Position textPosition, TextDirection textDirection)
    : QVX_G_Arrow(aboutReference(P, length, lengthFactor, D).first,
                  aboutReference(P, length, lengthFactor, D).second, headLength, headWidthFactor, headType, text,
                  textPosition, textDirection)
{
    m_pData->facLength = lengthFactor;
}

QVX_G_Arrow::QVX_G_Arrow(float headLength, float headWidthFactor, HeadType headType, Position textPosition,
                         TextDirection textDirection, float minLength, float maxLength, float lengthFactor,
                         Position headPosition)
    : m_pData(std::make_unique<QVX_G_ArrowData>())
{
    *m_pData = oneOff(headLength, headWidthFactor, headType, SymbolOr3d, textPosition, textDirection);
    m_pData->minLength = minLength;
    m_pData->maxLength = maxLength;
    m_pData->facLength = lengthFactor;
    m_pData->headPos = headPosition;
}

QVX_G_Arrow::QVX_G_Arrow(const QVX_G_Arrow& other) : m_pData(std::make_unique<QVX_G_ArrowData>(*other.m_pData)) {}

QVX_G_Arrow& QVX_G_Arrow::operator=(const QVX_G_Arrow& other)
{
    *m_pData = *other.m_pData;
    return *this;
}

QVX_G_Arrow::~QVX_G_Arrow() = default;

void QVX_G_Arrow::setFacLength(float factor) { m_pData->facLength = factor; }
void QVX_G_Arrow::setHeadPos(Position position) { m_pData->headPos = position; }
void QVX_G_Arrow::setHeadSelection(HeadSelection selection) { m_pData->headSelection = selection; }
void QVX_G_Arrow::setHeadType(HeadType type) { m_pData->headType = type; }
void QVX_G_Arrow::setHeadTypeUp(HeadTypeUp type) { m_pData->headTypeUp = type; }
void QVX_G_Arrow::setTextPos(Position position) { m_pData->textPos = position; }

void QVX_G_Arrow::textAttributes(Position position, TextDirection direction)
{
    m_pData->textPos = position;
    m_pData->textDir = direction;
}

void QVX_G_Arrow::draw(CQvxBaseDraw* drawer, const QVX_Trans& view) const
{
    drawArrow(drawer, *m_pData, m_pData->first, m_pData->second, m_pData->text, view);
}

void QVX_G_Arrow::draw(CQvxBaseDraw* drawer, const QVX_Point3d& p1, const QVX_Point3d& p2, const char* text,
                       const QVX_Trans& view) const
{
    drawArrow(drawer, *m_pData, p1, p2, textOf(text), view);
}

void QVX_G_Arrow::draw(CQvxBaseDraw* drawer, float length, const QVX_Point3d& P, const QVX_Point3d& D,
                       const char* text, const QVX_Trans& view) const
{
    const auto [a, b] = aboutReference(P, length, m_pData->facLength, D);
    drawArrow(drawer, *m_pData, a, b, textOf(text), view);
}

void QVX_G_Arrow::drawVector(CQvxBaseDraw* drawer, const QVX_Point3d& P, const QVX_Point3d& D, const char* text,
                             const QVX_Trans& view) const
{
    const QVX_Point3d end = vectorEnd(P, D, m_pData->minLength, m_pData->maxLength, m_pData->facLength);
    drawArrow(drawer, *m_pData, P, end, textOf(text), view);
}

void QVX_G_Arrow::draw(CQvxBaseDraw* drawer, const QVX_Point3d& p1, const QVX_Point3d& p2, float headLength,
                       float headWidthFactor, HeadType headType, HeadSelection selection, const char* text,
                       Position textPosition, TextDirection textDirection, const QVX_Trans& view)
{
    const QVX_G_ArrowData data = oneOff(headLength, headWidthFactor, headType, selection, textPosition, textDirection);
    drawArrow(drawer, data, p1, p2, textOf(text), view);
}

void QVX_G_Arrow::draw(CQvxBaseDraw* drawer, const QVX_Point3d& P, float headLength, const QVX_Point3d& D,
                       float minLength, float maxLength, float headWidthFactor, HeadType headType,
                       HeadSelection selection, const char* text, Position textPosition,
                       TextDirection textDirection, const QVX_Trans& view)
{
    draw(drawer, P, vectorEnd(P, D, minLength, maxLength, 0), headLength, headWidthFactor, headType, selection,
         text, textPosition, textDirection, view);
}

void QVX_G_Arrow::draw(CQvxBaseDraw* drawer, const QVX_Point3d& P, float headLength, float length,
                       float lengthFactor, const QVX_Point3d& D, float headWidthFactor, HeadType headType,
                       HeadSelection selection, const char* text, Position textPosition,
                       TextDirection textDirection, const QVX_Trans& view)
{
    const auto [a, b] = aboutReference(P, length, lengthFactor, D);
    draw(drawer, a, b, headLength, headWidthFactor, headType, selection, text, textPosition, textDirection, view);
}
