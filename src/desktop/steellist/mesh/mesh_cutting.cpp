// The mesh cutting of one mesh type: pieces sorted largest first, full-width pieces paired, the rest divided
// into standard meshes, and meshes with free length left refilled with pieces of other meshes in further
// rounds. The round with fewer patterns or fewer standard meshes wins.

#include "mesh/mesh_cutting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include "mesh/mesh_division.h"
#include "reader/numbers.h"

namespace kolt {

int millimetres(float metres) {
    return roundToInt(wholeUnitsAsWritten(metres, 1000.0));
}

using mesh::Division;
using mesh::MeshSheet;

namespace {

/// The shortest piece, and the standard length, less this make the length margin of the cutting.
constexpr int lengthSlack = 5;
/// The narrowest piece, and the standard width, less this make the width margin.
constexpr int widthSlack = 2;
/// Two pieces of the first pairing fill the standard length but for less than this.
constexpr int pairingGap = 5;
/// Best counts before the first round.
constexpr int noPatterns = 999999, noMeshes = 99999;

int centimetres(float metres) {
    return roundToInt(wholeUnitsAsWritten(metres, 100.0));
}

/// Positions of equal length and width merged into the first of them: the marks joined by "/", the counts
/// added, the later counts 0. A sum beyond the range of an int, far more pieces than are ever cut, is held at its
/// end. Equal sizes are found through an index, as a list can hold many thousands of positions.
void mergeEqualPositions(std::vector<SM_POS>& positions) {
    std::map<std::pair<float, float>, std::size_t> firstOfSize;
    std::vector<long long> sums(positions.size());
    for (std::size_t at = 0; at < positions.size(); ++at) {
        SM_POS& position = positions[at];
        // A size that is no number equals no other.
        if (position.count == 0 || std::isnan(position.length) || std::isnan(position.width))
            continue;
        const auto [first, isNew] = firstOfSize.try_emplace({position.length, position.width}, at);
        sums[first->second] += position.count;
        if (isNew)
            continue;
        positions[first->second].mark += QLatin1Char('/') + position.mark;
        position.count = 0;
    }
    for (const auto& [size, at] : firstOfSize)
        positions[at].count =
            int(std::clamp<long long>(sums[at], std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

/// One field per piece. A position whose piece rounds to 0 mm either way could never be placed, and is
/// named in `tooSmall` instead.
std::vector<E_MAT> buildFields(const std::vector<SM_POS>& positions, QStringList& tooSmall) {
    std::vector<E_MAT> fields;
    const int count = int(positions.size());
    for (int p = 0; p < count; ++p) {
        const SM_POS& position = positions[std::size_t(p)];
        const float area = position.length * position.width;
        if (position.count <= 0)
            continue;
        E_MAT field;
        field.laenge = millimetres(position.length);
        field.breite = millimetres(position.width);
        // A side of none is named as one of less than a millimetre is: the list shows the position, the cut has
        // nothing to place.
        if (!(area > 0) || field.laenge <= 0 || field.breite <= 0) {
            tooSmall << position.mark;
            continue;
        }
        field.flaeche = area;
        field.writtenLaenge = position.length;
        field.writtenBreite = position.width;
        field.position = p;
        field.schluessel = mesh::sortKey(mesh::keyArea(area), field.laenge, field.breite, count - p);
        for (int piece = 0; piece < position.count; ++piece)
            fields.push_back(field);
    }
    return fields;
}

MeshSheet sheetOf(const MeshCutJob& job, const std::vector<SM_POS>& positions, const std::vector<E_MAT>& fields) {
    MeshSheet sheet;
    sheet.typeIndex = job.typeIndex;
    sheet.typeName = job.typeName;
    sheet.length = millimetres(job.standardLength);
    sheet.width = millimetres(job.standardWidth);
    sheet.lengthCm = centimetres(job.standardLength);
    sheet.widthCm = centimetres(job.standardWidth);
    int shortest = sheet.length, narrowest = sheet.width;
    for (const E_MAT& field : fields) {
        shortest = std::min(shortest, field.laenge);
        narrowest = std::min(narrowest, field.breite);
    }
    sheet.minLength = shortest - lengthSlack;
    sheet.minWidth = narrowest - widthSlack;
    for (const SM_POS& position : positions)
        sheet.marks << position.mark;
    sheet.trace = job.trace;
    return sheet;
}

/// Pairs free full-width fields whose lengths add up to at most the standard length and to more than
/// `lowerSum`: the first of a pair becomes the head, the second its member behind it. With `singles` a field
/// that leaves no room for another piece becomes a mesh of its own first.
void pairFields(const MeshSheet& sheet, std::vector<E_MAT>& fields, std::vector<int>& heads, bool singles,
                int lowerSum) {
    const auto fullWidth = [&](const E_MAT& field) { return field.breite > sheet.width - sheet.minWidth; };
    for (std::size_t at = 0; at < fields.size(); ++at) {
        E_MAT& field = fields[at];
        if (field.status != MeshFieldStatus::free || !fullWidth(field))
            continue;
        if (singles && field.laenge > sheet.length - sheet.minLength) {
            field.status = MeshFieldStatus::head;
            heads.push_back(int(at));
            continue;
        }
        for (std::size_t other = at + 1; other < fields.size(); ++other) {
            E_MAT& partner = fields[other];
            const int sum = field.laenge + partner.laenge;
            if (partner.status != MeshFieldStatus::free || !fullWidth(partner) || sum > sheet.length || sum <= lowerSum)
                continue;
            field.status = MeshFieldStatus::head;
            field.naechstes = int(other);
            heads.push_back(int(at));
            partner.status = MeshFieldStatus::member;
            partner.y = field.laenge;
            break;
        }
    }
}

/// The first free field of `refill` that fits into `free`, one of `position` if there is one.
std::optional<int> refillCandidate(const std::vector<E_MAT>& refill, int position, int free) {
    std::optional<int> any;
    for (std::size_t at = 0; at < refill.size(); ++at) {
        const E_MAT& field = refill[at];
        if (field.status >= MeshFieldStatus::taken || field.belegt == 1 || field.laenge > free)
            continue;
        if (field.position == position)
            return int(at);
        if (!any)
            any = int(at);
    }
    return any;
}

/// Fills the free lengths of the divided meshes with free fields of `refill`, whose state is that before the
/// division; every mesh that takes a field becomes fixed in `refill` with its chain and joins `heads`. A field
/// goes into one mesh only: a mesh's own fields are not taken into it, and a mesh one of whose fields has gone
/// into another mesh keeps its free length. False when no field was placed.
bool refillRemainders(const MeshSheet& sheet, const std::vector<E_MAT>& divided, const std::vector<REST>& remainders,
                      std::vector<E_MAT>& refill, std::vector<int>& heads) {
    std::optional<int> shortest;
    for (const E_MAT& field : refill)
        if (field.status < MeshFieldStatus::taken)
            shortest = std::min(shortest.value_or(field.laenge), field.laenge);
    if (!shortest)
        return false;
    std::vector<bool> placedNow(refill.size(), false);
    bool placedAny = false;
    for (const REST& rest : remainders) {
        if (rest.laenge < *shortest)
            continue;
        const std::vector<int> chain = mesh::meshChain(divided, rest.kopf);
        if (std::any_of(chain.begin(), chain.end(), [&](int at) { return placedNow[std::size_t(at)]; }))
            continue;
        for (const int at : chain)
            refill[std::size_t(at)].belegt = 1;
        int used = 0;
        for (const int at : chain)
            used = std::max(used, divided[std::size_t(at)].y + divided[std::size_t(at)].laenge);
        int free = sheet.length - used;
        int last = chain.back();
        bool opened = false;
        while (free >= *shortest) {
            const std::optional<int> chosen = refillCandidate(refill, divided[std::size_t(rest.kopf)].position, free);
            if (!chosen)
                break;
            if (!opened) {
                heads.push_back(rest.kopf);
                for (const int at : chain) {
                    refill[std::size_t(at)] = divided[std::size_t(at)];
                    refill[std::size_t(at)].belegt = 1;
                }
                opened = true;
            }
            E_MAT& field = refill[std::size_t(*chosen)];
            field.status = MeshFieldStatus::member;
            field.x = 0;
            field.y = used;
            field.naechstes = -1;
            refill[std::size_t(last)].naechstes = *chosen;
            last = *chosen;
            free -= field.laenge;
            used += field.laenge;
            placedNow[std::size_t(*chosen)] = true;
            placedAny = true;
        }
        if (!opened)
            for (std::size_t m = 1; m < chain.size(); ++m)
                refill[std::size_t(chain[m])].belegt = -1;
    }
    for (E_MAT& field : refill)
        field.belegt = -1;
    return placedAny;
}

/// The division of the paired fields, or of those of a second, looser pairing when it gives fewer patterns
/// or fewer remainders. `fields` and `heads` become the better start of the refill rounds; `second` keeps the
/// looser pairing's fields.
void chooseStart(const MeshSheet& sheet, std::vector<E_MAT>& fields, std::vector<int>& heads,
                 std::vector<E_MAT>& second) {
    const std::vector<E_MAT> paired = fields;
    const std::vector<int> pairedHeads = heads;
    const Division first = divideIntoMeshes(sheet, fields, heads);
    if (sheet.trace && sheet.trace->shows(2))
        sheet.trace->cutList(QStringLiteral("Matte einteilen: m_MattenB ********"), first.entries);
    second = paired;
    std::vector<int> secondHeads = pairedHeads;
    pairFields(sheet, second, secondHeads, false, sheet.length - sheet.minLength);
    bool takeSecond = false;
    if (secondHeads.size() > pairedHeads.size()) {
        const Division other = divideIntoMeshes(sheet, second, secondHeads);
        mesh::traceFields(sheet, 2, "Nach 2. Matteeinteilen", fields);
        mesh::traceFields(sheet, 2, "m_QMatFeld1 nach 2. Matteeinteilen", second);
        takeSecond = other.patterns < first.patterns || other.remainders.size() < first.remainders.size();
    }
    if (takeSecond) {
        fields = second;
        heads = std::move(secondHeads);
    } else {
        fields = paired;
        heads = pairedHeads;
    }
}

}  // namespace

MeshTypeCut cutMeshType(const MeshCutJob& job) {
    MeshTypeCut cut;
    std::vector<SM_POS> positions = job.positions;
    mergeEqualPositions(positions);
    long long pieces = 0;
    for (const SM_POS& position : positions)
        pieces += std::max(position.count, 0);
    if (pieces > mostPiecesToCut) {
        cut.tooMany << job.typeName;
        return cut;
    }
    std::vector<E_MAT> fields = buildFields(positions, cut.tooSmall);
    if (fields.empty())
        return cut;
    const MeshSheet sheet = sheetOf(job, positions, fields);
    mesh::sortByKey(fields, &sheet, "createMattenSkizze");
    for (std::size_t at = 0; at < fields.size(); ++at) {
        fields[at].index = fields[at].herkunft = int(at);
        fields[at].belegt = -1;
        fields[at].status = MeshFieldStatus::free;
    }
    std::vector<int> heads;
    pairFields(sheet, fields, heads, true, sheet.length - pairingGap);
    std::vector<E_MAT> refill = fields, second;
    chooseStart(sheet, fields, heads, second);
    mesh::traceFields(sheet, 2, "main nach Doppeltem Loop", fields);
    mesh::traceFields(sheet, 2, "m_QMatFeld0 nach doppeltem Loop", refill);
    mesh::traceFields(sheet, 2, "m_QMatFeld1 nach doppeltem Loop", second);

    int bestPatterns = noPatterns, bestMeshes = noMeshes;
    for (;;) {
        std::vector<int> divided = heads;
        Division division = divideIntoMeshes(sheet, fields, divided);
        if (division.patterns < bestPatterns || int(divided.size()) < bestMeshes) {
            cut.entries = std::move(division.entries);
            bestPatterns = division.patterns;
            bestMeshes = int(divided.size());
        }
        if (division.remainders.empty())
            break;
        mesh::traceFields(sheet, 2, "main vor Reste", fields);
        mesh::traceFields(sheet, 2, "m_QMatFeld0 vor Reste", refill);
        mesh::traceFields(sheet, 2, "m_QMatFeld1 vor Reste", second);
        if (!refillRemainders(sheet, fields, division.remainders, refill, heads))
            break;
        fields = refill;
        mesh::traceFields(sheet, 2, "m_QMatFeld Ende while ", fields);
        mesh::traceFields(sheet, 2, "m_QMatFeld0 Ende while ", refill);
    }
    mesh::traceFields(sheet, 2, "main Zeile 418", fields);
    mesh::traceFields(sheet, 2, "m_QMatFeld0 Zeile 419", refill);
    cut.patterns = bestPatterns;
    for (const B_MAT& entry : cut.entries)
        if (entry.art == CutEntry::standardMesh)
            cut.standardMeshes += entry.anzahl;
    return cut;
}

MeshCutting cutMeshes(std::span<const MATERIAL_TYP> grades, std::span<const MATTEN_TYP> types,
                      std::span<const int> typeOrder, std::span<const SM_POS> positions, MeshCutTrace* trace) {
    MeshCutting cutting;
    cutting.standardMeshes.assign(types.size(), 0);
    if (positions.empty())
        return cutting;
    for (int g = 0; g < int(grades.size()); ++g) {
        const MATERIAL_TYP& grade = grades[std::size_t(g)];
        if (grade.kind != 2)
            continue;
        cutting.list.push_back({CutEntry::gradeStart, g, {}, 0, 0, 0, 0, 0});
        if (trace)
            trace->grade(g);
        for (const int t : typeOrder) {
            const MATTEN_TYP& type = types[std::size_t(t)];
            MeshCutJob job{t, type.m_Name, type.m_Laenge, type.m_Breite, {}, trace};
            for (const SM_POS& position : positions)
                if (position.gradeText == grade.name && position.typeText == type.m_Name)
                    job.positions.push_back(position);
            if (job.positions.empty())
                continue;
            MeshTypeCut cut = cutMeshType(job);
            cutting.list.insert(cutting.list.end(), cut.entries.begin(), cut.entries.end());
            cutting.tooSmall << cut.tooSmall;
            cutting.tooMany << cut.tooMany;
        }
        cutting.list.push_back({CutEntry::gradeEnd, g, {}, 0, 0, 0, 0, 0});
    }
    for (const B_MAT& entry : cutting.list)
        if (entry.art == CutEntry::standardMesh)
            cutting.standardMeshes[std::size_t(entry.index)] += entry.anzahl;
    return cutting;
}

}  // namespace kolt
