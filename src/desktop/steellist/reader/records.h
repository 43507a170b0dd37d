#pragma once
// The records of a steel list as the document keeps them, one table per kind. Lengths are in metres, weights
// in kilograms, diameters in millimetres, as the steel-list file gives them. Every record copies by value.

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace kolt {

/// Index value of a reference that points nowhere.
constexpr int none = -1;

/// The number of segment values of a bending shape and of a variant.
constexpr int segmentCount = 20;

/// The length mode "LFM" of a bar: its count times its length gives running metres, and its count is no count of
/// pieces.
constexpr int runningMetres = 2;

/// The length mode "MIT" of a bar: its length is the average of its pieces', so that its count times its length gives
/// the metres its variants add up to.
constexpr int averageLength = 1;

}  // namespace kolt

/// A connecting element as a position's list prints it: the element's index and the pieces of the lines that
/// carry it.
struct ConnectorUse {
    int index = kolt::none;
    int count = 0;
};

/// One bar or mesh position.
struct SM_POS {
    int kind = 0;  ///< 0 bar, 1 mesh
    QString mark;
    QString text2;  ///< a second text; the steel-list file does not fill it
    int count = 0;           ///< pieces, summed over every line of the position
    int countPerMember = 0;  ///< count of the first line divided by its member's multiplier
    float diameter = 0;      ///< bars: bar diameter; meshes: the mesh type's bar diameter field
    float diameter2 = 0;     ///< meshes: the mesh type's cross-bar diameter field; bars 0
    QString typeText;        ///< bars: display text of the bar type; meshes: the mesh type name
    float length = 0;
    float cutLength = 0;  ///< bars: the length (of the first variant); meshes: length, width or 0 by edge kind
    float width = 0;      ///< meshes only
    double weight = 0;    ///< bars: weight of the first line's pieces; meshes: the mesh type's kg/m²
    int lengthMode = 0;   ///< bars: 0, 1 "MIT", 2 "LFM"; meshes: the edge kind 0, 1 or 2
    /// bars in running metres: a difference list left them one bar of all the metres that remain, which is no
    /// longer the length that the legs of its shape bend
    bool restInOneBar = false;
    /// bars in running metres that a difference list took metres off: the metres that remain, worked out from the
    /// decimals of the lists in double precision; `length` holds them only to about 2 mm past 16 km
    std::optional<double> restMetres;
    /// bars counted in pieces that a difference list took pieces off: `count` is what remains, which the pieces left
    /// of the variants must add up to before they are sent
    bool piecesTakenOff = false;
    QString gradeText;    ///< steel grade as printed, with the marks appended to it
    QString grade;        ///< steel grade as read
    int typeIndex = 0;    ///< index of the bar type or mesh type
    int shapeIndex = kolt::none;
    int firstVariant = kolt::none;
    int variantCount = 0;
    int firstRemark = kolt::none;
    int remarkCount = 0;
    int firstConnector = kolt::none;
    int secondConnector = kolt::none;
    int memberIndex = kolt::none;  ///< the member current when the position was read
    int connectorCount = 0;
    /// The first two elements of each of the position's lines, a repeated line's too, in the order read.
    std::vector<ConnectorUse> connectorUses;
    QString note;  ///< meshes: the note field of the mesh line
    double weightPerMetre = 0;  ///< bars: set by the printed bar tables
};

/// One spacer.
struct ABSTANDHALTER {
    QString name;
    QString text2;  ///< not filled from the file
    int count = 0;
    QString type;  ///< upper case
    float weightPerPiece = 0;
    float value2 = 0;
    int firstRemark = kolt::none;
    int remarkCount = 0;
    QString sortKey;  ///< the name laid out by the spacer list's position-mark layout
};

/// One mount part; the field names are those under which the project database stores them.
struct EINBAUTEIL {
    double quantity = 0;
    QString position;
    QString text2;  ///< not filled from the file
    QString unit;         ///< at most 8 characters
    QString description;  ///< at most 100 characters
    QString material;     ///< at most 30 characters
    QString appendix;     ///< at most 20 characters; compared with the segment name
    QString handle;       ///< at most 16 characters; the position when the file gives none
    int selected = 1;     ///< 0 when its appendix is not the list's segment
    QString partProperty;
    QString sortKey;  ///< the position laid out by the mount-part list's position-mark layout
};

/// One connecting element at a bar end.
struct VERB_ELEM {
    int count = 0;
    int end = 0;   ///< 0 start of the bar ("A"), 1 end ("E")
    int kind = 0;  ///< 1 thread ("G"), 2 collar ("M"), 3 anchor ("A")
    QString key;   ///< "_", the diameter text of the bar's type and the material
    QString description;
    QString material;
    QString text4;  ///< not filled from the file
    QString orderNumber;
};

/// One remark.
struct BEMERKUNG {
    QString positionMark;  ///< mark of the position the remark follows, at most 19 characters
    QString text;
};

/// One free text of the list.
struct TXA_TXE {
    int kind = 0;  ///< 1 printed at the head of the list ("TXA"), 2 at its end ("TXE")
    QString text;  ///< at most 71 characters
};

/// One member: a component that occurs several times.
struct MEMBER {
    QString name;  ///< at most 19 characters
    int multiplier = 1;
    QString wholeName;  ///< the name as the file gives it: members are told apart by it, not by the kept part
};

/// The bar layout of a list mesh, one made to a bar list; L longitudinal, Q transverse. A diameter that the
/// file marks with "D" is negative and printed with the suffix "d".
struct DOZE {
    float ak = 0;
    float lk = 0;
    int spacingL = 0;
    int spacingQ = 0;
    float innerDiameterL = 0;
    float edgeDiameterL = 0;
    float innerDiameterQ = 0;
    float edgeDiameterQ = 0;
    int edgeBarsLeftL = 0;
    int edgeBarsRightL = 0;
    int edgeBarsLeftQ = 0;
    int edgeBarsRightQ = 0;
    int overhangLeftL = 0;
    int overhangRightL = 0;
    int overhangLeftQ = 0;
    int overhangRightQ = 0;
};

/// One bending shape. Segment flags: 0 in use, -1 not in use, 1 variable.
struct BIEGEFORM {
    int shapeNumber = 0;
    QString code;  ///< as read, at most 3 characters
    int startHookType = 0;  ///< 0 none, 1 to 4
    int endHookType = 0;
    int startHookSide = 0;  ///< 0 none, 1 or 2
    int endHookSide = 0;
    int startHookSign = 1;  ///< -1 when the start hook points the other way
    int endHookSign = 1;
    int freeForm = 0;  ///< 1 for the free forms 34 to 38
    float lengthCorrection = 0;  ///< minus the length of the shape without its hooks
    int hookCount = 0;
    float mandrel = 0;
    float angle1 = 0;  ///< degrees
    float angle2 = 0;
    std::array<float, kolt::segmentCount> values{};  ///< free forms: first point index, point count
    std::array<int, kolt::segmentCount> flags = filledFlags();
    int shapeFlag = 0;  ///< set for the shapes 9, 10, 12, 14, 34, 35, 36
    float extra1 = 0;   ///< the optional values of the bar line; the bending list compares extra1 with the mandrel
    float extra2 = 0;
    float extra3 = 0;
    float startHookLength = 0;
    float endHookLength = 0;

    static std::array<int, kolt::segmentCount> filledFlags() {
        std::array<int, kolt::segmentCount> unused{};
        unused.fill(-1);
        return unused;
    }
};

/// One variant of a position with variable lengths.
struct VARL {
    int count = 0;
    QString name;  ///< "VAXA" lines only
    float length = 0;
    std::array<float, kolt::segmentCount> values{};  ///< index = segment number
    std::array<float, kolt::segmentCount> radii{};   ///< second numbers of the segments marked with r
};

/// One steel-grade weight sum.
struct MATERIAL_TYP {
    QString name;
    int kind = 0;  ///< 1 bar steel, 2 mesh steel, 3 spacers (project total)
    double weight = 0;
    double grossWeight = 0;  ///< gross mesh weight, set when the list is printed
};

/// A row of the project total by diameter: one plan of the project and its weights in one steel grade.
struct SUM_DIM {
    QString label;  ///< the plan's description
    QString grade;
    std::vector<double> weights;  ///< kg, by bar-type index
};

/// The support stirrups of one height, counted by the printed bar tables.
struct STUETZ_TYP {
    long long count = 0;
    float height = 0;
};

/// One point of a free-form bending shape, with the leg that leads to it.
struct XABSCHN {
    int art = 0;  ///< always 0
    float x = 0;
    float y = 0;
    float z = 0;       ///< only the forms "X3" and "X4" give it
    float laenge = 0;  ///< the leg length taken from the shape line
    float bulge = 0;
};
