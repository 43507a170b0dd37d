// One division of the mesh fields: the fields are combined into strips, the strips packed greedily into
// standard meshes in two directions, and mesh by mesh the better of the two is kept.

#include "mesh/mesh_division.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "mesh/mesh_cutting.h"
#include "reader/shell_sort.h"

namespace kolt::mesh {

namespace {

/// Direction of a packing: `across` lays full-width strips one after another along the length, `along` lays
/// full-length strips side by side across the width. "Along" is the direction the strips follow each other.
enum class Direction { across = 1, along = 2 };

int& alongOf(E_MAT& field, Direction direction) {
    return direction == Direction::across ? field.laenge : field.breite;
}
int alongOf(const E_MAT& field, Direction direction) {
    return direction == Direction::across ? field.laenge : field.breite;
}
int& acrossOf(E_MAT& field, Direction direction) {
    return direction == Direction::across ? field.breite : field.laenge;
}
int acrossOf(const E_MAT& field, Direction direction) {
    return direction == Direction::across ? field.breite : field.laenge;
}
int& alongOffset(E_MAT& field, Direction direction) {
    return direction == Direction::across ? field.y : field.x;
}
int& acrossOffset(E_MAT& field, Direction direction) {
    return direction == Direction::across ? field.x : field.y;
}

/// A standard mesh smaller than this along takes nothing.
constexpr int smallestBudget = 10;
/// A strip is widened by further columns while more than this is free across it.
constexpr int smallestColumn = 4;
/// Further attempts with another second piece are made while more than this is left after the first.
constexpr int attemptMargin = 9;
/// A strip of the first pass must cover its area but for this much across.
constexpr int stripTolerance = 3;
/// An across mesh wasting more than this many times its length (mm²) looks for a better along mesh.
constexpr int wasteFactor = 10;
constexpr float squareMillimetre = 1e-6f;

/// Where a filling puts one strip or field.
struct Placed {
    int item = 0;
    int along = 0;
    int across = 0;
};

bool fitsInto(const E_MAT& item, int budget, int acrossLimit, Direction direction) {
    const int along = alongOf(item, direction);
    return item.status == MeshFieldStatus::free && acrossOf(item, direction) <= acrossLimit && along > 0 &&
           along <= budget;
}

/// Fills `budget` along and `acrossLimit` across from the start offsets with items of `items`, one after
/// another along: the greedy pass from the first fitting item, then passes that keep its first item and skip
/// each next second one in turn. The pass that wastes least wins; nothing when the budget is below 10 mm.
std::vector<Placed> fillStandardMesh(const std::vector<E_MAT>& items, int startAlong, int startAcross, int budget,
                                     int acrossLimit, Direction direction) {
    if (budget < smallestBudget)
        return {};
    const float total = float(budget) * float(acrossLimit) * squareMillimetre;
    float bestWaste = total;
    std::vector<int> best, candidates;
    std::size_t searchFrom = 0;
    std::optional<int> first;
    for (;;) {
        candidates.clear();
        int left = budget;
        float waste = total;
        const auto take = [&](int item) {
            candidates.push_back(item);
            left -= alongOf(items[std::size_t(item)], direction);
            waste -= items[std::size_t(item)].flaeche;
        };
        if (first)
            take(*first);
        for (std::size_t k = searchFrom; k < items.size() && left > 0; ++k)
            if (fitsInto(items[k], left, acrossLimit, direction))
                take(int(k));
        if (waste < bestWaste) {
            best = candidates;
            bestWaste = waste;
            if (left == 0)
                break;
        }
        if (candidates.size() <= 1)
            break;
        first = candidates[0];
        searchFrom = std::size_t(candidates[1]) + 1;
        if (budget - alongOf(items[std::size_t(*first)], direction) <= attemptMargin)
            break;
    }
    std::vector<Placed> placed;
    int along = startAlong;
    for (const int item : best) {
        placed.push_back({item, along, startAcross});
        along += alongOf(items[std::size_t(item)], direction);
    }
    return placed;
}

std::int64_t areaOf(const E_MAT& field) {
    return std::int64_t(field.laenge) * field.breite;
}

/// A strip with the fields in it.
struct Strip {
    E_MAT strip;
    std::vector<int> members;  ///< fields of the strip list's source, the strip's own field first
};

/// Widens the strip of `fields[at]` to `depth` across with columns of further fields beside it.
Strip spanStrip(std::vector<E_MAT>& fields, std::size_t at, int depth, Direction direction) {
    E_MAT& field = fields[at];
    Strip made{field, {int(at)}};
    E_MAT& strip = made.strip;
    acrossOf(strip, direction) = depth;
    strip.flaeche = float(depth) * float(alongOf(field, direction)) * squareMillimetre;
    field.x = field.y = 0;
    int used = acrossOf(field, direction);
    const int fromHere = int(fields.size() - at);
    const auto renewKey = [&] {
        strip.schluessel = sortKey(keyArea(strip.flaeche), strip.laenge, strip.breite, fromHere, depth - used);
    };
    renewKey();
    while (depth - used > smallestColumn) {
        const std::vector<Placed> column =
            fillStandardMesh(fields, 0, used, alongOf(strip, direction), depth - used, direction);
        if (column.empty())
            break;
        int widest = 0;
        for (const Placed& placed : column) {
            E_MAT& member = fields[std::size_t(placed.item)];
            member.status = MeshFieldStatus::inStrip;
            alongOffset(member, direction) = placed.along;
            acrossOffset(member, direction) = placed.across;
            made.members.push_back(placed.item);
            widest = std::max(widest, acrossOf(member, direction));
        }
        used += widest;
        renewKey();
    }
    return made;
}

bool coversItsArea(const Strip& made, const std::vector<E_MAT>& fields) {
    std::int64_t covered = 0;
    for (const int member : made.members)
        covered += areaOf(fields[std::size_t(member)]);
    return covered >= std::int64_t(made.strip.breite - stripTolerance) * made.strip.laenge;
}

/// The strips of the free fields, each `depth` across unless the field nearly fills it by itself. The first
/// pass keeps only strips that their fields cover; the second keeps every strip. Members go to `members`,
/// chained through `erstesTeil`.
std::vector<E_MAT> buildStrips(std::vector<E_MAT>& fields, std::vector<E_MAT>& members, int depth, int margin,
                               Direction direction) {
    std::vector<E_MAT> strips;
    for (const int pass : {1, 2}) {
        for (std::size_t at = 0; at < fields.size(); ++at) {
            if (fields[at].status != MeshFieldStatus::free)
                continue;
            fields[at].status = MeshFieldStatus::taken;
            if (acrossOf(fields[at], direction) >= depth - margin) {
                strips.push_back(fields[at]);
                continue;
            }
            Strip made = spanStrip(fields, at, depth, direction);
            if (pass == 1 && !coversItsArea(made, fields)) {
                for (const int member : made.members)
                    fields[std::size_t(member)].status = MeshFieldStatus::free;
                continue;
            }
            made.strip.erstesTeil = int(members.size());
            for (std::size_t m = 0; m < made.members.size(); ++m) {
                E_MAT member = fields[std::size_t(made.members[m])];
                member.erstesTeil = m + 1 < made.members.size() ? int(members.size()) + 1 : -1;
                members.push_back(member);
            }
            strips.push_back(made.strip);
        }
    }
    return strips;
}

/// The placements of one standard mesh.
struct MeshPlacements {
    std::vector<VER_MAT> placements;
    std::int64_t waste() const { return placements.empty() ? 0 : placements.front().verschnitt; }
};

/// The fields of `fields` packed into standard meshes of `extent` along and `depth` across.
std::vector<MeshPlacements> buildMeshField(const MeshSheet& sheet, std::vector<E_MAT>& fields, int extent, int depth,
                                           int margin, Direction direction) {
    std::vector<E_MAT> members;
    std::vector<E_MAT> strips = buildStrips(fields, members, depth, margin, direction);
    sortByKey(strips, &sheet, "MattenFeld");
    for (E_MAT& strip : strips)
        if (strip.status == MeshFieldStatus::taken)
            strip.status = MeshFieldStatus::free;
    std::vector<MeshPlacements> meshes;
    for (;;) {
        const std::vector<Placed> placed = fillStandardMesh(strips, 0, 0, extent, depth, direction);
        if (placed.empty())
            break;  // every strip is placed (or, against the cutting's input, one is larger than the mesh)
        MeshPlacements mesh;
        std::int64_t covered = 0;
        for (const Placed& at : placed) {
            E_MAT& strip = strips[std::size_t(at.item)];
            strip.status = MeshFieldStatus::taken;
            alongOffset(strip, direction) = at.along;
            acrossOffset(strip, direction) = at.across;
            const auto place = [&](const E_MAT& field, int x, int y) {
                mesh.placements.push_back({at.item, field.position, x, y, field.index, 0, 0});
                covered += areaOf(field);
            };
            if (strip.erstesTeil < 0) {
                place(strip, strip.x, strip.y);
                continue;
            }
            for (int m = strip.erstesTeil; m >= 0; m = members[std::size_t(m)].erstesTeil) {
                const E_MAT& member = members[std::size_t(m)];
                if (direction == Direction::across)
                    place(member, member.x, member.y + strip.y);
                else
                    place(member, member.x + strip.x, member.y);
            }
        }
        mesh.placements.front().anzahl = int(mesh.placements.size());
        mesh.placements.front().verschnitt = std::int64_t(extent) * depth - covered;
        meshes.push_back(std::move(mesh));
    }
    return meshes;
}

/// The fields narrow enough to leave room beside them, as copies whose `position` is the field's index,
/// keyed by width first.
std::vector<E_MAT> buildNarrowFields(const MeshSheet& sheet, const std::vector<E_MAT>& fields) {
    std::vector<E_MAT> narrow;
    for (const E_MAT& field : fields) {
        if (field.status >= MeshFieldStatus::member || field.breite >= sheet.width - sheet.minWidth)
            continue;
        E_MAT copy = field;
        copy.position = field.index;
        copy.status = MeshFieldStatus::free;
        narrow.push_back(copy);
    }
    const int count = int(narrow.size());
    for (int at = 0; at < count; ++at) {
        E_MAT& copy = narrow[std::size_t(at)];
        copy.schluessel = sortKey(keyArea(copy.flaeche), copy.breite, copy.laenge, count - at);
    }
    sortByKey(narrow, &sheet, "LFeld");
    for (int at = 0; at < count; ++at)
        narrow[std::size_t(at)].index = at;
    return narrow;
}

/// Makes the placed fields one standard mesh, chained in placement order behind the first, its head.
void fixMesh(std::vector<E_MAT>& fields, std::vector<int>& heads, const std::vector<int>& placed,
             const std::vector<VER_MAT>& placements) {
    for (std::size_t p = 0; p < placed.size(); ++p) {
        E_MAT& field = fields[std::size_t(placed[p])];
        field.x = placements[p].x;
        field.y = placements[p].y;
        field.status = p == 0 ? MeshFieldStatus::head : MeshFieldStatus::member;
        field.naechstes = p + 1 < placed.size() ? placed[p + 1] : -1;
    }
    heads.push_back(placed.front());
}

/// The fields of `mesh` in the complete field list; for the narrow fields' meshes through their origin.
std::vector<int> placedFields(const MeshPlacements& mesh, const std::vector<E_MAT>* narrow) {
    std::vector<int> placed;
    for (const VER_MAT& placement : mesh.placements)
        placed.push_back(narrow ? (*narrow)[std::size_t(placement.feld)].herkunft : placement.feld);
    return placed;
}

/// The first along mesh that wastes less than `current`, shares one of its fields and whose fields are all
/// still free; meshes of an older along run may hold fields that another mesh has taken since.
std::optional<std::size_t> betterAlongMesh(const std::vector<MeshPlacements>& along, const std::vector<E_MAT>& narrow,
                                           const MeshPlacements& current, const std::vector<int>& currentFields,
                                           const std::vector<E_MAT>& fields) {
    for (std::size_t m = 0; m < along.size(); ++m) {
        if (along[m].waste() >= current.waste())
            continue;
        const std::vector<int> placed = placedFields(along[m], &narrow);
        const bool shares = std::any_of(placed.begin(), placed.end(), [&](int field) {
            return std::find(currentFields.begin(), currentFields.end(), field) != currentFields.end();
        });
        const bool free = std::all_of(placed.begin(), placed.end(), [&](int field) {
            return fields[std::size_t(field)].status < MeshFieldStatus::member;
        });
        if (shares && free)
            return m;
    }
    return std::nullopt;
}

/// The free length of the mesh at `head`: the least left behind any of its fields.
int freeLength(const std::vector<E_MAT>& fields, int head, int length) {
    int free = length;
    for (const int at : meshChain(fields, head))
        free = std::min(free, length - fields[std::size_t(at)].y - fields[std::size_t(at)].laenge);
    return free;
}

}  // namespace

MeshSortKey sortKey(int a, int b, int c, int d) {
    return {{a, b, c, d}, std::nullopt};
}

MeshSortKey sortKey(int a, int b, int c, int d, int fifth) {
    return {{a, b, c, d}, fifth};
}

int keyArea(float squareMetres) {
    return int(squareMetres * 100.0f);
}

void traceFields(const MeshSheet& sheet, int level, const char* title, const std::vector<E_MAT>& fields) {
    if (sheet.trace && sheet.trace->shows(level))
        sheet.trace->fields(QString::fromUtf8(title), fields);
}

void sortByKey(std::vector<E_MAT>& fields, const MeshSheet* sheet, const char* what) {
    const auto trace = [&](const char* when) {
        if (sheet)
            traceFields(*sheet, 4, (std::string(what) + when).c_str(), fields);
    };
    trace(" vor MattenSort");
    shellSort(fields, [](const E_MAT& earlier, const E_MAT& later) { return earlier.schluessel < later.schluessel; });
    trace(" nach MattenSort");
}

std::vector<int> meshChain(const std::vector<E_MAT>& fields, int head) {
    std::vector<int> chain;
    for (int at = head; at >= 0 && chain.size() < fields.size(); at = fields[std::size_t(at)].naechstes)
        chain.push_back(at);
    return chain;
}

Division divideIntoMeshes(const MeshSheet& sheet, std::vector<E_MAT>& fields, std::vector<int>& heads) {
    Division division;
    traceFields(sheet, 2, "Matteeinteilen start", fields);
    std::vector<E_MAT> narrow = buildNarrowFields(sheet, fields);
    traceFields(sheet, 2, "Matteeinteilen vor quer", fields);
    std::vector<MeshPlacements> across =
        buildMeshField(sheet, fields, sheet.length, sheet.width, sheet.minWidth, Direction::across);
    traceFields(sheet, 2, "Matteeinteilen vor längs", narrow);
    std::vector<MeshPlacements> along =
        buildMeshField(sheet, narrow, sheet.width, sheet.length, sheet.minLength, Direction::along);
    for (std::size_t m = 0; m < across.size();) {
        const MeshPlacements& current = across[m];
        const std::vector<int> currentFields = placedFields(current, nullptr);
        if (current.waste() > wasteFactor * sheet.length) {
            if (const auto better = betterAlongMesh(along, narrow, current, currentFields, fields)) {
                const MeshPlacements& taken = along[*better];
                fixMesh(fields, heads, placedFields(taken, &narrow), taken.placements);
                for (E_MAT& field : fields)
                    if (field.status < MeshFieldStatus::member)
                        field.status = MeshFieldStatus::free;
                across = buildMeshField(sheet, fields, sheet.length, sheet.width, sheet.minWidth, Direction::across);
                m = 0;
                continue;
            }
        }
        fixMesh(fields, heads, currentFields, current.placements);
        if (const int free = freeLength(fields, currentFields.front(), sheet.length); free >= smallestRemainder)
            division.remainders.push_back({currentFields.front(), free});
        traceFields(sheet, 2, "Matteeinteilen vor LFeld", fields);
        narrow = buildNarrowFields(sheet, fields);
        traceFields(sheet, 2, "Matteeinteilen vor Mattenfeld", narrow);
        along = buildMeshField(sheet, narrow, sheet.width, sheet.length, sheet.minLength, Direction::along);
        ++m;
    }
    shellSort(division.remainders,
              [](const REST& earlier, const REST& later) { return earlier.laenge > later.laenge; });
    traceFields(sheet, 2, "Matteeinteilen ende", fields);
    if (sheet.trace && sheet.trace->shows(2))
        sheet.trace->heads(heads);
    division.patterns = storeMeshes(sheet, fields, heads, division.entries);
    if (sheet.trace && sheet.trace->shows(2))
        sheet.trace->cutList(QStringLiteral("Matte speichern: m_MattenB"), division.entries);
    return division;
}

int storeMeshes(const MeshSheet& sheet, const std::vector<E_MAT>& fields, const std::vector<int>& heads,
                std::vector<B_MAT>& entries) {
    const auto same = [](const B_MAT& a, const B_MAT& b) {
        return a.index == b.index && a.text == b.text && a.x == b.x && a.y == b.y && a.breite == b.breite &&
               a.laenge == b.laenge;
    };
    int patterns = 0;
    std::optional<std::size_t> lastMesh;
    for (const int head : heads) {
        if (fields[std::size_t(head)].status != MeshFieldStatus::head)
            continue;
        std::vector<B_MAT> picture{
            {CutEntry::standardMesh, sheet.typeIndex, sheet.typeName, 0, 0, sheet.widthCm, sheet.lengthCm, 1}};
        for (const int at : meshChain(fields, head)) {
            const E_MAT& field = fields[std::size_t(at)];
            picture.push_back({CutEntry::piece, sheet.typeIndex, sheet.marks.value(field.position), field.x, field.y,
                               field.breite, field.laenge, 0, field.writtenBreite, field.writtenLaenge});
        }
        if (sheet.trace && sheet.trace->shows(4))
            sheet.trace->cutList(QStringLiteral("MattenSpeichern m_vBild"), picture);
        if (lastMesh && entries.size() - *lastMesh == picture.size() &&
            std::equal(picture.begin(), picture.end(), entries.begin() + std::ptrdiff_t(*lastMesh), same)) {
            ++entries[*lastMesh].anzahl;
            continue;
        }
        lastMesh = entries.size();
        entries.insert(entries.end(), picture.begin(), picture.end());
        ++patterns;
    }
    return patterns;
}

}  // namespace kolt::mesh
