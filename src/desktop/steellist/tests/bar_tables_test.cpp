#include <gtest/gtest.h>

#include <QRegularExpression>

#include "print_fixture.h"
#include "reader/numbers.h"

namespace {

using BarTables = PrintedListTest;

const QString twoBars = QStringLiteral("P 1 4 12 6.25\nP 2 10 16 2.3456\n");

enum class Form { perDiameter, columns, single };

/// Prints the table of `grade` in `form`; lengths printed in millimetres are summed in metres, as the list does.
void printForm(CKoltDoc& document, Form form, int grade = 0) {
    bool remarks = false;
    const QString name = document.m_SteelGrades.at(std::size_t(grade)).name;
    const double unitFactor = document.m_Options.m_Millimeter ? 0.001 : 1.0;
    switch (form) {
    case Form::perDiameter: document.PrintBarTablesPerDiameter(name, unitFactor, false, grade, remarks); break;
    case Form::columns: document.PrintBarTableByDiameterColumns(name, unitFactor, false, grade, remarks); break;
    case Form::single: document.PrintBarTableSingle(name, unitFactor, false, grade, remarks); break;
    }
}

/// The words of `lines` that are two numbers, or a caption and a number, run together.
QStringList runTogether(const QStringList& lines) {
    static const QRegularExpression twoNumbers(QStringLiteral("\\d\\.\\d*\\.|\\)\\d|[a-z]\\d"));
    QStringList words;
    for (const QString& line : lines)
        for (const QString& word : line.split(u' ', Qt::SkipEmptyParts))
            if (twoNumbers.match(word).hasMatch())
                words << word;
    return words;
}

TEST_F(BarTables, EveryFormWeighsThePrintedLengths) {
    ASSERT_TRUE(readList(twoBars));
    double positions = 0;
    for (const SM_POS& position : document.m_BarPositions) positions += position.weight;
    EXPECT_DOUBLE_EQ(kolt::printed(positions, "%12.3f"), 59.26);
    for (const Form form : {Form::perDiameter, Form::columns, Form::single}) {
        lines.clear();
        document.m_SteelGrades[0].weight = 0;
        printForm(document, form);
        SCOPED_TRACE(lines.join('\n').toStdString());
        EXPECT_FALSE(linesWith(" 2.35 ").isEmpty());
        EXPECT_FALSE(linesWith("22.200").isEmpty());
        EXPECT_FALSE(linesWith("37.130").isEmpty());
        ASSERT_EQ(linesWith("Total weight").size(), 1);
        EXPECT_TRUE(linesWith("Total weight").front().endsWith("59.330"));
        EXPECT_DOUBLE_EQ(document.m_SteelGrades[0].weight, 59.33);
    }
}

// The catalogue's 0.617, 3.85 and 4.83 kg/m lie below their decimals in single precision: one bar of each, 2.50,
// 1.01 and 0.25 m long, weighs 1.5425, 3.8885 and 1.2075 kg, and printed 1.542, 3.888 and 1.207, where a hand
// rounds each half up.
TEST_F(BarTables, WeightsOnAHalfRoundUpAsWorkedOutByHand) {
    ASSERT_TRUE(readList(QStringLiteral("P 1 1 10 2.50\nP 2 1 25 1.01\nP 3 1 28 0.25\n")));
    for (const Form form : {Form::perDiameter, Form::columns, Form::single}) {
        lines.clear();
        printForm(document, form);
        SCOPED_TRACE(lines.join('\n').toStdString());
        for (const char* weight : {" 1.543", " 3.889", " 1.208"})
            EXPECT_FALSE(linesWith(weight).isEmpty()) << weight;
        EXPECT_TRUE(linesWith("Total weight").front().endsWith(" 6.640"));
        EXPECT_DOUBLE_EQ(document.m_SteelGrades[0].weight, 6.64);
    }
}

// Above 131,072 m a sum of lengths is often also a single-precision number, 131072.125 a whole number of eighths,
// and was printed as the shortest single-precision decimal of that, 131072.12: its last decimals were lost. Sums by
// hand of the printed lengths: 65536 x 2.000 + 0.125, 8129 x 16.125, 65536 x 16.00 + 0.25.
TEST_F(BarTables, SumsOfHundredsOfKilometresPrintTheirLastDecimals) {
    ASSERT_TRUE(readList(QStringLiteral("P 1 65536 10 2.000\nP 2 1 10 0.125\nP 3 8129 12 16.125\n"
                                        "P 4 65536 14 16.00\nP 5 1 14 0.25\n")));
    struct Row {
        int decimals;
        int millimetres;
        std::vector<const char*> sums;
    };
    const Row rows[] = {
        {3, 0, {" 131072.125", " 131080.125", " 1048576.250"}},
        {2, 0, {" 131072.13", " 131120.77", " 1048576.25"}},
        {2, 1, {" 131072125", " 131080125", " 1048576250"}},
    };
    for (const Row& row : rows) {
        document.m_Options.m_NachkommaStelle = row.decimals;
        document.m_Options.m_Millimeter = row.millimetres;
        for (const Form form : {Form::perDiameter, Form::columns, Form::single}) {
            lines.clear();
            printForm(document, form);
            SCOPED_TRACE(lines.join('\n').toStdString());
            for (const char* sum : row.sums)
                EXPECT_FALSE(linesWith(sum).isEmpty()) << sum;
        }
    }
}

TEST_F(BarTables, InchListsWeighInKilograms) {
    ASSERT_TRUE(readList(twoBars));
    document.m_Options.m_Inch = 1;
    document.m_Options.m_Einheitenfaktor = 39.37;
    for (const Form form : {Form::perDiameter, Form::columns, Form::single}) {
        lines.clear();
        printForm(document, form);
        SCOPED_TRACE(lines.join('\n').toStdString());
        // 246.06 and 92.35 inches are 6.25 and 2.3457 metres: the weights of the exact lengths.
        EXPECT_FALSE(linesWith("22.200").isEmpty());
        EXPECT_FALSE(linesWith("37.062").isEmpty());
        EXPECT_DOUBLE_EQ(document.m_SteelGrades[0].weight, 59.262);
    }
}

TEST_F(BarTables, TheNumberLineMultipliesByThePlanCopies) {
    ASSERT_TRUE(readList(twoBars));
    document.m_PlanMultiplier = 3;
    for (const Form form : {Form::perDiameter, Form::columns, Form::single}) {
        lines.clear();
        printForm(document, form);
        ASSERT_EQ(linesWith("Number").size(), 1) << lines.join('\n').toStdString();
        EXPECT_TRUE(linesWith("Number").front().endsWith("177.990"));
        EXPECT_TRUE(linesWith("Number").front().contains("   3"));
    }
}

TEST_F(BarTables, TheSingleTableListsEachPositionWithItsWeight) {
    ASSERT_TRUE(readList(twoBars));
    printForm(document, Form::single);
    const QStringList second = linesWith("23.50");
    ASSERT_EQ(second.size(), 2) << lines.join('\n').toStdString();  // the row and the diameter summary
    EXPECT_TRUE(second[0].endsWith("37.130"));
    EXPECT_FLOAT_EQ(float(document.m_BarPositions[1].weightPerMetre), 1.58f);
}

TEST_F(BarTables, EachGradeKeepsItsBarTypeSums) {
    ASSERT_TRUE(readList(QStringLiteral("P 1 4 12 6.25\nP 2 10 12 2 '' BST500S\n")));
    ASSERT_EQ(document.m_SteelGrades.size(), 2u);
    printForm(document, Form::single, 0);
    printForm(document, Form::single, 1);
    for (const SM_POS& position : document.m_BarPositions) {
        const STAB_TYP& type = document.m_BarTypes.at(std::size_t(position.typeIndex));
        EXPECT_DOUBLE_EQ(type.m_LaengeGerade, position.count * position.length) << position.mark.toStdString();
        EXPECT_EQ(type.m_AnzahlGerade, position.count);
    }
    EXPECT_DOUBLE_EQ(document.m_SteelGrades[0].weight, 22.2);
    EXPECT_DOUBLE_EQ(document.m_SteelGrades[1].weight, 17.76);
}

TEST_F(BarTables, AGradeWithAdditionsWeighsItsOwnBarsBesideItsPlainGrade) {
    // Bars with connecting elements print as a grade of their own, though read with the first bar's grade; the
    // second bar shares the first's bar type.
    ASSERT_TRUE(readList(QStringLiteral("P 1 4 12 6.25\nP 2 10 12 2\nVERB A G Coupler C1\nP 3 2 16 1\n"
                                        "VERB A G Coupler C1\n")));
    ASSERT_EQ(document.m_SteelGrades.size(), 2u);
    const double weights[] = {22.2, 20.92};
    for (const Form form : {Form::single, Form::perDiameter, Form::columns}) {
        for (int grade = 0; grade < 2; ++grade) {
            SCOPED_TRACE(QString("form %1, grade %2").arg(int(form)).arg(grade).toStdString());
            lines.clear();
            printForm(document, form, grade);
            const QStringList totals = linesWith("Total weight");
            ASSERT_EQ(totals.size(), 1) << lines.join('\n').toStdString();
            EXPECT_TRUE(totals[0].endsWith(kolt::printedText(weights[grade], "%.3f"))) << totals[0].toStdString();
            EXPECT_DOUBLE_EQ(document.m_SteelGrades[std::size_t(grade)].weight, weights[grade]);
        }
    }
    lines.clear();
    document.PrintProcessedBarsTable(document.m_SteelGrades[1].name);
    ASSERT_FALSE(linesWith("Total weight").isEmpty()) << lines.join('\n').toStdString();
    EXPECT_TRUE(linesWith("Total weight").back().endsWith("20.920")) << lines.join('\n').toStdString();
}

TEST_F(BarTables, AGradeWithoutPositionsWeighsNothing) {
    ASSERT_TRUE(readList(twoBars));
    document.m_SteelGrades[0].weight = 12;
    bool remarks = false;
    EXPECT_EQ(document.PrintBarTableByDiameterColumns("OTHER", 1.0, false, 0, remarks), 1);
    document.PrintBarTableSingle("OTHER", 1.0, false, 0, remarks);
    EXPECT_DOUBLE_EQ(document.m_SteelGrades[0].weight, 0);
    EXPECT_TRUE(linesWith("Total weight").isEmpty());
}

TEST_F(BarTables, SupportStirrupsAreCountedOncePerGrade) {
    ASSERT_TRUE(readList(twoBars));
    BIEGEFORM stirrup;
    stirrup.shapeNumber = 27;
    stirrup.values[1] = 0.3f;
    document.m_Shapes.push_back(stirrup);
    document.m_BarPositions[0].shapeIndex = int(document.m_Shapes.size()) - 1;
    for (const Form form : {Form::perDiameter, Form::columns, Form::single}) printForm(document, form);
    ASSERT_EQ(document.m_SupportTypes.size(), 1u);
    EXPECT_EQ(document.m_SupportTypes[0].count, 4);
    const STAB_TYP& type = document.m_BarTypes.at(std::size_t(document.m_BarPositions[0].typeIndex));
    EXPECT_EQ(type.m_AnzahlGebogen, 4);
    EXPECT_EQ(type.m_AnzahlGerade, 0);
}

// Twelve narrow columns print lines of 101 characters, one more than the line holds.
TEST_F(BarTables, TheColumnFormNarrowsAndGivesUpByTheLineWidth) {
    koltPage().g_CharsPerLine = 100;
    const struct {
        int diameters;
        int result;
        int sumLines;  // "Total lengths" lines: one pass wide, two narrow
        int rules;     // under the rows, under each pass and under the total
    } cases[] = {{6, 0, 1, 3}, {7, 0, 2, 4}, {11, 0, 2, 4}, {12, 2, 0, 0}, {13, 2, 0, 0}};
    for (const auto& c : cases) {
        document.m_BarTypes.clear();
        document.m_BarPositions.clear();
        for (int d = 0; d < c.diameters; ++d) {
            STAB_TYP type;
            type.m_Durchmesser = float(6 + 2 * d);
            type.m_Gewicht = 1;
            type.m_Sorte = "A";
            document.m_BarTypes.push_back(type);
            SM_POS position;
            position.mark = QString::number(d + 1);
            position.count = 1;
            position.length = 1;
            position.gradeText = "A";
            position.typeIndex = d;
            document.m_BarPositions.push_back(position);
        }
        lines.clear();
        bool remarks = false;
        EXPECT_EQ(document.PrintBarTableByDiameterColumns("A", 1.0, false, 0, remarks), c.result) << c.diameters;
        EXPECT_EQ(linesWith("Total lengths").size(), c.sumLines) << c.diameters;
        EXPECT_EQ(lines.filter(QRegularExpression("^-+$")).size(), c.rules) << lines.join('\n').toStdString();
    }
}

// On a line of 80 characters the rule of the line width took nine diameters in narrow columns, but their rows and sums
// run to 83: the page cut the last diameter's lengths and sums, while the total still weighed them. Every printed line
// fits.
TEST_F(BarTables, TheColumnFormPrintsNoLineWiderThanThePage) {
    QString list;
    for (const int diameter : {6, 8, 10, 12, 14, 16, 20, 25, 28})
        list += QStringLiteral("P %1 1 %1 2.50\n").arg(diameter);
    ASSERT_TRUE(readList(list));
    for (const int width : {80, 101}) {
        koltPage().g_CharsPerLine = width;
        lines.clear();
        bool remarks = false;
        const QString grade = document.m_SteelGrades.at(0).name;
        if (document.PrintBarTableByDiameterColumns(grade, 1.0, false, 0, remarks) == 2)
            document.PrintBarTableSingle(grade, 1.0, false, 0, remarks);
        SCOPED_TRACE(lines.join('\n').toStdString());
        for (const QString& line : lines)
            EXPECT_LE(line.size(), width) << line.toStdString();
        // 2.50 m of each: 0.555 + 0.988 + 1.543 + 2.220 + 3.025 + 3.950 + 6.175 + 9.625 + 12.075 kg.
        EXPECT_TRUE(linesWith("Total weight").front().endsWith(" 40.156"));
        EXPECT_FALSE(linesWith("12.075").isEmpty());
    }
}

// The column form took a row's total for 9 places and a sum for 12, but a number that fills its places is set apart
// by a blank: 1000 bars of 12 m with three decimals total 12000.000 and printed a line one past the page, and sums of
// millions of metres and kilograms ran further.
TEST_F(BarTables, TheColumnFormMakesRoomForNumbersThatFillTheirPlaces) {
    ASSERT_TRUE(readList(QStringLiteral("P 1 1000 6 12.00\nP 2 1000 10 12.00\nP 3 1000 14 12.00\n"
                                        "P 4 100000 20 12.00\nP 5 100000 28 12.00\n")));
    const struct {
        int decimals;
        std::vector<const char*> totals;  ///< row totals by hand
    } rows[] = {{3, {" 12000.000", " 1200000.000"}}, {2, {" 12000.00", " 1200000.00"}}};
    for (const auto& row : rows) {
        document.m_Options.m_NachkommaStelle = row.decimals;
        for (int width = 40; width <= 140; ++width) {
            koltPage().g_CharsPerLine = width;
            lines.clear();
            bool remarks = false;
            const QString grade = document.m_SteelGrades.at(0).name;
            if (document.PrintBarTableByDiameterColumns(grade, 1.0, false, 0, remarks) == 2)
                continue;
            SCOPED_TRACE(lines.join('\n').toStdString());
            for (const char* total : row.totals)
                EXPECT_FALSE(linesWith(total).isEmpty()) << total;
            for (QString line : lines) {
                while (line.endsWith(u' '))
                    line.chop(1);
                EXPECT_LE(line.size(), width) << line.toStdString();
            }
        }
    }
}

TEST_F(BarTables, TheProcessedBarsTableSplitsStraightFromMachined) {
    ASSERT_TRUE(readList(twoBars));
    BIEGEFORM bent;
    bent.shapeNumber = 5;
    document.m_Shapes.push_back(bent);
    document.m_BarPositions[1].shapeIndex = int(document.m_Shapes.size()) - 1;
    printForm(document, Form::single);
    lines.clear();
    document.PrintProcessedBarsTable(document.m_SteelGrades[0].name);
    const QString shown = lines.join('\n');
    // Each heads its block and has a row in the summary.
    EXPECT_EQ(linesWith("Fixed and standard lengths").size(), 2) << shown.toStdString();
    EXPECT_EQ(linesWith("machined").size(), 2) << shown.toStdString();
    ASSERT_FALSE(linesWith("Total weight").isEmpty());
    EXPECT_TRUE(linesWith("Total weight").back().endsWith("59.330")) << shown.toStdString();
}

// The pieces of a bar type were added up in an int: 21,475 lines of 100,000 straight bars came to a count below
// none, and the table of straight bars, which lists the types that have any, was left out.
TEST_F(BarTables, TheProcessedBarsTableListsBarsCountedPastAnInt) {
    QString list;
    for (int line = 1; line <= 21475; ++line)
        list += QStringLiteral("P %1 100000 12 3.00\n").arg(line);
    ASSERT_TRUE(readList(list));
    printForm(document, Form::single);
    lines.clear();
    document.PrintProcessedBarsTable(document.m_SteelGrades[0].name);
    // 2,147,500,000 bars of 3 m at 0.888 kg/m.
    EXPECT_EQ(linesWith("Fixed and standard lengths").size(), 2) << lines.join('\n').toStdString();
    ASSERT_FALSE(linesWith("Total weight").isEmpty());
    EXPECT_TRUE(linesWith("Total weight").back().endsWith("5720940000.000")) << lines.join('\n').toStdString();
}

// 100,000 bars of 40 mm, 100 m long, weigh 98,600 t, and as many of 32 mm, 1,000 m long, 631,000 t: weights and
// lengths that fill their fields still stand a blank from what precedes them.
TEST_F(BarTables, WeightsThatFillTheirFieldsStandApart) {
    ASSERT_TRUE(readList(QStringLiteral("P 1 100000 40 100\nP 2 100000 40 99.99\nP 3 100000 32 1000\n")));
    for (const Form form : {Form::perDiameter, Form::columns, Form::single}) {
        lines.clear();
        printForm(document, form);
        SCOPED_TRACE(lines.join('\n').toStdString());
        EXPECT_EQ(runTogether(lines), QStringList());
        EXPECT_FALSE(linesWith("Total weight (kg) ").isEmpty());
    }
}

// Bars of 25 and 28 mm weigh 3.85 and 4.83 kg/m, 97.79 and 122.68 g/inch: in the table with a column for each
// diameter, a weight per length that fills its six characters still stands a blank from the diameter before it.
TEST_F(BarTables, WeightsPerLengthThatFillTheirFieldsStandApartFromTheirDiameters) {
    ASSERT_TRUE(readList(QStringLiteral("P 1 10 28 6.25\nP 2 10 25 2.3456\n")));
    document.m_Options.m_Inch = 1;
    document.m_Options.m_Einheitenfaktor = 39.37;
    printForm(document, Form::columns);
    SCOPED_TRACE(lines.join('\n').toStdString());
    const QStringList perLength = linesWith("g/inch");
    ASSERT_EQ(perLength.size(), 1);
    EXPECT_EQ(perLength.front().split(u' ', Qt::SkipEmptyParts),
              (QStringList{"g/inch", "\u00d825", "97.79", "\u00d828", "122.68"}));
}

// Connection legends of the language that begin with a character beyond the basic plane: the bar table marks
// the bar's two ends with the whole characters side by side, and the table of connecting elements names each
// element's type by its whole character.
TEST_F(BarTables, ConnectionLegendsOfTwoHalvesMarkTheirBarsWhole) {
    ASSERT_TRUE(readList(QStringLiteral("P 1 4 12 6.25\nVERB A G Coupler C1\nVERB E M Collar C2\n")));
    const QString thread = QStringLiteral("\U0001D50A"), collar = QStringLiteral("\U0001D510");
    document.m_aConnElemTexts[6] = thread + "ewinde";
    document.m_aConnElemTexts[7] = collar + "uffe";
    lines.clear();
    document.PrintSteelList();
    EXPECT_EQ(linesWith(thread + collar).size(), 1) << lines.join('\n').toStdString();
    EXPECT_EQ(linesWith(thread + "_12").size(), 1) << lines.join('\n').toStdString();
    EXPECT_EQ(linesWith(collar + "_12").size(), 1) << lines.join('\n').toStdString();
}

// Diameters a catalogue may give in tenths, 12.5 and 100.2 mm, fill the diameter's field: in the tables of a
// row for each bar and of a column for each diameter, each stands a blank from the count before it and from the
// weight per length of the diameter before.
TEST_F(BarTables, DiametersThatFillTheirFieldsStandApartFromTheCountAndWeightBefore) {
    ASSERT_TRUE(readList(QStringLiteral("P 1 1000 12.5 6.25\nP 2 10 40 12\nP 3 10 100.2 2\n")));
    for (const Form form : {Form::columns, Form::single}) {
        SCOPED_TRACE(int(form));
        lines.clear();
        printForm(document, form);
        SCOPED_TRACE(lines.join('\n').toStdString());
        const QStringList rows[] = {linesWith("6.25"), linesWith("100.2     2.00")};
        ASSERT_EQ(rows[0].size(), 1);
        EXPECT_EQ(rows[0].front().split(u' ', Qt::SkipEmptyParts).mid(0, 3), (QStringList{"1", "1000", "12.5"}));
        ASSERT_EQ(rows[1].size(), 1);
        EXPECT_EQ(rows[1].front().split(u' ', Qt::SkipEmptyParts).mid(0, 3), (QStringList{"3", "10", "100.2"}));
    }
    lines.clear();
    printForm(document, Form::columns);
    const QStringList perLength = linesWith("kg / m");
    ASSERT_EQ(perLength.size(), 1) << lines.join('\n').toStdString();
    EXPECT_EQ(perLength.front().split(u' ', Qt::SkipEmptyParts).mid(5),
              (QStringList{"\u00d840", "9.870", "\u00d8100.2", "0.000"}));
}

// Printed by their names, the bar types stand apart in every form, also a diameter the catalogue lacks, which
// the list names by its diameter.
TEST_F(BarTables, BarTypesPrintedByNameStandApartAlsoWhereTheCatalogueLacksTheDiameter) {
    document.m_Options.m_StabnummerAlsDurchmesser = 1;
    ASSERT_TRUE(readList(QStringLiteral("P 1 1000 12.5 6.25\nP 2 10 40 12\nP 3 4 12 2\n")));
    const auto words = [](const QString& line) { return line.split(u' ', Qt::SkipEmptyParts); };
    for (const Form form : {Form::perDiameter, Form::columns, Form::single}) {
        SCOPED_TRACE(int(form));
        lines.clear();
        printForm(document, form);
        SCOPED_TRACE(lines.join('\n').toStdString());
        const QStringList named = linesWith("12.5");
        ASSERT_FALSE(named.isEmpty());
        for (const QString& line : named) EXPECT_TRUE(words(line).contains("12.5"));
        if (form == Form::perDiameter)
            continue;
        const QStringList row = linesWith("6.25");
        ASSERT_EQ(row.size(), 1);
        EXPECT_EQ(words(row.front()).mid(0, 5), (QStringList{"1", "1000", "12.5", "6.25", "6250.00"}));
    }
    lines.clear();
    printForm(document, Form::columns);
    const QStringList captions = linesWith("Length");
    ASSERT_EQ(captions.size(), 1);
    EXPECT_EQ(words(captions.front()).mid(4), (QStringList{"12", "12.5", "40"}));
    const QStringList perLength = linesWith("kg / m");
    ASSERT_EQ(perLength.size(), 1);
    EXPECT_EQ(words(perLength.front()).mid(3), (QStringList{"12", "0.888", "12.5", "0.000", "40", "9.870"}));
}

// Diameters the catalogue lacks that differ past their first decimal, 7.25, 7.2 and 7.15 mm, are named apart in
// every form, by their diameters and by their names: each of its own column, row and total.
TEST_F(BarTables, DiametersTheCatalogueLacksThatDifferPastATenthAreNamedApart) {
    const QStringList named = {"7.25", "7.2", "7.15"};
    ASSERT_TRUE(readList(QStringLiteral("P 1 1 7.25 1\nP 2 2 7.2 1\nP 3 3 7.15 1\n")));
    for (const int byName : {0, 1}) {
        document.m_Options.m_StabnummerAlsDurchmesser = byName;
        for (const Form form : {Form::perDiameter, Form::columns, Form::single}) {
            SCOPED_TRACE(testing::Message() << "by name " << byName << ", form " << int(form));
            lines.clear();
            printForm(document, form);
            SCOPED_TRACE(lines.join('\n').toStdString());
            QStringList diameters;
            static const QRegularExpression diameter(QStringLiteral("^\\D?(7\\.\\d+)$"));
            for (const QString& line : lines)
                for (const QString& word : line.split(u' ', Qt::SkipEmptyParts))
                    if (const auto match = diameter.match(word); match.hasMatch())
                        diameters << match.captured(1);
            for (const QString& name : named)
                EXPECT_TRUE(diameters.contains(name)) << name.toStdString();
            diameters.removeDuplicates();
            EXPECT_EQ(diameters.size(), 3);
        }
    }
}

// On small paper the single table ran past the page's line, which cut its weight caption and each row's weight
// away. Its rows go without weights there, as the diameter summary gives them: 4 x 6.25 m of 12 mm at 0.888 kg/m are
// 22.200 kg.
TEST_F(BarTables, TheSingleTablePrintsNoLineWiderThanThePage) {
    ASSERT_TRUE(readList(twoBars));
    const struct {
        int width;
        int weightLines;  ///< of the rows and of the diameter summary
    } cases[] = {{80, 2}, {47, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        koltPage().g_CharsPerLine = c.width;
        lines.clear();
        printForm(document, Form::single);
        SCOPED_TRACE(lines.join('\n').toStdString());
        for (const QString& line : lines)
            EXPECT_LE(line.size(), c.width) << line.toStdString();
        EXPECT_EQ(linesWith("22.200").size(), c.weightLines);
        EXPECT_EQ(linesWith("25.00").size(), 2) << "the row and the diameter summary keep their totals";
    }
}

}  // namespace
