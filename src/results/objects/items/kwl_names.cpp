// The names and display dimensions of key-word-list ids and element kinds.

#include <QString>

#include "qvx/dbo/item_head.h"

namespace {

// Translates ids of key-word lists and element kinds into display names and a dimension through
// one constant table. Each row covers an inclusive range of ids, and the three public functions
// look it up through find_kind, the two for names by way of name_of. An id without a row is shown
// as its decimal number when it lies above the reserved range, and as unknown otherwise. Names
// with |0: and |1: parts hold a German and an English text and are handed out whole, so choosing
// the language is left to the caller.
struct KindName {
    int first;  ///< the lowest id of the row
    int last;   ///< the highest id of the row
    const char* longName;
    const char* shortName;
    int dim;
};

// In a row that spans several ids the first must be the more negative one, as in -10000029 to
// -10000027; the other way round it would never match. The rows do not overlap, so their order
// does not affect the result.
constexpr KindName kind_names[] = {
    {-9999999, -9999999, "|0:undefiniert|1:undefined", "|0:NR|1:ID", 0},
    {-10000000, -10000000, "|0:keine Id|1:no id", "|0:NR|1:ID", 0},
    {-10000001, -10000001, "|0:Strukturpunkt|1:Structural Point", "SPT", 0},
    {-10000002, -10000002, "|0:Strukturlinie|1:Structural Line", "SLN", 0},
    {-10000003, -10000003, "|0:Strukturfläche|1:Structural Area", "SAR", 0},
    {-10000004, -10000004, "|0:Strukturvolumen|1:Structural Volume", "SVO", 0},
    {-10000005, -10000005, "|0:Sekundäre Gruppe|1:Secondary Group", "SGrp", -20},
    {-10000006, -10000006, "|0:Geometriesequenz|1:Geometric Sequence", "SEQ", 0},
    {-10000007, -10000007, "|0:Geometrieachse|1:Geometric Axis", "|0:Achse|1:Axis", -20},
    {-10000009, -10000009, "|0:Geometriefläche|1:Geometry Area", "|0:GeoFl|1:GeoAr", -20},
    {-10000010, -10000010, "|0:TIRN-Achse|1:TIRN Axis", "Tirnax", 0},
    {-10000011, -10000011, "|0:TIRN-Vertex|1:TIRN Vertices", "Tirnvc", 0},
    {-10000012, -10000012, "|0:TIRN-Spline|1:TIRN Spline", "TirnSP", 0},
    {-10000013, -10000013, "|0:Knoten|1:Node", "|0:Knot|1:Node", 0},
    {-10000014, -10000014, "|0:Kinematische Bedingung|1:Kinematic constraint", "|0:Kine|1:Kine", 0},
    {-10000015, -10000015, "|0:Stab|1:Beam", "|0:Stab|1:Beam", 0},
    {-10000016, -10000016, "|0:Fachwerk|1:Trussing", "|0:Fach|1:Trus", 0},
    {-10000017, -10000017, "|0:Seil|1:Cable", "|0:Seil|1:Cabl", 0},
    {-10000018, -10000018, "|0:Feder|1:Spring", "|0:Fede|1:Spri", 0},
    {-10000019, -10000019, "|0:Rand|1:Boundary", "|0:Rand|1:Boun", 0},
    {-10000020, -10000020, "|0:Rohr|1:Pipe", "|0:Rohr|1:Pipe", 0},
    {-10000021, -10000021, "|0:Dämpfer|1:Damping", "Damp", 0},
    {-10000022, -10000022, "|0:Externer Stabschnitt|1:External section", "Bsct", 0},
    {-10000023, -10000023, "|0:Flächenelement|1:Quadtrilateral Element", "Quad", 0},
    {-10000024, -10000024, "|0:Volumenelement|1:Volume Element", "Bric", 0},
    {-10000025, -10000025, "unknown", "Rset", -21},
    {-10000029, -10000027, "unknown", "unknown", -20},
    {-10000033, -10000033, "|0:QUAD-Knoten|1:QUAD Node", "|0:Qkno|1:Qnod", 0},
    {-10000034, -10000034, "|0:BRIC-Knoten|1:BRIC Node", "|0:Bkno|1:Bnod", 0},
    {-10000041, -10000041, "|0:Stabschnitt|1:Beam section", "|0:Stab_X|1:Beam_X", 0},
    {-10000065, -10000065, "Material", "Mat", 0},
    {-10000066, -10000066, "|0:Bohrprofil|1:Bore Profile", "|0:Bohr|1:Bore", 0},
    {-10000067, -10000067, "|0:Vorspannungsschema|1:Prestressing scheme", "|0:SpKbl|1:Tendon", 0},
    {-10000068, -10000068, "|0:Stahlverbindung|1:Steel Connection", "Conct", 0},
    {-10000069, -10000069, "|0:Querschnitt|1:Cross Section", "|0:Quer|1:Sect", 0},
    {-10000071, -10000071, "|0:Gruppe|1:Group", "|0:Gruppe|1:Group", 0},
    {-10000073, -10000072, "|0:Lastfall|1:Load Case", "|0:LF|1:LC", 0},
    {-10000075, -10000074, "|0:Bemessungsfall|1:Design Case", "|0:BF|1:DC", 0},
    {-10000076, -10000076, "Action", "Action", -20},
    {-10000077, -10000077, "|0:Lastfläche|1:Load Area", "|0:LastFl|1:LoadAr", 0},
    {-10000078, -10000078, "|0:Geschossebene|1:Storey level", "Slvl", 0},
    {-10000079, -10000079, "|0:Federarbeitslinie|1:Spring Worklaw", "|0:FedeAL|1:SprWLW", 0},
    {-10000080, -10000080, "|0:Halbraum|1:Halfspace", "|0:HalbR|1:HSpace", 0},
    {-10000082, -10000082, "|0:Domainverteilung|1:Domain", "Domain", 0},
    {-10000085, -10000085, "unknown", "unknown", -20},
};

// Lies just above the highest id in the table, -9999999, so no id with a row is ever printed as a
// number.
constexpr int first_number_id = -9999998;

// Returns a pointer into the constant table, which stays valid for the whole run, or null when no
// row covers the id. Id -10000072 finds the row from -10000073 to -10000072.
const KindName* find_kind(int id) {
    for (const KindName& row : kind_names) {
        if (id >= row.first && id <= row.last) {
            return &row;
        }
    }
    return nullptr;
}

// The member pointer selects the column, so long and short names share the same fallback. Id 5
// gives "5", while -10000008, which has no row, gives "unknown".
QString name_of(int id, const char* KindName::*text) {
    if (const KindName* row = find_kind(id)) {
        // The table holds umlauts, so its bytes have to be read as UTF-8.
        return QString::fromUtf8(row->*text);
    }
    return id >= first_number_id ? QString::number(id) : QString("unknown");
}

}  // namespace

QString QVX_DBO_ItemHead::longNameOfKwlId(int id) {
    return name_of(id, &KindName::longName);
}

QString QVX_DBO_ItemHead::shortNameOfKwlId(int id) {
    return name_of(id, &KindName::shortName);
}

// Answers 0 both for an id without a row and for a row whose dimension is 0, so the result does
// not tell whether the id is known. Id -10000028 gives -20 although its name is "unknown".
int QVX_DBO_ItemHead::dimOfKwlId(int id) {
    const KindName* row = find_kind(id);
    return row ? row->dim : 0;
}
