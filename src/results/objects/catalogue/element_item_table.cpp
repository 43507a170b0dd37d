// The library's element items: one row per item, in the order the catalogue makes them. Modes are those of
// the element readers: the information bit (1 number, 4 nodes, 8 group, 16 length, 32 material, 64 section, then the
// reader's own bits), the position within it and the value type the reader answers (1000 a node's number
// through its row, 1 to 4 a node's freedom and coordinates). The element items of cross sections read the
// section reader's detail: a channel of the whole section, or a value code of one of its elements.

#include <qvx/dbo/elem_beam.h>

#include <array>

#include "qvx/dbo/element_items.h"

namespace {

namespace take = qvx::dbo::take;

// Builds the constant table of element items and hands it out as a span through
// qvx_dbo_elementItemTable. The part of a row's name before the dot is its head, and three numbers
// tell that head's reader what to fetch: information bit, position and value type. The constants
// before the table are the vocabulary of these columns. The same number often stands for different
// things under different heads, so a constant has to be read together with the head of the row.
// Rows for the elements of a cross section pack a value code and a walk into the position, by way
// of member, point and their siblings.
constexpr int number_bit = 0x1;
// The position under this bit is the node's index counted from 0, while the item names count from
// 1: quad._eNode4 asks for position 3 and bric._eNode8 for position 7. Every row with this bit
// pairs it with the value type node_number and with node_kind.
constexpr int nodes_bit = 0x4;
// Asks for the group an element belongs to, so it appears in rows of element heads such as quad,
// beam and bric, each time with group_kind. The head grp does not use it for its own number, which
// it reads through number_bit like any other head.
constexpr int group_bit = 0x8;
// Beams, trusses and cables read their length here under a catalogue item dl. Springs and
// kinematic constraints use the same bit without a catalogue item and label the result as the
// distance of the nodes. All five rows carry the dimension 1001.
constexpr int length_bit = 0x10;
// Quads and bricks have one material, at position 0. A cross section has two under this bit:
// position 0 for sect._eMno and position 1 for sect._eMRf. The rows name material_kind as the kind
// their number refers to.
constexpr int material_bit = 0x20;
// Has the same value as material_bit, and only the head tells the two apart: under grp, position 0
// is mnr, which refers to a material, and position 1 is mbw, which refers to no kind. Keep the
// separate name, since position 1 means something else under sect.
constexpr int group_values_bit = 0x20;  ///< the two values of a group
// Trusses, cables and beam stations read a section number at position 0, with section_kind.
// Springs read three things under the same bit: the material at position 0, the reference word at
// position 2 and the work-law value at position 3. No row asks for position 1.
constexpr int section_bit = 0x40;       ///< a bar's section, a spring's reference
// The component is not chosen by the position, which stays 0 in the three spring rows, but by the
// value type: 998, 997 and 996 for dirX, dirY and dirZ. Counting the position up instead would
// therefore not step through the components.
constexpr int frame_bit = 0x80;
// Goes together with the value type title_text in every row that uses it. Those rows also share
// the dimension -22 and a last column of 32, so a row for another head's title should repeat all
// four values.
constexpr int title_bit = 0x4000;
// Here the position selects the coordinate, 0 to 2, and the value type stays 0. Nodes work the
// other way round: their position stays 0 and the value type selects the coordinate, so rows
// cannot be copied between the heads gpt and node unchanged.
constexpr int point_coordinates_bit = 0x800;  ///< a structural point's x, y and z
// The first bit that each reader is free to define, hence its varied contents. Under axis__p it
// holds four values by position: 0 the secondary axis, 1 the station, 2 the placement number and 3
// the flags. The value 0x100000 also appears below under other names for groups, constraints,
// storey levels, load cases and sections.
constexpr int own_bit_1 = 0x100000;  ///< a node's coordinates, a quad's thickness, the secondary axis of a table
// Under gln it covers what places a line: position 0 is the reference line, 1 the main axis, 2 the
// secondary axis, 3 and 4 the stations at start and end. Under axis__s the positions are 0 for the
// line and 1 and 2 for its stations, so the same position differs between the two heads.
constexpr int own_bit_2 = 0x200000;  ///< an axis's secondary number, a table's lines or stations
// Numerically the same as own_bit_2, but meant for the spring reader. Position 0 is cp, 1 is cq
// and 2 is cm, in the order of the three spring rows.
constexpr int spring_stiffness_bit = 0x200000;
// Used by the two tables of beam stations, gln__bx and axis__bx. Position 0 is the beam number,
// which refers to beam_kind, and position 1 is the place within that beam, so the two rows
// describe one pair and have to keep the same bit.
constexpr int own_bit_3 = 0x400000;        ///< the beams along an axis
// Position 0 gives grp._eMin and position 1 gives grp._eMax, taken over all elements of the group.
// The range of a single element kind does not come from here but from group_kinds_bit.
constexpr int group_range_bit = 0x100000;  ///< a group's first and last element number
// The kinds are numbered beam 0, spring 1, truss 2, cable 3, pipe 4, quad 5, brick 6, boundary 7
// and constraint 8. For quads the count is therefore at 5, the first number at 9 + 5 = 14 and the
// last at 18 + 5 = 23. The rows do not follow this numbering, so take p from the sum in the row
// and not from its place in the list. A tenth kind would break the steps of 9.
constexpr int group_kinds_bit = 0x800000;  ///< per element kind p: count at p, first at 9 + p, last at 18 + p
// Read by beam._eNref alone. Its value equals that of detail_bit, which belongs to the section
// reader, so again the head decides what the bit asks for.
constexpr int beam_reference_bit = 0x2000000;

// Beam stations: the station's position, its flags and hinge codes (two words of one column), and the texts
// the station reader makes of them.
using Stations = QVX_DBO_ElemBeamX;
// A position under Stations::flags_bit. beam_sct._eItyp reads the word as a number with value type
// 0, while beam_sct._ePos reads the same word with Stations::position_text_type and gets the text
// made from it.
constexpr int station_flags = 0;
// The second word of the same column. beam_sct._eItp2 shows it as a number and beam_sct._eHinge as
// text through Stations::hinge_text_type. Swapping it with station_flags would pair each text type
// with the wrong word.
constexpr int station_hinges = 1;

// The three components are positions 0, 1 and 2 with value type 0, and all three rows name the
// same catalogue item, node_kin.dir. The spring's direction is fetched differently, through
// frame_bit and its value types.
constexpr int direction_bit = 0x100;        ///< a constraint's direction
// The position stays 0 in all rows with this bit, and the value type from 1 to 8 says what is
// wanted: type, equation, factor, distance or merged text. One bit thus serves eight items of
// node_kin.
constexpr int constraint_bit = 0x100000;    ///< the values of a constraint that its value type chooses
// The reverse of constraint_bit: the value type stays at storey_value and the position is the
// code. The codes run from 0 for the number of the stiffness centre to 17 for the capacity in y,
// without a gap.
constexpr int storey_value_bit = 0x100000;  ///< the values of a storey level that its code chooses

// Needed because a nodes_bit row refers to a node rather than holding the number to be shown. The
// load-case constant case_status is also 1000; the two do not clash, since one is used with
// nodes_bit and the other with number_bit under lc_ctrl.
constexpr int node_number = 1000;  ///< the value type of a node number read through the node's row
// Used by node._eNrFix, which reads number_bit like node._eNr but with this value type in place of
// 0. The value type alone makes the two items differ in what they fetch.
constexpr int freedom = 1;
// Passed with own_bit_1 and position 0 by node._eX. The matching catalogue items count from 0, so
// value type 2 goes with node.xyz[0]: the value type is the index plus 2.
constexpr int coordinate_x = 2;
// Goes with node.xyz[1] in node._eY. The number means a coordinate only to the node reader; under
// an axis head value type 3 is placement_flags.
constexpr int coordinate_y = 3;
// Goes with node.xyz[2] in node._eZ and ends the run of value types 1 to 4 that the node reader
// has for itself.
constexpr int coordinate_z = 4;
// Tells the reader to answer title_bit with a text. It lies far above the small value types that
// each head numbers for itself, so one constant serves groups, materials, lines, axes, load cases,
// storey levels and sections alike.
constexpr int title_text = 999;
// Belongs in the dimension column and not in the value type column. The items grp._eExBeam to
// grp._eExKine read the same counts as the NumBeam family and differ by this dimension: a count of
// 12 beams is shown as a mark, and a count of 0 shows none. The status rows of lc_ctrl write the
// same -24 as a plain number, so a change here would not reach them.
constexpr int flag_dim = -24;              ///< a value shown as a mark when not 0
// The secondary axis is stored as a number; value type 0 returns that number as Ids and this one
// returns the letter as Sec. The head axis reads it through own_bit_2, while its tables axis__s,
// axis__bx and axis__p read it through own_bit_1.
constexpr int axis_letter = 1;             ///< the letter of a secondary axis
// Joins main and secondary axis in one text. The head axis asks for it under own_bit_2, its three
// tables under number_bit, so the bit has to be chosen by head even though the value type is
// shared.
constexpr int axis_identifier = 2;         ///< "A1.B"
// Used once, by axis__p._eTypeLit, where the position is also 3. The two threes are unrelated: the
// position picks the flags word, and the value type asks for letters. axis__p._eType reads the
// same position with value type 0 and gets the flags as a number.
constexpr int placement_flags = 3;         ///< the letters of a placement's flags
// gln._eRefAxis and gln._eRefMainAxis both read position 1 of own_bit_2. With this value type the
// answer is the combined text, with 0 it is the number of the main axis alone. It shares its value
// with axis_letter but belongs to the reader of structural lines.
constexpr int line_axis_text = 1;          ///< the axis a structural line lies on, "A1.B"
// The readable form of the type, for node_kin._eType. It describes a single constraint or a merged
// axis name; the list of everything merged into a row comes from constraint_merged_text.
constexpr int constraint_type_text = 1;    ///< "PX", "KPR"; for merged fixed axes their names ("PP")
// The numeric form, for node_kin._eTypeInt. A negative answer is not an error: it marks a row of
// merged fixed axes, so code that uses the number has to check the sign before treating it as a
// type.
constexpr int constraint_type_number = 2;  ///< the type; merged fixed axes give their negated freedoms
// Read by node_kin._eEquation, whose last column is 64, twice that of the title rows. An equation
// text can thus be longer than the other texts of this head, which have 16 and 32 there.
constexpr int constraint_equation_text = 3;
// Read by node_kin._eFactor, which takes its names from the catalogue item node_kin.value. It is a
// plain number, unlike value types 1, 3 and 8 around it, which answer texts.
constexpr int constraint_factor = 4;
// The rows for y and z are written as this constant plus 1 and plus 2. The three values use up 5
// to 7, right below constraint_merged_text at 8, so shifting this constant alone would make a
// distance row read the merged text.
constexpr int constraint_distance_x = 5;   ///< 6 and 7 its y and z
// For node_kin._eTypDB, which shows the constraints as they are stored. The same row can therefore
// read "PP" through constraint_type_text and "PX,PY,PZ" through this value type.
constexpr int constraint_merged_text = 8;  ///< the constraints merged into a row ("PX,PY,PZ")
// Both slvl_dat._e_inr and slvl_dat._eNr use it with number_bit. Other heads read their number
// with value type 0, so a new row for a storey level's number must not copy theirs.
constexpr int storey_number = 1;           ///< a storey level's number
// A single value type for all the values of a level: the code in the position column makes the
// choice. With position 3 the answer is the level itself, with position 4 the storey height.
// Position 2 is a text, the creator, though it goes through the same value type.
constexpr int storey_value = 989;          ///< a storey level's value, by its code
// The rows count down from it: spri._eDirY uses frame_x_of_x - 1 = 997 and spri._eDirZ uses
// frame_x_of_x - 2 = 996. Counting up, as the other x, y, z families do, would give 999, which is
// title_text.
constexpr int frame_x_of_x = 998;          ///< the x component of a local frame's x axis; 997 and 996 its y and z

// Load cases: the words of the load-case record (column k is word k - 1, the program block a column of its
// own) and the case's factors, each read as the value type that the load-case reader answers for it.
constexpr int case_words_bit = 0x100000;
// Holds seven factors. Position and value type run in step: position n goes with
// case_value::gamma_u + n, so psi0 is position 2 with value type 53 and gamma-a position 6 with
// value type 57. Both have to be changed together.
constexpr int case_factors_bit = 0x200000;
// Already a column number, so the row lc_ctrl._e3rd passes it as it is. Sending it through word()
// would ask for column 24.
constexpr int program_block = 23;
// Reads the word as it is stored. lc_ctrl._eKind uses it on word 0, and lc_ctrl._eKindLit reads
// the same word with case_value::kind_text to get the text.
constexpr int plain_word = 0;
// The status rows, from _eNODE_L to _eGRP_LC, are identical in every column but the first. The
// item's name is thus the one thing in the row that tells which result head is meant, so a
// misspelt name would leave the row asking about something else.
constexpr int case_status = 1000;  ///< a status item: whether the case has records of a head's key high

// Translates a word index of the load-case record, counted from 0, into the column number that
// goes into the position field, counted from 1. Rows with case_words_bit should use it rather than
// a bare number, so that they can be compared with the record's word order.
constexpr int word(int w) {
    // Word 0, the kind, becomes column 1, and word 6, the time, becomes column 7. Several rows may
    // use the same word: word(10) is column 11 for both the factor and the buckling factor, and
    // the value type separates them.
    return w + 1;
}

namespace case_value {
// Applies to word 0. It belongs to the two kind items of class general; most of the other values
// in this group are read by rows of class case_item.
constexpr int kind_text = 1;
// The first of six value types that all read word 1, column 2: this one, the three after it, and
// action_text and type_text further down. lc_ctrl._eItyp shows the bare number.
constexpr int action_number = 2;
// The descriptive name of the action type, read by lc_ctrl._eItypCLitM. Its row allows 32 in the
// last column, against 8 for the two short forms that follow.
constexpr int action_title = 3;
// The short form for lc_ctrl._eItypLit, from the same word as action_number. It is a separate
// value type from action_code, so the two short texts need not agree.
constexpr int action_letters = 4;
// The other short form, for lc_ctrl._eItypCLitS. The item names differ only in their endings: Lit
// takes the letters, CLitM the title and CLitS the code, which makes the three rows easy to mix
// up.
constexpr int action_code = 5;
// Word 2, column 3, as a number. The item lc_ctrl._eTheo shares its heading Theory with the text
// item, so the two can be told apart by name and value type but not by heading.
constexpr int theory = 6;
// The same word 2 turned into text for lc_ctrl._eTheoLit. As with the other texts, the row's
// dimension changes to -22 along with the value type; changing only one of the two would leave a
// text described as a number.
constexpr int theory_text = 7;
// Word 3, column 4, shown under the heading CSa. It is the lower end of a pair with last_stage,
// and the section items use the headings CSa and CSe for their stages as well.
constexpr int first_stage = 8;
// Word 4, column 5, shown as CSe. First and last stage lie in neighbouring words, so here value
// type and word both go up by one.
constexpr int last_stage = 9;
// Word 5, column 6: the number of another load case, not a property of this one. The row gives 0
// in the kind column, so the reference is not declared there the way node and material numbers
// are.
constexpr int primary_case = 10;
// Word 6, column 7, carrying the dimension 1290. The word has three readings, as time, time as
// text and natural frequency, and the value type says which of them the row wants.
constexpr int time = 11;
// Word 6 again, as text for lc_ctrl._eTimeLit, with 16 in the last column. The row for the number
// and this one share the heading Time.
constexpr int time_text = 12;
// The third reading of word 6. Its row has the dimension -3 in place of the 1290 of the time row,
// so a frequency is not treated as a time although both come from one stored word.
constexpr int frequency = 13;
// Word 7, column 8, for the modal damping. The next word that a row reads is word 10; words 8 and
// 9 have no item in this table.
constexpr int damping = 14;
// Reads word 1 although its number lies far from the other action values. Its row has 34 in the
// last column, more than the 32 of action_title, so the two texts should not be given the same
// length.
constexpr int action_text = 15;
// The last of the six readings of word 1, for lc_ctrl._eActLit. Its heading is Type and not
// Action, unlike the other five items that read this word.
constexpr int type_text = 16;
// Word 10, column 11, with the dimension -2. The word is shared with buckling_factor, and the two
// items differ in heading and value type only.
constexpr int factor = 17;
// Three value types, 18 to 20, that go with words 11 to 13. The rows add 1 and 2 here and raise
// the word at the same time, so y is word(12) with 19 and z is word(13) with 20. buckling_factor
// starts right after, at 21.
constexpr int dead_load_x = 18;  ///< y and z follow
// Word 10 a second time. Which of the two readings makes sense depends on the load case, and the
// table leaves that to the reader by giving each its own value type.
constexpr int buckling_factor = 21;
// Value types 22 to 24 on words 14 to 16, shown as RX, RY and RZ. The item names use capitals for
// what the lc_ctrl record positions call rx.
constexpr int eigen_x = 22;      ///< y and z follow
// Value types 25 to 27 on words 17 to 19. The same three words also hold the soil values, so a new
// item for them needs to state by its value type which family it means.
constexpr int criterion_1 = 25;  ///< the second and third follow
// Goes with program_block and not with a word of the record. The row lc_ctrl._e3rd is the only one
// that combines case_words_bit with a position that does not come from word().
constexpr int program = 28;
// Value types 29 to 31 on words 17 to 19, the words of the evaluation criteria. Word 18 is thus
// the second criterion with value type 26 and the friction with value type 30.
constexpr int soil_modulus = 29;  ///< friction and cohesion follow
// The seven value types 51 to 57 for case_factors_bit. They do not belong to the words of the
// record, and the gap after 31 keeps the two families apart. The rows compute them as gamma_u plus
// the position.
constexpr int gamma_u = 51;       ///< gamma-f, psi0, psi1, psi2, psi1', gamma-a follow
}  // namespace case_value

// Cross sections. The values of a whole section are channels of its detail, which the reader answers for the
// detail bit with the channel as value type. The values of its elements are value codes of the reader's
// value function: a base code for what is read, with a modifier that makes the reader's walk visit every
// element of the head's kinds (8), or every point of a polygon or cut line one by one (8 + 2); one more (1)
// reads each of them again for every sub point it has.
constexpr int detail_bit = 0x2000000;
// Read by sect._eValid as a plain number, the state of the section values. It says something about
// the values that detail_bit answers and is fetched separately from them, under a bit of its own.
constexpr int section_state_bit = 0x100000;
// One bit for two items: sect._eSType takes the number with value type 0 and sect._eSTypeLit the
// text with section_type_text. The value equals own_bit_2, which other readers use for other
// things.
constexpr int section_type_bit = 0x200000;
// Valid under section_type_bit. Under detail_bit the value type is a channel or a set of element
// classes instead, so the same number must not be carried over to a detail row.
constexpr int section_type_text = 1;
// A mask of four neighbouring bits, 0x1000, 0x2000, 0x4000 and 0x8000, one for each kind of
// reinforcement. It stands in the value type column of the reinforcement items of sect, whose rows
// cover many kinds of element. The heads for one kind of reinforcement, such as sect_lrf, pass 0
// there and leave the choice to the head.
constexpr int reinforcement_classes = 0xF000;  ///< point, line, circular and distributed reinforcement
// Given as value type in every row of sect__sp except _e_inr. Together with 512 and 1024 it forms
// a set of separate bits that do not overlap the mask of reinforcement_classes, so a class value
// is unambiguous.
constexpr int stress_points = 256;             ///< stress points with a material
// Given by the rows of sect__co, including the one for the property text that uses member instead
// of point. Those points have no material, and accordingly sect__co has no material item, unlike
// sect__sp and sect__fe.
constexpr int stress_points_without_material = 512;
// Given by the rows of sect__fe. The items of that head largely repeat those of sect__sp, so the
// class in the value type column is what separates marked points from points with a material.
constexpr int stress_points_marked = 1024;

namespace channel {
// Channels go into the value type column, with position 0. That is the opposite of the element
// values, whose codes go into the position. sect._eYs reads channel 2, and sect._eYsEff reads
// channel 2 + 50 = 52.
constexpr int ys = 2;  ///< zs, ysc, zsc follow
// Channel 3 for sect._eZs and 3 + 50 = 53 for sect._eZsEff. Both rows have the dimension 1011, as
// do all four of the channels from 2 to 5.
constexpr int zs = 3;
// Channel 4, with 54 as its effective partner in sect._eYscEff. The gross row copies its texts
// from sect.ysc, while the effective row brings its own.
constexpr int ysc = 4;
// Channel 5, with 55 as its effective partner. It ends the group with dimension 1011; the channels
// after it have other dimensions.
constexpr int zsc = 5;
// Channel 6, read by sect._eA, and 56 through sect._eAEff. From here to channel 8 the rows use the
// dimension 1012.
constexpr int a = 6;
// Channel 7, and 57 for the row sect._eAyEff.
constexpr int ay = 7;
// Channel 8, and 58 for the row sect._eAzEff. It is the last one with dimension 1012.
constexpr int az = 8;
// Channel 9, and 59 for sect._eItEff. The dimension changes to 1014 here and stays so up to
// channel 12.
constexpr int it = 9;
// Channel 10, and 60 for sect._eIyEff.
constexpr int iy = 10;
// Channel 11, and 61 for sect._eIzEff.
constexpr int iz = 11;
// Channel 12, and 62 for sect._eIyzEff. It closes the group with dimension 1014.
constexpr int iyz = 12;
// Channel 13, and 63 for sect._eEmEff, both with dimension 1090.
constexpr int em = 13;
// Channel 14, and 64 for sect._eGmEff, with the same dimension as channel 13.
constexpr int gm = 14;
// Channel 15, and 65 for sect._eGamEff, with dimension 1091. It is the last channel to which the
// constant effective may be added; the next number, 16, already belongs to the reinforcement
// layers.
constexpr int gam = 15;
/// The reinforcement layers 0 to 9: their lower, upper and total areas, each family one layer after the other.
constexpr int layer_lower_area = 16;
// Upper areas take channels 26 to 35, directly after the lower areas at 16 to 25. The upper area
// of layer 3 is 26 + 3 = 29. A layer index of 10 would run into the total areas.
constexpr int layer_upper_area = 26;
// Total areas take channels 36 to 45, so layer 9 is 45 and the next number is already weight. The
// three areas of one layer lie 10 apart: layer 4 has 20, 30 and 40.
constexpr int layer_total_area = 36;
// For sect._eGamm. Being a product, it has its own dimension, 1191, and not the 1091 of the unit
// weight. Its effective partner is not 46 + 50 but the separate channel effective_weight.
constexpr int weight = 46;  ///< unit weight times area
// Follows directly on the last effective channel, 15 + 50 = 65. It has a name of its own because
// the step of 50 does not lead to it from weight.
constexpr int effective_weight = 66;
// Fifteen channels, 67 to 81, that the rows write as ayyy plus 0 to 14: the warping constant is 67
// + 8 = 75 and the smallest section modulus 67 + 10 = 77. The order is fixed by the reader, so a
// row's addend must not be changed to match a new row order. The dimensions vary within the run.
constexpr int ayyy = 67;  ///< the further values, Ayyy to Ipsc, one after the other
}  // namespace channel
// Holds for channels 2 to 15 only, which become 52 to 65. Added to layer_lower_area it would give
// 66, which is effective_weight, and added to weight it would give 96, which is not its effective
// value.
constexpr int effective = 50;  ///< from the channel of a gross value, ys to Gam, to that of its effective one

namespace code {
// What it means depends on the walk. member(-1) = -3201 is the position of the element's group,
// while point(-1) = -4001 is the index of a point within its group. Heads such as sect__pt show
// both side by side, as TNr and PTNr.
constexpr int group_position = -1;  ///< with the point modifier, the point's index in its group
// The flags as a number: member(-2) = -3202 in sect._pProp and sect_ner._pProp. For a text about
// the element's property there is property_text, which the head sect_ner offers next to it.
constexpr int flags = -2;
// The kind as a number, used with nearly every walk: -3203 for the element, -4003 for a point and
// -4803 along the edges. The text for it is a separate code, kind_text.
constexpr int kind = -3;
// The one code for which the walk changes the sort of answer: sect._pId with member, -3204, gives
// a polygon number or a name, while sect._pPId with point, -4004, gives the name. Replacing one
// walk by the other therefore changes more than the number of values.
constexpr int id = -4;  ///< a polygon point's polygon number, else the name; with the point modifier the name
// The material number of an element, -3205, or of a point, -4005. These rows have 0 in the kind
// column, while sect._eMno and sect._eMRf, which give the materials of the whole section, name
// material_kind there.
constexpr int material = -5;
// Shown as MRef and PMRef by the head sect, also per sub point. The heads for a single sort of
// element have no item for it.
constexpr int group_class = -6;
// The first stage in which the element or point is present, -3207 or -4007. It forms a pair with
// to_stage, and the rows come in that order as CSa and CSe.
constexpr int from_stage = -7;
// The last stage, -3208 or -4008. Most element heads carry both stages; sect_urf, for distributed
// reinforcement, has neither.
constexpr int to_stage = -8;
// The middle of an element, used by sect._pY and by circles. In coordinate rows the column after
// the dimension holds 2 for y and 3 for z, so a copied row needs that number changed as well as
// the code.
constexpr int middle_y = -9;
// The partner of middle_y for z, -3210 with member. Points do not use the middle codes; their rows
// read start_y and start_z.
constexpr int middle_z = -10;
// Has two uses. With member, -3211, it is the start of a line-like element, shown as Ya. With
// point, -4011, it is the coordinate of the point itself, shown as Y.
constexpr int start_y = -11;
// The z value for both of these uses, -3212 as Za and -4012 as Z. The rows always come as y and
// then z, with 2 and 3 in the column after the dimension.
constexpr int start_z = -12;
// Used with member and member_sub_points, as -3213 and -3613. A point has no end of its own, and
// no row combines this code with point.
constexpr int end_y = -13;
// The z value of the end, -3214 with member. Together the four codes -11 to -14 describe a panel,
// a weld, a cut or a line of reinforcement from start to end.
constexpr int end_z = -14;
// Stands here by topic and not by number: the code -37 comes before it and -39 after it further
// down. For a polygon point the row has point and 1 in the last column; for distributed
// reinforcement sect_urf._pExp has member and 2, because two values are answered.
constexpr int edge_values = -38;  ///< a polygon point's value for its edge, or the two of distributed reinforcement
// The number that identifies an element, -3215, or a point, -4015. In sect the items _pInr and
// _pIntId both read -3215 and differ only in their texts.
constexpr int running_number = -15;
// The place in the record as opposed to the running number. Only the head sect shows it, as RecId
// for the element, PRecId for the point, and CSRecId and CSPRecId per sub point.
constexpr int reading_index = -16;
// The number of the reinforcement layer. In sect the row limits it to reinforcement_classes. Cuts
// show it too, in sect_cut._pRang. The areas of whole layers come from the channels of the section
// and not from here.
constexpr int layer = -17;
// For sect._pLit and its form per sub point, with 24 in the last column. There is no constant for
// -19, the number between this code and property_text.
constexpr int kind_text = -18;  ///< the catalogue's name of the element's kind
// Always combined with member, even in heads that otherwise walk point by point, such as sect__pt
// and sect__co. The text describes the element, so it stands beside each of its points instead of
// varying from one to the next.
constexpr int property_text = -20;
// The sub number that completes a running number. Heads that list elements read it with member,
// -3221, heads that list points with point, -4021, and the form per sub point is -3621.
constexpr int sub_id = -21;
// One number in place of the pair: running number 3 with sub number 4 gives 304. It is unambiguous
// while sub numbers stay below 100, since 3 with 104 would give 404, the same as 4 with 4. Only
// sect._pCSISubId uses it. The value -22 is a code here and has nothing to do with the -22 in the
// dimension column.
constexpr int numbered_sub_id = -22;  ///< running number times 100 plus the sub number
// With member, -3223, the length of the element. With point, -4023, the length of the edge from
// this point to the next one, as in sect__pt._pPLength and sect__fp._pPLength.
constexpr int length = -23;
// The size of the element along y, shown as dy by sect, -3224. As a code it goes into the
// position; the equal number of flag_dim belongs to the dimension column.
constexpr int extent_y = -24;
// The size along z, shown as dz, -3225. The rows mark it with 3 in the column after the dimension,
// like a coordinate, although it is a distance.
constexpr int extent_z = -25;
// The fixing at the start of a panel, for sect_pan._pFixA, -3226. Panels are the only elements
// with items for it.
constexpr int panel_start = -26;
// The fixing at the other end, sect_pan._pFixB, -3227. Start and end here are the same ends as in
// start_y and end_y, so both pairs have to be read in the same direction.
constexpr int panel_end = -27;
// Thickness of a panel or weld, -3228. The item per sub point, sect._pCSWidth, reads the same code
// as -3628 but calls it the width.
constexpr int thickness = -28;
// The second material packed into the same number as the first: from 3002 this code answers 3.
// Cuts show it as the reinforcement material, with member for the cut, -3229, and with point for a
// cut point, -4029.
constexpr int second_material = -29;  ///< the thousands of the material group's number
// Shown as AsMin with dimension 1020. It is the part of the layer's lower area that falls to this
// element, so the values of a layer's elements are shares and not the full lower area each.
constexpr int minimum_area = -30;     ///< the share of a minimum layer's lower area
// Shown as AsAdd, -3231, with the same dimension 1020 as the minimum. It is a value next to the
// minimum, not a total that includes it.
constexpr int extra_area = -31;
// Shown as AsSeq, -3232. Together with -30 and -31 it forms a run of three areas that the
// reinforcement heads list in the order minimum, extra, sequential.
constexpr int sequential_area = -32;
// Text for the type of the layer and not for the type of the bar, -3233. The item is headed Layer
// type and has 24 in its last column.
constexpr int layer_kind_text = -33;
// Layer number and name in one text, -3234. It has the same heading, Layer, as the item for the
// bare number, so the two can be told apart only by item name and dimension.
constexpr int layer_text = -34;
// The reinforcement area of the element itself, -3235. The head for point reinforcement, sect_prf,
// has no item for it, while the heads for lines, circles and distributed reinforcement do.
constexpr int area = -35;
// A ratio, as its heading As/Al and the dimension -3 show. It must not be given the area dimension
// 1020 that the neighbouring rows have.
constexpr int share_of_layer = -36;
// Called a share, but a share in the sense of an area: the rows AsMax have the dimension 1020 and
// not the -3 of share_of_layer. It is the counterpart of minimum_area for the upper area of the
// layer.
constexpr int share_of_upper_area = -37;
// Shown as D with the dimension 1023, which no other rows but the diameters use. The code -38
// before it is edge_values, listed further up.
constexpr int diameter = -39;
// A stored 0 or a negative number yields no answer, so a bar without a definition gives an empty
// entry and not a 0. A caller must be ready for fewer values than there are bars.
constexpr int bar_definition = -40;  ///< the word after the diameter, answered when above 0
// The test differs from that of bar_definition: a negative factor such as -0.5 is answered, and
// only 0 is left out. The two items can thus be present independently of each other.
constexpr int bar_factor = -41;      ///< the word after that, answered when not 0
// Three possible words, the longest with 5 letters, which fits the 8 in the last column of the
// rows. It is a text even though the heading Tors might suggest a value.
constexpr int shear_text = -42;      ///< whether a bar takes part in shear and torsion: "none", "full", "added"
// For circles and bars on a circle the code goes with member, -3243. For polygon points that carry
// a radius, in sect__tp, it goes with point, -4043. There is no constant for -44.
constexpr int radius = -43;
// Only ever used with point, -4045, since the rows describe the temperature at a place and not of
// an element. The dimension is 1215.
constexpr int temperature = -45;
// The first of five codes that only the head sect__sp uses. It is a text, so its row has the
// dimension -22, while the two stresses after it are numbers.
constexpr int fixing_text = -46;
// The design normal stress at a stress point, -4047, with the dimension 1092. It is a different
// dimension from that of the shear stress, so the two are presented independently.
constexpr int design_sigma = -47;
// The design shear stress, -4048, with the dimension 1093. The three codes -47 to -49 belong
// together as the values and the text of the design point.
constexpr int design_tau = -48;
// The text that goes with the two design values, -4049. Like the other texts it is marked by the
// dimension -22 and needs no value type beyond the class of the points.
constexpr int design_text = -49;
// A length like any other in this group, with dimension 1011, but read at a stress point, -4050.
// The code thickness is for panels and welds and is read for the whole element.
constexpr int effective_thickness = -50;
// Helps to place unnamed points in sect__gn._pPToPoint, -4051: the answer for an unnamed point is
// the name of the last named one before it. It has the largest amount of all codes, 51, which
// leaves ample room below the step of 400 that separates the walks.
constexpr int named_point_before = -51;
}  // namespace code

// Packs a value code and the walk over whole elements into the single number of the position
// column. Each element gives one answer, so an item built with it has as many values as the head
// has elements, not points.
constexpr int member(int base) {
    // The modifier 8 becomes 8 * 400 = 3200, so material gives -5 - 3200 = -3205. Going back, 3205
    // is 8 times 400 with 5 left over. This works while every code lies between -1 and -399; a
    // code of -400 would look like the next modifier with no code.
    return base - 8 * 400;
}
// Packs a value code with the walk over single points. Items made with it repeat once for each
// point of a polygon or cut line. Heads such as sect__pt mix it with member, so that each point
// stands next to the values of its polygon.
constexpr int point(int base) {
    // The modifier is 8 + 2 = 10, hence 4000: material gives -4005. Set beside member's -3205, the
    // two numbers for one code always differ by 800.
    return base - 10 * 400;
}
/// The polygon walk of the points' edges: it visits the points as `point` does, and its codes read the same.
constexpr int edge(int base) {
    // The modifier 12 is 8 + 4 and gives 4800, so group_position becomes -4801 and kind -4803. The
    // head sect uses it for two items, _pUTNr and _pUType, which are distinct from their
    // counterparts with point only by this walk.
    return base - 12 * 400;
}
/// The same walks, reading each element or point again for every sub point it has (a cut point's).
constexpr int member_sub_points(int base) {
    // Subtracting 400 more raises the modifier by 1, from 8 to 9: material gives -3205 - 400 =
    // -3605. It lies between the range of member, from -3201 to -3251, and that of point, from
    // -4001 to -4051, and touches neither.
    return member(base) - 400;
}
// The same step applied to point. Items of sect whose names begin with _pCSP use it, apart from
// _pCSPoly, which refers to the polygon but is read point by point as well.
constexpr int sub_points(int base) {
    // The modifier becomes 10 + 1 = 11, so group_position gives -4001 - 400 = -4401. That keeps it
    // clear of edge, whose numbers begin at -4801.
    return point(base) - 400;
}

// Names the kind of thing an item's number refers to. It stands in each row that reads nodes_bit,
// so that a node number found in a beam or quad can be led back to the node. The node's own number
// has 0 in that column.
constexpr int node_kind = -10000013;
// Used by the two items quad._q_inr and quad._qNr. They read number_bit like quad._e_inr and
// quad._eNr, so this kind is what turns the quad's number item into a number per node.
constexpr int quad_node_kind = -10000033;
// Goes with group_bit in the rows of the element heads. The head grp has 0 for its own number, as
// it does not refer to anything else.
constexpr int group_kind = -10000071;
// Goes with material numbers from several sources: material_bit for quads, bricks and sections,
// group_values_bit for groups and section_bit for springs. The kind is the same even though the
// bits differ.
constexpr int material_kind = -10000065;
// Marks the beam numbers in the two station tables gln__bx and axis__bx. The position in the beam
// that follows each of them is a plain value and has 0 in this column.
constexpr int beam_kind = -10000015;
// Marks the section numbers of beam stations, trusses and cables. The spring rows use the same
// section_bit without it, since what they read there is not a section.
constexpr int section_kind = -10000069;

// The usual class: numbers, names, coordinates and the values of whole sections. In lc_ctrl only
// the number, the two kind items and the title have it.
constexpr int general = 10;
// Given to the _e_inr items and to quad._q_inr. Such an item reads the same number as the visible
// one after it in many heads, and the class is what sets the two rows apart.
constexpr int internal = 11;
// Used by the rows of lc_ctrl for what describes a case beyond its number, kind and title, and by
// all of its status rows. Its value follows on from general and internal.
constexpr int case_item = 12;  ///< the class by the head's kind, as for `by_head`
// Used by the rows whose values come from the elements of a section, the ones named _p. In the
// same heads the _e_inr rows are internal, and the whole-section rows of sect are general.
constexpr int by_head = 51;    ///< the class of the head's kind

// A mask for the column that says what a row takes over from the catalogue item named in its
// second column. This one leaves out both names, for rows that write their own: quad._eNode1 is
// headed node1, although the catalogue item is quad.node for all four nodes.
constexpr int attributes = take::dim | take::rich | take::bits | take::level;
// Takes over all that the other masks name and the length as well. Rows with it mostly leave their
// own text columns empty, as node._eX does; quad._eMat still writes its own long name.
constexpr int everything = take::short_names | take::long_names | attributes | take::length;
// Both names and the attributes but not the length, which sets it apart from everything. It suits
// items such as beam._eNode1 that stand for a catalogue item of their own and need no heading
// here.
constexpr int named = take::short_names | take::long_names | attributes;
// The two names alone. The dimension then has to be written in the row: sect._eYs takes its names
// from sect.ys but states 1011 itself.
constexpr int texts = take::short_names | take::long_names;

// clang-format off
constexpr std::array element_items = std::to_array<QVX_DBO_ElementItemDef>({
    // Quads.
    {"quad._e_inr", "quad.nr", number_bit, 0, 0, 0, internal, attributes, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"quad._eNr", "quad.nr", number_bit, 0, 0, 0, general, named, "", "", "", "", 0, 0, 0, 143, 1},
    {"quad._eNode1", "quad.node", nodes_bit, 0, node_number, node_kind, general, attributes, "", "node1", "", "Node 1", 0, 0, 0, 111, 1},
    {"quad._eNode2", "quad.node", nodes_bit, 1, node_number, node_kind, general, attributes, "", "node2", "", "Node 2", 0, 0, 0, 111, 1},
    {"quad._eNode3", "quad.node", nodes_bit, 2, node_number, node_kind, general, attributes, "", "node3", "", "Node 3", 0, 0, 0, 111, 1},
    {"quad._eNode4", "quad.node", nodes_bit, 3, node_number, node_kind, general, attributes, "", "node4", "", "Node 4", 0, 0, 0, 111, 1},
    {"quad._eGrup", "quad.nr", group_bit, 0, 0, group_kind, general, 0, "", "group", "", "group number", 0, 0, 0, 143, 1},
    {"quad._eMat", "quad.mat", material_bit, 0, 0, material_kind, general, everything, "", "", "", "material number", 0, 0, 0, 143, 1},
    {"quad._eThick", "quad.thick", own_bit_1, 0, 0, 0, general, named, "", "", "", "", 1010, 0, 0, 143, 1},
    {"quad._q_inr", "quad.nr", number_bit, 0, 0, quad_node_kind, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"quad._qNr", "quad.nr", number_bit, 0, 0, quad_node_kind, general, 0, "", "node", "", "Node number", 0, 0, 0, 111, 1},
    // Nodes.
    {"node._e_inr", "node.nr", number_bit, 0, 0, 0, internal, attributes, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"node._eNr", "node.nr", number_bit, 0, 0, 0, general, named, "", "", "", "", 0, 0, 0, 143, 1},
    {"node._eNrFix", "node.nr", number_bit, 0, freedom, 0, general, 0x7c, "", "fix.NR", "", "Fixed nodes", 0, 0, 0, 111, 1},
    {"node._eX", "node.xyz[0]", own_bit_1, 0, coordinate_x, 0, general, everything, "", "", "", "", 0, 0, 0, 143, 1},
    {"node._eY", "node.xyz[1]", own_bit_1, 0, coordinate_y, 0, general, everything, "", "", "", "", 0, 0, 0, 143, 1},
    {"node._eZ", "node.xyz[2]", own_bit_1, 0, coordinate_z, 0, general, everything, "", "", "", "", 0, 0, 0, 143, 1},
    // Element groups: the range and the two values of the group's own record, then per element kind its
    // count, first and last number.
    {"grp._e_inr", "grp.ng", number_bit, 0, 0, 0, internal, attributes, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"grp._eNg", "grp.ng", number_bit, 0, 0, 0, general, named, "", "", "", "", 0, 0, 0, 143, 1},
    {"grp._eText", "grp.text", title_bit, 0, title_text, 0, general, take::level, "", "Text", "", "Group description", -22, 0, 0, 143, 32},
    {"grp._eMin", "grp.first", group_range_bit, 0, 0, 0, general, attributes, "", "Min", "", "First element number", 0, 0, 0, 143, 1},
    {"grp._eMax", "grp.last", group_range_bit, 1, 0, 0, general, attributes, "", "Max", "", "Last element number", 0, 0, 0, 143, 1},
    {"grp._eMnr", "grp.mnr", group_values_bit, 0, 0, material_kind, general, everything, "", "", "", "", 0, 0, 0, 111, 1},
    {"grp._eMbw", "grp.mbw", group_values_bit, 1, 0, 0, general, everything, "", "", "", "", 0, 0, 0, 111, 1},
    {"grp._eNumBeam", "", group_kinds_bit, 0 + 0, 0, 0, general, 0, "", "NumBeam", "", "Number of beams", 0, 0, 0, 143, 1},
    {"grp._eNumTrus", "", group_kinds_bit, 0 + 2, 0, 0, general, 0, "", "NumTrus", "", "Number of trusses", 0, 0, 0, 143, 1},
    {"grp._eNumCabl", "", group_kinds_bit, 0 + 3, 0, 0, general, 0, "", "NumCabl", "", "Number of cables", 0, 0, 0, 143, 1},
    {"grp._eNumBoun", "", group_kinds_bit, 0 + 7, 0, 0, general, 0, "", "NumBoun", "", "Number of boundary elements", 0, 0, 0, 143, 1},
    {"grp._eNumQuad", "", group_kinds_bit, 0 + 5, 0, 0, general, 0, "", "NumQuad", "", "Number of quads", 0, 0, 0, 143, 1},
    {"grp._eNumBric", "", group_kinds_bit, 0 + 6, 0, 0, general, 0, "", "NumBric", "", "Number of bricks", 0, 0, 0, 143, 1},
    {"grp._eNumPipe", "", group_kinds_bit, 0 + 4, 0, 0, general, 0, "", "NumPipe", "", "Number of pipes", 0, 0, 0, 143, 1},
    {"grp._eNumSpri", "", group_kinds_bit, 0 + 1, 0, 0, general, 0, "", "NumSpri", "", "Number of springs", 0, 0, 0, 143, 1},
    {"grp._eNumKine", "", group_kinds_bit, 0 + 8, 0, 0, general, 0, "", "NumKine", "", "Number of constraints", 0, 0, 0, 143, 1},
    {"grp._eMinBeam", "", group_kinds_bit, 9 + 0, 0, 0, general, 0, "", "MinBeam", "", "First of the beams", 0, 0, 0, 143, 1},
    {"grp._eMinTrus", "", group_kinds_bit, 9 + 2, 0, 0, general, 0, "", "MinTrus", "", "First of the trusses", 0, 0, 0, 143, 1},
    {"grp._eMinCabl", "", group_kinds_bit, 9 + 3, 0, 0, general, 0, "", "MinCabl", "", "First of the cables", 0, 0, 0, 143, 1},
    {"grp._eMinBoun", "", group_kinds_bit, 9 + 7, 0, 0, general, 0, "", "MinBoun", "", "First of the boundary elements", 0, 0, 0, 143, 1},
    {"grp._eMinQuad", "", group_kinds_bit, 9 + 5, 0, 0, general, 0, "", "MinQuad", "", "First of the quads", 0, 0, 0, 143, 1},
    {"grp._eMinBric", "", group_kinds_bit, 9 + 6, 0, 0, general, 0, "", "MinBric", "", "First of the bricks", 0, 0, 0, 143, 1},
    {"grp._eMinPipe", "", group_kinds_bit, 9 + 4, 0, 0, general, 0, "", "MinPipe", "", "First of the pipes", 0, 0, 0, 143, 1},
    {"grp._eMinSpri", "", group_kinds_bit, 9 + 1, 0, 0, general, 0, "", "MinSpri", "", "First of the springs", 0, 0, 0, 143, 1},
    {"grp._eMinKine", "", group_kinds_bit, 9 + 8, 0, 0, general, 0, "", "MinKine", "", "First of the constraints", 0, 0, 0, 143, 1},
    {"grp._eMaxBeam", "", group_kinds_bit, 18 + 0, 0, 0, general, 0, "", "MaxBeam", "", "Last of the beams", 0, 0, 0, 143, 1},
    {"grp._eMaxTrus", "", group_kinds_bit, 18 + 2, 0, 0, general, 0, "", "MaxTrus", "", "Last of the trusses", 0, 0, 0, 143, 1},
    {"grp._eMaxCabl", "", group_kinds_bit, 18 + 3, 0, 0, general, 0, "", "MaxCabl", "", "Last of the cables", 0, 0, 0, 143, 1},
    {"grp._eMaxBoun", "", group_kinds_bit, 18 + 7, 0, 0, general, 0, "", "MaxBoun", "", "Last of the boundary elements", 0, 0, 0, 143, 1},
    {"grp._eMaxQuad", "", group_kinds_bit, 18 + 5, 0, 0, general, 0, "", "MaxQuad", "", "Last of the quads", 0, 0, 0, 143, 1},
    {"grp._eMaxBric", "", group_kinds_bit, 18 + 6, 0, 0, general, 0, "", "MaxBric", "", "Last of the bricks", 0, 0, 0, 143, 1},
    {"grp._eMaxPipe", "", group_kinds_bit, 18 + 4, 0, 0, general, 0, "", "MaxPipe", "", "Last of the pipes", 0, 0, 0, 143, 1},
    {"grp._eMaxSpri", "", group_kinds_bit, 18 + 1, 0, 0, general, 0, "", "MaxSpri", "", "Last of the springs", 0, 0, 0, 143, 1},
    {"grp._eMaxKine", "", group_kinds_bit, 18 + 8, 0, 0, general, 0, "", "MaxKine", "", "Last of the constraints", 0, 0, 0, 143, 1},
    {"grp._eExBeam", "", group_kinds_bit, 0 + 0, 0, 0, general, 0, "", "ExBeam", "", "Existing elements Beam", flag_dim, 0, 0, 143, 1},
    {"grp._eExTrus", "", group_kinds_bit, 0 + 2, 0, 0, general, 0, "", "ExTrus", "", "Existing elements Trussing", flag_dim, 0, 0, 143, 1},
    {"grp._eExCabl", "", group_kinds_bit, 0 + 3, 0, 0, general, 0, "", "ExCabl", "", "Existing elements Cable", flag_dim, 0, 0, 143, 1},
    {"grp._eExBoun", "", group_kinds_bit, 0 + 7, 0, 0, general, 0, "", "ExBoun", "", "Existing elements Boundary", flag_dim, 0, 0, 143, 1},
    {"grp._eExQuad", "", group_kinds_bit, 0 + 5, 0, 0, general, 0, "", "ExQuad", "", "Existing elements Area element", flag_dim, 0, 0, 143, 1},
    {"grp._eExBric", "", group_kinds_bit, 0 + 6, 0, 0, general, 0, "", "ExBric", "", "Existing elements Volume element", flag_dim, 0, 0, 143, 1},
    {"grp._eExPipe", "", group_kinds_bit, 0 + 4, 0, 0, general, 0, "", "ExPipe", "", "Existing elements Pipe", flag_dim, 0, 0, 143, 1},
    {"grp._eExSpri", "", group_kinds_bit, 0 + 1, 0, 0, general, 0, "", "ExSpri", "", "Existing elements Spring", flag_dim, 0, 0, 143, 1},
    {"grp._eExKine", "", group_kinds_bit, 0 + 8, 0, 0, general, 0, "", "ExKine", "", "Existing elements Kinematic Constraint", flag_dim, 0, 0, 143, 1},
    // Materials and secondary groups, numbered by their key lows.
    {"mat._e_inr", "", number_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"mat._eNr", "", number_bit, 0, 0, 0, general, 0, "", "Nr", "", "Material number", 0, 0, 0, 143, 1},
    {"mat._eText", "mat.text", title_bit, 0, title_text, 0, general, take::level, "", "Text", "", "Material description", -22, 0, 0, 143, 32},
    {"sgrp._e_inr", "", number_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"sgrp._eNr", "", number_bit, 0, 0, 0, general, 0, "", "Nr", "", "Secondary group number", 0, 0, 0, 143, 1},
    {"sgrp._eText", "sgrp.text", title_bit, 0, title_text, 0, general, take::level, "", "Text", "", "Secondary group description", -22, 0, 0, 143, 32},
    // Structural points, numbered by their key lows: title and coordinates.
    {"gpt._e_inr", "", number_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"gpt._eNr", "", number_bit, 0, 0, 0, general, 0, "", "Nr", "", "Point number", 0, 0, 0, 143, 1},
    {"gpt._eText", "gpt.text", title_bit, 0, title_text, 0, general, take::level, "", "Text", "", "Point title", -22, 0, 0, 143, 32},
    {"gpt._eX", "", point_coordinates_bit, 0, 0, 0, general, 0, "", "X", "", "Coordinate X", 1001, 0, 0, 143, 1},
    {"gpt._eY", "", point_coordinates_bit, 1, 0, 0, general, 0, "", "Y", "", "Coordinate Y", 1001, 0, 0, 143, 1},
    {"gpt._eZ", "", point_coordinates_bit, 2, 0, 0, general, 0, "", "Z", "", "Coordinate Z", 1001, 0, 0, 143, 1},
    // Structural lines: what places them (a reference line, or an axis and two stations), and the beam
    // stations along the reference lines.
    {"gln._e_inr", "", number_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 159, 1},
    {"gln._eNr", "", number_bit, 0, 0, 0, general, 0, "", "Nr", "", "Structural line number", 0, 0, 0, 159, 1},
    {"gln._eText", "gln.text", title_bit, 0, title_text, 0, general, take::level, "", "Text", "", "Structural line title", -22, 0, 0, 159, 32},
    {"gln._eRefSln", "", own_bit_2, 0, 0, 0, general, 0, "", "RefSLN", "", "Reference line", 0, 0, 0, 159, 1},
    {"gln._eRefAxis", "", own_bit_2, 1, line_axis_text, 0, general, 0, "", "RefAxis", "", "Axis", -22, 0, 0, 159, 8},
    {"gln._eRefMainAxis", "", own_bit_2, 1, 0, 0, general, 0, "", "RefMainAxis", "", "Main axis", 0, 0, 0, 159, 1},
    {"gln._eRefSecAxis", "", own_bit_2, 2, 0, 0, general, 0, "", "RefSecAxis", "", "Secondary axis", 0, 0, 0, 159, 1},
    {"gln._eRefSmin", "", own_bit_2, 3, 0, 0, general, 0, "", "RefSmin", "", "Station at the line's start", 1001, 0, 0, 159, 1},
    {"gln._eRefSmax", "", own_bit_2, 4, 0, 0, general, 0, "", "RefSmax", "", "Station at the line's end", 1001, 0, 0, 159, 1},
    {"gln__bx._e_inr", "", number_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 159, 1},
    {"gln__bx._eNr", "", number_bit, 0, 0, 0, general, 0, "", "Nr", "", "Reference line number", 0, 0, 0, 159, 1},
    {"gln__bx._eS", "", own_bit_1, 0, 0, 0, general, 0, "", "S", "", "Station", 1001, 0, 0, 159, 1},
    {"gln__bx._eSubSln", "", own_bit_2, 0, 0, 0, general, 0, "", "SubSLN", "", "Structural line", 0, 0, 0, 159, 1},
    {"gln__bx._eSubS", "", own_bit_2, 1, 0, 0, general, 0, "", "SubS", "", "Station along the structural line", 1001, 0, 0, 159, 1},
    {"gln__bx._eBeam", "", own_bit_3, 0, 0, beam_kind, general, 0, "", "Beam", "", "Beam number", 0, 0, 0, 159, 1},
    {"gln__bx._eX", "", own_bit_3, 1, 0, 0, general, 0, "", "x", "", "Position in the beam", 1001, 0, 0, 159, 1},
    // Structural areas and volumes, numbered by their key lows.
    {"gar._e_inr", "", number_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"gar._eNr", "", number_bit, 0, 0, 0, general, 0, "", "Nr", "", "Area number", 0, 0, 0, 143, 1},
    {"gar._eText", "gar.text", title_bit, 0, title_text, 0, general, take::level, "", "Text", "", "Area description", -22, 0, 0, 143, 32},
    {"gvo._e_inr", "", number_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"gvo._eNr", "", number_bit, 0, 0, 0, general, 0, "", "Nr", "", "Volume number", 0, 0, 0, 143, 1},
    {"gvo._eText", "gvo.text", title_bit, 0, title_text, 0, general, take::level, "", "Text", "", "Volume description", -22, 0, 0, 143, 32},
    // Axes and the tables along them: structural lines, beam stations, placements.
    {"axis._e_inr", "axis.nr", number_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"axis._eId", "axis.nr", own_bit_2, 0, axis_identifier, 0, general, 0, "", "Id", "", "Axis", -22, 0, 0, 143, 8},
    {"axis._eNr", "axis.nr", number_bit, 0, 0, 0, general, 0, "", "Nr", "", "Axis number", 0, 0, 0, 143, 1},
    {"axis._eIds", "axis.nr", own_bit_2, 0, 0, 0, general, 0, "", "Ids", "", "Secondary axis number", 0, 0, 0, 143, 1},
    {"axis._eSec", "axis.nr", own_bit_2, 0, axis_letter, 0, general, 0, "", "Sec", "", "Secondary axis", -22, 0, 0, 143, 1},
    {"axis._eText", "axis.nr", title_bit, 0, title_text, 0, general, 0, "", "Text", "", "Axis title", -22, 0, 0, 143, 32},
    {"axis__s._e_inr", "", number_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"axis__s._eId", "", number_bit, 0, axis_identifier, 0, general, 0, "", "Id", "", "Axis", -22, 0, 0, 143, 8},
    {"axis__s._eNr", "", number_bit, 0, 0, 0, general, 0, "", "Nr", "", "Axis number", 0, 0, 0, 143, 1},
    {"axis__s._eIds", "", own_bit_1, 0, 0, 0, general, 0, "", "Ids", "", "Secondary axis number", 0, 0, 0, 143, 1},
    {"axis__s._eSec", "", own_bit_1, 0, axis_letter, 0, general, 0, "", "Sec", "", "Secondary axis", -22, 0, 0, 143, 1},
    {"axis__s._eSln", "", own_bit_2, 0, 0, 0, general, 0, "", "SLN", "", "Structural line", 0, 0, 0, 143, 1},
    {"axis__s._eSmin", "", own_bit_2, 1, 0, 0, general, 0, "", "Smin", "", "Station at the line's start", 1001, 0, 0, 159, 1},
    {"axis__s._eSmax", "", own_bit_2, 2, 0, 0, general, 0, "", "Smax", "", "Station at the line's end", 1001, 0, 0, 159, 1},
    {"axis__bx._e_inr", "", number_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"axis__bx._eId", "", number_bit, 0, axis_identifier, 0, general, 0, "", "Id", "", "Axis", -22, 0, 0, 143, 8},
    {"axis__bx._eNr", "", number_bit, 0, 0, 0, general, 0, "", "Nr", "", "Axis number", 0, 0, 0, 143, 1},
    {"axis__bx._eIds", "", own_bit_1, 0, 0, 0, general, 0, "", "Ids", "", "Secondary axis number", 0, 0, 0, 143, 1},
    {"axis__bx._eSec", "", own_bit_1, 0, axis_letter, 0, general, 0, "", "Sec", "", "Secondary axis", -22, 0, 0, 143, 1},
    {"axis__bx._eS", "", own_bit_2, 0, 0, 0, general, 0, "", "S", "", "Station", 1001, 0, 0, 159, 1},
    {"axis__bx._eBeam", "", own_bit_3, 0, 0, beam_kind, general, 0, "", "Beam", "", "Beam number", 0, 0, 0, 143, 1},
    {"axis__bx._eX", "", own_bit_3, 1, 0, 0, general, 0, "", "x", "", "Position in the beam", 1001, 0, 0, 159, 1},
    {"axis__p._e_inr", "", number_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"axis__p._eId", "", number_bit, 0, axis_identifier, 0, general, 0, "", "Id", "", "Axis", -22, 0, 0, 143, 8},
    {"axis__p._eNr", "", number_bit, 0, 0, 0, general, 0, "", "Nr", "", "Axis number", 0, 0, 0, 143, 1},
    {"axis__p._eIds", "", own_bit_1, 0, 0, 0, general, 0, "", "Ids", "", "Secondary axis number", 0, 0, 0, 143, 1},
    {"axis__p._eSec", "", own_bit_1, 0, axis_letter, 0, general, 0, "", "Sec", "", "Secondary axis", -22, 0, 0, 143, 1},
    {"axis__p._eIdp", "", own_bit_1, 2, 0, 0, general, 0, "", "Idp", "", "Placement number", 0, 0, 0, 143, 1},
    {"axis__p._eS", "", own_bit_1, 1, 0, 0, general, 0, "", "S", "", "Station", 1001, 0, 0, 159, 1},
    {"axis__p._eType", "", own_bit_1, 3, 0, 0, general, 0, "", "Type", "", "Placement flags", 0, 0, 0, 143, 1},
    {"axis__p._eTypeLit", "", own_bit_1, 3, placement_flags, 0, general, 0, "", "Type", "", "Placement flags as letters", -22, 0, 0, 143, 16},
    // Load cases: their number, kind, action, theory, stages, time or frequency, factors, the program that made
    // them and their title; and whether a case has records of a result head.
    {"lc_ctrl._e_inr", "", number_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"lc_ctrl._eNr", "", number_bit, 0, 0, 0, general, 0, "", "LC", "", "Load case number", 0, 0, 0, 143, 1},
    {"lc_ctrl._eKind", "lc_ctrl.kind", case_words_bit, word(0), plain_word, 0, general, texts, "", "", "", "", 0, 0, 0, 143, 1},
    {"lc_ctrl._eKindLit", "", case_words_bit, word(0), case_value::kind_text, 0, general, 0, "", "Kind", "", "Kind of load case", -22, 0, 0, 143, 24},
    {"lc_ctrl._eItyp", "", case_words_bit, word(1), case_value::action_number, 0, case_item, 0, "", "Action", "", "Action type number", 0, 0, 0, 143, 1},
    {"lc_ctrl._eItypLit", "", case_words_bit, word(1), case_value::action_letters, 0, case_item, 0, "", "Action", "", "Action type letters", -22, 0, 0, 143, 8},
    {"lc_ctrl._eItypCLitM", "", case_words_bit, word(1), case_value::action_title, 0, case_item, 0, "", "Action", "", "Action type", -22, 0, 0, 143, 32},
    {"lc_ctrl._eItypCLitS", "", case_words_bit, word(1), case_value::action_code, 0, case_item, 0, "", "Action", "", "Action type code", -22, 0, 0, 143, 8},
    {"lc_ctrl._eTheo", "", case_words_bit, word(2), case_value::theory, 0, case_item, 0, "", "Theory", "", "Calculation theory", 0, 0, 0, 143, 1},
    {"lc_ctrl._eTheoLit", "", case_words_bit, word(2), case_value::theory_text, 0, case_item, 0, "", "Theory", "", "Calculation theory as text", -22, 0, 0, 143, 24},
    {"lc_ctrl._eIba0", "", case_words_bit, word(3), case_value::first_stage, 0, case_item, 0, "", "CSa", "", "First construction stage", 0, 0, 0, 143, 1},
    {"lc_ctrl._eIba1", "", case_words_bit, word(4), case_value::last_stage, 0, case_item, 0, "", "CSe", "", "Last construction stage", 0, 0, 0, 143, 1},
    {"lc_ctrl._ePlc", "", case_words_bit, word(5), case_value::primary_case, 0, case_item, 0, "", "PLC", "", "Primary load case", 0, 0, 0, 143, 1},
    {"lc_ctrl._eTime", "", case_words_bit, word(6), case_value::time, 0, case_item, 0, "", "Time", "", "Time", 1290, 0, 0, 143, 1},
    {"lc_ctrl._eTimeLit", "", case_words_bit, word(6), case_value::time_text, 0, case_item, 0, "", "Time", "", "Time as text", -22, 0, 0, 143, 16},
    {"lc_ctrl._eFreq", "", case_words_bit, word(6), case_value::frequency, 0, case_item, 0, "", "f", "", "Natural frequency", -3, 0, 0, 143, 1},
    {"lc_ctrl._eDamp", "", case_words_bit, word(7), case_value::damping, 0, case_item, 0, "", "Damping", "", "Modal damping", -3, 0, 0, 143, 1},
    {"lc_ctrl._eAct", "", case_words_bit, word(1), case_value::action_text, 0, case_item, 0, "", "Action", "", "Action of the load case", -22, 0, 0, 143, 34},
    {"lc_ctrl._eActLit", "", case_words_bit, word(1), case_value::type_text, 0, case_item, 0, "", "Type", "", "Type of load case", -22, 0, 0, 143, 16},
    {"lc_ctrl._eFact", "", case_words_bit, word(10), case_value::factor, 0, case_item, 0, "", "Factor", "", "Factor of forces and moments", -2, 0, 0, 143, 1},
    {"lc_ctrl._eFacX", "", case_words_bit, word(11), case_value::dead_load_x, 0, case_item, 0, "", "FacX", "", "Dead-load factor in x", -2, 0, 0, 143, 1},
    {"lc_ctrl._eFacY", "", case_words_bit, word(12), case_value::dead_load_x + 1, 0, case_item, 0, "", "FacY", "", "Dead-load factor in y", -2, 0, 0, 143, 1},
    {"lc_ctrl._eFacZ", "", case_words_bit, word(13), case_value::dead_load_x + 2, 0, case_item, 0, "", "FacZ", "", "Dead-load factor in z", -2, 0, 0, 143, 1},
    {"lc_ctrl._eBuck", "", case_words_bit, word(10), case_value::buckling_factor, 0, case_item, 0, "", "Buckling", "", "Buckling factor", -2, 0, 0, 143, 1},
    {"lc_ctrl._eRX", "", case_words_bit, word(14), case_value::eigen_x, 0, case_item, 0, "", "RX", "", "First value of the eigenvalue case", -3, 0, 0, 111, 1},
    {"lc_ctrl._eRY", "", case_words_bit, word(15), case_value::eigen_x + 1, 0, case_item, 0, "", "RY", "", "Second value of the eigenvalue case", -3, 0, 0, 111, 1},
    {"lc_ctrl._eRZ", "", case_words_bit, word(16), case_value::eigen_x + 2, 0, case_item, 0, "", "RZ", "", "Third value of the eigenvalue case", -3, 0, 0, 111, 1},
    {"lc_ctrl._eCri1", "", case_words_bit, word(17), case_value::criterion_1, 0, case_item, 0, "", "Cri1", "", "First evaluation criterion", -3, 0, 0, 111, 1},
    {"lc_ctrl._eCri2", "", case_words_bit, word(18), case_value::criterion_1 + 1, 0, case_item, 0, "", "Cri2", "", "Second evaluation criterion", -3, 0, 0, 111, 1},
    {"lc_ctrl._eCri3", "", case_words_bit, word(19), case_value::criterion_1 + 2, 0, case_item, 0, "", "Cri3", "", "Third evaluation criterion", -3, 0, 0, 111, 1},
    {"lc_ctrl._eModul", "", case_words_bit, word(17), case_value::soil_modulus, 0, case_item, 0, "", "Modulus", "", "Modulus of the soil", -3, 0, 0, 111, 1},
    {"lc_ctrl._eFric", "", case_words_bit, word(18), case_value::soil_modulus + 1, 0, case_item, 0, "", "Friction", "", "Friction of the soil", -3, 0, 0, 111, 1},
    {"lc_ctrl._eCohe", "", case_words_bit, word(19), case_value::soil_modulus + 2, 0, case_item, 0, "", "Cohesion", "", "Cohesion of the soil", -3, 0, 0, 111, 1},
    {"lc_ctrl._e3rd", "", case_words_bit, program_block, case_value::program, 0, case_item, 0, "", "Program", "", "Program that made the load case", -22, 0, 0, 143, 24},
    {"lc_ctrl._eGamU", "", case_factors_bit, 0, case_value::gamma_u, 0, case_item, 0, "", "%gamu", "", "%gamu", -2, 0, 0, 143, 1},
    {"lc_ctrl._eGamF", "", case_factors_bit, 1, case_value::gamma_u + 1, 0, case_item, 0, "", "%gamf", "", "%gamf", -2, 0, 0, 143, 1},
    {"lc_ctrl._ePsi0", "lc_ctrl.psi0", case_factors_bit, 2, case_value::gamma_u + 2, 0, case_item, 0, "", "", "", "", -2, 0, 0, 143, 1},
    {"lc_ctrl._ePsi1", "", case_factors_bit, 3, case_value::gamma_u + 3, 0, case_item, 0, "", "%psi1", "", "%psi1", -2, 0, 0, 143, 1},
    {"lc_ctrl._ePsi2", "", case_factors_bit, 4, case_value::gamma_u + 4, 0, case_item, 0, "", "%psi2", "", "%psi2", -2, 0, 0, 143, 1},
    {"lc_ctrl._ePsi1s", "", case_factors_bit, 5, case_value::gamma_u + 5, 0, case_item, 0, "", "%psi1s", "", "%psi1s", -2, 0, 0, 143, 1},
    {"lc_ctrl._eGamA", "", case_factors_bit, 6, case_value::gamma_u + 6, 0, case_item, 0, "", "%gama", "", "%gama", -2, 0, 0, 143, 1},
    {"lc_ctrl._eRtex", "lc_ctrl.rtex", title_bit, 0, title_text, 0, general, take::level, "", "Title", "", "Load case title", -22, 0, 0, 143, 32},
    {"lc_ctrl._eNODE_L", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eN_DISP", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eN_VELO", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eN_DISPI", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eN_DISPT", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eQUAD_LAR", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eQUAD_LOA", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eQUAD_LAI", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eQUAD_FOR", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eQUAD_NFO", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eQUAD_EFO", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eQUAD_BED", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eQUAD_RFX", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eQUAD_RNO", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eQUAD_STR", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eQUAD_NST", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eQUAD_EST", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eQUAD_RLA", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eQUAD_SER", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eQUAD_RTS", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eQUAD_CFD", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eQUAD_TMP", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eBRIC_LOA", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eBRIC_STR", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eBRIC_NST", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eBRIC_EST", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eBRIC_CFD", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eBRIC_TMP", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eBEAM_TL", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eBEAM_FOR", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eBEAM_FTR", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eBEAM_STI", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eBEAM_CRP", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eBEAM_STR", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eBEAM_DES", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eBEAM_PIF", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eBEAM_HRC", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eBEAM_MPT", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eTRUS_LOA", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eTRUS_RES", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eTRUS_STR", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eTRUS_DES", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eCABL_LOA", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eCABL_RES", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eCABL_STR", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eSPRI_RES", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eSPRI_SUM", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eNODE_KFO", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eBOUN_RES", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eBOUN_SUM", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eBOUN_LC", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eBSCT_FOR", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eBSCT_STI", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eBSCT_CRP", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eBSCT_DES", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._ePIPE_RES", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eHIST_VAL", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eLC_HIST", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eBASE_SUM", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    {"lc_ctrl._eGRP_LC", "lc_ctrl.__kwl", number_bit, 0, case_status, 0, case_item, 0, "", "Last", "", "Last", -24, 0, 0, 143, 1},
    // Storey levels: the number and the reference nodes, then the level's values by their codes under the
    // reader's value bit, and its title.
    {"slvl_dat._e_inr", "", number_bit, 0, storey_number, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 159, 1},
    {"slvl_dat._eNr", "", number_bit, 0, storey_number, 0, general, 0, "", "nr", "", "Storey level number", 0, 0, 0, 159, 1},
    {"slvl_dat._eNref1", "", nodes_bit, 0, node_number, node_kind, general, 0, "", "nref1", "", "Reference node 1", 0, 0, 0, 159, 1},
    {"slvl_dat._eNref2", "", nodes_bit, 1, node_number, node_kind, general, 0, "", "nref2", "", "Reference node 2", 0, 0, 0, 159, 1},
    {"slvl_dat._eNrCor", "", storey_value_bit, 0, storey_value, 0, general, 0, "", "nrCor", "", "Number of the stiffness centre", 0, 0, 0, 95, 1},
    {"slvl_dat._eNrCom", "", storey_value_bit, 1, storey_value, 0, general, 0, "", "nrCom", "", "Number of the mass centre", 0, 0, 0, 95, 1},
    {"slvl_dat._eCreator", "", storey_value_bit, 2, storey_value, 0, general, 0, "", "creator", "", "Created by", -22, 0, 0, 95, 8},
    {"slvl_dat._eZlev", "", storey_value_bit, 3, storey_value, 0, general, 0, "", "zlev", "", "Level", 1001, 0, 0, 159, 1},
    {"slvl_dat._eH", "", storey_value_bit, 4, storey_value, 0, general, 0, "", "h", "", "Storey height", 1001, 0, 0, 159, 1},
    {"slvl_dat._eLX", "", storey_value_bit, 5, storey_value, 0, general, 0, "", "lx", "", "Extent in x", 1001, 0, 0, 95, 1},
    {"slvl_dat._eLY", "", storey_value_bit, 6, storey_value, 0, general, 0, "", "ly", "", "Extent in y", 1001, 0, 0, 95, 1},
    {"slvl_dat._eMass", "", storey_value_bit, 7, storey_value, 0, general, 0, "", "mass", "", "Mass", 0, 0, 0, 95, 1},
    {"slvl_dat._eXyzMX", "", storey_value_bit, 8, storey_value, 0, general, 0, "", "xm", "", "Mass centre x", 1001, 0, 0, 95, 1},
    {"slvl_dat._eXyzMY", "", storey_value_bit, 9, storey_value, 0, general, 0, "", "ym", "", "Mass centre y", 1001, 0, 0, 95, 1},
    {"slvl_dat._eXyzMZ", "", storey_value_bit, 10, storey_value, 0, general, 0, "", "zm", "", "Mass centre z", 1001, 0, 0, 95, 1},
    {"slvl_dat._eStX", "", storey_value_bit, 11, storey_value, 0, general, 0, "", "stx", "", "Stiffness in x", 0, 0, 0, 95, 1},
    {"slvl_dat._eStY", "", storey_value_bit, 12, storey_value, 0, general, 0, "", "sty", "", "Stiffness in y", 0, 0, 0, 95, 1},
    {"slvl_dat._eXyzRX", "", storey_value_bit, 13, storey_value, 0, general, 0, "", "xr", "", "Stiffness centre x", 1001, 0, 0, 95, 1},
    {"slvl_dat._eXyzRY", "", storey_value_bit, 14, storey_value, 0, general, 0, "", "yr", "", "Stiffness centre y", 1001, 0, 0, 95, 1},
    {"slvl_dat._eXyzRZ", "", storey_value_bit, 15, storey_value, 0, general, 0, "", "zr", "", "Stiffness centre z", 1001, 0, 0, 95, 1},
    {"slvl_dat._eCpX", "", storey_value_bit, 16, storey_value, 0, general, 0, "", "cpx", "", "Capacity in x", 0, 0, 0, 95, 1},
    {"slvl_dat._eCpY", "", storey_value_bit, 17, storey_value, 0, general, 0, "", "cpy", "", "Capacity in y", 0, 0, 0, 95, 1},
    {"slvl_dat._eText", "", title_bit, 0, title_text, 0, general, 0, "", "text", "", "Title", -22, 0, 0, 159, 32},
    // Beams.
    {"beam._e_inr", "beam.nr", number_bit, 0, 0, 0, internal, attributes, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"beam._eNr", "beam.nr", number_bit, 0, 0, 0, general, named, "", "", "", "", 0, 0, 0, 143, 1},
    {"beam._eNode1", "beam.node1", nodes_bit, 0, node_number, node_kind, general, named, "", "", "", "", 0, 0, 0, 111, 1},
    {"beam._eNode2", "beam.node2", nodes_bit, 1, node_number, node_kind, general, named, "", "", "", "", 0, 0, 0, 111, 1},
    {"beam._eGrup", "beam.nr", group_bit, 0, 0, group_kind, general, 0, "", "group", "", "group number", 0, 0, 0, 143, 1},
    {"beam._eDl", "beam.dl", length_bit, 0, 0, 0, general, everything, "", "", "", "", 1001, 0, 0, 143, 1},
    {"beam._eNref", "beam.nref", beam_reference_bit, 0, 0, 0, general, named, "", "", "", "", 0, 0, 0, 143, 1},
    // Trusses and cables.
    // Beam stations: a line for each result station of a beam, with its section, flags, hinge codes, the
    // node it lies at and the texts of the last two.
    {"beam_sct._e_inr", "", number_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"beam_sct._eNr", "", number_bit, 0, 0, 0, general, 0, "", "Nr", "", "Beam number", 0, 0, 0, 143, 1},
    {"beam_sct._eX", "beam_sct.x", Stations::position_bit, 0, 0, 0, general, texts, "", "", "", "", 1001, 0, 0, 143, 1},
    {"beam_sct._eNq", "beam_sct.nq", section_bit, 0, 0, section_kind, general, texts, "", "", "", "", 0, 0, 0, 143, 1},
    {"beam_sct._eItyp", "beam_sct.ityp", Stations::flags_bit, station_flags, 0, 0, general, texts, "", "", "", "", 0, 0, 0, 143, 1},
    {"beam_sct._eItp2", "beam_sct.itp2", Stations::flags_bit, station_hinges, 0, 0, general, texts, "", "", "", "", 0, 0, 0, 143, 1},
    {"beam_sct._eNode", "", nodes_bit, 0, node_number, node_kind, general, 0, "", "node", "", "Node of the station", 0, 0, 0, 111, 1},
    {"beam_sct._ePos", "", Stations::flags_bit, station_flags, Stations::position_text_type, 0, general, 0, "", "Pos", "", "Node the station lies at", -22, 0, 0, 111, 16},
    {"beam_sct._eHinge", "", Stations::flags_bit, station_hinges, Stations::hinge_text_type, 0, general, 0, "", "Hinge", "", "Hinge releases", -22, 0, 0, 111, 32},
    {"trus._e_inr", "trus.nr", number_bit, 0, 0, 0, internal, attributes, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"trus._eNr", "trus.nr", number_bit, 0, 0, 0, general, named, "", "", "", "", 0, 0, 0, 143, 1},
    {"trus._eNode1", "trus.node1", nodes_bit, 0, node_number, node_kind, general, named, "", "", "", "", 0, 0, 0, 111, 1},
    {"trus._eNode2", "trus.node2", nodes_bit, 1, node_number, node_kind, general, named, "", "", "", "", 0, 0, 0, 111, 1},
    {"trus._eGrup", "trus.nr", group_bit, 0, 0, group_kind, general, 0, "", "group", "", "group number", 0, 0, 0, 143, 1},
    {"trus._eDl", "trus.dl", length_bit, 0, 0, 0, general, everything, "", "", "", "", 1001, 0, 0, 143, 1},
    {"trus._eNrq", "trus.nrq", section_bit, 0, 0, section_kind, general, everything, "", "", "", "", 0, 0, 0, 143, 1},
    {"cabl._e_inr", "cabl.nr", number_bit, 0, 0, 0, internal, attributes, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"cabl._eNr", "cabl.nr", number_bit, 0, 0, 0, general, named, "", "", "", "", 0, 0, 0, 143, 1},
    {"cabl._eNode1", "cabl.node1", nodes_bit, 0, node_number, node_kind, general, named, "", "", "", "", 0, 0, 0, 111, 1},
    {"cabl._eNode2", "cabl.node2", nodes_bit, 1, node_number, node_kind, general, named, "", "", "", "", 0, 0, 0, 111, 1},
    {"cabl._eGrup", "cabl.nr", group_bit, 0, 0, group_kind, general, 0, "", "group", "", "group number", 0, 0, 0, 143, 1},
    {"cabl._eDl", "cabl.dl", length_bit, 0, 0, 0, general, everything, "", "", "", "", 1001, 0, 0, 143, 1},
    {"cabl._eNrq", "cabl.nrq", section_bit, 0, 0, section_kind, general, everything, "", "", "", "", 0, 0, 0, 143, 1},
    // Springs: the reference word and the work-law value under the reference bit, the stiffnesses under the
    // reader's own bit, the direction as the first axis of the spring's frame.
    {"spri._e_inr", "spri.nr", number_bit, 0, 0, 0, internal, attributes, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"spri._eNr", "spri.nr", number_bit, 0, 0, 0, general, named, "", "", "", "", 0, 0, 0, 143, 1},
    {"spri._eNode1", "spri.node1", nodes_bit, 0, node_number, node_kind, general, named, "", "", "", "", 0, 0, 0, 111, 1},
    {"spri._eNode2", "spri.node2", nodes_bit, 1, node_number, node_kind, general, named, "", "", "", "", 0, 0, 0, 111, 1},
    {"spri._eGrup", "spri.nr", group_bit, 0, 0, group_kind, general, 0, "", "group", "", "group number", 0, 0, 0, 143, 1},
    {"spri._eDl", "", length_bit, 0, 0, 0, general, 0, "", "dl", "", "Distance of the nodes", 1001, 0, 0, 143, 1},
    {"spri._eMat", "spri.aref", section_bit, 0, 0, material_kind, general, attributes, "", "mat", "", "material number", 0, 0, 0, 143, 1},
    {"spri._eWl", "spri.wl", section_bit, 3, 0, 0, general, everything, "", "", "", "", 0, 0, 0, 95, 1},
    {"spri._eAref", "spri.aref", section_bit, 2, 0, 0, general, everything, "", "", "", "", 0, 0, 0, 159, 1},
    {"spri._eCp", "spri.cp", spring_stiffness_bit, 0, 0, 0, general, everything, "", "", "", "", 0, 0, 0, 143, 1},
    {"spri._eCq", "spri.cq", spring_stiffness_bit, 1, 0, 0, general, everything, "", "", "", "", 0, 0, 0, 143, 1},
    {"spri._eCm", "spri.cm", spring_stiffness_bit, 2, 0, 0, general, everything, "", "", "", "", 0, 0, 0, 143, 1},
    {"spri._eDirX", "", frame_bit, 0, frame_x_of_x, 0, general, 0, "", "dirX", "", "Direction x", 0, 0, 0, 159, 1},
    {"spri._eDirY", "", frame_bit, 0, frame_x_of_x - 1, 0, general, 0, "", "dirY", "", "Direction y", 0, 0, 0, 159, 1},
    {"spri._eDirZ", "", frame_bit, 0, frame_x_of_x - 2, 0, general, 0, "", "dirZ", "", "Direction z", 0, 0, 0, 159, 1},
    // Kinematic constraints: the node and its reference node, the constraint's type in three forms, its
    // direction, equation, factor and the distance to the reference node.
    {"node_kin._e_inr", "node_kin.node", number_bit, 0, 0, 0, internal, attributes, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"node_kin._eNr", "node_kin.node", number_bit, 0, 0, 0, general, named, "", "", "", "", 0, 0, 0, 143, 1},
    {"node_kin._eNode1", "node_kin.node", nodes_bit, 0, node_number, node_kind, general, attributes, "", "node1", "", "Node", 0, 0, 0, 111, 1},
    {"node_kin._eNode2", "node_kin.ref", nodes_bit, 1, node_number, node_kind, general, attributes, "", "node2", "", "Reference node", 0, 0, 0, 111, 1},
    {"node_kin._eGrup", "node_kin.node", group_bit, 0, 0, group_kind, general, 0, "", "group", "", "group number", 0, 0, 0, 143, 1},
    {"node_kin._eDl", "", length_bit, 0, 0, 0, general, 0, "", "dl", "", "Distance of the nodes", 1001, 0, 0, 143, 1},
    {"node_kin._eType", "", constraint_bit, 0, constraint_type_text, 0, general, 0, "", "type", "", "Constraint type", -22, 0, 0, 143, 16},
    {"node_kin._eTypeInt", "node_kin.code", constraint_bit, 0, constraint_type_number, 0, general, 0, "", "typeNr", "", "Constraint type number", 0, 0, 0, 159, 1},
    {"node_kin._eTypDB", "", constraint_bit, 0, constraint_merged_text, 0, general, 0, "", "typeDB", "", "Constraints as stored", -22, 0, 0, 159, 32},
    {"node_kin._eDirX", "node_kin.dir", direction_bit, 0, 0, 0, general, texts, "", "", "", "", 0, 0, 0, 127, 1},
    {"node_kin._eDirY", "node_kin.dir", direction_bit, 1, 0, 0, general, texts, "", "", "", "", 0, 0, 0, 127, 1},
    {"node_kin._eDirZ", "node_kin.dir", direction_bit, 2, 0, 0, general, texts, "", "", "", "", 0, 0, 0, 127, 1},
    {"node_kin._eEquation", "", constraint_bit, 0, constraint_equation_text, 0, general, 0, "", "equation", "", "Constraint equation", -22, 0, 0, 127, 64},
    {"node_kin._eFactor", "node_kin.value", constraint_bit, 0, constraint_factor, 0, general, texts, "", "", "", "", 0, 0, 0, 127, 1},
    {"node_kin._eDistX", "", constraint_bit, 0, constraint_distance_x, 0, general, 0, "", "distX", "", "Distance x", 1001, 0, 0, 159, 1},
    {"node_kin._eDistY", "", constraint_bit, 0, constraint_distance_x + 1, 0, general, 0, "", "distY", "", "Distance y", 1001, 0, 0, 159, 1},
    {"node_kin._eDistZ", "", constraint_bit, 0, constraint_distance_x + 2, 0, general, 0, "", "distZ", "", "Distance z", 1001, 0, 0, 159, 1},
    // Boundary elements.
    {"boun._e_inr", "boun.nr", number_bit, 0, 0, 0, internal, attributes, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"boun._eNr", "boun.nr", number_bit, 0, 0, 0, general, named, "", "", "", "", 0, 0, 0, 143, 1},
    {"boun._eNode1", "boun.node1", nodes_bit, 0, node_number, node_kind, general, attributes, "", "node1", "", "Node 1", 0, 0, 0, 111, 1},
    {"boun._eNode2", "boun.node2", nodes_bit, 1, node_number, node_kind, general, attributes, "", "node2", "", "Node 2", 0, 0, 0, 111, 1},
    {"boun._eGrup", "boun.nr", group_bit, 0, 0, group_kind, general, 0, "", "group", "", "group number", 0, 0, 0, 143, 1},
    // Bricks: the first four nodes are the bottom face, the last four, shown only on request, the top face.
    {"bric._e_inr", "bric.nr", number_bit, 0, 0, 0, internal, attributes, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"bric._eNr", "bric.nr", number_bit, 0, 0, 0, general, named, "", "", "", "", 0, 0, 0, 143, 1},
    {"bric._eNode1", "bric.node", nodes_bit, 0, node_number, node_kind, general, attributes, "", "node1", "", "Node 1", 0, 0, 0, 111, 1},
    {"bric._eNode2", "bric.node", nodes_bit, 1, node_number, node_kind, general, attributes, "", "node2", "", "Node 2", 0, 0, 0, 111, 1},
    {"bric._eNode3", "bric.node", nodes_bit, 2, node_number, node_kind, general, attributes, "", "node3", "", "Node 3", 0, 0, 0, 111, 1},
    {"bric._eNode4", "bric.node", nodes_bit, 3, node_number, node_kind, general, attributes, "", "node4", "", "Node 4", 0, 0, 0, 111, 1},
    {"bric._eNode5", "bric.node", nodes_bit, 4, node_number, node_kind, general, attributes, "", "node5", "", "Node 5", 0, 0, 0, 159, 1},
    {"bric._eNode6", "bric.node", nodes_bit, 5, node_number, node_kind, general, attributes, "", "node6", "", "Node 6", 0, 0, 0, 159, 1},
    {"bric._eNode7", "bric.node", nodes_bit, 6, node_number, node_kind, general, attributes, "", "node7", "", "Node 7", 0, 0, 0, 159, 1},
    {"bric._eNode8", "bric.node", nodes_bit, 7, node_number, node_kind, general, attributes, "", "node8", "", "Node 8", 0, 0, 0, 159, 1},
    {"bric._eGrup", "bric.nr", group_bit, 0, 0, group_kind, general, 0, "", "group", "", "group number", 0, 0, 0, 143, 1},
    {"bric._eMat", "bric.mat", material_bit, 0, 0, material_kind, general, everything, "", "", "", "material number", 0, 0, 0, 143, 1},
    // Cross sections: the number, state, type, title and materials of each section, the values of its whole
    // section as channels of the detail (gross, effective, further), then the values of its elements by
    // their codes, each of the elements the reader's walk visits.
    {"sect._e_inr", "", number_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"sect._eNr", "", number_bit, 0, 0, 0, general, 0, "", "Nr", "", "Section number", 0, 0, 0, 143, 1},
    {"sect._eValid", "", section_state_bit, 0, 0, 0, general, 0, "", "Valid", "", "State of the section values", 0, 0, 0, 95, 1},
    {"sect._eSType", "", section_type_bit, 0, 0, 0, general, 0, "", "SType", "", "Section type", 0, 0, 0, 143, 1},
    {"sect._eSTypeLit", "", section_type_bit, 0, section_type_text, 0, general, 0, "", "SType", "", "Section type as text", -22, 0, 0, 143, 24},
    {"sect._eTxt", "", title_bit, 0, title_text, 0, general, 0, "", "Text", "", "Section title", -22, 0, 0, 143, 32},
    {"sect._eMno", "sect.mno", material_bit, 0, 0, material_kind, general, texts, "", "", "", "", 0, 0, 0, 111, 1},
    {"sect._eMRf", "sect.mrf", material_bit, 1, 0, material_kind, general, texts, "", "", "", "", 0, 0, 0, 111, 1},
    {"sect._eYs", "sect.ys", detail_bit, 0, channel::ys, 0, general, texts, "", "", "", "", 1011, 0, 0, 143, 1},
    {"sect._eZs", "sect.zs", detail_bit, 0, channel::zs, 0, general, texts, "", "", "", "", 1011, 0, 0, 143, 1},
    {"sect._eYsc", "sect.ysc", detail_bit, 0, channel::ysc, 0, general, texts, "", "", "", "", 1011, 0, 0, 143, 1},
    {"sect._eZsc", "sect.zsc", detail_bit, 0, channel::zsc, 0, general, texts, "", "", "", "", 1011, 0, 0, 143, 1},
    {"sect._eA", "sect.a", detail_bit, 0, channel::a, 0, general, texts, "", "", "", "", 1012, 0, 0, 143, 1},
    {"sect._eAy", "sect.ay", detail_bit, 0, channel::ay, 0, general, texts, "", "", "", "", 1012, 0, 0, 143, 1},
    {"sect._eAz", "sect.az", detail_bit, 0, channel::az, 0, general, texts, "", "", "", "", 1012, 0, 0, 143, 1},
    {"sect._eIt", "sect.it", detail_bit, 0, channel::it, 0, general, texts, "", "", "", "", 1014, 0, 0, 143, 1},
    {"sect._eIy", "sect.iy", detail_bit, 0, channel::iy, 0, general, texts, "", "", "", "", 1014, 0, 0, 143, 1},
    {"sect._eIz", "sect.iz", detail_bit, 0, channel::iz, 0, general, texts, "", "", "", "", 1014, 0, 0, 143, 1},
    {"sect._eIyz", "sect.iyz", detail_bit, 0, channel::iyz, 0, general, texts, "", "", "", "", 1014, 0, 0, 143, 1},
    {"sect._eEm", "sect.em", detail_bit, 0, channel::em, 0, general, texts, "", "", "", "", 1090, 0, 0, 143, 1},
    {"sect._eGm", "sect.gm", detail_bit, 0, channel::gm, 0, general, texts, "", "", "", "", 1090, 0, 0, 143, 1},
    {"sect._eGam", "sect.gam", detail_bit, 0, channel::gam, 0, general, texts, "", "", "", "", 1091, 0, 0, 143, 1},
    {"sect._eGamm", "", detail_bit, 0, channel::weight, 0, general, 0, "", "G", "", "Weight per length", 1191, 0, 0, 143, 1},
    {"sect._eYsEff", "sect.ys", detail_bit, 0, channel::ys + effective, 0, general, 0, "", "", "", "", 1011, 0, 0, 159, 1},
    {"sect._eZsEff", "sect.zs", detail_bit, 0, channel::zs + effective, 0, general, 0, "", "zs,eff", "", "Effective centroid z", 1011, 0, 0, 159, 1},
    {"sect._eYscEff", "sect.ysc", detail_bit, 0, channel::ysc + effective, 0, general, 0, "", "ysc,eff", "", "Effective shear centre y", 1011, 0, 0, 159, 1},
    {"sect._eZscEff", "sect.zsc", detail_bit, 0, channel::zsc + effective, 0, general, 0, "", "zsc,eff", "", "Effective shear centre z", 1011, 0, 0, 159, 1},
    {"sect._eAEff", "sect.a", detail_bit, 0, channel::a + effective, 0, general, 0, "", "A,eff", "", "Effective area", 1012, 0, 0, 159, 1},
    {"sect._eAyEff", "sect.ay", detail_bit, 0, channel::ay + effective, 0, general, 0, "", "Ay,eff", "", "Effective shear area in y", 1012, 0, 0, 159, 1},
    {"sect._eAzEff", "sect.az", detail_bit, 0, channel::az + effective, 0, general, 0, "", "Az,eff", "", "Effective shear area in z", 1012, 0, 0, 159, 1},
    {"sect._eItEff", "sect.it", detail_bit, 0, channel::it + effective, 0, general, 0, "", "It,eff", "", "Effective torsional moment of inertia", 1014, 0, 0, 159, 1},
    {"sect._eIyEff", "sect.iy", detail_bit, 0, channel::iy + effective, 0, general, 0, "", "Iy,eff", "", "Effective moment of inertia about y", 1014, 0, 0, 159, 1},
    {"sect._eIzEff", "sect.iz", detail_bit, 0, channel::iz + effective, 0, general, 0, "", "Iz,eff", "", "Effective moment of inertia about z", 1014, 0, 0, 159, 1},
    {"sect._eIyzEff", "sect.iyz", detail_bit, 0, channel::iyz + effective, 0, general, 0, "", "Iyz,eff", "", "Effective product of inertia", 1014, 0, 0, 159, 1},
    {"sect._eEmEff", "sect.em", detail_bit, 0, channel::em + effective, 0, general, 0, "", "Em,eff", "", "Effective elastic modulus", 1090, 0, 0, 159, 1},
    {"sect._eGmEff", "sect.gm", detail_bit, 0, channel::gm + effective, 0, general, 0, "", "Gm,eff", "", "Effective shear modulus", 1090, 0, 0, 159, 1},
    {"sect._eGamEff", "sect.gam", detail_bit, 0, channel::gam + effective, 0, general, 0, "", "Gam,eff", "", "Effective unit weight", 1091, 0, 0, 159, 1},
    {"sect._eGammEff", "", detail_bit, 0, channel::effective_weight, 0, general, 0, "", "G,eff", "", "Effective weight per length", 1191, 0, 0, 159, 1},
    {"sect._eAyyy", "", detail_bit, 0, channel::ayyy, 0, general, 0, "", "Ayyy", "", "Integral of y³ over the area", 1015, 0, 0, 159, 1},
    {"sect._eAyyz", "", detail_bit, 0, channel::ayyy + 1, 0, general, 0, "", "Ayyz", "", "Integral of y²z over the area", 1015, 0, 0, 159, 1},
    {"sect._eAyzz", "", detail_bit, 0, channel::ayyy + 2, 0, general, 0, "", "Ayzz", "", "Integral of yz² over the area", 1015, 0, 0, 159, 1},
    {"sect._eAzzz", "", detail_bit, 0, channel::ayyy + 3, 0, general, 0, "", "Azzz", "", "Integral of z³ over the area", 1015, 0, 0, 159, 1},
    {"sect._eAwy", "", detail_bit, 0, channel::ayyy + 4, 0, general, 0, "", "Awy", "", "Integral of the warping ordinate times y", 1015, 0, 0, 159, 1},
    {"sect._eAwz", "", detail_bit, 0, channel::ayyy + 5, 0, general, 0, "", "Awz", "", "Integral of the warping ordinate times z", 1015, 0, 0, 159, 1},
    {"sect._eAwyy", "", detail_bit, 0, channel::ayyy + 6, 0, general, 0, "", "Awyy", "", "Integral of the warping ordinate times y²", 1016, 0, 0, 159, 1},
    {"sect._eAwzz", "", detail_bit, 0, channel::ayyy + 7, 0, general, 0, "", "Awzz", "", "Integral of the warping ordinate times z²", 1016, 0, 0, 159, 1},
    {"sect._eCm", "", detail_bit, 0, channel::ayyy + 8, 0, general, 0, "", "Cm", "", "Warping constant", 1016, 0, 0, 159, 1},
    {"sect._eCms", "", detail_bit, 0, channel::ayyy + 9, 0, general, 0, "", "Cms", "", "Warping constant about the shear centre", 1016, 0, 0, 159, 1},
    {"sect._eWmin", "", detail_bit, 0, channel::ayyy + 10, 0, general, 0, "", "Wmin", "", "Smallest section modulus", 1013, 0, 0, 159, 1},
    {"sect._eWmax", "", detail_bit, 0, channel::ayyy + 11, 0, general, 0, "", "Wmax", "", "Largest section modulus", 1013, 0, 0, 159, 1},
    {"sect._eFysw", "", detail_bit, 0, channel::ayyy + 12, 0, general, 0, "", "Fysw", "", "Fysw", -3, 0, 0, 159, 1},
    {"sect._eFzsw", "", detail_bit, 0, channel::ayyy + 13, 0, general, 0, "", "Fzsw", "", "Fzsw", -3, 0, 0, 159, 1},
    {"sect._eIpsc", "", detail_bit, 0, channel::ayyy + 14, 0, general, 0, "", "Ipsc", "", "Polar moment of inertia about the shear centre", 1014, 0, 0, 159, 1},
    {"sect.asl__a[0]", "", detail_bit, 0, channel::layer_lower_area + 0, 0, general, 0, "", "As,a0", "", "Lower area of layer 0", 1020, 0, 0, 143, 1},
    {"sect.asl__a[1]", "", detail_bit, 0, channel::layer_lower_area + 1, 0, general, 0, "", "As,a1", "", "Lower area of layer 1", 1020, 0, 0, 143, 1},
    {"sect.asl__a[2]", "", detail_bit, 0, channel::layer_lower_area + 2, 0, general, 0, "", "As,a2", "", "Lower area of layer 2", 1020, 0, 0, 143, 1},
    {"sect.asl__a[3]", "", detail_bit, 0, channel::layer_lower_area + 3, 0, general, 0, "", "As,a3", "", "Lower area of layer 3", 1020, 0, 0, 143, 1},
    {"sect.asl__a[4]", "", detail_bit, 0, channel::layer_lower_area + 4, 0, general, 0, "", "As,a4", "", "Lower area of layer 4", 1020, 0, 0, 143, 1},
    {"sect.asl__a[5]", "", detail_bit, 0, channel::layer_lower_area + 5, 0, general, 0, "", "As,a5", "", "Lower area of layer 5", 1020, 0, 0, 143, 1},
    {"sect.asl__a[6]", "", detail_bit, 0, channel::layer_lower_area + 6, 0, general, 0, "", "As,a6", "", "Lower area of layer 6", 1020, 0, 0, 143, 1},
    {"sect.asl__a[7]", "", detail_bit, 0, channel::layer_lower_area + 7, 0, general, 0, "", "As,a7", "", "Lower area of layer 7", 1020, 0, 0, 143, 1},
    {"sect.asl__a[8]", "", detail_bit, 0, channel::layer_lower_area + 8, 0, general, 0, "", "As,a8", "", "Lower area of layer 8", 1020, 0, 0, 143, 1},
    {"sect.asl__a[9]", "", detail_bit, 0, channel::layer_lower_area + 9, 0, general, 0, "", "As,a9", "", "Lower area of layer 9", 1020, 0, 0, 143, 1},
    {"sect.asl__m[0]", "", detail_bit, 0, channel::layer_upper_area + 0, 0, general, 0, "", "As,m0", "", "Upper area of layer 0", 1020, 0, 0, 143, 1},
    {"sect.asl__m[1]", "", detail_bit, 0, channel::layer_upper_area + 1, 0, general, 0, "", "As,m1", "", "Upper area of layer 1", 1020, 0, 0, 143, 1},
    {"sect.asl__m[2]", "", detail_bit, 0, channel::layer_upper_area + 2, 0, general, 0, "", "As,m2", "", "Upper area of layer 2", 1020, 0, 0, 143, 1},
    {"sect.asl__m[3]", "", detail_bit, 0, channel::layer_upper_area + 3, 0, general, 0, "", "As,m3", "", "Upper area of layer 3", 1020, 0, 0, 143, 1},
    {"sect.asl__m[4]", "", detail_bit, 0, channel::layer_upper_area + 4, 0, general, 0, "", "As,m4", "", "Upper area of layer 4", 1020, 0, 0, 143, 1},
    {"sect.asl__m[5]", "", detail_bit, 0, channel::layer_upper_area + 5, 0, general, 0, "", "As,m5", "", "Upper area of layer 5", 1020, 0, 0, 143, 1},
    {"sect.asl__m[6]", "", detail_bit, 0, channel::layer_upper_area + 6, 0, general, 0, "", "As,m6", "", "Upper area of layer 6", 1020, 0, 0, 143, 1},
    {"sect.asl__m[7]", "", detail_bit, 0, channel::layer_upper_area + 7, 0, general, 0, "", "As,m7", "", "Upper area of layer 7", 1020, 0, 0, 143, 1},
    {"sect.asl__m[8]", "", detail_bit, 0, channel::layer_upper_area + 8, 0, general, 0, "", "As,m8", "", "Upper area of layer 8", 1020, 0, 0, 143, 1},
    {"sect.asl__m[9]", "", detail_bit, 0, channel::layer_upper_area + 9, 0, general, 0, "", "As,m9", "", "Upper area of layer 9", 1020, 0, 0, 143, 1},
    {"sect.asl__r[0]", "", detail_bit, 0, channel::layer_total_area + 0, 0, general, 0, "", "As,r0", "", "Total area of layer 0", 1020, 0, 0, 143, 1},
    {"sect.asl__r[1]", "", detail_bit, 0, channel::layer_total_area + 1, 0, general, 0, "", "As,r1", "", "Total area of layer 1", 1020, 0, 0, 143, 1},
    {"sect.asl__r[2]", "", detail_bit, 0, channel::layer_total_area + 2, 0, general, 0, "", "As,r2", "", "Total area of layer 2", 1020, 0, 0, 143, 1},
    {"sect.asl__r[3]", "", detail_bit, 0, channel::layer_total_area + 3, 0, general, 0, "", "As,r3", "", "Total area of layer 3", 1020, 0, 0, 143, 1},
    {"sect.asl__r[4]", "", detail_bit, 0, channel::layer_total_area + 4, 0, general, 0, "", "As,r4", "", "Total area of layer 4", 1020, 0, 0, 143, 1},
    {"sect.asl__r[5]", "", detail_bit, 0, channel::layer_total_area + 5, 0, general, 0, "", "As,r5", "", "Total area of layer 5", 1020, 0, 0, 143, 1},
    {"sect.asl__r[6]", "", detail_bit, 0, channel::layer_total_area + 6, 0, general, 0, "", "As,r6", "", "Total area of layer 6", 1020, 0, 0, 143, 1},
    {"sect.asl__r[7]", "", detail_bit, 0, channel::layer_total_area + 7, 0, general, 0, "", "As,r7", "", "Total area of layer 7", 1020, 0, 0, 143, 1},
    {"sect.asl__r[8]", "", detail_bit, 0, channel::layer_total_area + 8, 0, general, 0, "", "As,r8", "", "Total area of layer 8", 1020, 0, 0, 143, 1},
    {"sect.asl__r[9]", "", detail_bit, 0, channel::layer_total_area + 9, 0, general, 0, "", "As,r9", "", "Total area of layer 9", 1020, 0, 0, 143, 1},
    {"sect._pPoly", "sect.__kwl", detail_bit, point(code::group_position), 0, 0, by_head, 0, "", "Poly", "", "Index of the point in its polygon", 0, 0, 0, 127, 1},
    {"sect._pInr", "sect.__kwl", detail_bit, member(code::running_number), 0, 0, by_head, 0, "", "Inr", "", "Internal number of the element", 0, 0, 0, 127, 1},
    {"sect._pProp", "sect.__kwl", detail_bit, member(code::flags), 0, 0, by_head, 0, "", "Prop", "", "Flags of the element", 0, 0, 0, 127, 1},
    {"sect._pId", "sect.__kwl", detail_bit, member(code::id), 0, 0, by_head, 0, "", "Id", "", "Polygon number or name", 0, 0, 0, 127, 1},
    {"sect._pPId", "sect.__kwl", detail_bit, point(code::id), 0, 0, by_head, 0, "", "PId", "", "Name of the point", 0, 0, 0, 127, 1},
    {"sect._pIntId", "sect.__kwl", detail_bit, member(code::running_number), 0, 0, by_head, 0, "", "IntId", "", "Running number of the element", 0, 0, 0, 127, 1},
    {"sect._pSubId", "sect.__kwl", detail_bit, member(code::sub_id), 0, 0, by_head, 0, "", "SubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect._pPIntId", "sect.__kwl", detail_bit, point(code::running_number), 0, 0, by_head, 0, "", "PIntId", "", "Running number of the point", 0, 0, 0, 127, 1},
    {"sect._pPSubId", "sect.__kwl", detail_bit, point(code::sub_id), 0, 0, by_head, 0, "", "PSubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect._pRecId", "sect.__kwl", detail_bit, member(code::reading_index), 0, 0, by_head, 0, "", "RecId", "", "Index of the element in the record", 0, 0, 0, 127, 1},
    {"sect._pPRecId", "sect.__kwl", detail_bit, point(code::reading_index), 0, 0, by_head, 0, "", "PRecId", "", "Index of the point in the record", 0, 0, 0, 127, 1},
    {"sect._pTNr", "sect.__kwl", detail_bit, member(code::group_position), 0, 0, by_head, 0, "", "TNr", "", "Position of the element group", 0, 0, 0, 127, 1},
    {"sect._pPTNr", "sect.__kwl", detail_bit, point(code::group_position), 0, 0, by_head, 0, "", "PTNr", "", "Index of the point in its element group", 0, 0, 0, 127, 1},
    {"sect._pUTNr", "sect.__kwl", detail_bit, edge(code::group_position), 0, 0, by_head, 0, "", "UTNr", "", "Index of the point in its element group, along the edges", 0, 0, 0, 127, 1},
    {"sect._pMat", "sect.__kwl", detail_bit, member(code::material), 0, 0, by_head, 0, "", "Mat", "", "Material number", 0, 0, 0, 127, 1},
    {"sect._pPMat", "sect.__kwl", detail_bit, point(code::material), 0, 0, by_head, 0, "", "PMat", "", "Material number of the point", 0, 0, 0, 127, 1},
    {"sect._pMRef", "sect.__kwl", detail_bit, member(code::group_class), 0, 0, by_head, 0, "", "MRef", "", "Group class of the element", 0, 0, 0, 127, 1},
    {"sect._pPMRef", "sect.__kwl", detail_bit, point(code::group_class), 0, 0, by_head, 0, "", "PMRef", "", "Group class of the point", 0, 0, 0, 127, 1},
    {"sect._pECSa", "sect.__kwl", detail_bit, member(code::from_stage), 0, 0, by_head, 0, "", "CSa", "", "First construction stage", 0, 0, 0, 127, 1},
    {"sect._pPCSa", "sect.__kwl", detail_bit, point(code::from_stage), 0, 0, by_head, 0, "", "PCSa", "", "First construction stage of the point", 0, 0, 0, 127, 1},
    {"sect._pECSe", "sect.__kwl", detail_bit, member(code::to_stage), 0, 0, by_head, 0, "", "CSe", "", "Last construction stage", 0, 0, 0, 127, 1},
    {"sect._pPCSe", "sect.__kwl", detail_bit, point(code::to_stage), 0, 0, by_head, 0, "", "PCSe", "", "Last construction stage of the point", 0, 0, 0, 127, 1},
    {"sect._pY", "sect.__kwl", detail_bit, member(code::middle_y), 0, 0, by_head, 0, "", "Y", "", "y coordinate of point", 1011, 2, 0, 127, 1},
    {"sect._pZ", "sect.__kwl", detail_bit, member(code::middle_z), 0, 0, by_head, 0, "", "Z", "", "z coordinate of point", 1011, 3, 0, 127, 1},
    {"sect._pYa", "sect.__kwl", detail_bit, member(code::start_y), 0, 0, by_head, 0, "", "Ya", "", "y coordinate of the start", 1011, 2, 0, 127, 1},
    {"sect._pZa", "sect.__kwl", detail_bit, member(code::start_z), 0, 0, by_head, 0, "", "Za", "", "z coordinate of the start", 1011, 3, 0, 127, 1},
    {"sect._pYe", "sect.__kwl", detail_bit, member(code::end_y), 0, 0, by_head, 0, "", "Ye", "", "y coordinate of the end", 1011, 2, 0, 127, 1},
    {"sect._pZe", "sect.__kwl", detail_bit, member(code::end_z), 0, 0, by_head, 0, "", "Ze", "", "z coordinate of the end", 1011, 3, 0, 127, 1},
    {"sect._pRang", "sect.__kwl", detail_bit, member(code::layer), reinforcement_classes, 0, by_head, 0, "", "Layer", "", "Reinforcement layer", 0, 0, 0, 127, 1},
    {"sect._pRangTyp", "sect.__kwl", detail_bit, member(code::layer_kind_text), reinforcement_classes, 0, by_head, 0, "", "Layer type", "", "Layer type of reinforcement", -22, 0, 0, 127, 24},
    {"sect._pRangDef", "sect.__kwl", detail_bit, member(code::layer_text), reinforcement_classes, 0, by_head, 0, "", "Layer", "", "Reinforcement layer and its name", -22, 0, 0, 127, 24},
    {"sect._pDefBew", "sect.__kwl", detail_bit, member(code::bar_definition), reinforcement_classes, 0, by_head, 0, "", "Def", "", "Reinforcement definition", -3, 0, 0, 127, 1},
    {"sect._pFacBew", "sect.__kwl", detail_bit, member(code::bar_factor), reinforcement_classes, 0, by_head, 0, "", "Fac", "", "Reinforcement factor", -2, 0, 0, 127, 1},
    {"sect._pMaxBew", "sect.__kwl", detail_bit, member(code::share_of_upper_area), reinforcement_classes, 0, by_head, 0, "", "AsMax", "", "Share of the layer's upper area", 1020, 0, 0, 127, 1},
    {"sect._pMinBew", "sect.__kwl", detail_bit, member(code::minimum_area), reinforcement_classes, 0, by_head, 0, "", "AsMin", "", "Minimum reinforcement area", 1020, 0, 0, 127, 1},
    {"sect._pAddBew", "sect.__kwl", detail_bit, member(code::extra_area), reinforcement_classes, 0, by_head, 0, "", "AsAdd", "", "Extra reinforcement area", 1020, 0, 0, 127, 1},
    {"sect._pSeqBew", "sect.__kwl", detail_bit, member(code::sequential_area), reinforcement_classes, 0, by_head, 0, "", "AsSeq", "", "Sequential reinforcement area", 1020, 0, 0, 127, 1},
    {"sect._pDBew", "sect.__kwl", detail_bit, member(code::diameter), reinforcement_classes, 0, by_head, 0, "", "D", "", "Bar diameter", 1023, 0, 0, 127, 1},
    {"sect._pArefBew", "sect.__kwl", detail_bit, member(code::share_of_layer), reinforcement_classes, 0, by_head, 0, "", "As/Al", "", "Share of the layer's area", -3, 0, 0, 127, 1},
    {"sect._pABew", "sect.__kwl", detail_bit, member(code::area), reinforcement_classes, 0, by_head, 0, "", "As", "", "Reinforcement area", 1020, 0, 0, 127, 1},
    {"sect._pTors", "sect.__kwl", detail_bit, member(code::shear_text), reinforcement_classes, 0, by_head, 0, "", "Tors", "", "Share in shear and torsion", -22, 0, 0, 127, 8},
    {"sect._pType", "sect.__kwl", detail_bit, member(code::kind), 0, 0, by_head, 0, "", "Type", "", "Kind of the element", 0, 0, 0, 127, 1},
    {"sect._pPType", "sect.__kwl", detail_bit, point(code::kind), 0, 0, by_head, 0, "", "PType", "", "Kind of the point", 0, 0, 0, 127, 1},
    {"sect._pUType", "sect.__kwl", detail_bit, edge(code::kind), 0, 0, by_head, 0, "", "UType", "", "Kind of the point, along the edges", 0, 0, 0, 127, 1},
    {"sect._pLit", "sect.__kwl", detail_bit, member(code::kind_text), 0, 0, by_head, 0, "", "Lit", "", "Kind of the element as text", -22, 0, 0, 127, 24},
    {"sect._pLength", "sect.__kwl", detail_bit, member(code::length), 0, 0, by_head, 0, "", "L", "", "Length", 1011, 0, 0, 127, 1},
    {"sect._pThick", "sect.__kwl", detail_bit, member(code::thickness), 0, 0, by_head, 0, "", "t", "", "Thickness", 1011, 0, 0, 127, 1},
    {"sect._pDistY", "sect.__kwl", detail_bit, member(code::extent_y), 0, 0, by_head, 0, "", "dy", "", "Extent in y", 1011, 2, 0, 127, 1},
    {"sect._pDistZ", "sect.__kwl", detail_bit, member(code::extent_z), 0, 0, by_head, 0, "", "dz", "", "Extent in z", 1011, 3, 0, 127, 1},
    {"sect._pRadius", "sect.__kwl", detail_bit, member(code::radius), 0, 0, by_head, 0, "", "R", "", "Radius", 1011, 0, 0, 127, 1},
    {"sect._pCSPoly", "sect.__kwl", detail_bit, sub_points(code::group_position), 0, 0, by_head, 0, "", "CSPoly", "", "Index of the point in its polygon, per sub point", 0, 0, 0, 127, 1},
    {"sect._pCSInr", "sect.__kwl", detail_bit, member_sub_points(code::running_number), 0, 0, by_head, 0, "", "CSInr", "", "Internal number of the element, per sub point", 0, 0, 0, 127, 1},
    {"sect._pCSProp", "sect.__kwl", detail_bit, member_sub_points(code::flags), 0, 0, by_head, 0, "", "CSProp", "", "Flags of the element, per sub point", 0, 0, 0, 127, 1},
    {"sect._pCSId", "sect.__kwl", detail_bit, member_sub_points(code::id), 0, 0, by_head, 0, "", "CSId", "", "Polygon number or name, per sub point", 0, 0, 0, 127, 1},
    {"sect._pCSPId", "sect.__kwl", detail_bit, sub_points(code::id), 0, 0, by_head, 0, "", "CSPId", "", "Name of the point, per sub point", 0, 0, 0, 127, 1},
    {"sect._pCSIntId", "sect.__kwl", detail_bit, member_sub_points(code::running_number), 0, 0, by_head, 0, "", "CSIntId", "", "Running number of the element, per sub point", 0, 0, 0, 127, 1},
    {"sect._pCSPIntId", "sect.__kwl", detail_bit, sub_points(code::running_number), 0, 0, by_head, 0, "", "CSPIntId", "", "Running number of the point, per sub point", 0, 0, 0, 127, 1},
    {"sect._pCSRecId", "sect.__kwl", detail_bit, member_sub_points(code::reading_index), 0, 0, by_head, 0, "", "CSRecId", "", "Index of the element in the record, per sub point", 0, 0, 0, 127, 1},
    {"sect._pCSPRecId", "sect.__kwl", detail_bit, sub_points(code::reading_index), 0, 0, by_head, 0, "", "CSPRecId", "", "Index of the point in the record, per sub point", 0, 0, 0, 127, 1},
    {"sect._pCSTNr", "sect.__kwl", detail_bit, member_sub_points(code::group_position), 0, 0, by_head, 0, "", "CSTNr", "", "Position of the element group, per sub point", 0, 0, 0, 127, 1},
    {"sect._pCSPTNr", "sect.__kwl", detail_bit, sub_points(code::group_position), 0, 0, by_head, 0, "", "CSPTNr", "", "Index of the point in its element group, per sub point", 0, 0, 0, 127, 1},
    {"sect._pCSMat", "sect.__kwl", detail_bit, member_sub_points(code::material), 0, 0, by_head, 0, "", "CSMat", "", "Material number, per sub point", 0, 0, 0, 127, 1},
    {"sect._pCSPMat", "sect.__kwl", detail_bit, sub_points(code::material), 0, 0, by_head, 0, "", "CSPMat", "", "Material number of the point, per sub point", 0, 0, 0, 127, 1},
    {"sect._pCSMRef", "sect.__kwl", detail_bit, member_sub_points(code::group_class), 0, 0, by_head, 0, "", "CSMRef", "", "Group class of the element, per sub point", 0, 0, 0, 127, 1},
    {"sect._pCSPMRef", "sect.__kwl", detail_bit, sub_points(code::group_class), 0, 0, by_head, 0, "", "CSPMRef", "", "Group class of the point, per sub point", 0, 0, 0, 127, 1},
    {"sect._pCSCSa", "sect.__kwl", detail_bit, member_sub_points(code::from_stage), 0, 0, by_head, 0, "", "CSCSa", "", "First construction stage, per sub point", 0, 0, 0, 127, 1},
    {"sect._pCSPCSa", "sect.__kwl", detail_bit, sub_points(code::from_stage), 0, 0, by_head, 0, "", "CSPCSa", "", "First construction stage of the point, per sub point", 0, 0, 0, 127, 1},
    {"sect._pCSCSe", "sect.__kwl", detail_bit, member_sub_points(code::to_stage), 0, 0, by_head, 0, "", "CSCSe", "", "Last construction stage, per sub point", 0, 0, 0, 127, 1},
    {"sect._pCSPCSe", "sect.__kwl", detail_bit, sub_points(code::to_stage), 0, 0, by_head, 0, "", "CSPCSe", "", "Last construction stage of the point, per sub point", 0, 0, 0, 127, 1},
    {"sect._pCSY", "sect.__kwl", detail_bit, member_sub_points(code::middle_y), 0, 0, by_head, 0, "", "CSY", "", "y coordinate of point, per sub point", 1011, 2, 0, 127, 1},
    {"sect._pCSZ", "sect.__kwl", detail_bit, member_sub_points(code::middle_z), 0, 0, by_head, 0, "", "CSZ", "", "z coordinate of point, per sub point", 1011, 3, 0, 127, 1},
    {"sect._pCSYa", "sect.__kwl", detail_bit, member_sub_points(code::start_y), 0, 0, by_head, 0, "", "CSYa", "", "y coordinate of the start, per sub point", 1011, 2, 0, 127, 1},
    {"sect._pCSZa", "sect.__kwl", detail_bit, member_sub_points(code::start_z), 0, 0, by_head, 0, "", "CSZa", "", "z coordinate of the start, per sub point", 1011, 3, 0, 127, 1},
    {"sect._pCSYe", "sect.__kwl", detail_bit, member_sub_points(code::end_y), 0, 0, by_head, 0, "", "CSYe", "", "y coordinate of the end, per sub point", 1011, 2, 0, 127, 1},
    {"sect._pCSZe", "sect.__kwl", detail_bit, member_sub_points(code::end_z), 0, 0, by_head, 0, "", "CSZe", "", "z coordinate of the end, per sub point", 1011, 3, 0, 127, 1},
    {"sect._pCSRang", "sect.__kwl", detail_bit, member_sub_points(code::layer), reinforcement_classes, 0, by_head, 0, "", "CSLayer", "", "Reinforcement layer, per sub point", 0, 0, 0, 127, 1},
    {"sect._pCSRangTyp", "sect.__kwl", detail_bit, member_sub_points(code::layer_kind_text), reinforcement_classes, 0, by_head, 0, "", "CSLayer type", "", "Layer type of reinforcement, per sub point", -22, 0, 0, 127, 24},
    {"sect._pCSRangDef", "sect.__kwl", detail_bit, member_sub_points(code::layer_text), reinforcement_classes, 0, by_head, 0, "", "CSLayer", "", "Reinforcement layer and its name, per sub point", -22, 0, 0, 127, 24},
    {"sect._pCSDefBew", "sect.__kwl", detail_bit, member_sub_points(code::bar_definition), reinforcement_classes, 0, by_head, 0, "", "CSDef", "", "Reinforcement definition, per sub point", -3, 0, 0, 127, 1},
    {"sect._pCSFacBew", "sect.__kwl", detail_bit, member_sub_points(code::bar_factor), reinforcement_classes, 0, by_head, 0, "", "CSFac", "", "Reinforcement factor, per sub point", -2, 0, 0, 127, 1},
    {"sect._pCSMaxBew", "sect.__kwl", detail_bit, member_sub_points(code::share_of_upper_area), reinforcement_classes, 0, by_head, 0, "", "CSAsMax", "", "Share of the layer's upper area, per sub point", 1020, 0, 0, 127, 1},
    {"sect._pCSMinBew", "sect.__kwl", detail_bit, member_sub_points(code::minimum_area), reinforcement_classes, 0, by_head, 0, "", "CSAsMin", "", "Minimum reinforcement area, per sub point", 1020, 0, 0, 127, 1},
    {"sect._pCSAddBew", "sect.__kwl", detail_bit, member_sub_points(code::extra_area), reinforcement_classes, 0, by_head, 0, "", "CSAsAdd", "", "Extra reinforcement area, per sub point", 1020, 0, 0, 127, 1},
    {"sect._pCSSeqBew", "sect.__kwl", detail_bit, member_sub_points(code::sequential_area), reinforcement_classes, 0, by_head, 0, "", "CSAsSeq", "", "Sequential reinforcement area, per sub point", 1020, 0, 0, 127, 1},
    {"sect._pCSDBew", "sect.__kwl", detail_bit, member_sub_points(code::diameter), reinforcement_classes, 0, by_head, 0, "", "CSD", "", "Bar diameter, per sub point", 1023, 0, 0, 127, 1},
    {"sect._pCSArefBew", "sect.__kwl", detail_bit, member_sub_points(code::share_of_layer), reinforcement_classes, 0, by_head, 0, "", "CSAs/Al", "", "Share of the layer's area, per sub point", -3, 0, 0, 127, 1},
    {"sect._pCSABew", "sect.__kwl", detail_bit, member_sub_points(code::area), reinforcement_classes, 0, by_head, 0, "", "CSAs", "", "Reinforcement area, per sub point", 1020, 0, 0, 127, 1},
    {"sect._pCSType", "sect.__kwl", detail_bit, member_sub_points(code::kind), 0, 0, by_head, 0, "", "CSType", "", "Kind of the element, per sub point", 0, 0, 0, 127, 1},
    {"sect._pCSPType", "sect.__kwl", detail_bit, sub_points(code::kind), 0, 0, by_head, 0, "", "CSPType", "", "Kind of the point, per sub point", 0, 0, 0, 127, 1},
    {"sect._pCSLit", "sect.__kwl", detail_bit, member_sub_points(code::kind_text), 0, 0, by_head, 0, "", "CSLit", "", "Kind of the element as text, per sub point", -22, 0, 0, 127, 24},
    {"sect._pCSSubId", "sect.__kwl", detail_bit, member_sub_points(code::sub_id), 0, 0, by_head, 0, "", "CSSubId", "", "Sub number of the point, per sub point", 0, 0, 0, 127, 1},
    {"sect._pCSISubId", "sect.__kwl", detail_bit, member_sub_points(code::numbered_sub_id), 0, 0, by_head, 0, "", "ISubId", "", "Running number and sub number of the point", 0, 0, 0, 127, 1},
    {"sect._pCSLength", "sect.__kwl", detail_bit, member_sub_points(code::length), 0, 0, by_head, 0, "", "CSL", "", "Length, per sub point", 1011, 0, 0, 127, 1},
    {"sect._pCSWidth", "sect.__kwl", detail_bit, member_sub_points(code::thickness), 0, 0, by_head, 0, "", "CSWidth", "", "Width of a panel or weld, per sub point", 1011, 0, 0, 127, 1},
    {"sect._pCSDistY", "sect.__kwl", detail_bit, member_sub_points(code::extent_y), 0, 0, by_head, 0, "", "CSdy", "", "Extent in y, per sub point", 1011, 2, 0, 127, 1},
    {"sect._pCSDistZ", "sect.__kwl", detail_bit, member_sub_points(code::extent_z), 0, 0, by_head, 0, "", "CSdz", "", "Extent in z, per sub point", 1011, 3, 0, 127, 1},
    {"sect._pCSRadius", "sect.__kwl", detail_bit, member_sub_points(code::radius), 0, 0, by_head, 0, "", "CSR", "", "Radius, per sub point", 1011, 0, 0, 127, 1},
    // Stress points with a material, their design values and texts.
    {"sect__sp._e_inr", "", detail_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 127, 1},
    {"sect__sp._pPIntId", "", detail_bit, point(code::running_number), stress_points, 0, by_head, 0, "", "PIntId", "", "Running number of the point", 0, 0, 0, 127, 1},
    {"sect__sp._pPSubId", "", detail_bit, point(code::sub_id), stress_points, 0, by_head, 0, "", "PSubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect__sp._pPMat", "", detail_bit, point(code::material), stress_points, 0, by_head, 0, "", "PMat", "", "Material number of the point", 0, 0, 0, 127, 1},
    {"sect__sp._pPCSa", "", detail_bit, point(code::from_stage), stress_points, 0, by_head, 0, "", "PCSa", "", "First construction stage of the point", 0, 0, 0, 127, 1},
    {"sect__sp._pPCSe", "", detail_bit, point(code::to_stage), stress_points, 0, by_head, 0, "", "PCSe", "", "Last construction stage of the point", 0, 0, 0, 127, 1},
    {"sect__sp._pPTNr", "", detail_bit, point(code::group_position), stress_points, 0, by_head, 0, "", "PTNr", "", "Index of the point in its element group", 0, 0, 0, 127, 1},
    {"sect__sp._pPType", "", detail_bit, point(code::kind), stress_points, 0, by_head, 0, "", "PType", "", "Kind of the point", 0, 0, 0, 127, 1},
    {"sect__sp._pPY", "", detail_bit, point(code::start_y), stress_points, 0, by_head, 0, "", "Y", "", "y coordinate of point", 1011, 2, 0, 127, 1},
    {"sect__sp._pPZ", "", detail_bit, point(code::start_z), stress_points, 0, by_head, 0, "", "Z", "", "z coordinate of point", 1011, 3, 0, 127, 1},
    {"sect__sp._pPTemp", "", detail_bit, point(code::temperature), stress_points, 0, by_head, 0, "", "T", "", "Temperature", 1215, 0, 0, 127, 1},
    {"sect__sp._pPFixL", "", detail_bit, point(code::fixing_text), stress_points, 0, by_head, 0, "", "Fix", "", "Fixed or free", -22, 0, 0, 127, 1},
    {"sect__sp._pPSigd", "", detail_bit, point(code::design_sigma), stress_points, 0, by_head, 0, "", "sigd", "", "Design normal stress", 1092, 0, 0, 127, 1},
    {"sect__sp._pPTaud", "", detail_bit, point(code::design_tau), stress_points, 0, by_head, 0, "", "taud", "", "Design shear stress", 1093, 0, 0, 127, 1},
    {"sect__sp._pPLitd", "", detail_bit, point(code::design_text), stress_points, 0, by_head, 0, "", "Text", "", "Text of the design point", -22, 0, 0, 127, 1},
    {"sect__sp._pPTeff", "", detail_bit, point(code::effective_thickness), stress_points, 0, by_head, 0, "", "teff", "", "Effective thickness", 1011, 0, 0, 127, 1},
    // Marked stress points.
    {"sect__fe._e_inr", "", detail_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 127, 1},
    {"sect__fe._pPIntId", "", detail_bit, point(code::running_number), stress_points_marked, 0, by_head, 0, "", "PIntId", "", "Running number of the point", 0, 0, 0, 127, 1},
    {"sect__fe._pPSubId", "", detail_bit, point(code::sub_id), stress_points_marked, 0, by_head, 0, "", "PSubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect__fe._pPMat", "", detail_bit, point(code::material), stress_points_marked, 0, by_head, 0, "", "PMat", "", "Material number of the point", 0, 0, 0, 127, 1},
    {"sect__fe._pPCSa", "", detail_bit, point(code::from_stage), stress_points_marked, 0, by_head, 0, "", "PCSa", "", "First construction stage of the point", 0, 0, 0, 127, 1},
    {"sect__fe._pPCSe", "", detail_bit, point(code::to_stage), stress_points_marked, 0, by_head, 0, "", "PCSe", "", "Last construction stage of the point", 0, 0, 0, 127, 1},
    {"sect__fe._pPTNr", "", detail_bit, point(code::group_position), stress_points_marked, 0, by_head, 0, "", "PTNr", "", "Index of the point in its element group", 0, 0, 0, 127, 1},
    {"sect__fe._pPType", "", detail_bit, point(code::kind), stress_points_marked, 0, by_head, 0, "", "PType", "", "Kind of the point", 0, 0, 0, 127, 1},
    {"sect__fe._pPY", "", detail_bit, point(code::start_y), stress_points_marked, 0, by_head, 0, "", "Y", "", "y coordinate of point", 1011, 2, 0, 127, 1},
    {"sect__fe._pPZ", "", detail_bit, point(code::start_z), stress_points_marked, 0, by_head, 0, "", "Z", "", "z coordinate of point", 1011, 3, 0, 127, 1},
    {"sect__fe._pPTemp", "", detail_bit, point(code::temperature), stress_points_marked, 0, by_head, 0, "", "T", "", "Temperature", 1215, 0, 0, 127, 1},
    // Stress points without a material: bearings, surveying and tendon points.
    {"sect__co._e_inr", "", detail_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 127, 1},
    {"sect__co._pPIntId", "", detail_bit, point(code::running_number), stress_points_without_material, 0, by_head, 0, "", "PIntId", "", "Running number of the point", 0, 0, 0, 127, 1},
    {"sect__co._pPSubId", "", detail_bit, point(code::sub_id), stress_points_without_material, 0, by_head, 0, "", "PSubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect__co._pPCSa", "", detail_bit, point(code::from_stage), stress_points_without_material, 0, by_head, 0, "", "PCSa", "", "First construction stage of the point", 0, 0, 0, 127, 1},
    {"sect__co._pPCSe", "", detail_bit, point(code::to_stage), stress_points_without_material, 0, by_head, 0, "", "PCSe", "", "Last construction stage of the point", 0, 0, 0, 127, 1},
    {"sect__co._pPTNr", "", detail_bit, point(code::group_position), stress_points_without_material, 0, by_head, 0, "", "PTNr", "", "Index of the point in its element group", 0, 0, 0, 127, 1},
    {"sect__co._pPType", "", detail_bit, point(code::kind), stress_points_without_material, 0, by_head, 0, "", "PType", "", "Kind of the point", 0, 0, 0, 127, 1},
    {"sect__co._pPrpLit", "", detail_bit, member(code::property_text), stress_points_without_material, 0, by_head, 0, "", "Property", "", "Property of the element", -22, 0, 0, 127, 24},
    {"sect__co._pPY", "", detail_bit, point(code::start_y), stress_points_without_material, 0, by_head, 0, "", "Y", "", "y coordinate of point", 1011, 2, 0, 127, 1},
    {"sect__co._pPZ", "", detail_bit, point(code::start_z), stress_points_without_material, 0, by_head, 0, "", "Z", "", "z coordinate of point", 1011, 3, 0, 127, 1},
    // Polygon points, each point of a polygon with the values of its polygon beside it.
    {"sect__pt._e_inr", "", detail_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 127, 1},
    {"sect__pt._pPIntId", "", detail_bit, point(code::running_number), 0, 0, by_head, 0, "", "PIntId", "", "Running number of the point", 0, 0, 0, 127, 1},
    {"sect__pt._pPSubId", "", detail_bit, point(code::sub_id), 0, 0, by_head, 0, "", "PSubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect__pt._pPMat", "", detail_bit, point(code::material), 0, 0, by_head, 0, "", "PMat", "", "Material number of the point", 0, 0, 0, 127, 1},
    {"sect__pt._pPCSa", "", detail_bit, point(code::from_stage), 0, 0, by_head, 0, "", "PCSa", "", "First construction stage of the point", 0, 0, 0, 127, 1},
    {"sect__pt._pPCSe", "", detail_bit, point(code::to_stage), 0, 0, by_head, 0, "", "PCSe", "", "Last construction stage of the point", 0, 0, 0, 127, 1},
    {"sect__pt._pPTNr", "", detail_bit, point(code::group_position), 0, 0, by_head, 0, "", "PTNr", "", "Index of the point in its element group", 0, 0, 0, 127, 1},
    {"sect__pt._pPType", "", detail_bit, point(code::kind), 0, 0, by_head, 0, "", "PType", "", "Kind of the point", 0, 0, 0, 127, 1},
    {"sect__pt._pPrpLit", "", detail_bit, member(code::property_text), 0, 0, by_head, 0, "", "Property", "", "Property of the element", -22, 0, 0, 127, 24},
    {"sect__pt._pIntId", "", detail_bit, member(code::running_number), 0, 0, by_head, 0, "", "IntId", "", "Running number of the element", 0, 0, 0, 127, 1},
    {"sect__pt._pSubId", "", detail_bit, member(code::sub_id), 0, 0, by_head, 0, "", "SubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect__pt._pMat", "", detail_bit, member(code::material), 0, 0, by_head, 0, "", "Mat", "", "Material number", 0, 0, 0, 127, 1},
    {"sect__pt._pECSa", "", detail_bit, member(code::from_stage), 0, 0, by_head, 0, "", "CSa", "", "First construction stage", 0, 0, 0, 127, 1},
    {"sect__pt._pECSe", "", detail_bit, member(code::to_stage), 0, 0, by_head, 0, "", "CSe", "", "Last construction stage", 0, 0, 0, 127, 1},
    {"sect__pt._pTNr", "", detail_bit, member(code::group_position), 0, 0, by_head, 0, "", "TNr", "", "Position of the element group", 0, 0, 0, 127, 1},
    {"sect__pt._pType", "", detail_bit, member(code::kind), 0, 0, by_head, 0, "", "Type", "", "Kind of the element", 0, 0, 0, 127, 1},
    {"sect__pt._pPY", "", detail_bit, point(code::start_y), 0, 0, by_head, 0, "", "Y", "", "y coordinate of point", 1011, 2, 0, 127, 1},
    {"sect__pt._pPZ", "", detail_bit, point(code::start_z), 0, 0, by_head, 0, "", "Z", "", "z coordinate of point", 1011, 3, 0, 127, 1},
    {"sect__pt._pPTemp", "", detail_bit, point(code::temperature), 0, 0, by_head, 0, "", "T", "", "Temperature", 1215, 0, 0, 127, 1},
    {"sect__pt._pPExp", "", detail_bit, point(code::edge_values), 0, 0, by_head, 0, "", "Exp", "", "Exp value of the edge to the next point", -3, 0, 0, 127, 1},
    {"sect__pt._pPLength", "", detail_bit, point(code::length), 0, 0, by_head, 0, "", "L", "", "Length of the edge to the next point", 1011, 0, 0, 127, 1},
    {"sect__pt._poMat", "", detail_bit, member(code::material), 0, 0, by_head, 0, "", "Mat", "", "Material number of the polygon", 0, 0, 0, 127, 1},
    {"sect__pt._poTNr", "", detail_bit, member(code::group_position), 0, 0, by_head, 0, "", "TNr", "", "Position of the polygon", 0, 0, 0, 127, 1},
    {"sect__pt._poType", "", detail_bit, member(code::kind), 0, 0, by_head, 0, "", "Type", "", "Kind of the polygon", 0, 0, 0, 127, 1},
    {"sect__pt._poECSa", "", detail_bit, member(code::from_stage), 0, 0, by_head, 0, "", "CSa", "", "First construction stage of the polygon", 0, 0, 0, 127, 1},
    {"sect__pt._poECSe", "", detail_bit, member(code::to_stage), 0, 0, by_head, 0, "", "CSe", "", "Last construction stage of the polygon", 0, 0, 0, 127, 1},
    // Polygon points that carry a radius.
    {"sect__tp._e_inr", "", detail_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 127, 1},
    {"sect__tp._pPIntId", "", detail_bit, point(code::running_number), 0, 0, by_head, 0, "", "PIntId", "", "Running number of the point", 0, 0, 0, 127, 1},
    {"sect__tp._pPSubId", "", detail_bit, point(code::sub_id), 0, 0, by_head, 0, "", "PSubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect__tp._pPMat", "", detail_bit, point(code::material), 0, 0, by_head, 0, "", "PMat", "", "Material number of the point", 0, 0, 0, 127, 1},
    {"sect__tp._pPCSa", "", detail_bit, point(code::from_stage), 0, 0, by_head, 0, "", "PCSa", "", "First construction stage of the point", 0, 0, 0, 127, 1},
    {"sect__tp._pPCSe", "", detail_bit, point(code::to_stage), 0, 0, by_head, 0, "", "PCSe", "", "Last construction stage of the point", 0, 0, 0, 127, 1},
    {"sect__tp._pPTNr", "", detail_bit, point(code::group_position), 0, 0, by_head, 0, "", "PTNr", "", "Index of the point in its element group", 0, 0, 0, 127, 1},
    {"sect__tp._pPType", "", detail_bit, point(code::kind), 0, 0, by_head, 0, "", "PType", "", "Kind of the point", 0, 0, 0, 127, 1},
    {"sect__tp._pPrpLit", "", detail_bit, member(code::property_text), 0, 0, by_head, 0, "", "Property", "", "Property of the element", -22, 0, 0, 127, 24},
    {"sect__tp._pIntId", "", detail_bit, member(code::running_number), 0, 0, by_head, 0, "", "IntId", "", "Running number of the element", 0, 0, 0, 127, 1},
    {"sect__tp._pSubId", "", detail_bit, member(code::sub_id), 0, 0, by_head, 0, "", "SubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect__tp._pMat", "", detail_bit, member(code::material), 0, 0, by_head, 0, "", "Mat", "", "Material number", 0, 0, 0, 127, 1},
    {"sect__tp._pECSa", "", detail_bit, member(code::from_stage), 0, 0, by_head, 0, "", "CSa", "", "First construction stage", 0, 0, 0, 127, 1},
    {"sect__tp._pECSe", "", detail_bit, member(code::to_stage), 0, 0, by_head, 0, "", "CSe", "", "Last construction stage", 0, 0, 0, 127, 1},
    {"sect__tp._pTNr", "", detail_bit, member(code::group_position), 0, 0, by_head, 0, "", "TNr", "", "Position of the element group", 0, 0, 0, 127, 1},
    {"sect__tp._pType", "", detail_bit, member(code::kind), 0, 0, by_head, 0, "", "Type", "", "Kind of the element", 0, 0, 0, 127, 1},
    {"sect__tp._pPY", "", detail_bit, point(code::start_y), 0, 0, by_head, 0, "", "Y", "", "y coordinate of point", 1011, 2, 0, 127, 1},
    {"sect__tp._pPZ", "", detail_bit, point(code::start_z), 0, 0, by_head, 0, "", "Z", "", "z coordinate of point", 1011, 3, 0, 127, 1},
    {"sect__tp._pPR", "", detail_bit, point(code::radius), 0, 0, by_head, 0, "", "R", "", "Radius at the point", 1011, 0, 0, 127, 1},
    {"sect__tp._pPExp", "", detail_bit, point(code::edge_values), 0, 0, by_head, 0, "", "Exp", "", "Exp value of the edge to the next point", -3, 0, 0, 127, 1},
    // Named polygon points.
    {"sect__gn._e_inr", "", detail_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 127, 1},
    {"sect__gn._pPIntId", "", detail_bit, point(code::running_number), 0, 0, by_head, 0, "", "PIntId", "", "Running number of the point", 0, 0, 0, 127, 1},
    {"sect__gn._pPSubId", "", detail_bit, point(code::sub_id), 0, 0, by_head, 0, "", "PSubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect__gn._pPMat", "", detail_bit, point(code::material), 0, 0, by_head, 0, "", "PMat", "", "Material number of the point", 0, 0, 0, 127, 1},
    {"sect__gn._pPCSa", "", detail_bit, point(code::from_stage), 0, 0, by_head, 0, "", "PCSa", "", "First construction stage of the point", 0, 0, 0, 127, 1},
    {"sect__gn._pPCSe", "", detail_bit, point(code::to_stage), 0, 0, by_head, 0, "", "PCSe", "", "Last construction stage of the point", 0, 0, 0, 127, 1},
    {"sect__gn._pPType", "", detail_bit, point(code::kind), 0, 0, by_head, 0, "", "PType", "", "Kind of the point", 0, 0, 0, 127, 1},
    {"sect__gn._pPrpLit", "", detail_bit, member(code::property_text), 0, 0, by_head, 0, "", "Property", "", "Property of the element", -22, 0, 0, 127, 24},
    {"sect__gn._pIntId", "", detail_bit, member(code::running_number), 0, 0, by_head, 0, "", "IntId", "", "Running number of the element", 0, 0, 0, 127, 1},
    {"sect__gn._pSubId", "", detail_bit, member(code::sub_id), 0, 0, by_head, 0, "", "SubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect__gn._pMat", "", detail_bit, member(code::material), 0, 0, by_head, 0, "", "Mat", "", "Material number", 0, 0, 0, 127, 1},
    {"sect__gn._pECSa", "", detail_bit, member(code::from_stage), 0, 0, by_head, 0, "", "CSa", "", "First construction stage", 0, 0, 0, 127, 1},
    {"sect__gn._pECSe", "", detail_bit, member(code::to_stage), 0, 0, by_head, 0, "", "CSe", "", "Last construction stage", 0, 0, 0, 127, 1},
    {"sect__gn._pTNr", "", detail_bit, member(code::group_position), 0, 0, by_head, 0, "", "TNr", "", "Position of the element group", 0, 0, 0, 127, 1},
    {"sect__gn._pType", "", detail_bit, member(code::kind), 0, 0, by_head, 0, "", "Type", "", "Kind of the element", 0, 0, 0, 127, 1},
    {"sect__gn._pPY", "", detail_bit, point(code::start_y), 0, 0, by_head, 0, "", "Y", "", "y coordinate of point", 1011, 2, 0, 127, 1},
    {"sect__gn._pPZ", "", detail_bit, point(code::start_z), 0, 0, by_head, 0, "", "Z", "", "z coordinate of point", 1011, 3, 0, 127, 1},
    {"sect__gn._pPTemp", "", detail_bit, point(code::temperature), 0, 0, by_head, 0, "", "T", "", "Temperature", 1215, 0, 0, 127, 1},
    {"sect__gn._pPToPoint", "", detail_bit, point(code::named_point_before), 0, 0, by_head, 0, "", "ToPoint", "", "Name of the named point before an unnamed one", -22, 0, 0, 127, 1},
    // Polygon points with the length of their edge.
    {"sect__fp._e_inr", "", detail_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 127, 1},
    {"sect__fp._pPIntId", "", detail_bit, point(code::running_number), 0, 0, by_head, 0, "", "PIntId", "", "Running number of the point", 0, 0, 0, 127, 1},
    {"sect__fp._pPSubId", "", detail_bit, point(code::sub_id), 0, 0, by_head, 0, "", "PSubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect__fp._pPMat", "", detail_bit, point(code::material), 0, 0, by_head, 0, "", "PMat", "", "Material number of the point", 0, 0, 0, 127, 1},
    {"sect__fp._pPCSa", "", detail_bit, point(code::from_stage), 0, 0, by_head, 0, "", "PCSa", "", "First construction stage of the point", 0, 0, 0, 127, 1},
    {"sect__fp._pPCSe", "", detail_bit, point(code::to_stage), 0, 0, by_head, 0, "", "PCSe", "", "Last construction stage of the point", 0, 0, 0, 127, 1},
    {"sect__fp._pPTNr", "", detail_bit, point(code::group_position), 0, 0, by_head, 0, "", "PTNr", "", "Index of the point in its element group", 0, 0, 0, 127, 1},
    {"sect__fp._pPType", "", detail_bit, point(code::kind), 0, 0, by_head, 0, "", "PType", "", "Kind of the point", 0, 0, 0, 127, 1},
    {"sect__fp._pPrpLit", "", detail_bit, member(code::property_text), 0, 0, by_head, 0, "", "Property", "", "Property of the element", -22, 0, 0, 127, 24},
    {"sect__fp._pIntId", "", detail_bit, member(code::running_number), 0, 0, by_head, 0, "", "IntId", "", "Running number of the element", 0, 0, 0, 127, 1},
    {"sect__fp._pSubId", "", detail_bit, member(code::sub_id), 0, 0, by_head, 0, "", "SubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect__fp._pMat", "", detail_bit, member(code::material), 0, 0, by_head, 0, "", "Mat", "", "Material number", 0, 0, 0, 127, 1},
    {"sect__fp._pECSa", "", detail_bit, member(code::from_stage), 0, 0, by_head, 0, "", "CSa", "", "First construction stage", 0, 0, 0, 127, 1},
    {"sect__fp._pECSe", "", detail_bit, member(code::to_stage), 0, 0, by_head, 0, "", "CSe", "", "Last construction stage", 0, 0, 0, 127, 1},
    {"sect__fp._pTNr", "", detail_bit, member(code::group_position), 0, 0, by_head, 0, "", "TNr", "", "Position of the element group", 0, 0, 0, 127, 1},
    {"sect__fp._pType", "", detail_bit, member(code::kind), 0, 0, by_head, 0, "", "Type", "", "Kind of the element", 0, 0, 0, 127, 1},
    {"sect__fp._pPY", "", detail_bit, point(code::start_y), 0, 0, by_head, 0, "", "Y", "", "y coordinate of point", 1011, 2, 0, 127, 1},
    {"sect__fp._pPZ", "", detail_bit, point(code::start_z), 0, 0, by_head, 0, "", "Z", "", "z coordinate of point", 1011, 3, 0, 127, 1},
    {"sect__fp._pPExp", "", detail_bit, point(code::edge_values), 0, 0, by_head, 0, "", "Exp", "", "Exp value of the edge to the next point", -3, 0, 0, 127, 1},
    {"sect__fp._pPLength", "", detail_bit, point(code::length), 0, 0, by_head, 0, "", "L", "", "Length of the edge to the next point", 1011, 0, 0, 127, 1},
    {"sect__fp._pPTemp", "", detail_bit, point(code::temperature), 0, 0, by_head, 0, "", "T", "", "Temperature", 1215, 0, 0, 127, 1},
    // Circles.
    {"sect_cir._e_inr", "", detail_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 127, 1},
    {"sect_cir._pIntId", "", detail_bit, member(code::running_number), 0, 0, by_head, 0, "", "IntId", "", "Running number of the element", 0, 0, 0, 127, 1},
    {"sect_cir._pSubId", "", detail_bit, member(code::sub_id), 0, 0, by_head, 0, "", "SubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect_cir._pMat", "", detail_bit, member(code::material), 0, 0, by_head, 0, "", "Mat", "", "Material number", 0, 0, 0, 127, 1},
    {"sect_cir._pECSa", "", detail_bit, member(code::from_stage), 0, 0, by_head, 0, "", "CSa", "", "First construction stage", 0, 0, 0, 127, 1},
    {"sect_cir._pECSe", "", detail_bit, member(code::to_stage), 0, 0, by_head, 0, "", "CSe", "", "Last construction stage", 0, 0, 0, 127, 1},
    {"sect_cir._pTNr", "", detail_bit, member(code::group_position), 0, 0, by_head, 0, "", "TNr", "", "Position of the element group", 0, 0, 0, 127, 1},
    {"sect_cir._pType", "", detail_bit, member(code::kind), 0, 0, by_head, 0, "", "Type", "", "Kind of the element", 0, 0, 0, 127, 1},
    {"sect_cir._pRadius", "", detail_bit, member(code::radius), 0, 0, by_head, 0, "", "R", "", "Radius", 1011, 0, 0, 127, 1},
    {"sect_cir._pY", "", detail_bit, member(code::middle_y), 0, 0, by_head, 0, "", "Y", "", "y coordinate of point", 1011, 2, 0, 127, 1},
    {"sect_cir._pZ", "", detail_bit, member(code::middle_z), 0, 0, by_head, 0, "", "Z", "", "z coordinate of point", 1011, 3, 0, 127, 1},
    // Panels.
    {"sect_pan._e_inr", "", detail_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 127, 1},
    {"sect_pan._pIntId", "", detail_bit, member(code::running_number), 0, 0, by_head, 0, "", "IntId", "", "Running number of the element", 0, 0, 0, 127, 1},
    {"sect_pan._pSubId", "", detail_bit, member(code::sub_id), 0, 0, by_head, 0, "", "SubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect_pan._pMat", "", detail_bit, member(code::material), 0, 0, by_head, 0, "", "Mat", "", "Material number", 0, 0, 0, 127, 1},
    {"sect_pan._pECSa", "", detail_bit, member(code::from_stage), 0, 0, by_head, 0, "", "CSa", "", "First construction stage", 0, 0, 0, 127, 1},
    {"sect_pan._pECSe", "", detail_bit, member(code::to_stage), 0, 0, by_head, 0, "", "CSe", "", "Last construction stage", 0, 0, 0, 127, 1},
    {"sect_pan._pTNr", "", detail_bit, member(code::group_position), 0, 0, by_head, 0, "", "TNr", "", "Position of the element group", 0, 0, 0, 127, 1},
    {"sect_pan._pType", "", detail_bit, member(code::kind), 0, 0, by_head, 0, "", "Type", "", "Kind of the element", 0, 0, 0, 127, 1},
    {"sect_pan._pYa", "", detail_bit, member(code::start_y), 0, 0, by_head, 0, "", "Ya", "", "y coordinate of the start", 1011, 2, 0, 127, 1},
    {"sect_pan._pZa", "", detail_bit, member(code::start_z), 0, 0, by_head, 0, "", "Za", "", "z coordinate of the start", 1011, 3, 0, 127, 1},
    {"sect_pan._pYe", "", detail_bit, member(code::end_y), 0, 0, by_head, 0, "", "Ye", "", "y coordinate of the end", 1011, 2, 0, 127, 1},
    {"sect_pan._pZe", "", detail_bit, member(code::end_z), 0, 0, by_head, 0, "", "Ze", "", "z coordinate of the end", 1011, 3, 0, 127, 1},
    {"sect_pan._pLength", "", detail_bit, member(code::length), 0, 0, by_head, 0, "", "L", "", "Length", 1011, 0, 0, 127, 1},
    {"sect_pan._pThick", "", detail_bit, member(code::thickness), 0, 0, by_head, 0, "", "t", "", "Thickness", 1011, 0, 0, 127, 1},
    {"sect_pan._pFixA", "", detail_bit, member(code::panel_start), 0, 0, by_head, 0, "", "FixA", "", "Fixing at the start", -3, 0, 0, 127, 1},
    {"sect_pan._pFixB", "", detail_bit, member(code::panel_end), 0, 0, by_head, 0, "", "FixB", "", "Fixing at the end", -3, 0, 0, 127, 1},
    {"sect_pan._pPrpLit", "", detail_bit, member(code::property_text), 0, 0, by_head, 0, "", "Property", "", "Property of the element", -22, 0, 0, 127, 24},
    // Welds.
    {"sect_wel._e_inr", "", detail_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 127, 1},
    {"sect_wel._pIntId", "", detail_bit, member(code::running_number), 0, 0, by_head, 0, "", "IntId", "", "Running number of the element", 0, 0, 0, 127, 1},
    {"sect_wel._pSubId", "", detail_bit, member(code::sub_id), 0, 0, by_head, 0, "", "SubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect_wel._pMat", "", detail_bit, member(code::material), 0, 0, by_head, 0, "", "Mat", "", "Material number", 0, 0, 0, 127, 1},
    {"sect_wel._pECSa", "", detail_bit, member(code::from_stage), 0, 0, by_head, 0, "", "CSa", "", "First construction stage", 0, 0, 0, 127, 1},
    {"sect_wel._pECSe", "", detail_bit, member(code::to_stage), 0, 0, by_head, 0, "", "CSe", "", "Last construction stage", 0, 0, 0, 127, 1},
    {"sect_wel._pTNr", "", detail_bit, member(code::group_position), 0, 0, by_head, 0, "", "TNr", "", "Position of the element group", 0, 0, 0, 127, 1},
    {"sect_wel._pType", "", detail_bit, member(code::kind), 0, 0, by_head, 0, "", "Type", "", "Kind of the element", 0, 0, 0, 127, 1},
    {"sect_wel._pYa", "", detail_bit, member(code::start_y), 0, 0, by_head, 0, "", "Ya", "", "y coordinate of the start", 1011, 2, 0, 127, 1},
    {"sect_wel._pZa", "", detail_bit, member(code::start_z), 0, 0, by_head, 0, "", "Za", "", "z coordinate of the start", 1011, 3, 0, 127, 1},
    {"sect_wel._pYe", "", detail_bit, member(code::end_y), 0, 0, by_head, 0, "", "Ye", "", "y coordinate of the end", 1011, 2, 0, 127, 1},
    {"sect_wel._pZe", "", detail_bit, member(code::end_z), 0, 0, by_head, 0, "", "Ze", "", "z coordinate of the end", 1011, 3, 0, 127, 1},
    {"sect_wel._pLength", "", detail_bit, member(code::length), 0, 0, by_head, 0, "", "L", "", "Length", 1011, 0, 0, 127, 1},
    {"sect_wel._pThick", "", detail_bit, member(code::thickness), 0, 0, by_head, 0, "", "t", "", "Thickness", 1011, 0, 0, 127, 1},
    // Cut points, each point of a cut line.
    {"sect_cpt._e_inr", "", detail_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 127, 1},
    {"sect_cpt._pPIntId", "", detail_bit, point(code::running_number), 0, 0, by_head, 0, "", "PIntId", "", "Running number of the point", 0, 0, 0, 127, 1},
    {"sect_cpt._pPSubId", "", detail_bit, point(code::sub_id), 0, 0, by_head, 0, "", "PSubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect_cpt._pPMatR", "", detail_bit, point(code::second_material), 0, 0, by_head, 0, "", "PMatR", "", "Reinforcement material number of the point", 0, 0, 0, 127, 1},
    {"sect_cpt._pPMat", "", detail_bit, point(code::material), 0, 0, by_head, 0, "", "PMat", "", "Material number of the point", 0, 0, 0, 127, 1},
    {"sect_cpt._pPCSa", "", detail_bit, point(code::from_stage), 0, 0, by_head, 0, "", "PCSa", "", "First construction stage of the point", 0, 0, 0, 127, 1},
    {"sect_cpt._pPCSe", "", detail_bit, point(code::to_stage), 0, 0, by_head, 0, "", "PCSe", "", "Last construction stage of the point", 0, 0, 0, 127, 1},
    {"sect_cpt._pPTNr", "", detail_bit, point(code::group_position), 0, 0, by_head, 0, "", "PTNr", "", "Index of the point in its element group", 0, 0, 0, 127, 1},
    {"sect_cpt._pPType", "", detail_bit, point(code::kind), 0, 0, by_head, 0, "", "PType", "", "Kind of the point", 0, 0, 0, 127, 1},
    {"sect_cpt._pPY", "", detail_bit, point(code::start_y), 0, 0, by_head, 0, "", "Y", "", "y coordinate of point", 1011, 2, 0, 127, 1},
    {"sect_cpt._pPZ", "", detail_bit, point(code::start_z), 0, 0, by_head, 0, "", "Z", "", "z coordinate of point", 1011, 3, 0, 127, 1},
    // Cuts.
    {"sect_cut._e_inr", "", detail_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 127, 1},
    {"sect_cut._pIntId", "", detail_bit, member(code::running_number), 0, 0, by_head, 0, "", "IntId", "", "Running number of the element", 0, 0, 0, 127, 1},
    {"sect_cut._pSubId", "", detail_bit, member(code::sub_id), 0, 0, by_head, 0, "", "SubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect_cut._pMatR", "", detail_bit, member(code::second_material), 0, 0, by_head, 0, "", "MatR", "", "Reinforcement material number", 0, 0, 0, 127, 1},
    {"sect_cut._pMat", "", detail_bit, member(code::material), 0, 0, by_head, 0, "", "Mat", "", "Material number", 0, 0, 0, 127, 1},
    {"sect_cut._pECSa", "", detail_bit, member(code::from_stage), 0, 0, by_head, 0, "", "CSa", "", "First construction stage", 0, 0, 0, 127, 1},
    {"sect_cut._pECSe", "", detail_bit, member(code::to_stage), 0, 0, by_head, 0, "", "CSe", "", "Last construction stage", 0, 0, 0, 127, 1},
    {"sect_cut._pTNr", "", detail_bit, member(code::group_position), 0, 0, by_head, 0, "", "TNr", "", "Position of the element group", 0, 0, 0, 127, 1},
    {"sect_cut._pType", "", detail_bit, member(code::kind), 0, 0, by_head, 0, "", "Type", "", "Kind of the element", 0, 0, 0, 127, 1},
    {"sect_cut._pRang", "", detail_bit, member(code::layer), 0, 0, by_head, 0, "", "Layer", "", "Reinforcement layer", 0, 0, 0, 127, 1},
    {"sect_cut._pYa", "", detail_bit, member(code::start_y), 0, 0, by_head, 0, "", "Ya", "", "y coordinate of the start", 1011, 2, 0, 127, 1},
    {"sect_cut._pZa", "", detail_bit, member(code::start_z), 0, 0, by_head, 0, "", "Za", "", "z coordinate of the start", 1011, 3, 0, 127, 1},
    {"sect_cut._pYe", "", detail_bit, member(code::end_y), 0, 0, by_head, 0, "", "Ye", "", "y coordinate of the end", 1011, 2, 0, 127, 1},
    {"sect_cut._pZe", "", detail_bit, member(code::end_z), 0, 0, by_head, 0, "", "Ze", "", "z coordinate of the end", 1011, 3, 0, 127, 1},
    // Coupling polygons, in two heads that tell them apart by the sign of their flags word.
    {"sect__ca._e_inr", "", detail_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 127, 1},
    {"sect__ca._pIntId", "", detail_bit, member(code::running_number), 0, 0, by_head, 0, "", "IntId", "", "Running number of the element", 0, 0, 0, 127, 1},
    {"sect__ca._pSubId", "", detail_bit, member(code::sub_id), 0, 0, by_head, 0, "", "SubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect__ca._pMat", "", detail_bit, member(code::material), 0, 0, by_head, 0, "", "Mat", "", "Material number", 0, 0, 0, 127, 1},
    {"sect__ca._pECSa", "", detail_bit, member(code::from_stage), 0, 0, by_head, 0, "", "CSa", "", "First construction stage", 0, 0, 0, 127, 1},
    {"sect__ca._pECSe", "", detail_bit, member(code::to_stage), 0, 0, by_head, 0, "", "CSe", "", "Last construction stage", 0, 0, 0, 127, 1},
    {"sect__ca._pTNr", "", detail_bit, member(code::group_position), 0, 0, by_head, 0, "", "TNr", "", "Position of the element group", 0, 0, 0, 127, 1},
    {"sect__ca._pType", "", detail_bit, member(code::kind), 0, 0, by_head, 0, "", "Type", "", "Kind of the element", 0, 0, 0, 127, 1},
    {"sect__ak._e_inr", "", detail_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 127, 1},
    {"sect__ak._pIntId", "", detail_bit, member(code::running_number), 0, 0, by_head, 0, "", "IntId", "", "Running number of the element", 0, 0, 0, 127, 1},
    {"sect__ak._pSubId", "", detail_bit, member(code::sub_id), 0, 0, by_head, 0, "", "SubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect__ak._pMat", "", detail_bit, member(code::material), 0, 0, by_head, 0, "", "Mat", "", "Material number", 0, 0, 0, 127, 1},
    {"sect__ak._pECSa", "", detail_bit, member(code::from_stage), 0, 0, by_head, 0, "", "CSa", "", "First construction stage", 0, 0, 0, 127, 1},
    {"sect__ak._pECSe", "", detail_bit, member(code::to_stage), 0, 0, by_head, 0, "", "CSe", "", "Last construction stage", 0, 0, 0, 127, 1},
    {"sect__ak._pType", "", detail_bit, member(code::kind), 0, 0, by_head, 0, "", "Type", "", "Kind of the element", 0, 0, 0, 127, 1},
    // Area polygons.
    {"sect_apl._e_inr", "", detail_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 127, 1},
    {"sect_apl._pIntId", "", detail_bit, member(code::running_number), 0, 0, by_head, 0, "", "IntId", "", "Running number of the element", 0, 0, 0, 127, 1},
    {"sect_apl._pSubId", "", detail_bit, member(code::sub_id), 0, 0, by_head, 0, "", "SubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect_apl._pMat", "", detail_bit, member(code::material), 0, 0, by_head, 0, "", "Mat", "", "Material number", 0, 0, 0, 127, 1},
    {"sect_apl._pECSa", "", detail_bit, member(code::from_stage), 0, 0, by_head, 0, "", "CSa", "", "First construction stage", 0, 0, 0, 127, 1},
    {"sect_apl._pECSe", "", detail_bit, member(code::to_stage), 0, 0, by_head, 0, "", "CSe", "", "Last construction stage", 0, 0, 0, 127, 1},
    {"sect_apl._pTNr", "", detail_bit, member(code::group_position), 0, 0, by_head, 0, "", "TNr", "", "Position of the element group", 0, 0, 0, 127, 1},
    {"sect_apl._pType", "", detail_bit, member(code::kind), 0, 0, by_head, 0, "", "Type", "", "Kind of the element", 0, 0, 0, 127, 1},
    // Non-effective parts.
    {"sect_ner._e_inr", "", detail_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 127, 1},
    {"sect_ner._pIntId", "", detail_bit, member(code::running_number), 0, 0, by_head, 0, "", "IntId", "", "Running number of the element", 0, 0, 0, 127, 1},
    {"sect_ner._pSubId", "", detail_bit, member(code::sub_id), 0, 0, by_head, 0, "", "SubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect_ner._pMat", "", detail_bit, member(code::material), 0, 0, by_head, 0, "", "Mat", "", "Material number", 0, 0, 0, 127, 1},
    {"sect_ner._pECSa", "", detail_bit, member(code::from_stage), 0, 0, by_head, 0, "", "CSa", "", "First construction stage", 0, 0, 0, 127, 1},
    {"sect_ner._pECSe", "", detail_bit, member(code::to_stage), 0, 0, by_head, 0, "", "CSe", "", "Last construction stage", 0, 0, 0, 127, 1},
    {"sect_ner._pTNr", "", detail_bit, member(code::group_position), 0, 0, by_head, 0, "", "TNr", "", "Position of the element group", 0, 0, 0, 127, 1},
    {"sect_ner._pType", "", detail_bit, member(code::kind), 0, 0, by_head, 0, "", "Type", "", "Kind of the element", 0, 0, 0, 127, 1},
    {"sect_ner._pProp", "", detail_bit, member(code::flags), 0, 0, by_head, 0, "", "Prop", "", "Flags of the element", 0, 0, 0, 127, 1},
    {"sect_ner._pPrpLit", "", detail_bit, member(code::property_text), 0, 0, by_head, 0, "", "Property", "", "Property of the element", -22, 0, 0, 127, 24},
    // Point reinforcement.
    {"sect_prf._e_inr", "", detail_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 127, 1},
    {"sect_prf._pPIntId", "", detail_bit, point(code::running_number), 0, 0, by_head, 0, "", "PIntId", "", "Running number of the point", 0, 0, 0, 127, 1},
    {"sect_prf._pPSubId", "", detail_bit, point(code::sub_id), 0, 0, by_head, 0, "", "PSubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect_prf._pPMat", "", detail_bit, point(code::material), 0, 0, by_head, 0, "", "PMat", "", "Material number of the point", 0, 0, 0, 127, 1},
    {"sect_prf._pPCSa", "", detail_bit, point(code::from_stage), 0, 0, by_head, 0, "", "PCSa", "", "First construction stage of the point", 0, 0, 0, 127, 1},
    {"sect_prf._pPCSe", "", detail_bit, point(code::to_stage), 0, 0, by_head, 0, "", "PCSe", "", "Last construction stage of the point", 0, 0, 0, 127, 1},
    {"sect_prf._pPTNr", "", detail_bit, point(code::group_position), 0, 0, by_head, 0, "", "PTNr", "", "Index of the point in its element group", 0, 0, 0, 127, 1},
    {"sect_prf._pPType", "", detail_bit, point(code::kind), 0, 0, by_head, 0, "", "PType", "", "Kind of the point", 0, 0, 0, 127, 1},
    {"sect_prf._pRang", "", detail_bit, member(code::layer), 0, 0, by_head, 0, "", "Layer", "", "Reinforcement layer", 0, 0, 0, 127, 1},
    {"sect_prf._pRangTyp", "", detail_bit, member(code::layer_kind_text), 0, 0, by_head, 0, "", "Layer type", "", "Layer type of reinforcement", -22, 0, 0, 127, 24},
    {"sect_prf._pRangDef", "", detail_bit, member(code::layer_text), 0, 0, by_head, 0, "", "Layer", "", "Reinforcement layer and its name", -22, 0, 0, 127, 24},
    {"sect_prf._pDefBew", "", detail_bit, member(code::bar_definition), 0, 0, by_head, 0, "", "Def", "", "Reinforcement definition", -3, 0, 0, 127, 1},
    {"sect_prf._pFacBew", "", detail_bit, member(code::bar_factor), 0, 0, by_head, 0, "", "Fac", "", "Reinforcement factor", -2, 0, 0, 127, 1},
    {"sect_prf._pMaxBew", "", detail_bit, member(code::share_of_upper_area), 0, 0, by_head, 0, "", "AsMax", "", "Share of the layer's upper area", 1020, 0, 0, 127, 1},
    {"sect_prf._pMinBew", "", detail_bit, member(code::minimum_area), 0, 0, by_head, 0, "", "AsMin", "", "Minimum reinforcement area", 1020, 0, 0, 127, 1},
    {"sect_prf._pAddBew", "", detail_bit, member(code::extra_area), 0, 0, by_head, 0, "", "AsAdd", "", "Extra reinforcement area", 1020, 0, 0, 127, 1},
    {"sect_prf._pSeqBew", "", detail_bit, member(code::sequential_area), 0, 0, by_head, 0, "", "AsSeq", "", "Sequential reinforcement area", 1020, 0, 0, 127, 1},
    {"sect_prf._pDBew", "", detail_bit, member(code::diameter), 0, 0, by_head, 0, "", "D", "", "Bar diameter", 1023, 0, 0, 127, 1},
    {"sect_prf._pArefBew", "", detail_bit, member(code::share_of_layer), 0, 0, by_head, 0, "", "As/Al", "", "Share of the layer's area", -3, 0, 0, 127, 1},
    {"sect_prf._pTors", "", detail_bit, member(code::shear_text), 0, 0, by_head, 0, "", "Tors", "", "Share in shear and torsion", -22, 0, 0, 127, 8},
    {"sect_prf._pPY", "", detail_bit, point(code::start_y), 0, 0, by_head, 0, "", "Y", "", "y coordinate of point", 1011, 2, 0, 127, 1},
    {"sect_prf._pPZ", "", detail_bit, point(code::start_z), 0, 0, by_head, 0, "", "Z", "", "z coordinate of point", 1011, 3, 0, 127, 1},
    {"sect_prf._pPTemp", "", detail_bit, point(code::temperature), 0, 0, by_head, 0, "", "T", "", "Temperature", 1215, 0, 0, 127, 1},
    // Line reinforcement.
    {"sect_lrf._e_inr", "", detail_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 127, 1},
    {"sect_lrf._pIntId", "", detail_bit, member(code::running_number), 0, 0, by_head, 0, "", "IntId", "", "Running number of the element", 0, 0, 0, 127, 1},
    {"sect_lrf._pSubId", "", detail_bit, member(code::sub_id), 0, 0, by_head, 0, "", "SubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect_lrf._pMat", "", detail_bit, member(code::material), 0, 0, by_head, 0, "", "Mat", "", "Material number", 0, 0, 0, 127, 1},
    {"sect_lrf._pECSa", "", detail_bit, member(code::from_stage), 0, 0, by_head, 0, "", "CSa", "", "First construction stage", 0, 0, 0, 127, 1},
    {"sect_lrf._pECSe", "", detail_bit, member(code::to_stage), 0, 0, by_head, 0, "", "CSe", "", "Last construction stage", 0, 0, 0, 127, 1},
    {"sect_lrf._pTNr", "", detail_bit, member(code::group_position), 0, 0, by_head, 0, "", "TNr", "", "Position of the element group", 0, 0, 0, 127, 1},
    {"sect_lrf._pType", "", detail_bit, member(code::kind), 0, 0, by_head, 0, "", "Type", "", "Kind of the element", 0, 0, 0, 127, 1},
    {"sect_lrf._pRang", "", detail_bit, member(code::layer), 0, 0, by_head, 0, "", "Layer", "", "Reinforcement layer", 0, 0, 0, 127, 1},
    {"sect_lrf._pRangTyp", "", detail_bit, member(code::layer_kind_text), 0, 0, by_head, 0, "", "Layer type", "", "Layer type of reinforcement", -22, 0, 0, 127, 24},
    {"sect_lrf._pRangDef", "", detail_bit, member(code::layer_text), 0, 0, by_head, 0, "", "Layer", "", "Reinforcement layer and its name", -22, 0, 0, 127, 24},
    {"sect_lrf._pDefBew", "", detail_bit, member(code::bar_definition), 0, 0, by_head, 0, "", "Def", "", "Reinforcement definition", -3, 0, 0, 127, 1},
    {"sect_lrf._pFacBew", "", detail_bit, member(code::bar_factor), 0, 0, by_head, 0, "", "Fac", "", "Reinforcement factor", -2, 0, 0, 127, 1},
    {"sect_lrf._pMaxBew", "", detail_bit, member(code::share_of_upper_area), 0, 0, by_head, 0, "", "AsMax", "", "Share of the layer's upper area", 1020, 0, 0, 127, 1},
    {"sect_lrf._pMinBew", "", detail_bit, member(code::minimum_area), 0, 0, by_head, 0, "", "AsMin", "", "Minimum reinforcement area", 1020, 0, 0, 127, 1},
    {"sect_lrf._pAddBew", "", detail_bit, member(code::extra_area), 0, 0, by_head, 0, "", "AsAdd", "", "Extra reinforcement area", 1020, 0, 0, 127, 1},
    {"sect_lrf._pSeqBew", "", detail_bit, member(code::sequential_area), 0, 0, by_head, 0, "", "AsSeq", "", "Sequential reinforcement area", 1020, 0, 0, 127, 1},
    {"sect_lrf._pDBew", "", detail_bit, member(code::diameter), 0, 0, by_head, 0, "", "D", "", "Bar diameter", 1023, 0, 0, 127, 1},
    {"sect_lrf._pArefBew", "", detail_bit, member(code::share_of_layer), 0, 0, by_head, 0, "", "As/Al", "", "Share of the layer's area", -3, 0, 0, 127, 1},
    {"sect_lrf._pABew", "", detail_bit, member(code::area), 0, 0, by_head, 0, "", "As", "", "Reinforcement area", 1020, 0, 0, 127, 1},
    {"sect_lrf._pTors", "", detail_bit, member(code::shear_text), 0, 0, by_head, 0, "", "Tors", "", "Share in shear and torsion", -22, 0, 0, 127, 8},
    {"sect_lrf._pYa", "", detail_bit, member(code::start_y), 0, 0, by_head, 0, "", "Ya", "", "y coordinate of the start", 1011, 2, 0, 127, 1},
    {"sect_lrf._pZa", "", detail_bit, member(code::start_z), 0, 0, by_head, 0, "", "Za", "", "z coordinate of the start", 1011, 3, 0, 127, 1},
    {"sect_lrf._pYe", "", detail_bit, member(code::end_y), 0, 0, by_head, 0, "", "Ye", "", "y coordinate of the end", 1011, 2, 0, 127, 1},
    {"sect_lrf._pZe", "", detail_bit, member(code::end_z), 0, 0, by_head, 0, "", "Ze", "", "z coordinate of the end", 1011, 3, 0, 127, 1},
    {"sect_lrf._pLength", "", detail_bit, member(code::length), 0, 0, by_head, 0, "", "L", "", "Length", 1011, 0, 0, 127, 1},
    // Circular reinforcement.
    {"sect_crf._e_inr", "", detail_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 127, 1},
    {"sect_crf._pIntId", "", detail_bit, member(code::running_number), 0, 0, by_head, 0, "", "IntId", "", "Running number of the element", 0, 0, 0, 127, 1},
    {"sect_crf._pSubId", "", detail_bit, member(code::sub_id), 0, 0, by_head, 0, "", "SubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect_crf._pMat", "", detail_bit, member(code::material), 0, 0, by_head, 0, "", "Mat", "", "Material number", 0, 0, 0, 127, 1},
    {"sect_crf._pECSa", "", detail_bit, member(code::from_stage), 0, 0, by_head, 0, "", "CSa", "", "First construction stage", 0, 0, 0, 127, 1},
    {"sect_crf._pECSe", "", detail_bit, member(code::to_stage), 0, 0, by_head, 0, "", "CSe", "", "Last construction stage", 0, 0, 0, 127, 1},
    {"sect_crf._pTNr", "", detail_bit, member(code::group_position), 0, 0, by_head, 0, "", "TNr", "", "Position of the element group", 0, 0, 0, 127, 1},
    {"sect_crf._pType", "", detail_bit, member(code::kind), 0, 0, by_head, 0, "", "Type", "", "Kind of the element", 0, 0, 0, 127, 1},
    {"sect_crf._pRang", "", detail_bit, member(code::layer), 0, 0, by_head, 0, "", "Layer", "", "Reinforcement layer", 0, 0, 0, 127, 1},
    {"sect_crf._pRangTyp", "", detail_bit, member(code::layer_kind_text), 0, 0, by_head, 0, "", "Layer type", "", "Layer type of reinforcement", -22, 0, 0, 127, 24},
    {"sect_crf._pRangDef", "", detail_bit, member(code::layer_text), 0, 0, by_head, 0, "", "Layer", "", "Reinforcement layer and its name", -22, 0, 0, 127, 24},
    {"sect_crf._pDefBew", "", detail_bit, member(code::bar_definition), 0, 0, by_head, 0, "", "Def", "", "Reinforcement definition", -3, 0, 0, 127, 1},
    {"sect_crf._pFacBew", "", detail_bit, member(code::bar_factor), 0, 0, by_head, 0, "", "Fac", "", "Reinforcement factor", -2, 0, 0, 127, 1},
    {"sect_crf._pMaxBew", "", detail_bit, member(code::share_of_upper_area), 0, 0, by_head, 0, "", "AsMax", "", "Share of the layer's upper area", 1020, 0, 0, 127, 1},
    {"sect_crf._pMinBew", "", detail_bit, member(code::minimum_area), 0, 0, by_head, 0, "", "AsMin", "", "Minimum reinforcement area", 1020, 0, 0, 127, 1},
    {"sect_crf._pAddBew", "", detail_bit, member(code::extra_area), 0, 0, by_head, 0, "", "AsAdd", "", "Extra reinforcement area", 1020, 0, 0, 127, 1},
    {"sect_crf._pSeqBew", "", detail_bit, member(code::sequential_area), 0, 0, by_head, 0, "", "AsSeq", "", "Sequential reinforcement area", 1020, 0, 0, 127, 1},
    {"sect_crf._pDBew", "", detail_bit, member(code::diameter), 0, 0, by_head, 0, "", "D", "", "Bar diameter", 1023, 0, 0, 127, 1},
    {"sect_crf._pArefBew", "", detail_bit, member(code::share_of_layer), 0, 0, by_head, 0, "", "As/Al", "", "Share of the layer's area", -3, 0, 0, 127, 1},
    {"sect_crf._pABew", "", detail_bit, member(code::area), 0, 0, by_head, 0, "", "As", "", "Reinforcement area", 1020, 0, 0, 127, 1},
    {"sect_crf._pTors", "", detail_bit, member(code::shear_text), 0, 0, by_head, 0, "", "Tors", "", "Share in shear and torsion", -22, 0, 0, 127, 8},
    {"sect_crf._pRadius", "", detail_bit, member(code::radius), 0, 0, by_head, 0, "", "R", "", "Radius", 1011, 0, 0, 127, 1},
    // Distributed reinforcement.
    {"sect_urf._e_inr", "", detail_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 127, 1},
    {"sect_urf._pIntId", "", detail_bit, member(code::running_number), 0, 0, by_head, 0, "", "IntId", "", "Running number of the element", 0, 0, 0, 127, 1},
    {"sect_urf._pSubId", "", detail_bit, member(code::sub_id), 0, 0, by_head, 0, "", "SubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect_urf._pMat", "", detail_bit, member(code::material), 0, 0, by_head, 0, "", "Mat", "", "Material number", 0, 0, 0, 127, 1},
    {"sect_urf._pTNr", "", detail_bit, member(code::group_position), 0, 0, by_head, 0, "", "TNr", "", "Position of the element group", 0, 0, 0, 127, 1},
    {"sect_urf._pType", "", detail_bit, member(code::kind), 0, 0, by_head, 0, "", "Type", "", "Kind of the element", 0, 0, 0, 127, 1},
    {"sect_urf._pRang", "", detail_bit, member(code::layer), 0, 0, by_head, 0, "", "Layer", "", "Reinforcement layer", 0, 0, 0, 127, 1},
    {"sect_urf._pRangTyp", "", detail_bit, member(code::layer_kind_text), 0, 0, by_head, 0, "", "Layer type", "", "Layer type of reinforcement", -22, 0, 0, 127, 24},
    {"sect_urf._pRangDef", "", detail_bit, member(code::layer_text), 0, 0, by_head, 0, "", "Layer", "", "Reinforcement layer and its name", -22, 0, 0, 127, 24},
    {"sect_urf._pDefBew", "", detail_bit, member(code::bar_definition), 0, 0, by_head, 0, "", "Def", "", "Reinforcement definition", -3, 0, 0, 127, 1},
    {"sect_urf._pFacBew", "", detail_bit, member(code::bar_factor), 0, 0, by_head, 0, "", "Fac", "", "Reinforcement factor", -2, 0, 0, 127, 1},
    {"sect_urf._pMaxBew", "", detail_bit, member(code::share_of_upper_area), 0, 0, by_head, 0, "", "AsMax", "", "Share of the layer's upper area", 1020, 0, 0, 127, 1},
    {"sect_urf._pMinBew", "", detail_bit, member(code::minimum_area), 0, 0, by_head, 0, "", "AsMin", "", "Minimum reinforcement area", 1020, 0, 0, 127, 1},
    {"sect_urf._pAddBew", "", detail_bit, member(code::extra_area), 0, 0, by_head, 0, "", "AsAdd", "", "Extra reinforcement area", 1020, 0, 0, 127, 1},
    {"sect_urf._pSeqBew", "", detail_bit, member(code::sequential_area), 0, 0, by_head, 0, "", "AsSeq", "", "Sequential reinforcement area", 1020, 0, 0, 127, 1},
    {"sect_urf._pDBew", "", detail_bit, member(code::diameter), 0, 0, by_head, 0, "", "D", "", "Bar diameter", 1023, 0, 0, 127, 1},
    {"sect_urf._pArefBew", "", detail_bit, member(code::share_of_layer), 0, 0, by_head, 0, "", "As/Al", "", "Share of the layer's area", -3, 0, 0, 127, 1},
    {"sect_urf._pABew", "", detail_bit, member(code::area), 0, 0, by_head, 0, "", "As", "", "Reinforcement area", 1020, 0, 0, 127, 1},
    {"sect_urf._pTors", "", detail_bit, member(code::shear_text), 0, 0, by_head, 0, "", "Tors", "", "Share in shear and torsion", -22, 0, 0, 127, 8},
    {"sect_urf._pExp", "", detail_bit, member(code::edge_values), 0, 0, by_head, 0, "", "Exp", "", "Exp values of the distributed reinforcement", -3, 0, 0, 127, 2},
    // Bars along a line.
    {"sect_lrp._e_inr", "", detail_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 127, 1},
    {"sect_lrp._pIntId", "", detail_bit, member(code::running_number), 0, 0, by_head, 0, "", "IntId", "", "Running number of the element", 0, 0, 0, 127, 1},
    {"sect_lrp._pSubId", "", detail_bit, member(code::sub_id), 0, 0, by_head, 0, "", "SubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect_lrp._pMat", "", detail_bit, member(code::material), 0, 0, by_head, 0, "", "Mat", "", "Material number", 0, 0, 0, 127, 1},
    {"sect_lrp._pECSa", "", detail_bit, member(code::from_stage), 0, 0, by_head, 0, "", "CSa", "", "First construction stage", 0, 0, 0, 127, 1},
    {"sect_lrp._pECSe", "", detail_bit, member(code::to_stage), 0, 0, by_head, 0, "", "CSe", "", "Last construction stage", 0, 0, 0, 127, 1},
    {"sect_lrp._pTNr", "", detail_bit, member(code::group_position), 0, 0, by_head, 0, "", "TNr", "", "Position of the element group", 0, 0, 0, 127, 1},
    {"sect_lrp._pType", "", detail_bit, member(code::kind), 0, 0, by_head, 0, "", "Type", "", "Kind of the element", 0, 0, 0, 127, 1},
    {"sect_lrp._pRang", "", detail_bit, member(code::layer), 0, 0, by_head, 0, "", "Layer", "", "Reinforcement layer", 0, 0, 0, 127, 1},
    {"sect_lrp._pRangTyp", "", detail_bit, member(code::layer_kind_text), 0, 0, by_head, 0, "", "Layer type", "", "Layer type of reinforcement", -22, 0, 0, 127, 24},
    {"sect_lrp._pRangDef", "", detail_bit, member(code::layer_text), 0, 0, by_head, 0, "", "Layer", "", "Reinforcement layer and its name", -22, 0, 0, 127, 24},
    {"sect_lrp._pDefBew", "", detail_bit, member(code::bar_definition), 0, 0, by_head, 0, "", "Def", "", "Reinforcement definition", -3, 0, 0, 127, 1},
    {"sect_lrp._pFacBew", "", detail_bit, member(code::bar_factor), 0, 0, by_head, 0, "", "Fac", "", "Reinforcement factor", -2, 0, 0, 127, 1},
    {"sect_lrp._pMaxBew", "", detail_bit, member(code::share_of_upper_area), 0, 0, by_head, 0, "", "AsMax", "", "Share of the layer's upper area", 1020, 0, 0, 127, 1},
    {"sect_lrp._pMinBew", "", detail_bit, member(code::minimum_area), 0, 0, by_head, 0, "", "AsMin", "", "Minimum reinforcement area", 1020, 0, 0, 127, 1},
    {"sect_lrp._pAddBew", "", detail_bit, member(code::extra_area), 0, 0, by_head, 0, "", "AsAdd", "", "Extra reinforcement area", 1020, 0, 0, 127, 1},
    {"sect_lrp._pSeqBew", "", detail_bit, member(code::sequential_area), 0, 0, by_head, 0, "", "AsSeq", "", "Sequential reinforcement area", 1020, 0, 0, 127, 1},
    {"sect_lrp._pDBew", "", detail_bit, member(code::diameter), 0, 0, by_head, 0, "", "D", "", "Bar diameter", 1023, 0, 0, 127, 1},
    {"sect_lrp._pArefBew", "", detail_bit, member(code::share_of_layer), 0, 0, by_head, 0, "", "As/Al", "", "Share of the layer's area", -3, 0, 0, 127, 1},
    {"sect_lrp._pABew", "", detail_bit, member(code::area), 0, 0, by_head, 0, "", "As", "", "Reinforcement area", 1020, 0, 0, 127, 1},
    {"sect_lrp._pTors", "", detail_bit, member(code::shear_text), 0, 0, by_head, 0, "", "Tors", "", "Share in shear and torsion", -22, 0, 0, 127, 8},
    {"sect_lrp._pYa", "", detail_bit, member(code::start_y), 0, 0, by_head, 0, "", "Ya", "", "y coordinate of the start", 1011, 2, 0, 127, 1},
    {"sect_lrp._pZa", "", detail_bit, member(code::start_z), 0, 0, by_head, 0, "", "Za", "", "z coordinate of the start", 1011, 3, 0, 127, 1},
    {"sect_lrp._pYe", "", detail_bit, member(code::end_y), 0, 0, by_head, 0, "", "Ye", "", "y coordinate of the end", 1011, 2, 0, 127, 1},
    {"sect_lrp._pZe", "", detail_bit, member(code::end_z), 0, 0, by_head, 0, "", "Ze", "", "z coordinate of the end", 1011, 3, 0, 127, 1},
    {"sect_lrp._pLength", "", detail_bit, member(code::length), 0, 0, by_head, 0, "", "L", "", "Length", 1011, 0, 0, 127, 1},
    // Bars on a circle.
    {"sect_crp._e_inr", "", detail_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 127, 1},
    {"sect_crp._pIntId", "", detail_bit, member(code::running_number), 0, 0, by_head, 0, "", "IntId", "", "Running number of the element", 0, 0, 0, 127, 1},
    {"sect_crp._pSubId", "", detail_bit, member(code::sub_id), 0, 0, by_head, 0, "", "SubId", "", "Sub number of the point", 0, 0, 0, 127, 1},
    {"sect_crp._pMat", "", detail_bit, member(code::material), 0, 0, by_head, 0, "", "Mat", "", "Material number", 0, 0, 0, 127, 1},
    {"sect_crp._pECSa", "", detail_bit, member(code::from_stage), 0, 0, by_head, 0, "", "CSa", "", "First construction stage", 0, 0, 0, 127, 1},
    {"sect_crp._pECSe", "", detail_bit, member(code::to_stage), 0, 0, by_head, 0, "", "CSe", "", "Last construction stage", 0, 0, 0, 127, 1},
    {"sect_crp._pTNr", "", detail_bit, member(code::group_position), 0, 0, by_head, 0, "", "TNr", "", "Position of the element group", 0, 0, 0, 127, 1},
    {"sect_crp._pType", "", detail_bit, member(code::kind), 0, 0, by_head, 0, "", "Type", "", "Kind of the element", 0, 0, 0, 127, 1},
    {"sect_crp._pRang", "", detail_bit, member(code::layer), 0, 0, by_head, 0, "", "Layer", "", "Reinforcement layer", 0, 0, 0, 127, 1},
    {"sect_crp._pRangTyp", "", detail_bit, member(code::layer_kind_text), 0, 0, by_head, 0, "", "Layer type", "", "Layer type of reinforcement", -22, 0, 0, 127, 24},
    {"sect_crp._pRangDef", "", detail_bit, member(code::layer_text), 0, 0, by_head, 0, "", "Layer", "", "Reinforcement layer and its name", -22, 0, 0, 127, 24},
    {"sect_crp._pDefBew", "", detail_bit, member(code::bar_definition), 0, 0, by_head, 0, "", "Def", "", "Reinforcement definition", -3, 0, 0, 127, 1},
    {"sect_crp._pFacBew", "", detail_bit, member(code::bar_factor), 0, 0, by_head, 0, "", "Fac", "", "Reinforcement factor", -2, 0, 0, 127, 1},
    {"sect_crp._pMaxBew", "", detail_bit, member(code::share_of_upper_area), 0, 0, by_head, 0, "", "AsMax", "", "Share of the layer's upper area", 1020, 0, 0, 127, 1},
    {"sect_crp._pMinBew", "", detail_bit, member(code::minimum_area), 0, 0, by_head, 0, "", "AsMin", "", "Minimum reinforcement area", 1020, 0, 0, 127, 1},
    {"sect_crp._pAddBew", "", detail_bit, member(code::extra_area), 0, 0, by_head, 0, "", "AsAdd", "", "Extra reinforcement area", 1020, 0, 0, 127, 1},
    {"sect_crp._pSeqBew", "", detail_bit, member(code::sequential_area), 0, 0, by_head, 0, "", "AsSeq", "", "Sequential reinforcement area", 1020, 0, 0, 127, 1},
    {"sect_crp._pDBew", "", detail_bit, member(code::diameter), 0, 0, by_head, 0, "", "D", "", "Bar diameter", 1023, 0, 0, 127, 1},
    {"sect_crp._pArefBew", "", detail_bit, member(code::share_of_layer), 0, 0, by_head, 0, "", "As/Al", "", "Share of the layer's area", -3, 0, 0, 127, 1},
    {"sect_crp._pABew", "", detail_bit, member(code::area), 0, 0, by_head, 0, "", "As", "", "Reinforcement area", 1020, 0, 0, 127, 1},
    {"sect_crp._pTors", "", detail_bit, member(code::shear_text), 0, 0, by_head, 0, "", "Tors", "", "Share in shear and torsion", -22, 0, 0, 127, 8},
    {"sect_crp._pRadius", "", detail_bit, member(code::radius), 0, 0, by_head, 0, "", "R", "", "Radius", 1011, 0, 0, 127, 1},
});
// clang-format on

}  // namespace

// The one way into the table from outside, since the array and all its constants lie in an unnamed
// namespace. The span keeps the order of the rows, so moving a row changes the order in which a
// caller meets the items.
std::span<const QVX_DBO_ElementItemDef> qvx_dbo_elementItemTable() {
    // Converts the array to a span without copying. The row count comes from the array's type,
    // which std::to_array derives from the list, so rows can be added without stating a number.
    // The array is a constant with static storage, so the span never outlives it.
    return element_items;
}
