// The rows of the task table. Most plug-ins they name are programs and libraries of their own; here a row is
// only data.

#include "task_table.h"

#include <QtGlobal>
#include <algorithm>

#include "qvx/h/task_plugins.h"
#include "task_icons_data.h"

namespace qvx::h::tasks {
namespace {

namespace id = task_plugin;
namespace pic = icons;

// Makes a row that opens a section. The kind must lie between 90000 and 99999, or `isHeading` will
// not recognise the row and `qvx_h_getGroupTitles` will leave its title out. The name is stored as
// a bare pointer, so it has to outlive the table, as the string literals passed here do. It stays
// untranslated in the row: QT_TRANSLATE_NOOP at the call only marks the text for extraction, and
// the translation is looked up each time a title or name is asked for.
constexpr TaskRow heading(QVX_H_Task kind, const char* name) {
    // The values follow the member order of `TaskRow`: kind, function, icon, flags, name,
    // description. The null function is what makes `qvx_h_getTaskId` pass over headings and
    // `qvx_h_getTaskFunction` answer null for them, and the null icon leads to an empty pixmap.
    // Flags of 0 do not mark a heading, since task rows such as 43 and 28 have them as well; tell
    // the two apart by the kind. Code that reads the description must be ready for null.
    return {kind, nullptr, nullptr, 0, name, nullptr};
}

// The plug-in identifiers point to the shared constants, so that every look-up of that column meets them.
const TaskRow task_table[] = {
    heading(90001, QT_TRANSLATE_NOOP("InsertTaskDlg", "System")),
    {1, &id::startup, pic::task_1, 1, QT_TRANSLATE_NOOP("InsertTaskDlg", "System Information"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Fundamental settings such as design code or kind of System etc.")},
    {57, &id::tusko, pic::task_57, 2, QT_TRANSLATE_NOOP("InsertTaskDlg", "Variables"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Input of global variables")},
    {2, &id::material, pic::task_2, 1, QT_TRANSLATE_NOOP("InsertTaskDlg", "Materials"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Materials and characteristic values")},
    {3, &id::section, pic::task_3, 2, QT_TRANSLATE_NOOP("InsertTaskDlg", "Cross Sections"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Standard cross sections from any defined material")},
    {4, &id::bore, pic::task_4, 2, QT_TRANSLATE_NOOP("InsertTaskDlg", "Bore Profile"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Bore profile consisting of any number of soil layers")},
    {5, &id::fede, pic::task_5, 2, QT_TRANSLATE_NOOP("InsertTaskDlg", "Work Laws for Springs and Implicit Beam Hinges"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Graphical Input of Work Laws for Springs and Hinges (max.20 points)")},
    {51, &id::tendon, pic::task_51, 2, QT_TRANSLATE_NOOP("InsertTaskDlg", "Prestressing systems"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Definition of the prestressing systems")},
    {6, &id::zentrak, pic::task_6, 2, QT_TRANSLATE_NOOP("InsertTaskDlg", "ZenTrak(-X): GUI for Model Creation"),
     QT_TRANSLATE_NOOP("InsertTaskDlg",
                       "ZenTrak(-X): Graphical User Interface for the generation of the structural model and loads")},
    {62, &id::revit, pic::task_62, 2, QT_TRANSLATE_NOOP("InsertTaskDlg", "Revit: GUI for Model Creation"),
     QT_TRANSLATE_NOOP(
         "InsertTaskDlg",
         "Revit Structure: Graphical User Interface for the generation of the structural model and loads")},
    {76, &id::rhino, pic::task_76, 2, QT_TRANSLATE_NOOP("InsertTaskDlg", "Rhino: GUI for Model Creation"),
     QT_TRANSLATE_NOOP("InsertTaskDlg",
                       "Rhino: Graphical User Interface for the generation of the structural model and loads")},
    {7, &id::notaroview, pic::task_7, 8, QT_TRANSLATE_NOOP("InsertTaskDlg", "Text Interface for Model Creation"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Text Input for the generation of the structural model (TRELKA)")},
    {8, &id::notaroview, pic::task_8, 8, QT_TRANSLATE_NOOP("InsertTaskDlg", "Text Interface for Loads"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Text input of all load types")},
    {65, &id::combinations, pic::task_65, 2, QT_TRANSLATE_NOOP("InsertTaskDlg", "Define Combinations"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Input of combinations rules")},

    heading(90002, QT_TRANSLATE_NOOP("InsertTaskDlg", "Linear Analysis")),
    {14, &id::calculation, pic::task_14, 12, QT_TRANSLATE_NOOP("InsertTaskDlg", "Linear Analysis"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Linear calculation of selected separate loadcases")},
    {66, &id::superpositions, pic::task_66, 8, QT_TRANSLATE_NOOP("InsertTaskDlg", "Superpositioning"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Definition and analysis of superpositioning")},

    heading(90003, QT_TRANSLATE_NOOP("InsertTaskDlg", "Design Area Elements")),
    {10, &id::designpara, pic::task_10, 2, QT_TRANSLATE_NOOP("InsertTaskDlg", "Design parameters of area elements"),
     QT_TRANSLATE_NOOP("InsertTaskDlg",
                       "Design parameter for area elements such as cover, direction of steel, diameter, etc. ")},
    {19, &id::designgzt, pic::task_19, 12, QT_TRANSLATE_NOOP("InsertTaskDlg", "Design ULS - area elements"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Design of area elements in ultimate limit state")},
    {45, &id::designacci, pic::task_45, 12, QT_TRANSLATE_NOOP("InsertTaskDlg", "Design ACCI - area elements"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Design of area elements in ultimate limit state with accidential loads")},
    {18, &id::designgzb, pic::task_18, 12, QT_TRANSLATE_NOOP("InsertTaskDlg", "Design SLS - area elements"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Design of area elements in serviceability limit state such as crack width")},

    heading(90006, QT_TRANSLATE_NOOP("InsertTaskDlg", "Design Beams")),
    {25, &id::stahlbau, pic::task_25, 12, QT_TRANSLATE_NOOP("InsertTaskDlg", "Steel - Resistance of Cross Sections"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Stress and resistance checks of steel cross-sections")},
    {88, &id::lorvat, pic::task_88, 4, QT_TRANSLATE_NOOP("InsertTaskDlg", "Steel - Buckling Resistance of Members"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Buckling resistance check of steel members")},
    {32, &id::designulsbeam, pic::task_32, 12, QT_TRANSLATE_NOOP("InsertTaskDlg", "Design ULS - Beams"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Beam Design in ultimate limit state")},
    {33, &id::designaccibeam, pic::task_33, 12, QT_TRANSLATE_NOOP("InsertTaskDlg", "Design ACCI - Beams"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Beam Design in ultimate limit state with accidential loads")},
    {34, &id::designslsbeam, pic::task_34, 12, QT_TRANSLATE_NOOP("InsertTaskDlg", "Design SLS - Beams"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Beam Design in serviceability limit state")},

    heading(90004, QT_TRANSLATE_NOOP("InsertTaskDlg", "Non-linear Analysis")),
    {16, &id::platten_tragfaehigkeit, pic::task_16, 12,
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Non-linear analysis in ULS"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Non-linear analysis in ultimate limit state")},
    {17, &id::platten_gebrauchszustand, pic::task_17, 12,
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Non-linear Analysis in SLS"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Non-linear analysis in serviceability limit state")},
    {26, &id::combresults, pic::task_26, 12, QT_TRANSLATE_NOOP("InsertTaskDlg", "Combine Results"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Creates combinations of results")},
    {22, &id::lastkomb, pic::task_22, 12, QT_TRANSLATE_NOOP("InsertTaskDlg", "Combine Loads"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Creates combinations of loads")},
    {23, &id::th2ordnung, pic::task_23, 12, QT_TRANSLATE_NOOP("InsertTaskDlg", "Analysis of Combined Loadcases"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Analysis of combined loadcases according to 1st/2nd order theory")},

    heading(90009, QT_TRANSLATE_NOOP("InsertTaskDlg", "Tovrindal (TOVRIN)")),
    {43, &id::bridgeloader, pic::task_43, 0, QT_TRANSLATE_NOOP("InsertTaskDlg", "Traffic Loader"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Definition of axis based traffic loads")},
    {90, &id::zkm_sultep, pic::task_90, 2, QT_TRANSLATE_NOOP("InsertTaskDlg", "ZKM Bridge Design - Superpositioning"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Superpositioning of actions for bridge design")},
    {91, &id::zkm_desi_beam, pic::task_91, 8, QT_TRANSLATE_NOOP("InsertTaskDlg", "ZKM Bridge Design - Beams"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Design checks for bridge beam models")},
    {92, &id::zkm_desi_quad, pic::task_92, 8, QT_TRANSLATE_NOOP("InsertTaskDlg", "ZKM Bridge Design - Area Elements"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Design checks for bridge quad models")},

    heading(90007, QT_TRANSLATE_NOOP("InsertTaskDlg", "Prestressed Structures")),
    {46, &id::slab_prestress, pic::task_46, 4, QT_TRANSLATE_NOOP("InsertTaskDlg", "Analysis of Slab Prestress"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Wizard for Analysis of the internal forces due to prestressing")},
    {28, &id::bridge01, pic::task_28, 0, QT_TRANSLATE_NOOP("InsertTaskDlg", "Beam and Slab Bridge"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Wizard for Beam and Slab Bridge")},
    {60, &id::archbridge, pic::task_60, 0, QT_TRANSLATE_NOOP("InsertTaskDlg", "Arch Bridge"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Wizard for Arch Bridge")},

    heading(90005, QT_TRANSLATE_NOOP("InsertTaskDlg", "Additional Modules")),
    {31, &id::velmora, pic::task_31, 8, QT_TRANSLATE_NOOP("InsertTaskDlg", "Interactive Graphic"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Interactive graphics are created and added to the project data.")},
    {78, &id::resultview, pic::task_78, 8, QT_TRANSLATE_NOOP("InsertTaskDlg", "Interactive List and Graphic"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Interactive lists and graphics are created and added to the project data.")},
    {27, &id::earthquake, pic::task_27, 12, QT_TRANSLATE_NOOP("InsertTaskDlg", "Earthquake"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Calculation Earthquake")},
    {53, &id::zkm, pic::task_53, 0, QT_TRANSLATE_NOOP("InsertTaskDlg", "ZKM"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Zekamo")},
    {15, &id::eigenwerte, pic::task_15, 12, QT_TRANSLATE_NOOP("InsertTaskDlg", "Eigenvalues"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Calculation Eigen-values and forms (natural frequencies)")},
    {55, &id::beuleigenwerte, pic::task_55, 0, QT_TRANSLATE_NOOP("InsertTaskDlg", "Buckling Eigenvalues"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Calculation buckling Eigenvalues")},
    {20, &id::halbraum, pic::task_20, 12, QT_TRANSLATE_NOOP("InsertTaskDlg", "Soil-Structure-Interaction"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Half-Space analysis for static soil-structure-interaction")},
    {82, &id::fire, pic::task_82, 12, QT_TRANSLATE_NOOP("InsertTaskDlg", "Thermal Analysis"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Task for the thermal analysis and design of cross-sections")},
    {59, &id::designcrosssection, pic::task_59, 12, QT_TRANSLATE_NOOP("InsertTaskDlg", "Design RC section"),
     QT_TRANSLATE_NOOP("InsertTaskDlg",
                       "Design for reinforced concrete section under biaxial bending with axial forces")},
    {72, &id::templateeditor, pic::task_72, 12, QT_TRANSLATE_NOOP("InsertTaskDlg", "User Text"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Additional text with pictures for the report")},
    {56, &id::massoutput, pic::task_56, 0, QT_TRANSLATE_NOOP("InsertTaskDlg", "Summary of Masses"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Summary of masses, lengths, reinforcements, etc.")},
    {24, &id::notaroview, pic::task_24, 8, QT_TRANSLATE_NOOP("InsertTaskDlg", "Text Editor (Notaro)"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Blank text editor for any user input")},

    heading(90010, QT_TRANSLATE_NOOP("InsertTaskDlg", "Reinforced Concrete Column")),
    {85, &id::columnfire, pic::task_85, 12, QT_TRANSLATE_NOOP("InsertTaskDlg", "Column Fire Design"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Task for fire design of reinforced concrete columns")},
    {89, &id::columnncm, pic::task_89, 12, QT_TRANSLATE_NOOP("InsertTaskDlg", "Column Design"),
     QT_TRANSLATE_NOOP("InsertTaskDlg",
                       "Design of reinforced concrete columns according to nominal curvature/general method")},

    heading(90011, QT_TRANSLATE_NOOP("InsertTaskDlg", "Isolated Foundation")),
    {86, &id::footing, pic::task_86, 4, QT_TRANSLATE_NOOP("InsertTaskDlg", "Foundation"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Analyse of reinforced concrete foundations")},

    heading(developer_heading, QT_TRANSLATE_NOOP("InsertTaskDlg", "ALPHA - Developers only")),
    {83, &id::columnsyst, pic::task_83, 6, QT_TRANSLATE_NOOP("InsertTaskDlg", "Column System"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Task for system definition of reinforced concrete columns")},
    {84, &id::columncalc, pic::task_84, 6, QT_TRANSLATE_NOOP("InsertTaskDlg", "Column Calculation"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Task for calculation of reinforced concrete columns")},
    // A second row of kind 85, which no look-up by kind reaches; the developers' section shows it.
    {85, &id::columnfire, pic::task_85, 12, QT_TRANSLATE_NOOP("InsertTaskDlg", "Column Fire Design"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Task for fire design of reinforced concrete columns")},
    {77, &id::varnokelalpha, pic::task_77, 2, QT_TRANSLATE_NOOP("InsertTaskDlg", "Definition of reference axis"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Definition of reference axis")},
    {93, &id::actionmanager, pic::task_93, 2, QT_TRANSLATE_NOOP("InsertTaskDlg", "Action Manager"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Action Plugin - for internal use only!")},
    {12, &id::lcmanager, pic::task_12, 2, QT_TRANSLATE_NOOP("InsertTaskDlg", "Loadcase Manager"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Test Plugin - for internal use only!")},

    heading(99997, QT_TRANSLATE_NOOP("InsertTaskDlg", "Quality assurance plugin")),
    {1000, &id::qa_test_plugin, pic::task_1000, 0, QT_TRANSLATE_NOOP("InsertTaskDlg", "QA plugin"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Task for Unit testing")},

    heading(90012, QT_TRANSLATE_NOOP("InsertTaskDlg", "Generated Isolated Foundation")),
    {87, &id::autofooting, pic::task_87, 4, QT_TRANSLATE_NOOP("InsertTaskDlg", "Foundation"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Analyse of reinforced concrete foundations")},
    {11, &id::fastsect, pic::task_11, 28, QT_TRANSLATE_NOOP("InsertTaskDlg", "Beam Design Macro"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Independant beam design module")},
    {9, &id::sultep, pic::task_9, 18, QT_TRANSLATE_NOOP("InsertTaskDlg", "Define Superpositioning. TO BECOME OBSOLETE"),
     QT_TRANSLATE_NOOP("InsertTaskDlg",
                       "Define load patterning to determine extreme values of Internal Forces, Stresses, etc. ")},
    {67, &id::obsolete, pic::task_67, 16, QT_TRANSLATE_NOOP("InsertTaskDlg", "Tendons"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Definition of Tendons")},
    {30, &id::bridge02, pic::task_30, 16, QT_TRANSLATE_NOOP("InsertTaskDlg", "Slab Bridge"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Slab Bridge")},
    {44, &id::tovrin, pic::task_44, 16, QT_TRANSLATE_NOOP("InsertTaskDlg", "TOVRIN"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Tovrindal")},
    {47, &id::tendon_calculation, pic::task_47, 18, QT_TRANSLATE_NOOP("InsertTaskDlg", "Calculation of Tendons"),
     QT_TRANSLATE_NOOP("InsertTaskDlg", "Calculation of Tendons")},
};

}  // namespace

// Gives callers the rows for walking in table order, which carries meaning: a task belongs to the
// nearest heading above it, and look-ups that stop at the first match depend on which row comes
// first. The order is not numeric; the section 90006, for instance, stands between 90003 and
// 90004. Moving a heading below the row of `developer_heading` takes its title out of
// `qvx_h_getGroupTitles`, which at present returns ten titles, from 90001 to 90011.
std::span<const TaskRow> taskTable() {
    // The span refers to the array itself, so nothing is copied and its size follows the number of
    // rows by itself. The array has static storage, so the span, and pointers to its rows, remain
    // usable after the call. The rows are const and cannot be changed through it.
    return task_table;
}

// Serves the look-ups of function, name and icon, which each turn a null result into their own
// empty answer. Headings are rows like the others and are found too: 90003 gives the row named
// "Design Area Elements", whose function, icon and description are null. A result that is not null
// therefore does not prove that the kind is a task with a plug-in.
const TaskRow* findTask(QVX_H_Task kind) {
    // The projection compares `kind` alone, from the top of the table down. The rows are not
    // sorted by kind (1, 57, 2, 3 and so on), so a binary search would miss entries. Where a kind
    // occurs twice, the upper row wins: 85 gives the row under heading 90010, not the one in the
    // developers' section. Swapping those two sections would change which row the callers get,
    // though both rows hold the same values today.
    const auto row = std::ranges::find(task_table, kind, &TaskRow::kind);
    // When nothing matches, the search ends one past the last row, which must not be dereferenced,
    // so that case becomes null first. Kinds 70 and 58 take this way: they have a place in
    // `task_order` but no row here. Otherwise the result points into the table itself; the caller
    // does not own it, and it stays valid for as long as the table does.
    return row == std::end(task_table) ? nullptr : &*row;
}

// Judges the number alone and never looks at the table. 90008 counts as a heading although no row
// has it, while 1000 does not, although its row stands under the heading 99997. To learn whether a
// heading really exists, ask `findTask` as well.
bool isHeading(QVX_H_Task kind) {
    // The value -1 has to be tested apart, because `qvx_h_isGroupTask` accepts only 90000 to 99999
    // and answers false for it. No row has the kind -1, so `findTask` gives null for it even
    // though it counts as a heading here. Taking the range from `qvx_h_isGroupTask` keeps its
    // limits in one place, so a change there also alters which rows supply the group titles.
    return kind == -1 || qvx_h_isGroupTask(kind);
}

}  // namespace qvx::h::tasks
