// The ".abs" file that closing a steel list writes: its records as a reader takes them from the bytes of the
// file, and the bars rebuilt from their legs against the closed form of every shape.

#include <bounded_wait.h>
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "file_bytes.h"
#include "plugin_fixture.h"

namespace {

/// A bar that can be bent, sent beside one that cannot: its shape line and the geometry of its record.
struct KeptBar {
    const char* shape;
    const char* geometry;
};
const KeptBar spiral{"BGFM E1 - - 0.5 5 0.1 0 0 0 0 0", "Gr500@w360@n5@g100@"};
const KeptBar uShape{"BGFM A3 - - 0.5 1.0 0.5", "Gl500@w90@l1000@w90@l500@w0@"};

const QString head = QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BVBS JA\nPLNR 7\n");

/// One bar of the shape table: its code, its five values, its hooks as the list writes them (start type and
/// side, end type and side: L, U, P, S for the types 1 to 4, L and R for the sides) and their lengths.
struct ShapeCase {
    const char* code;
    float values[5];
    const char* hooks;
    float startHook = 0.1f, endHook = 0.15f;
};

// Every shape code whose bar is a chain of straight legs, with hooks of every type and side, and the closed
// stirrups.
const ShapeCase shapeCases[] = {
    {"A1", {3.0f}, "LLLR"},
    {"00", {3.0f}, "ULUR"},
    {"D1", {2.0f}, "SLSR"},
    {"A2", {0.5f, 2.0f}, "LL--"},
    {"11", {0.5f, 2.0f}, "URUL"},
    {"A3", {0.5f, 2.0f, 0.5f}, "LRLL"},
    {"21", {0.5f, 2.0f, 0.5f}, "URSL"},
    {"A4", {0.4f, 0.6f, 1.5f, 0.6f, 0.4f}, "----"},
    {"41", {0.4f, 0.6f, 1.5f, 0.6f, 0.4f}, "LLLL"},
    {"44", {0.8f, 0.5f, 1.2f, 0.5f, 0.8f}, "ULUL"},
    {"C1", {1.0f, 0.5f, 0.5f}, "LL--"},
    {"C2", {1.0f, 0.5f, 0.5f, 0.8f}, "--SR"},
    {"C3", {1.0f, 0.5f, 0.5f, 0.8f, 1.0f}, "URUR"},
    {"15", {0.70711f, 1.0f, 0.5f}, "LLLL"},
    {"26", {0.6f, 0.70711f, 0.8f, 0.5f}, "SLLR"},
    {"46", {0.6f, 0.70711f, 0.8f, 0.5f, 0.6f}, "ULUR"},
    {"B3", {0.5f, 0.5f, 1.0f, 0.5f}, "PLPL"},
    {"25", {0.70711f, 1.0f, 0.70711f, 0.5f, 0.5f}, "LRUL"},
    {"31", {0.5f, 0.3f, 0.5f, 0.3f}, "----"},
    {"B1", {0.3f, 0.5f}, "----"},
};

// Bent on a radius: the radius stands where the reader stores it under each norm. A bend on a radius of none is a
// plain corner, bent as one.
const ShapeCase radiusCases[] = {
    {"12", {1.0f, 0.8f, 0.2f}, "----"},
    {"67", {1.5f, 0.5f}, "----"},
    {"12", {1.0f, 0.8f, 0.0f}, "----"},
};

/// `body` with the count of each bar line that variants follow set to the pieces of its variants.
QString countedAsItsVariants(const QString& body) {
    QStringList lines = body.split(u'\n');
    qsizetype bar = -1;
    int pieces = 0;
    const auto setCount = [&lines, &bar, &pieces] {
        if (bar < 0 || pieces == 0)
            return;
        QStringList words = lines[bar].split(u' ');
        if (words.size() > 2)
            words[2] = QString::number(pieces);
        lines[bar] = words.join(u' ');
    };
    for (qsizetype at = 0; at < lines.size(); ++at) {
        if (lines[at].startsWith(QLatin1String("P ")) || lines[at].startsWith(QLatin1String("M "))) {
            setCount();
            bar = lines[at].startsWith(u'P') ? at : -1;
            pieces = 0;
        } else if (lines[at].startsWith(QLatin1String("VAXL ")) || lines[at].startsWith(QLatin1String("VAXA "))) {
            pieces += lines[at].section(u' ', 1, 1).toInt();
        }
    }
    setCount();
    return lines.join(u'\n');
}

class BvbsFile : public PluginTest {
  protected:
    /// Opens and closes `body` as "shapes.klt"; the bytes of the ".abs" file beside it. Each bar with variants is
    /// given the pieces its variants hold, as a bar whose variants do not add up to it is sent with no record.
    QByteArray recordsOf(const QString& body) {
        const QString path = list("shapes.klt", head + countedAsItsVariants(body));
        EXPECT_TRUE(plugin->openFile(path)) << dialogs.messages.join("|").toStdString();
        EXPECT_TRUE(plugin->closeFile(path));
        return fileBytes(folder.filePath("shapes.abs"));
    }

    /// The ".abs" file of position 8, given by its shape line and what follows it, under `norm`, beside the U shape as
    /// position 9, which every record that goes wrong must leave as it is; `dialogs` holds the messages of that close.
    QByteArray recordsBesideUShape(const char* norm, const char* position) {
        dialogs.messages.clear();
        return recordsOf(QStringLiteral("N4S %1\nP 8 2 12 3\n%2\nP 9 2 12 2\n%3\n")
                             .arg(QLatin1String(norm), QLatin1String(position), uShape.shape));
    }

    /// Runs the reader of ".abs" files on the file beside the list, with the shape table when given; its output.
    QString readBack(const QString& shapes = {}) {
        QStringList arguments{QStringLiteral(QVX_TEST_SOURCE_DIR "/bvbs_abs_check.py"), folder.filePath("shapes.abs")};
        if (!shapes.isEmpty()) {
            writeFile(folder.filePath("shapes.txt"), shapes.toUtf8());
            arguments << folder.filePath("shapes.txt");
        }
        QProcess reader;
        reader.setWorkingDirectory(folder.path());
        reader.start(QStringLiteral("python3"), arguments);
        EXPECT_TRUE(qvx::testing::finishes(reader, "python reading the BVBS file", std::chrono::seconds(60)));
        const QString output = QString::fromUtf8(reader.readAllStandardOutput());
        return output.trimmed();
    }
};

TEST_F(BvbsFile, HoldsTheUShapeUnderEveryNormThoughItsPictureIsNotDrawn) {
    // "Bendingshape" is 0 in a new profile: only free forms get a picture.
    for (const char* norm : {"DIN", "BS"}) {
        SCOPED_TRACE(norm);
        const QByteArray file =
            recordsOf(QStringLiteral("N4S %1\nP 1 4 12 3 '' B500A\nBGFM A3 - - 0.5 2.0 0.5\n").arg(norm));
        EXPECT_EQ(file, "BF2D@Hr7@p1@l3000@n4@e2.664@d12@gB500A@s48@v@Gl500@w90@l2000@w90@l500@w0@C94@\n");
        EXPECT_EQ(readBack(), "1 records, 0 shapes rebuilt");
    }
}

TEST_F(BvbsFile, CutsHalfMillimetresOfTheListAsWritten) {
    // Each of these lies a hair below its half millimetre once multiplied by 1000 in single precision.
    const QByteArray file = recordsOf(QStringLiteral("P 1 4 12 1.0005 '' B500A\nBGFM A3 - - 0.1255 2.0015 0.5045\n"));
    EXPECT_TRUE(file.contains("@p1@l1001@n4@")) << file.toStdString();
    EXPECT_TRUE(file.contains("@Gl126@w90@l2002@w90@l505@w0@C")) << file.toStdString();
    EXPECT_EQ(readBack(), "1 records, 0 shapes rebuilt");
}

// A mesh's width, and the length of a flat mesh, are sent as the list wrote them, as its cutting and its printed
// lists take them: a thousandth or a ten-thousandth of a millimetre below the half is no half, and a half goes up.
TEST_F(BvbsFile, SendsAMeshsTypedSidesToTheNearestMillimetre) {
    const struct {
        const char* width;
        const char* length;
        const char* sentLength;
        const char* sentWidth;
    } cases[] = {
        {"0.5084999", "2.299499", "@pM1@l2299@n1@", "@b508@v@"},
        {"1.234499", "0.3334999", "@pM1@l333@n1@", "@b1234@v@"},
        {"1.0005", "0.0215", "@pM1@l22@n1@", "@b1001@v@"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const QByteArray file = recordsOf(QStringLiteral("M M1 1 Q188A %1 %2\n").arg(c.width, c.length));
        EXPECT_TRUE(file.contains(c.sentLength)) << file.toStdString();
        EXPECT_TRUE(file.contains(c.sentWidth)) << file.toStdString();
        EXPECT_EQ(readBack(), "1 records, 0 shapes rebuilt");
    }
}

// A grade of flat meshes alone has no bending table, and its meshes keep their records.
TEST_F(BvbsFile, SendsTheFlatMeshesOfAGradeWithoutABentMesh) {
    const QByteArray file = recordsOf(QStringLiteral(
        "ECHO BGFM JA\nM M1 2 Q188A 2.30 6.00\nBGFM A3 - - 0.5 2.0 0.5\nBSTM B500A\nM M2 1 Q257A 2.30 4.50\n"
        "BGFM - - -\n"));
    EXPECT_TRUE(file.contains("@pM1@l6000@n2@")) << file.toStdString();
    EXPECT_TRUE(file.contains("@pM2@l4500@n1@")) << file.toStdString();
    EXPECT_EQ(readBack(), "2 records, 0 shapes rebuilt");
}

TEST_F(BvbsFile, WritesLatin1TextsWhoseChecksumAReaderFindsFromTheBytes) {
    const struct {
        QString projectText;
        QByteArray field, checksum;
    } cases[] = {
        {QStringLiteral("Brücke"),
         "jBr\xfc"
         "cke@",
         "C81@"},                                // its UTF-8 bytes would give 78
        {QStringLiteral("Őr"), "j?r@", "C67@"},  // its UTF-16 code units would give 82
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.checksum.toStdString());
        const QByteArray file = recordsOf("PROJ " + c.projectText + "\nP 1 4 12 3 '' B500A\nBGFM A3 - - 0.5 2.0 0.5\n");
        EXPECT_EQ(file, "BF2D@H" + c.field + "r7@p1@l3000@n4@e2.664@d12@gB500A@s48@v@Gl500@w90@l2000@w90@l500@w0@" +
                            c.checksum + "\n");
        EXPECT_EQ(readBack(), "1 records, 0 shapes rebuilt");
    }
}

/// The positions of `cases` for the list, and the same as the reader's shape table.
void describe(std::span<const ShapeCase> cases, QString& body, QString& shapes) {
    int mark = 1;
    for (const ShapeCase& c : cases) {
        const auto& v = c.values;
        body += QStringLiteral("P S%1 1 12 5 '' B500B\nBGFM %2 %3 - %4 %5 %6 %7 %8 %9 %10\n")
                    .arg(mark)
                    .arg(c.code)
                    .arg(c.hooks)
                    .arg(v[0])
                    .arg(v[1])
                    .arg(v[2])
                    .arg(v[3])
                    .arg(v[4])
                    .arg(c.startHook)
                    .arg(c.endHook);
        const auto type = [&](int i) { return QStringLiteral("LUPS").indexOf(QChar(c.hooks[i])) + 1; };
        const auto side = [&](int i) { return QStringLiteral("LR").indexOf(QChar(c.hooks[i])) + 1; };
        shapes += QStringLiteral("S%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11 %12 %13\n")
                      .arg(mark++)
                      .arg(c.code)
                      .arg(v[0])
                      .arg(v[1])
                      .arg(v[2])
                      .arg(v[3])
                      .arg(v[4])
                      .arg(type(0))
                      .arg(side(1))
                      .arg(type(2))
                      .arg(side(3))
                      .arg(c.startHook)
                      .arg(c.endHook);
    }
}

TEST_F(BvbsFile, RebuildsEveryBarFromItsLegsAsItsShapeIsDrawn) {
    QString body, shapes;
    describe(shapeCases, body, shapes);
    const QByteArray file = recordsOf(body);
    EXPECT_EQ(file.count('\n'), int(std::size(shapeCases)));
    EXPECT_EQ(readBack(shapes), QStringLiteral("%1 records, %1 shapes rebuilt").arg(std::size(shapeCases)));
}

TEST_F(BvbsFile, BendsOnTheRadiusOfTheShapeUnderEveryNorm) {
    for (const char* norm : {"DIN", "BS"}) {
        SCOPED_TRACE(norm);
        QString body = QStringLiteral("N4S %1\n").arg(norm), shapes;
        describe(radiusCases, body, shapes);
        recordsOf(body);
        EXPECT_EQ(readBack(shapes), QStringLiteral("%1 records, %1 shapes rebuilt").arg(std::size(radiusCases)));
    }
}

// A hook of negative length, given by the list or left where a bar is shorter than its legs, is no hook a machine
// can bend: the bar is named in a message and sent to no machine, instead of with a hook of the length's size.
TEST_F(BvbsFile, SendsNoBarWhoseHookIsOfNegativeLength) {
    const struct {
        const char* version;
        const char* bar;
    } cases[] = {
        {"33.1-1", "P 5 2 12 2\nBGFM B1 ULL - 0.3 0.5 - - - -0.1 -0.1\n"},
        {"33.1-1", "P 5 2 12 2\nBGFM A3 LLR - 0.5 1 0.5 - - -0.1 0.1\n"},
        {"10.0-1", "P 5 2 12 1\nBGFM B1 ULL - 0.3 0.5\n"},  // 1.6 m of legs on a bar of 1 m
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bar);
        dialogs.messages.clear();
        const QString body =
            QStringLiteral(
                "KLT-FILE-FORMAT %1\nECHO BVBS JA\nPLNR 7\n%2P 6 2 12 2\nBGFM B1 ULL - 0.3 0.5 - - - 0.2 0.2\n")
                .arg(QLatin1String(c.version), QLatin1String(c.bar));
        const QString path = list("hooks.klt", QStringLiteral("PROG KOLT\n") + body);
        ASSERT_TRUE(plugin->openFile(path)) << dialogs.messages.join("|").toStdString();
        ASSERT_TRUE(plugin->closeFile(path));
        const QByteArray records = fileBytes(folder.filePath("hooks.abs"));
        EXPECT_FALSE(records.contains("@p5@")) << records.toStdString();
        EXPECT_TRUE(records.contains("@p6@")) << records.toStdString();
        EXPECT_EQ(dialogs.messages.filter(QStringLiteral("Position 5:")).size(), 1)
            << dialogs.messages.join("|").toStdString();
    }
}

// A free form whose second leg varies: each variant's record bends the legs the variant gives, which add up to its
// length, not the legs of the shape line.
TEST_F(BvbsFile, EachVariantOfAFreeFormBendsItsOwnLegs) {
    const QByteArray file = recordsOf(QStringLiteral(
        "P 2 4 12 4.0\nBGFM X1 - - 1.0 2.0 1.0\nBGKO 0 0 0\nBGKO 1.0 0 0\nBGKO 1.0 2.0 0\nBGKO 2.0 2.0 0\n"
        "VAX 2\nVAXL 2 3.5 1.5\nVAXL 2 4.5 2.5\n"));
    EXPECT_TRUE(file.contains("@p2.1@l3500@n2@")) << file.toStdString();
    EXPECT_TRUE(file.contains("@Gl1000@w90@l1500@w-90@l1000@w0@")) << file.toStdString();
    EXPECT_TRUE(file.contains("@p2.2@l4500@n2@")) << file.toStdString();
    EXPECT_TRUE(file.contains("@Gl1000@w90@l2500@w-90@l1000@w0@")) << file.toStdString();
    EXPECT_EQ(readBack(), "2 records, 0 shapes rebuilt");
}

// A variant whose leg is of negative length, of a free form, or whose spiral has a
// radius, pitch or number of turns below zero, is no bar a machine can bend: that variant is named in a message
// and sent to no machine, while the position's other variants keep their records, whose legs add up to their
// lengths.
TEST_F(BvbsFile, SendsNoVariantWithALegOfNegativeLength) {
    const struct {
        const char* position;
        const char* kept;
    } cases[] = {
        {"P 8 2 12 2\nBGFM X1 - - 1.0 1.0\nBGKO 0 0 0\nBGKO 1.0 0 0\nBGKO 1.0 1.0 0\nVAX 2\nVAXL 2 0.5 -0.5\n"
         "VAXL 3 2.0 1.0\n",
         "@p8.2@l2000@n3@e1.776@d12@gBST 500 SA@s48@v@Gl1000@w90@l1000@w0@"},
        {"P 8 2 12 2\nBGFM E1 - - 0.5 5 0.1 0 0 0 0 0\nVAX 1\nVAXL 2 1.0 -0.5\nVAXL 3 2.0 0.5\n",
         "@p8.2@l2000@n3@e1.776@d12@gBST 500 SA@s48@v@Gr500@w360@n5@g100@"},
        {"P 8 2 12 2\nBGFM E1 - - 0.5 5 0.1 0 0 0 0 0\nVAX 3\nVAXL 2 1.0 -0.1\nVAXL 3 2.0 0.1\n",
         "@p8.2@l2000@n3@e1.776@d12@gBST 500 SA@s48@v@Gr500@w360@n5@g100@"},
        {"P 8 2 12 2\nBGFM E1 - - 0.5 5 0.1 0 0 0 0 0\nVAX 2\nVAXL 2 1.0 -5\nVAXL 3 2.0 5\n",
         "@p8.2@l2000@n3@e1.776@d12@gBST 500 SA@s48@v@Gr500@w360@n5@g100@"},
        // So is an arc on a radius of its own, given beside its value, below zero: it went as "r-300".
        {"P 8 2 12 2\nBGFM E2 - - 0.5 30 0.7 0.8\nVAX 2 r\nVAXL 2 1.0 30 -0.3\nVAXL 3 2.0 30 0.5\n",
         "@p8.2@l2000@n3@e1.776@d12@gBST 500 SA@s48@v@Gl700@w0@r500@w30.0@l800@w0@"},
        {"P 8 2 12 2\nBGFM 12 - - 1.0 0.8 0.2\nVAX 2 r\nVAXL 2 1.0 0.8 -0.002\nVAXL 3 2.0 0.8 0.3\n",
         "@p8.2@l2000@n3@e1.776@d12@gBST 500 SA@s48@v@Gl1000@w0@r300@w-90.0@l800@w0@"},
        // And beside an arc drawn as chords, which was named as bent on another radius.
        {"P 8 2 12 2\nBGFM 67 - - 1.5 0.5\nVAX 1 r\nVAXL 2 1.5 1.5 -0.5\nVAXL 3 1.5 1.5 0.5\n",
         "@p8.2@l1500@n3@e1.332@d12@gBST 500 SA@s48@v@Gl62@w-7@l62@w-7@"},
        {"P 8 2 12 2\nBGFM D3A - - 0.5 0.6 0.7 30\nVAX 3 r\nVAXL 2 2.0 0.7 -0.7\nVAXL 3 2.0 0.7 0\n",
         "@p8.2@l2000@n3@e1.776@d12@gBST 500 SA@s48@v@Gl500@w-75@l600@w8@l183@w15@"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        dialogs.messages.clear();
        const QByteArray file = recordsOf(QString::fromLatin1(c.position));
        EXPECT_FALSE(file.contains("@p8.1@")) << file.toStdString();
        EXPECT_FALSE(file.contains("@l-") || file.contains("@r-") || file.contains("@g-")) << file.toStdString();
        EXPECT_TRUE(file.contains(c.kept)) << file.toStdString();
        EXPECT_EQ(dialogs.messages.filter(QStringLiteral("Position 8: its variant 1 ")),
                  QStringList{"Position 8: its variant 1 gives a leg, radius, pitch or number of turns below zero, "
                              "which cannot be bent; the BVBS file has no record of it."});
        EXPECT_EQ(readBack(), "1 records, 0 shapes rebuilt");
    }
}

// A bar or a variant of no length leaves a machine nothing to cut, whatever legs its shape gives: it went to the
// machine as "l0@n1@e0.000" with legs of metres. It is named and has no record; the position's other variants and
// the bar beside it keep theirs.
TEST_F(BvbsFile, NamesABarOrVariantOfNoLengthAndSendsNoRecordOfIt) {
    const struct {
        const char* position;
        const char* message;
        const char* kept;
    } cases[] = {
        {"P 8 2 12 0\nBGFM A3 - - 0.5 1.0 0.5\n", "Position 8: the list gives it a length of 0", nullptr},
        {"P 8 2 12 0.0004\nBGFM A1 - - 3.0\n", "Position 8: the list gives it a length of 0", nullptr},
        {"P 8 2 12 2\nBGFM A3 - - 0.5 1.0 0.5\nVAX 2\nVAXL 1 0 2.1\nVAXL 1 2.0 1.0\n",
         "Position 8: its variant 1 gives a length of 0", "@p8.2@l2000@n1@"},
        {"P 8 2 12 2\nBGFM A3 - - 0.5 1.0 0.5\nVAX 2\nVAXL 1 2.0 1.0\nVAXL 1 0.0004 1.0\n",
         "Position 8: its variant 2 gives a length of 0", "@p8.1@l2000@n1@"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        dialogs.messages.clear();
        const QByteArray file =
            recordsOf(QString::fromLatin1(c.position) + QStringLiteral("P 9 2 12 2\n%1\n").arg(uShape.shape));
        EXPECT_FALSE(file.contains("@l0@")) << file.toStdString();
        EXPECT_TRUE(file.contains(QByteArray("@p9@l2000@n2@e1.776@d12@gBST 500 SA@s48@v@") + uShape.geometry))
            << file.toStdString();
        if (c.kept != nullptr)
            EXPECT_TRUE(file.contains(c.kept)) << file.toStdString();
        else
            EXPECT_FALSE(file.contains("@p8")) << file.toStdString();
        const QStringList named = dialogs.messages.filter(QStringLiteral("Position 8"));
        ASSERT_EQ(named.size(), 1) << dialogs.messages.join("|").toStdString();
        EXPECT_TRUE(named[0].startsWith(QLatin1String(c.message))) << named[0].toStdString();
        EXPECT_TRUE(named[0].endsWith(QLatin1String("which no machine can cut; the BVBS file has no record of "
                                                    "the variant.")) ||
                    named[0].endsWith(QLatin1String("which no machine can cut; the BVBS file has no record of it.")))
            << named[0].toStdString();
        EXPECT_EQ(readBack(), c.kept != nullptr ? "2 records, 0 shapes rebuilt" : "1 records, 0 shapes rebuilt");
    }
}

// A mesh of no width leaves a machine nothing to cut, flat or bent, whatever its length: it went as "b0" with a weight
// of nothing. It is named and has no record; the mesh beside it keeps its own.
TEST_F(BvbsFile, NamesAMeshOfNoWidthAndSendsNoRecordOfIt) {
    for (const char* mesh :
         {"M M1 2 Q188A 0 5.00\n", "M M1 2 Q188A 0.0004 5.00\n", "M M1 2 Q188A 0 5.00\nBGFM A3 - - 0.5 1.0 0.5\n"}) {
        SCOPED_TRACE(mesh);
        dialogs.messages.clear();
        const QByteArray file = recordsOf(QString::fromLatin1(mesh) + QStringLiteral("M M2 1 Q188A 2.30 4.50\n"));
        EXPECT_FALSE(file.contains("@pM1@")) << file.toStdString();
        EXPECT_TRUE(file.contains("@pM2@l4500@n1@")) << file.toStdString();
        EXPECT_EQ(dialogs.messages.filter(QStringLiteral("Position M")),
                  QStringList{"Position M1: the list gives it a width of 0, which no machine can cut; the BVBS file "
                              "has no record of it."});
        EXPECT_EQ(readBack(), "1 records, 0 shapes rebuilt");
    }
}

// A position's variants are bent as its picture is, and the picture is drawn from the first variant's values: where
// these give a leg below zero, the other variants were sent bent as another bar, without a word: five legs that the
// shape line bends 90, 90, 90 and 90 degrees went as "l400@w-90@l600@w-90@l1500@w90@l600@w90@l400@w0@", a bend on a
// radius as "l700@w180@r500@…", a U turned over. Such a position is named and none of its variants is sent.
TEST_F(BvbsFile, NamesAPositionWhoseFirstVariantDrawsALegBelowZero) {
    const char* const positions[] = {
        "P 8 2 12 2\nBGFM A4 - - 0.4 0.6 1.5 0.6 0.4\nVAX 2\nVAXL 2 3.0 -0.3\nVAXL 3 3.5 0.6\n",
        "P 8 2 12 2\nBGFM E2 - - 0.5 30 0.7 0.8\nVAX 3\nVAXL 2 1.5 -0.5\nVAXL 3 2.0 0.7\n",
        "P 8 2 12 2\nBGFM A3 - - 0.5 1.0 0.5\nVAX 2\nVAXL 2 1.0 -1.0\nVAXL 3 2.0 1.0\n",
    };
    for (const char* position : positions) {
        SCOPED_TRACE(position);
        dialogs.messages.clear();
        const QByteArray file =
            recordsOf(QString::fromLatin1(position) + QStringLiteral("P 9 2 12 2\n%1\n").arg(uShape.shape));
        EXPECT_FALSE(file.contains("@p8")) << file.toStdString();
        EXPECT_TRUE(file.contains(QByteArray("@p9@l2000@n2@e1.776@d12@gBST 500 SA@s48@v@") + uShape.geometry))
            << file.toStdString();
        EXPECT_EQ(dialogs.messages,
                  QStringList{"Position 8: its shape gives a leg, radius, pitch or number of turns "
                              "below zero, which cannot be bent; the BVBS file has no record of it."});
        EXPECT_EQ(readBack(), "1 records, 0 shapes rebuilt");
    }
}

// Every variant is bent as the picture is. The picture leaves out a leg that the first variant gives shorter than
// 10 mm, and its bends: a later variant that gives that leg at full length was sent without it, a U of 1 m with a
// base of 1 m as "l500@w0@l500@w0@", a stirrup as a straight bar. A round stirrup, and the radius of a bend on a
// radius or of an arc, are drawn from the shape line alone, and an angle or slope from the first variant: a variant
// of 0.6 m went as the ring of 0.5, one of a radius of 0.3 m bent on 0.2, a bar bent up 60 degrees as one of 30. Such a
// variant is named and not sent; the first keeps its record, as a bar without variants of such a leg does.
TEST_F(BvbsFile, NamesAVariantThatItsPictureWouldBendAsAnotherBar) {
    const QString shortLeg = QStringLiteral(
        "Position 8: its variant 2 gives a leg long enough to bend where the first variant, from which its bending "
        "shape is drawn, gives one too short to bend, or one too short where the first gives one long enough, or a "
        "bend right after an arc, or after a leg too short to bend that follows one, which a record cannot hold; the "
        "shape is drawn with that leg as the first variant gives it, so the BVBS file has no record of the variant.");
    const QString offTheShapeLine = QStringLiteral(
        "Position 8: its variant 2 gives a diameter, overlap, radius or angle other than the one its bar is drawn and "
        "bent with; the BVBS file has no record of the variant.");
    const struct {
        const char* position;
        const QString& message;
    } cases[] = {
        {"P 8 2 12 2\nBGFM A3 - - 0.5 1.0 0.5\nVAX 2\nVAXL 2 1.0 0\nVAXL 3 2.0 1.0\n", shortLeg},
        // So is the reverse: a leg the picture draws went as "l5@w90" or "l0@w90", legs no machine bends.
        {"P 8 2 12 2\nBGFM A3 - - 0.5 1.0 0.5\nVAX 1\nVAXL 2 1.0 0.5\nVAXL 3 2.0 0.005\n", shortLeg},
        {"P 8 2 12 2\nBGFM 33 - - 1.0 0.4 0.8\nVAX 1\nVAXL 2 1.0 1.0\nVAXL 3 2.0 0\n", shortLeg},
        {"P 8 2 12 2\nBGFM C2 - - 1.0 0.5 0.5 0.8\nVAX 4\nVAXL 2 1.0 0.8\nVAXL 3 2.0 0.009\n", shortLeg},
        {"P 8 2 12 2\nBGFM A3 - - 0.5 1.0 0.5\nVAX 1\nVAXL 2 1.0 0.004\nVAXL 3 2.0 0.5\n", shortLeg},
        {"P 8 2 12 2\nBGFM A4 - - 0.4 0.6 1.5 0.6 0.4\nVAX 2\nVAXL 2 2.9 0.005\nVAXL 3 3.5 0.6\n", shortLeg},
        {"N4S ISO\nP 8 2 12 2\nBGFM B1 - - 0.3 0.5\nVAX 1\nVAXL 2 1.0 0\nVAXL 3 2.0 0.3\n", shortLeg},
        // So is an arc, as long as the variant's own radius or angle makes it: one of 1.15 degrees on 0.5 m, 10.04 mm
        // long, went as the bend of 1 degree that stands for the first's of 1.12, 9.77 mm long, and the reverse; a
        // half circle of a "13" on 10.1 mm as the fold of the first's on 9.9.
        {"P 8 2 12 2\nBGFM E2 - - 0.5 1.12 0.7 0.8\nVAX 2\nVAXL 2 2.0 1.12\nVAXL 3 2.0 1.15\n", shortLeg},
        {"P 8 2 12 2\nBGFM E2 - - 0.5 1.15 0.7 0.8\nVAX 2\nVAXL 2 2.0 1.15\nVAXL 3 2.0 1.12\n", shortLeg},
        {"P 8 2 12 2\nBGFM E2 - - 0.0064 90 0.7 0.8\nVAX 1\nVAXL 2 2.0 0.0064\nVAXL 3 2.0 0.0063\n", shortLeg},
        {"P 8 2 12 2\nBGFM 13 - - 1.0 0.0099 0.6\nVAX 2\nVAXL 2 2.0 0.0099\nVAXL 3 2.0 0.0101\n", shortLeg},
        {"P 8 2 12 2\nBGFM 33 - - 1.0 0.0101 0.8\nVAX 2\nVAXL 2 2.0 0.0101\nVAXL 3 2.0 0.0099\n", shortLeg},
        // So is one whose own radius, given beside its value, does: the arc of 1.15 degrees on 0.3 m went as an arc of
        // 6 mm where the bar bent on 0.3 m alone has a bend, that of 1.12 on 0.6 m as a bend in place of its arc of
        // 11.7 mm, the bend on a radius of 5 mm with an arc of 7.9 mm, the half circle of a "13" with one of 9.4 mm.
        {"P 8 2 12 2\nBGFM E2 - - 0.5 1.15 0.7 0.8\nVAX 2 r\nVAXL 2 2.0 1.15 0.5\nVAXL 3 2.0 1.15 0.3\n", shortLeg},
        {"P 8 2 12 2\nBGFM E2 - - 0.5 1.12 0.7 0.8\nVAX 2 r\nVAXL 2 2.0 1.12 0\nVAXL 3 2.0 1.12 0.6\n", shortLeg},
        {"P 8 2 12 2\nBGFM 12 - - 1.0 0.8 0.2\nVAX 2 r\nVAXL 2 2.0 0.8 0.2\nVAXL 3 2.0 0.8 0.005\n", shortLeg},
        {"P 8 2 12 2\nBGFM 13 - - 1.0 0.4 0.6\nVAX 2 r\nVAXL 2 2.0 0.4 0\nVAXL 3 2.0 0.4 0.003\n", shortLeg},
        {"P 8 2 12 2\nBGFM E3 - - 0.5 0.1\nVAX 1\nVAXL 2 1.7 0.5\nVAXL 3 2.0 0.6\n", offTheShapeLine},
        {"P 8 2 12 2\nBGFM E3 - - 0.5 0.1\nVAX 2\nVAXL 2 1.7 0.1\nVAXL 3 1.8 0.2\n", offTheShapeLine},
        {"P 8 2 12 2\nBGFM 12 - - 1.0 0.8 0.2\nVAX 3\nVAXL 2 2.0 0.2\nVAXL 3 2.0 0.3\n", offTheShapeLine},
        {"N4S BS\nP 8 2 12 2\nBGFM 67 - - 1.5 0.5\nVAX 2\nVAXL 2 1.5 0.5\nVAXL 3 1.5 0.6\n", offTheShapeLine},
        // An angle is drawn from the first variant: a bent-up bar of 60 degrees went as one of 30.
        // So is the length of an arc, and with it its angle: an arc of 3 m went as one of 1.5.
        {"P 8 2 12 2\nBGFM 67 - - 1.5 0.5\nVAX 1\nVAXL 2 1.5 1.5\nVAXL 3 3.0 3.0\n", offTheShapeLine},
        {"P 8 2 12 2\nBGFM E2 - - 0.5 30 0.7 0.8\nVAX 2\nVAXL 2 2.0 30\nVAXL 3 2.0 60\n", offTheShapeLine},
        {"P 8 2 12 2\nBGFM E2 - - 0.02 20 0.7 0.8\nVAX 2\nVAXL 2 2.0 20\nVAXL 3 2.0 20.6\n", offTheShapeLine},
        {"P 8 2 12 2\nBGFM B4 - - 0.3 0.5 0.3 0.5 135\nVAX 5\nVAXL 2 2.0 135\nVAXL 3 2.0 90\n", offTheShapeLine},
        {"P 8 2 12 2\nBGFM D3 - - 0.5 0.6 0.7 30\nVAX 4\nVAXL 2 2.0 30\nVAXL 3 2.0 60\n", offTheShapeLine},
        // Under ISO and BS the angle of a "B2" or "B4" is that of the "31" it is drawn as, and went as the first's.
        {"N4S ISO\nP 8 2 12 2\nBGFM B4 - - 0.3 0.5 0.3 0.5 135\nVAX 5\nVAXL 2 2.0 135\nVAXL 3 2.0 90\n",
         offTheShapeLine},
        {"N4S BS\nP 8 2 12 2\nBGFM B2 - - 0.3 0.5 45 0.1\nVAX 3\nVAXL 2 2.0 45\nVAXL 3 2.0 60\n", offTheShapeLine},
        {"P 8 2 12 2\nBGFM 31 - - 0.5 0.3 0.5 0.3\nVAX 7\nVAXL 2 1.6 0\nVAXL 3 1.6 30\n", offTheShapeLine},
        {"N4S BS\nP 8 2 12 2\nBGFM B3 - - 0.5 0.5 1.0 0.5\nVAX 2\nVAXL 2 2.0 0.5\nVAXL 3 2.2 0.6\n", offTheShapeLine},
        // Bends of whole degrees that follow an angle: 90 - 134.46 is -44, where 134.54 bends by -45, and half of
        // 30.96 from a right angle is 75, where 31.04 bends by 74; both pairs are one tenth of a degree apart.
        {"P 8 2 12 2\nBGFM B4 - - 0.3 0.5 0.3 0.5 134.54\nVAX 5\nVAXL 2 2.0 134.54\nVAXL 3 2.0 134.46\n",
         offTheShapeLine},
        {"P 8 2 12 2\nBGFM D3 - - 0.5 0.6 0.7 31.04\nVAX 4\nVAXL 2 2.0 31.04\nVAXL 3 2.0 30.96\n", offTheShapeLine},
        // So is the radius of a bend that follows a leg: a half circle on a "13" or "33" of 0.8 m went as one on
        // 0.4, an "E2" bent on 1 m as on 0.5, the circle of a "D3A" of 0.9 m as its chords on 0.7.
        {"P 8 2 12 2\nBGFM 13 - - 1.0 0.4 0.6\nVAX 2\nVAXL 2 2.0 0.4\nVAXL 3 2.4 0.8\n", offTheShapeLine},
        {"P 8 2 12 2\nBGFM 33 - - 1.0 0.4 0.8\nVAX 2\nVAXL 2 2.0 0.4\nVAXL 3 2.4 0.8\n", offTheShapeLine},
        {"P 8 2 12 2\nBGFM E2 - - 0.5 30 0.7 0.8\nVAX 1\nVAXL 2 2.0 0.5\nVAXL 3 2.0 1.0\n", offTheShapeLine},
        {"P 8 2 12 2\nBGFM D3A - - 0.5 0.6 0.7 30\nVAX 3\nVAXL 2 2.0 0.7\nVAXL 3 2.0 0.9\n", offTheShapeLine},
        // Compared in millimetres of the leg, the half circle of a "13" of 0.4014 m went on the radius of 0.4006,
        // 200 mm where its own is 201, the circle of a "D3A" of 0.6994 in chords of 0.699, 182 mm where its own are
        // 183, and so did the ring of an "E3" of 0.4944 m.
        {"P 8 2 12 2\nBGFM 13 - - 1.0 0.4006 0.6\nVAX 2\nVAXL 2 2.0 0.4006\nVAXL 3 2.0 0.4014\n", offTheShapeLine},
        {"P 8 2 12 2\nBGFM D3A - - 0.5 0.6 0.699 41.2\nVAX 3\nVAXL 2 2.0 0.699\nVAXL 3 2.0 0.6994\n", offTheShapeLine},
        {"P 8 2 12 2\nBGFM E3 - - 0.494 0.1\nVAX 1\nVAXL 2 1.7 0.494\nVAXL 3 1.7 0.4944\n", offTheShapeLine},
        // So is a radius of its own, given beside a value, where the arc is drawn as chords, which no record gives a
        // radius: an arc "67" on 0.8 m went as the chords of the first's on 0.5, a "D3A" circle on 0.9 m as chords
        // on 0.7 and a ring "E3" on 0.4 m as the ring of 0.5 m across.
        {"P 8 2 12 2\nBGFM 67 - - 1.5 0.5\nVAX 1 r\nVAXL 2 1.5 1.5 0\nVAXL 3 1.5 1.5 0.8\n", offTheShapeLine},
        {"P 8 2 12 2\nBGFM D3A - - 0.5 0.6 0.7 30\nVAX 3 r\nVAXL 2 2.0 0.7 0.7\nVAXL 3 2.0 0.7 0.9\n", offTheShapeLine},
        {"P 8 2 12 2\nBGFM E3 - - 0.5 0.1\nVAX 1 r\nVAXL 2 1.7 0.5 0\nVAXL 3 1.7 0.5 0.4\n", offTheShapeLine},
        // Compared in millimetres as written: an own radius of 499.4999 mm is 499, not the picture's 500.
        {"P 8 2 12 2\nBGFM 67 - - 1.5 0.5\nVAX 1 r\nVAXL 2 1.5 1.5 0\nVAXL 3 1.5 1.5 0.4994999\n", offTheShapeLine},
        // So is a slope: a sloped end of 58 degrees went as one of 45.
        {"P 8 2 12 2\nBGFM C1 - - 1.0 0.5 0.5\nVAX 3\nVAXL 2 2.0 0.5\nVAXL 3 2.2 0.8\n", offTheShapeLine},
        {"P 8 2 12 2\nBGFM 15 - - 0.70711 1.0 0.5\nVAX 3\nVAXL 2 2.2 0.5\nVAXL 3 2.2 0.6\n", offTheShapeLine},
        {"P 8 2 12 2\nBGFM 26 - - 0.6 0.70711 0.8 0.5\nVAX 4\nVAXL 2 2.6 0.5\nVAXL 3 2.6 0.3\n", offTheShapeLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        dialogs.messages.clear();
        const QByteArray file = recordsOf(QString::fromLatin1(c.position));
        EXPECT_TRUE(file.contains("@p8.1@")) << file.toStdString();
        EXPECT_FALSE(file.contains("@p8.2@")) << file.toStdString();
        EXPECT_EQ(dialogs.messages, QStringList{c.message});
        EXPECT_EQ(readBack(), "1 records, 0 shapes rebuilt");
    }
}

/// The geometry block of the record of bar `mark` in `file`.
QByteArray geometryOf(const QByteArray& file, const QByteArray& mark) {
    const qsizetype record = file.indexOf("@p" + mark + "@");
    const qsizetype start = file.indexOf("@G", record);
    return record < 0 || start < 0 ? QByteArray() : file.mid(start, file.indexOf("@C", start) - start);
}

// The S bars "D3" and "D3A" leave some of their legs unnamed in the picture: a variant went with the first variant's
// first legs, and a "D3A" whose radius varies with that radius as the length of its second leg of b, even in its
// first variant; so did the end legs of a "B2". An angle a thousandth of a degree from the first variant's left a
// variant without a record, though its bends are sent in whole degrees, or an arc's in tenths. Each variant is sent
// as the same bar without variants is.
TEST_F(BvbsFile, EachVariantBendsTheLegsOfTheSameBarWithoutVariants) {
    const struct {
        const char* variants;
        const char* second;  ///< the same bar as the second variant, without variants
    } cases[] = {
        {"BGFM D3 - - 0.5 0.6 0.7 30\nVAX 1\nVAXL 2 2.0 0.5\nVAXL 3 2.0 0.8\n", "BGFM D3 - - 0.8 0.6 0.7 30"},
        {"BGFM D3 - - 0.5 0.6 0.7 30\nVAX 2\nVAXL 2 2.0 0.6\nVAXL 3 2.0 0.9\n", "BGFM D3 - - 0.5 0.9 0.7 30"},
        {"BGFM D3A - - 0.5 0.6 0.7 30\nVAX 1\nVAXL 2 2.0 0.5\nVAXL 3 2.0 0.8\n", "BGFM D3A - - 0.8 0.6 0.7 30"},
        {"BGFM D3A - - 0.5 0.6 0.7 30\nVAX 3\nVAXL 2 2.0 0.7\nVAXL 3 2.0 0.7\n", "BGFM D3A - - 0.5 0.6 0.7 30"},
        {"BGFM D3 - - 0.5 0.6 0.7 30\nVAX 4\nVAXL 2 2.0 30\nVAXL 3 2.0 30.02\n", "BGFM D3 - - 0.5 0.6 0.7 30.02"},
        {"BGFM E2 - - 0.5 30 0.7 0.8\nVAX 2\nVAXL 2 2.0 30\nVAXL 3 2.0 30.04\n", "BGFM E2 - - 0.5 30.04 0.7 0.8"},
        {"BGFM B4 - - 0.3 0.5 0.3 0.5 135\nVAX 5\nVAXL 2 2.0 135\nVAXL 3 2.0 134.96\n",
         "BGFM B4 - - 0.3 0.5 0.3 0.5 134.96"},
        {"BGFM B4 - - 0.3 0.5 0.3 0.5 135\nVAX 5\nVAXL 2 2.0 135\nVAXL 3 2.0 135.3\n",
         "BGFM B4 - - 0.3 0.5 0.3 0.5 135.3"},
        {"BGFM D3 - - 0.5 0.6 0.7 30\nVAX 4\nVAXL 2 2.0 30\nVAXL 3 2.0 30.3\n", "BGFM D3 - - 0.5 0.6 0.7 30.3"},
        // An arc of "E2" too short to send turns the leg before it by its angle in whole degrees: one of 20.3 degrees
        // on 20 mm beside a first of 20, each sent as a bend of 20, was named as of another angle, and so was the
        // same arc on 21 mm, whose radius is not sent.
        {"BGFM E2 - - 0.02 20 0.7 0.8\nVAX 2\nVAXL 2 2.0 20\nVAXL 3 2.0 20.3\n", "BGFM E2 - - 0.02 20.3 0.7 0.8"},
        {"BGFM E2 - - 0.02 20 0.7 0.8\nVAX 1\nVAXL 2 2.0 0.02\nVAXL 3 2.0 0.021\n", "BGFM E2 - - 0.021 20 0.7 0.8"},
        // An own radius that is the picture's to the millimetre as written bends the picture's chords: 500.4999 mm
        // and 700.4999 mm were taken for 501 and 701, and the variants named as bent on another radius.
        {"BGFM 67 - - 1.5 0.5\nVAX 1 r\nVAXL 2 1.5 1.5 0\nVAXL 3 1.5 1.5 0.5004999\n", "BGFM 67 - - 1.5 0.5"},
        {"BGFM D3A - - 0.5 0.6 0.7 30\nVAX 3 r\nVAXL 2 2.0 0.7 0\nVAXL 3 2.0 0.7 0.7004999\n",
         "BGFM D3A - - 0.5 0.6 0.7 30"},
        // A round stirrup's overlap adds whole chords of 15 degrees: 0.1 and 0.125 m add one each.
        {"BGFM E3 - - 0.5 0.1\nVAX 2\nVAXL 2 1.7 0.1\nVAXL 3 1.8 0.125\n", "BGFM E3 - - 0.5 0.125"},
        // A leg on which a bend is drawn sends its bend's radius: these of 0.4001 and 0.4009 m both bend on 200.
        {"BGFM 13 - - 1.0 0.4001 0.6\nVAX 2\nVAXL 2 2.0 0.4001\nVAXL 3 2.0 0.4009\n", "BGFM 13 - - 1.0 0.4009 0.6"},
        // The labels of a "33" with a start hook stood one leg early: its c went as 0, and its a as the first's.
        {"BGFM 33 LLLR - 1.0 0.4 0.8 - - 0.12 0.15\nVAX 1\nVAXL 2 2.0 1.0\nVAXL 3 2.2 1.15\n",
         "BGFM 33 LLLR - 1.15 0.4 0.8 - - 0.12 0.15"},
        {"BGFM 33 SLSR - 1.0 0.4 0.8 - - 0.12 0.15\nVAX 3\nVAXL 2 2.0 0.8\nVAXL 3 2.2 0.9\n",
         "BGFM 33 SLSR - 1.0 0.4 0.9 - - 0.12 0.15"},
        // The stirrup "B2" names neither of its end legs of d: a variant went with the first variant's.
        {"BGFM B2 - - 0.3 0.5 45 0.1\nVAX 4\nVAXL 2 2.0 0.1\nVAXL 3 2.0 0.2\n", "BGFM B2 - - 0.3 0.5 45 0.2"},
        {"BGFM B2 - - 0.3 0.5 45 0.1\nVAX 1 4\nVAXL 2 2.0 0.3 0.1\nVAXL 3 2.0 0.4 0.15\n",
         "BGFM B2 - - 0.4 0.5 45 0.15"},
        // The sloped legs of "C2" and "C3" were sent as long as a height or run that the rows give alone, and those
        // of a "B3", which its picture names by no dimension, as long as the first variant's.
        {"BGFM C2 - - 1.0 0.5 0.5 0.8\nVAX 3\nVAXL 2 2.0 0.5\nVAXL 3 2.4 0.5\n", "BGFM C2 - - 1.0 0.5 0.5 0.8"},
        {"BGFM C3 - - 1.0 0.5 0.5 0.8 1.0\nVAX 2\nVAXL 2 2.0 0.5\nVAXL 3 2.4 0.5\n", "BGFM C3 - - 1.0 0.5 0.5 0.8 1.0"},
        {"BGFM B3 - - 0.5 0.5 1.0 0.5\nVAX 1 2 4\nVAXL 2 2.0 0.5 0.5 0.5\nVAXL 3 2.3 0.6 0.6 0.6\n",
         "BGFM B3 - - 0.6 0.6 1.0 0.6"},
        {"BGFM B3 SLUR - 0.5 0.4 1.0 0.3 - 0.1 0.15\nVAX 1 2 4\nVAXL 2 2.0 0.5 0.4 0.3\nVAXL 3 2.3 0.75 0.6 0.45\n",
         "BGFM B3 SLUR - 0.75 0.6 1.0 0.45 - 0.1 0.15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variants);
        const QByteArray variants = recordsOf(QStringLiteral("P 8 2 12 2\n") + QLatin1String(c.variants));
        const QByteArray first = QByteArray(c.variants).split('\n').front();
        const QByteArray alone = recordsOf(
            QStringLiteral("P 8 2 12 2\n%1\nP 9 2 12 2\n%2\n").arg(QLatin1String(first), QLatin1String(c.second)));
        EXPECT_FALSE(geometryOf(alone, "8").isEmpty()) << alone.toStdString();
        EXPECT_EQ(geometryOf(variants, "8.1"), geometryOf(alone, "8"));
        EXPECT_EQ(geometryOf(variants, "8.2"), geometryOf(alone, "9"));
    }
}

// Under ISO and BS the stirrups "B2" and "B4" are drawn as the closed stirrup "31" and the trapezoid "B3" as the "25",
// whose values stand in other slots; a variant's own values were read in the letter shape's slots. A "B4" whose b
// varies went with the first variant's right leg, one whose d varies with that d as its right leg, though the bar is
// bent with b there, and a "B3" with its run and height taken for the legs of a "25". Each variant is sent as the
// same bar without variants under that norm is, and is rebuilt from its legs as the closed form of its shape.
TEST_F(BvbsFile, EachVariantUnderIsoAndBsBendsAsTheSameBarWithoutVariants) {
    const struct {
        const char* variants;
        const char* second;  ///< the same bar as the second variant, without variants
        const char* shape;   ///< the second variant's closed form for the reader, or none
    } cases[] = {
        {"BGFM B4 - - 0.3 0.5 0.3 0.2 120\nVAX 2\nVAXL 2 2.0 0.5\nVAXL 3 2.2 0.6\n", "BGFM B4 - - 0.3 0.6 0.3 0.2 120",
         "B4 0.3 0.6 0.3 0.6 120"},
        {"BGFM B4 - - 0.3 0.5 0.3 0.2 120\nVAX 4\nVAXL 2 2.0 0.2\nVAXL 3 2.1 0.3\n", "BGFM B4 - - 0.3 0.5 0.3 0.3 120",
         "B4 0.3 0.5 0.3 0.5 120"},
        {"BGFM B4 - - 0.3 0.5 0.3 0.2 120\nVAX 1 3\nVAXL 2 2.0 0.3 0.3\nVAXL 3 2.2 0.4 0.45\n",
         "BGFM B4 - - 0.4 0.5 0.45 0.2 120", "B4 0.4 0.5 0.45 0.5 120"},
        {"BGFM B4 - - 0.3 0.5 0.3 0.2 120\nVAX 5\nVAXL 2 2.0 120\nVAXL 3 2.0 120.3\n",
         "BGFM B4 - - 0.3 0.5 0.3 0.2 120.3", "B4 0.3 0.5 0.3 0.5 120"},
        {"BGFM B2 - - 0.3 0.5 45 0.1\nVAX 2\nVAXL 2 2.0 0.5\nVAXL 3 2.2 0.6\n", "BGFM B2 - - 0.3 0.6 45 0.1", ""},
        {"BGFM B2 - - 0.3 0.5 45 0.1\nVAX 3 1\nVAXL 2 2.0 45 0.3\nVAXL 3 2.2 45.2 0.4\n",
         "BGFM B2 - - 0.4 0.5 45.2 0.1", ""},
        {"BGFM B3 - - 0.5 0.5 1.0 0.5\nVAX 1 2 4\nVAXL 2 2.0 0.5 0.5 0.5\nVAXL 3 2.3 0.6 0.6 0.6\n",
         "BGFM B3 - - 0.6 0.6 1.0 0.6", "B3 0.6 0.6 1.0 0.6 0"},
        {"BGFM B1 - - 0.3 0.5\nVAX 1 2\nVAXL 2 1.8 0.3 0.5\nVAXL 3 2.2 0.4 0.6\n", "BGFM B1 - - 0.4 0.6", ""},
        {"BGFM B3 - - 0.5 0.5 1.0 0.5\nVAX 3\nVAXL 2 2.0 1.0\nVAXL 3 2.3 1.2\n", "BGFM B3 - - 0.5 0.5 1.2 0.5",
         "B3 0.5 0.5 1.2 0.5 0"},
    };
    for (const char* norm : {"ISO", "BS"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(norm) + " " + c.variants);
            dialogs.messages.clear();
            const QString head = QStringLiteral("N4S %1\nP 8 2 12 2\n").arg(QLatin1String(norm));
            const QByteArray variants = recordsOf(head + QLatin1String(c.variants));
            EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
            if (*c.shape != 0) {
                EXPECT_EQ(readBack(QStringLiteral("8.2 %1 0 0 0 0 0 0\n").arg(QLatin1String(c.shape))),
                          "2 records, 1 shapes rebuilt");
            }
            const QByteArray first = QByteArray(c.variants).split('\n').front();
            const QByteArray alone = recordsOf(
                head + QStringLiteral("%1\nP 9 2 12 2\n%2\n").arg(QLatin1String(first), QLatin1String(c.second)));
            EXPECT_FALSE(geometryOf(alone, "8").isEmpty()) << alone.toStdString();
            EXPECT_EQ(geometryOf(variants, "8.1"), geometryOf(alone, "8"));
            EXPECT_EQ(geometryOf(variants, "8.2"), geometryOf(alone, "9"));
        }
    }
}

// A closed stirrup "31" with a straight extension at its start kept two points at the origin before its corner, and
// went to the machine with a leg of 570 mm from there. Such an extension adds no leg, as on the other shapes.
TEST_F(BvbsFile, SendsAClosedStirrupWithAStraightExtensionAsItsFourLegs) {
    for (const char* hooks : {"PL--", "PR--", "PLUR"}) {
        SCOPED_TRACE(hooks);
        const QByteArray file = recordsOf(
            QStringLiteral("P 8 2 12 3\nBGFM 31 %1 - 0.5 0.3 0.5 0.3 - 0.12 0.15\n").arg(QLatin1String(hooks)));
        EXPECT_TRUE(geometryOf(file, "8").startsWith("@Gl500@w90@l300@w90@l500@w90@l300@w")) << file.toStdString();
    }
}

// A straight extension at the start of a trapezoid "B3" or of a "25" runs its end straight along the bar too, by the
// along part of the end hook: two thirds of its length for a hook of type 4. Such an end was taken for the two legs
// of that hook, so the bar went with its bottom folded back by 180 degrees onto its last sloped leg, and without its
// end. The legs and bends here are worked out by hand from the run, height and hook lengths.
TEST_F(BvbsFile, SendsTheStraightEndsOfATrapezoidAlongTheBarWhateverTheEndHook) {
    const struct {
        const char* shape;
        const char* geometry;
    } cases[] = {
        {"BGFM B3 PLSR - 0.5 0.4 1.0 0.3 - 0.12 0.15", "@Gl120@w141@l640@w39@l1000@w53@l500@w-53@l100@w0"},
        {"BGFM B3 PRSL - 0.5 0.4 1.0 0.3 - 0.12 0.15", "@Gl120@w-39@l640@w39@l1000@w53@l500@w-53@l100@w0"},
        {"BGFM 25 PLSR - 0.70711 1.0 0.5 0.5 0.5 0.12 0.15", "@Gl120@w135@l707@w45@l1000@w90@l500@w-90@l100@w0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const QByteArray file = recordsOf(QStringLiteral("P 8 2 12 3\n%1\n").arg(QLatin1String(c.shape)));
        EXPECT_EQ(geometryOf(file, "8").toStdString(), c.geometry);
    }
}

// The stirrups "B1", "B2" and "B4" and the S bars "D3" and "D3A" are drawn without hooks, but a hook of type 4 in
// their shape line was taken for two legs of their picture: a "B4" went as two legs folded back onto each other.
// Each is sent with the legs of the same bar without hooks.
TEST_F(BvbsFile, SendsAShapeDrawnWithoutHooksWithAllItsLegsWhateverItsHooks) {
    const char* const shapes[] = {"B1 %1 - 0.3 0.5 - - -", "B2 %1 - 0.3 0.5 45 0.1 -", "B4 %1 - 0.3 0.5 0.3 0.5 120",
                                  "D3 %1 - 0.5 0.6 0.7 30 -", "D3A %1 - 0.5 0.6 0.7 41.2 -"};
    for (const char* shape : shapes) {
        const QByteArray plain = geometryOf(
            recordsOf(QStringLiteral("P 8 2 12 3\nBGFM %1 0.12 0.15\n").arg(QString::fromLatin1(shape).arg("----"))),
            "8");
        ASSERT_FALSE(plain.isEmpty()) << shape;
        for (const char* hooks : {"SLSR", "SL--", "--SR"}) {
            SCOPED_TRACE(QString::fromLatin1(shape).arg(QLatin1String(hooks)).toStdString());
            const QByteArray file = recordsOf(QStringLiteral("P 8 2 12 3\nBGFM %1 0.12 0.15\n")
                                                  .arg(QString::fromLatin1(shape).arg(QLatin1String(hooks))));
            EXPECT_EQ(geometryOf(file, "8").toStdString(), plain.toStdString());
        }
    }
}

// The double hairpin "33" draws its last legs apart from the first by a part of the text height, and its second and
// third half circles were sent on the radius of the drawn arcs: 0.15 and 0.3 mm more than half of b, so a bar of
// 0.4009 m bent on 200, 201 and 201 mm. Each is bent on half of b.
TEST_F(BvbsFile, BendsEveryHalfCircleOfADoubleHairpinOnHalfItsDiameter) {
    const struct {
        const char* shape;
        const char* geometry;
    } cases[] = {
        {"BGFM 33 - - 1.0 0.4009 0.8",
         "@Gl1000@w0@r200@w-180.0@l800@w0@r200@w-180.0@l800@w0@r200@w-180.0@l1000@w0"},
        {"BGFM 33 - - 1.2 0.5007 0.9",
         "@Gl1200@w0@r250@w-180.0@l900@w0@r250@w-180.0@l900@w0@r250@w-180.0@l1200@w0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const QByteArray file = recordsOf(QStringLiteral("P 8 2 12 3\n%1\n").arg(QLatin1String(c.shape)));
        EXPECT_EQ(geometryOf(file, "8").toStdString(), c.geometry);
    }
}

// The double hairpin "33" draws its first straight and the one after its first half circle with a token length, so
// that its picture names a and c once, on its last legs; the bar went to the machine without them, its first two
// half circles bent one onto the other as a full ring. Every straight is sent as long as its dimension, in a
// variant record as long as the variant's; the legs here are written out by hand from a, b and c.
TEST_F(BvbsFile, SendsEveryStraightOfADoubleHairpin) {
    const struct {
        const char* position;
        const char* mark;
        const char* geometry;
    } cases[] = {
        {"BGFM 33 - - 1.0 0.4 0.8", "8", "@Gl1000@w0@r200@w-180.0@l800@w0@r200@w-180.0@l800@w0@r200@w-180.0@l1000@w0"},
        {"BGFM 33 LLLR - 1.0 0.4 0.8 - - 0.12 0.15", "8",
         "@Gl120@w90@l1000@w0@r200@w-180.0@l800@w0@r200@w-180.0@l800@w0@r200@w-180.0@l1000@w-90@l150@w0"},
        {"BGFM 33 SLSR - 1.2 0.3 0.9 - - 0.12 0.15", "8",
         "@Gl120@w180@l1200@w0@r150@w-180.0@l900@w0@r150@w-180.0@l900@w0@r150@w-180.0@l1200@w-180@l150@w0"},
        {"BGFM 33 - - 1.0 0.4 0.8\nVAX 1 3\nVAXL 2 2.0 1.0 0.8\nVAXL 2 2.0 1.3 0.6", "8.2",
         "@Gl1300@w0@r200@w-180.0@l600@w0@r200@w-180.0@l600@w0@r200@w-180.0@l1300@w0"},
        {"BGFM 33 - - 1.0 0 0.8\nVAX 1 3\nVAXL 2 2.0 1.0 0.8\nVAXL 2 2.0 1.3 0.6", "8.2",
         "@Gl1300@w180@l600@w180@l600@w180@l1300@w0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        const QByteArray file = recordsOf(QStringLiteral("P 8 2 12 3\n%1\n").arg(QLatin1String(c.position)));
        EXPECT_EQ(geometryOf(file, c.mark).toStdString(), c.geometry);
    }
}

// The pictures of the hairpin "13" and the double hairpin "33" draw each straight shorter by half the diameter of each
// half circle it meets, and the legs of a bend on a radius "12" shorter by its radius. A leg as long as that is drawn
// as a point, and is sent with the bends of the same bar of long straights.
TEST_F(BvbsFile, BendsTheStraightsOfAHairpinOrRadiusOnIntoTheirArcsDownToTheirRadius) {
    const struct {
        const char* shape;
        const char* geometry;
    } cases[] = {
        {"BGFM 13 LLLR - 0.2 0.4 0.2 - - 0.12 0.15", "@Gl120@w90@l200@w0@r200@w-180.0@l200@w-90@l150@w0"},
        {"BGFM 33 - - 1.0 0.4 0.4", "@Gl1000@w0@r200@w-180.0@l400@w0@r200@w-180.0@l400@w0@r200@w-180.0@l1000@w0"},
        // So does the bend on a radius "12", whose legs are drawn shorter by its radius, down to a leg as long as it.
        {"BGFM 12 LLLL - 0.2 1.0 0.2 - - 0.12 0.15", "@Gl120@w90@l200@w0@r200@w-90.0@l1000@w90@l150@w0"},
        // An arc of no radius turns the bar all the same, where it was sent on straight: a bend on a radius of none
        // as a corner, a hairpin of no width folded back on the side its half circle turns.
        {"BGFM 12 LLLL - 1.0 0.1 0 - - 0.12 0.15", "@Gl120@w90@l1000@w90@l100@w90@l150@w0"},
        {"BGFM 13 LLLR - 0.15 0 0.1 - - 0.12 0.15", "@Gl120@w90@l150@w180@l100@w-90@l150@w0"},
        // So is a double hairpin of no width, with all four of its straights, though its picture draws two of them
        // with a token length.
        {"BGFM 33 - - 1.0 0 0.8", "@Gl1000@w180@l800@w180@l800@w180@l1000@w0"},
        {"BGFM 33 SLSR - 1.2 0 0.9 - - 0.12 0.15", "@Gl120@w180@l1200@w180@l900@w180@l900@w180@l1200@w-180@l150@w0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const QByteArray file = recordsOf(QStringLiteral("P 8 2 12 3\n%1\n").arg(QLatin1String(c.shape)));
        EXPECT_EQ(geometryOf(file, "8").toStdString(), c.geometry);
    }
}

// The pictures of "12", "13" and "33" draw a straight that meets an arc shorter by the arc's reach, and a straight
// drawn of no length shows the length it is drawn with: a leg written as 0 went to the machine as long as the radius,
// a hairpin's "0 0.4 0.5" as "l200@w0@r200@w-180.0@l500@w0". Each is sent as the same bar whose leg is too short to
// bend, which leaves it out.
TEST_F(BvbsFile, SendsAStraightOfNoLengthBesideAnArcAsNone) {
    const struct {
        const char* noLength;
        const char* tooShort;
        const char* geometry;
    } cases[] = {
        {"12 ---- - 0 1.0 0.2", "12 ---- - 0.005 1.0 0.2", "@Gr200@w-90.0@l1000@w0"},
        {"12 LL-- - 1.0 0 0.2", "12 LL-- - 1.0 0.005 0.2", "@Gl120@w90@l1000@w0@r200@w-90.0"},
        {"12 URSR - 0 1.0 0.3", "12 URSR - 0.005 1.0 0.3", "@Gl120@w-135@r300@w-90.0@l1000@w-180@l150@w0"},
        {"13 ---- - 0 0.4 0.5", "13 ---- - 0.005 0.4 0.5", "@Gr200@w-180.0@l500@w0"},
        {"33 ---- - 0.5 0.4 0", "33 ---- - 0.5 0.4 0.005", "@Gl500@w0@r200@w-180.0@r200@w-180.0@r200@w-180.0@l500@w0"},
        {"33 LL-- - 0 0.4 0.4", "33 LL-- - 0.005 0.4 0.4",
         "@Gl120@w90@r200@w-180.0@l400@w0@r200@w-180.0@l400@w0@r200@w-180.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.noLength);
        const QByteArray file =
            recordsOf(QStringLiteral("P 8 2 12 3\nBGFM %1 - - 0.12 0.15\nP 9 2 12 3\nBGFM %2 - - 0.12 0.15\n")
                          .arg(QLatin1String(c.noLength), QLatin1String(c.tooShort)));
        EXPECT_EQ(geometryOf(file, "8").toStdString(), c.geometry);
        EXPECT_EQ(geometryOf(file, "9").toStdString(), c.geometry);
    }
}

// An arc shorter than 10 mm was left out of the record with its turn: a bend on a radius of 5 mm went as a straight
// bar of two legs, a hairpin of 5 mm as a bar bent back into its own hooks. Its turn goes to the leg before it, as
// does that of a leg left out, so each bar turns as the same bar on a radius that can be sent.
TEST_F(BvbsFile, BendsTheBarByAnArcTooShortToSend) {
    const struct {
        const char* shape;
        const char* geometry;
    } cases[] = {
        {"12 ---- - 1.0 1.0 0.005", "@Gl1000@w90@l1000@w0"},
        {"12 LLLL - 1.0 1.0 0.004 - - 0.12 0.15", "@Gl120@w90@l1000@w90@l1000@w90@l150@w0"},
        {"13 LLLL - 0.5 0.005 0.5 - - 0.12 0.15", "@Gl120@w90@l500@w180@l500@w90@l150@w0"},
        {"E2 LLLL - 0.005 30 1.0 1.0 - 0.12 0.15", "@Gl120@w90@l1000@w-30@l1000@w90@l150@w0"},
        // Each half circle of a double hairpin folds the bar on the side it turns, as a "33" of no width and one of
        // half circles that can be sent are folded, whichever way its picture draws the straights between them.
        {"33 ---- - 1.0 0.005 0.8", "@Gl1000@w180@l800@w180@l800@w180@l1000@w0"},
        {"33 LLLR - 1.0 0.003 0.8 - - 0.12 0.15", "@Gl120@w90@l1000@w180@l800@w180@l800@w180@l1000@w-90@l150@w0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const QByteArray file = recordsOf(QStringLiteral("P 8 2 12 3\nBGFM %1\n").arg(QLatin1String(c.shape)));
        EXPECT_EQ(geometryOf(file, "8").toStdString(), c.geometry);
    }
}

// A record has no field for a bend after an arc, so a bend there was lost: a free form bent at the end of its arc
// went on straight out of it, and so did a bend on a radius "12" whose last leg, of 5 mm, is left out before its end
// hook. Such a bar is named and has no record; one that runs on from its arc, or whose short leg lies at a free end
// or before its arc, keeps its record, as does the bar after it.
TEST_F(BvbsFile, NamesABarBentAfterAnArcWhereNoRecordHoldsTheBend) {
    const QString single = QStringLiteral(
        "Position 8: its shape gives a bend right after an arc, or after a leg too short to bend that follows one, "
        "which a record cannot hold; the BVBS file has no record of it.");
    const QString variant = QStringLiteral(
        "Position 8: its variant %1 gives a leg long enough to bend where the first variant, from which its bending "
        "shape is drawn, gives one too short to bend, or one too short where the first gives one long enough, or a "
        "bend right after an arc, or after a leg too short to bend that follows one, which a record cannot hold; the "
        "shape is drawn with that leg as the first variant gives it, so the BVBS file has no record of the variant.");
    const struct {
        const char* position;
        const char* geometry;  ///< of the record of position 8, or none
        QStringList messages;
    } cases[] = {
        {"BGFM 12 LLLL - 1.0 0.005 0.2 - - 0.12 0.15", "", {single}},
        {"BGFM 12 URSR - 0.8 0.0099 0.3 - - 0.12 0.15", "", {single}},
        {"BGFM 12 --SL - 1.0 0.001 0.2 - - 0.12 0.15", "", {single}},
        {"BGFM 12 LLLL - 1.0 0.005 0.2 - - 0.12 0.15\nVAX 1\nVAXL 2 3 1.0\nVAXL 2 3 0.8",
         "",
         {variant.arg(1), variant.arg(2)}},
        {"BGFM 12 LL-- - 1.0 0.005 0.2 - - 0.12 0", "@Gl120@w90@l1000@w0@r200@w-90.0", {}},
        {"BGFM 12 LLLL - 0.005 1.0 0.2 - - 0.12 0.15", "@Gl120@w90@r200@w-90.0@l1000@w90@l150@w0", {}},
        {"BGFM X1 - -\nBGKO 0 0 0\nBGKO 1 0 0.41421356\nBGKO 1.5 0.5 0\nBGKO 0.5 0.5 0", "", {single}},
        {"BGFM X1 - -\nBGKO 0 0 0\nBGKO 1 0 0.41421356\nBGKO 1.5 0.5 0\nBGKO 1.5 1.5 0",
         "@Gl1000@w0@r500@w-90.0@l1000@w0",
         {}},
        // A kink of half a degree is a bend of one, as every bend rounds: after an arc of 90 or -45 degrees it went on
        // straight, where after one of 45 it was named, as the points drew it a hair either side of the half.
        {"BGFM X1 - -\nBGKO 0 0 0\nBGKO 1 0 0.41421356\nBGKO 1.3183099 0.3183099 0\nBGKO 1.3095834 1.3182718 0",
         "",
         {single}},
        {"BGFM X1 - -\nBGKO 0 0 0\nBGKO 1 0 -0.19891237\nBGKO 1.4501582 -0.1864616 0\nBGKO 2.1634086 -0.8873709 0",
         "",
         {single}},
        // The points give this one as -359.5 degrees, which is half a degree the other way.
        {"BGFM X1 - -\nBGKO 0 0 0\nBGKO 1 0 0.1316525\nBGKO 1.4774648 0.1279363 0\nBGKO 2.3390931 0.6354762 0",
         "",
         {single}},
        {"BGFM X1 - -\nBGKO 0 0 0\nBGKO 1 0 0.41421356\nBGKO 1.3183099 0.3183099 0\nBGKO 1.3113286 1.3182855 0",
         "@Gl1000@w0@r318@w-90.0@l1000@w0",
         {}},
        // A kink and the bend after a short leg that follows it are summed before they are rounded, as the bar turns:
        // kinks of 0.4 and -0.3 degrees, each bent on by as much again, went on straight, as if of none.
        {"BGFM X1 - -\nBGKO 0 0 0\nBGKO 1 0 0.41421356\nBGKO 1.5 0.5 0\nBGKO 1.4999372 0.5089998 0\n"
         "BGKO 1.485975 1.5089023 0",
         "",
         {single}},
        {"BGFM X1 - -\nBGKO 0 0 0\nBGKO 1 0 -0.19891237\nBGKO 1.3535534 -0.1464466 0\nBGKO 1.3598839 -0.1528438 0\n"
         "BGKO 2.0595473 -0.8673165 0",
         "",
         {single}},
        {"BGFM X1 - -\nBGKO 0 0 0\nBGKO 1 0 0.41421356\nBGKO 1.5 0.5 0\nBGKO 1.4999372 0.5089998 0\n"
         "BGKO 1.4999372 1.5089998 0",
         "@Gl1000@w0@r500@w-90.0@l1000@w0",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        dialogs.messages.clear();
        const QByteArray file =
            recordsOf(QStringLiteral("P 8 2 12 3\n%1\nP 9 2 12 2\n%2\n").arg(c.position, uShape.shape));
        EXPECT_EQ(geometryOf(file, "8").toStdString(), c.geometry);
        EXPECT_EQ(file.count("@p8"), *c.geometry != 0 ? 1 : 0) << file.toStdString();
        EXPECT_TRUE(file.contains(QByteArray("@p9@l2000@n2@e1.776@d12@gBST 500 SA@s48@v@") + uShape.geometry))
            << file.toStdString();
        EXPECT_EQ(dialogs.messages, c.messages);
    }
}

// The arc "67" is drawn as chords, of which the middle one shows the arc's length: that chord went to the machine as
// long as the whole arc, so an arc of 1.5 m on a radius of 0.5 m was sent as 2.93 m of bar, and one whose chords are
// shorter than 10 mm, which are left out, as a straight bar as long as the arc; a round stirrup "E3" of 60 mm as
// nothing but its hook. Every chord is sent as it is drawn, and a bar whose chords are too short to bend has no
// record, and is named, variants and all.
TEST_F(BvbsFile, SendsAnArcAsTheChordsItIsDrawnWith) {
    const QString named = QStringLiteral(
        "Position 8: its arc or ring is drawn as chords shorter than 10 mm, which cannot be bent; the BVBS file has no "
        "record of it.");
    const struct {
        const char* position;
        int chords;           ///< sent, each 2 r sin(a / r / 48) long (c for "D3A"), or none
        const char* chord;
        QStringList messages;
    } cases[] = {
        {"BGFM 67 - - 1.5 0.5", 24, "l62@", {}},
        {"BGFM 67 LLLL - 0.3 0.1 - - - 0.12 0.15", 24, "l12@", {}},
        {"BGFM 67 - - 0.2 0.1", 0, "", {named}},
        {"BGFM 67 LLLL - 0.2 0.1 - - - 0.12 0.15", 0, "", {named}},
        {"BGFM 67 - - 0.2 0.1\nVAX 1\nVAXL 2 3 0.2\nVAXL 2 3 0.2", 0, "", {named}},
        {"BGFM E3 - - 0.5 0.1", 24, "l65@", {}},
        {"BGFM E3 - - 0.06 0.02", 0, "", {named}},
        {"BGFM E3 LL-- - 0.06 0.02 - - - 0.12 0.15", 0, "", {named}},
        // The half circle of "D3A" on c is drawn as twelve chords of 15 degrees, 2 c sin(7.5 degrees) long: left out
        // below 10 mm, their bends went to the leg before as a fold the other way.
        {"BGFM D3A - - 0.5 0.6 0.04 30", 12, "l10@", {}},
        {"BGFM D3A - - 0.5 0.6 0.03 30", 0, "", {named}},
        {"BGFM D3A - - 0.5 0.6 0.03 30\nVAX 3\nVAXL 2 3 0.03\nVAXL 2 3 0.031", 0, "", {named}},
    };
    for (const char* norm : {"DIN", "BS"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(norm) + " " + c.position);
            const QByteArray file = recordsBesideUShape(norm, c.position);
            const QByteArray geometry = geometryOf(file, "8");
            EXPECT_EQ(file.count("@p8"), c.chords > 0 ? 1 : 0) << file.toStdString();
            if (c.chords > 0) {
                EXPECT_EQ(geometry.count(c.chord), c.chords) << geometry.toStdString();
            }
            EXPECT_TRUE(file.contains(uShape.geometry)) << file.toStdString();
            EXPECT_EQ(dialogs.messages, c.messages);
        }
    }
}

// The chords of a variant were taken as the picture's where both round to the same millimetres: beside a "D3A" of
// c 38.4 mm, whose chords are 10.02 mm, one of 38.3, whose own are 9.998 and which alone has no record, went to the
// machine as chords of 10 mm, and so did an arc "67" of 239.8 mm on 100, chords of 9.988 mm, beside one of 240.2.
// Such a variant is named by its number, and the position keeps the records of its other variants; the message of a
// position whose own picture is drawn so, and has no record at all, named the position instead.
TEST_F(BvbsFile, NamesAVariantWhoseOwnChordsAreTooShortToBend) {
    const struct {
        const char* shape;  ///< with %1 for the varying value
        const char* slot;
        const char* first;
        const char* other;
        const char* third;  ///< as short, a little shorter still
        int chords;         ///< of 10 mm, that the first variant sends
    } cases[] = {
        {"D3A - - 0.5 0.6 %1 30", "3", "0.0384", "0.0383", "0.03826", 12},
        {"67 - - %1 0.1", "1", "0.2402", "0.2398", "0.2396", 24},
    };
    const QString variant = QStringLiteral(
        "Position 8: its variant %1 gives its arc or half circle chords shorter than 10 mm, which cannot be bent; the "
        "BVBS file has no record of the variant.");
    const QString position = QStringLiteral(
        "Position 9: its arc or ring is drawn as chords shorter than 10 mm, which cannot be bent; the BVBS file has no "
        "record of it.");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        dialogs.messages.clear();
        const QString shape = QLatin1String(c.shape);
        const QByteArray file = recordsOf(
            QStringLiteral("P 8 2 12 3\nBGFM %1\nVAX %2\nVAXL 2 3 %3\nVAXL 2 3 %4\nVAXL 2 3 %5\nP 9 2 12 3\nBGFM %6\n")
                .arg(shape.arg(QLatin1String(c.first)), QLatin1String(c.slot), QLatin1String(c.first),
                     QLatin1String(c.other), QLatin1String(c.third), shape.arg(QLatin1String(c.other))));
        EXPECT_EQ(geometryOf(file, "8.1").count("l10@"), c.chords) << file.toStdString();
        EXPECT_FALSE(file.contains("@p8.2@")) << file.toStdString();
        EXPECT_FALSE(file.contains("@p8.3@")) << file.toStdString();
        EXPECT_FALSE(file.contains("@p9@")) << file.toStdString();
        EXPECT_EQ(dialogs.messages, (QStringList{variant.arg(2), variant.arg(3), position}));
    }
}

// The radius of the arc of "E2" and of the bend "12" is one of their values, but it went to the machine as the picture
// draws it through the arc's chord and bulge in single precision, a hair below the half millimetre written: 59.5 mm
// as 59, 12.5 and 21.5 mm as 12 and 21. It is sent as written, as the legs beside it are.
TEST_F(BvbsFile, SendsTheRadiusThatAValueNamesAsWritten) {
    const struct {
        const char* shape;
        const char* geometry;
    } cases[] = {
        {"BGFM E2 - - 0.0595 90 0.7 0.8", "@Gl700@w0@r60@w90.0@l800@w0"},
        {"BGFM 12 - - 1.0 0.8 0.0125", "@Gl1000@w0@r13@w-90.0@l800@w0"},
        {"BGFM 12 - - 1.0 0.8 0.0215", "@Gl1000@w0@r22@w-90.0@l800@w0"},
    };
    for (const char* norm : {"DIN", "BS"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(norm) + " " + c.shape);
            const QByteArray file = recordsOf(QStringLiteral("N4S %1\nP 8 2 12 3\n%2\n").arg(norm, c.shape));
            EXPECT_EQ(geometryOf(file, "8").toStdString(), c.geometry);
        }
    }
}

// The chords of a half circle of "D3A" are alike, 2 c sin(7.5 degrees) long, but each went as drawn in single precision
// a hair either side of that: for c 44.0524 mm, chords of 11.49998 mm went as 11 and 12 mm in one bar, and a variant
// of 44.0522 mm, whose chords are all 11 mm alone, was named beside it. So did the 24 chords of the ring of an "E3",
// d sin(7.5 degrees): of 195.363 mm, 25.49999 mm, as 25 and 26, and of 402.2182 mm, 52.50001, with one of 52 among
// those of 53. Each is sent as the values make it; the chords of a ring's overlap, drawn wider, as drawn.
TEST_F(BvbsFile, SendsTheChordsOfAHalfCircleOrARingAllAlikeAsTheValuesMakeThem) {
    const QString shape = QStringLiteral("BGFM D3A - - 0.5 0.6 %1 30");
    const struct {
        const char* shape;
        const char* chord;
        qsizetype count;
    } cases[] = {
        {"BGFM D3A - - 0.5 0.6 0.0440524 30", "@l11@", 12},
        {"BGFM D3A - - 0.5 0.6 0.0670363 30", "@l17@", 12},
        {"BGFM E3 - - 0.195363 0.1", "@l25@", 24},
        {"BGFM E3 - - 0.4022182 0.1", "@l53@", 24},
        // Worked out from the values, a chord is rounded as it lies: those of 11.499997 mm of a ring of 88.1049 mm,
        // moved up to the half in single precision, went as 12 mm, and so did those of 17.499996 mm of a "D3A".
        {"BGFM E3 - - 0.0881049 0.1", "@l11@", 24},
        {"BGFM D3A - - 0.5 0.6 0.06703634 30", "@l17@", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const QByteArray file = recordsOf(QStringLiteral("P 8 2 12 3\n%1\n").arg(QLatin1String(c.shape)));
        EXPECT_EQ(geometryOf(file, "8").replace("@G", "@").count(c.chord), c.count) << file.toStdString();
    }
    dialogs.messages.clear();
    const QByteArray file = recordsOf(
        QStringLiteral("P 8 2 12 3\n%1\nVAX 3\nVAXL 2 3 0.0440524\nVAXL 2 3 0.0440522\nP 9 2 12 3\n%2\n")
            .arg(shape.arg(QStringLiteral("0.0440524")), shape.arg(QStringLiteral("0.0440522"))));
    EXPECT_EQ(geometryOf(file, "9").count("@l11@"), 12) << file.toStdString();
    EXPECT_EQ(geometryOf(file, "8.2"), geometryOf(file, "9")) << file.toStdString();
    EXPECT_EQ(dialogs.messages, QStringList{});
}

// Chords within a hair of 10 mm are as long as the bar's values make them, alone, as the first variant or as another:
// a "D3A" of c 38.3065 mm, whose chords of 2 c sin(7.5 degrees) are 10.0000032 mm, had no record alone, nor as the
// first variant, whose picture draws them a hair shorter in single precision, but went as another variant.
TEST_F(BvbsFile, BendsChordsOfTenMillimetresAsTheirValuesGiveThemInEveryRecord) {
    const struct {
        const char* shape;  ///< with %1 for the varying value
        const char* slot;
        const char* value;
        bool bent;  ///< whether its chords, by hand, are 10 mm or longer
    } cases[] = {
        {"D3A - - 0.5 0.6 %1 30", "3", "0.0383065", true},   // 10.0000032 mm
        {"D3A - - 0.5 0.6 %1 30", "3", "0.0383063", false},  // 9.99995 mm
        {"67 - - %1 0.1", "1", "0.24011", true},             // 10.0004 mm
        {"67 - - %1 0.1", "1", "0.24010", false},            // 9.999995 mm
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " " + c.value);
        const QString shape = QLatin1String(c.shape);
        const QString value = QLatin1String(c.value);
        const QString longEnough = QLatin1String(c.slot) == "3" ? QStringLiteral("0.0384") : QStringLiteral("0.2402");
        const QByteArray file = recordsOf(QStringLiteral("P 7 2 12 3\nBGFM %1\n"
                                                         "P 8 2 12 3\nBGFM %1\nVAX %2\nVAXL 2 3 %3\nVAXL 2 3 %3\n"
                                                         "P 9 2 12 3\nBGFM %4\nVAX %2\nVAXL 2 3 %5\nVAXL 2 3 %3\n")
                                              .arg(shape.arg(value), QLatin1String(c.slot), value,
                                                   shape.arg(longEnough), longEnough));
        for (const char* record : {"@p7@", "@p8.1@", "@p8.2@", "@p9.2@"})
            EXPECT_EQ(file.contains(record), c.bent) << record << " in " << file.toStdString();
    }
}

// A leg shorter than 10 mm is left out of the record, and its bend went with it, so that the legs on either side met
// at the bend into it alone: a U whose bottom is 5 mm wide went as three legs bent by 270 degrees in all, and a step
// of 5 mm as a right angle; a short last leg left the one before it bent into nothing. The legs on either side now
// meet by both bends, and the last leg sent bends by 0. Such a sum of a half turn clockwise went as one the other way,
// a fold to the other side of the leg, and bends rounded one by one before they were summed lost up to a degree each.
TEST_F(BvbsFile, BendsTheLegsBesideALegLeftOutAsTheBarDoes) {
    const struct {
        const char* shape;
        const char* geometry;
    } cases[] = {
        {"BGFM A4 - - 0.4 0.6 0.005 0.6 0.4", "@Gl400@w90@l600@w180@l600@w90@l400@w0"},
        {"BGFM 44 - - 0.8 0.5 0.005 0.5 0.8", "@Gl800@w-90@l500@w180@l500@w-90@l800@w0"},
        {"BGFM X1 - - 1.0 0.005 1.0\nBGKO 0 0 0\nBGKO 1.0 0 0\nBGKO 1.0 0.005 0\nBGKO 2.0 0.005 0",
         "@Gl1000@w0@l1000@w0"},
        {"BGFM A3 - - 0.5 1.0 0.005", "@Gl500@w90@l1000@w0"},
        // Two bends of one way make a fold to that side, clockwise as well, and a hook's fold keeps its side.
        {"BGFM X1 - - 1.0 0.005 1.0\nBGKO 0 0 0\nBGKO 1.0 0 0\nBGKO 1.0 -0.005 0\nBGKO 0 -0.005 0",
         "@Gl1000@w-180@l1000@w0"},
        {"BGFM X1 - - 1.0 0.005 1.0\nBGKO 0 0 0\nBGKO 1.0 0 0\nBGKO 1.0 0.005 0\nBGKO 0 0.005 0",
         "@Gl1000@w180@l1000@w0"},
        {"BGFM 12 SRSL - 0.005 1.0 0.2 - - 0.12 0.15", "@Gl120@w-180@r200@w-90.0@l1000@w180@l150@w0"},
        // The bends are summed as the bar turns, before they are rounded: 30.4 and 30.4 degrees make 61, not 60,
        // and so do three of 20.3.
        {"BGFM X1 - - 1.0 0.005 1.0\nBGKO 0 0 0\nBGKO 1 0 0\nBGKO 1.004313 0.002530 0\nBGKO 1.492172 0.875452 0",
         "@Gl1000@w61@l1000@w0"},
        {"BGFM X1 - - 1.0 0.004 0.004 1.0\nBGKO 0 0 0\nBGKO 1 0 0\nBGKO 1.003752 0.001388 0\n"
         "BGKO 1.006789 0.003991 0\nBGKO 1.493124 0.877763 0",
         "@Gl1000@w61@l1000@w0"},
        // An arc too short to send turns the bar by its own angle and by the kink at its end: an arc of 45.3 degrees
        // of 5 mm, then a kink of 45.3, went as 45.
        {"BGFM X1 - -\nBGKO 0 0 0\nBGKO 1 0 0.20027351\nBGKO 1.004614 0.001926 0\nBGKO 0.994143 1.001871 0",
         "@Gl1000@w91@l1000@w0"},
        {"BGFM X1 - -\nBGKO 0 0 0\nBGKO 1 0 0.13342849\nBGKO 1.004825 0.001311 0\nBGKO 1.492685 0.874233 0",
         "@Gl1000@w61@l1000@w0"},
        // A fold of half a degree past a half turn, around a short leg or a short arc, went as a fold of 179 the
        // other way, where the same bar folded by one bend of 180.5 is sent as 180.
        {"BGFM X1 - -\nBGKO 0 0 0\nBGKO 1 0 0\nBGKO 1 0.005 0\nBGKO 0.0000381 -0.0037265 0", "@Gl1000@w180@l1000@w0"},
        {"BGFM X1 - -\nBGKO 0 0 0\nBGKO 1 0 0\nBGKO 1 -0.005 0\nBGKO 0.0000381 0.0037265 0", "@Gl1000@w-180@l1000@w0"},
        {"BGFM X1 - -\nBGKO 0 0 0\nBGKO 1 0 0.41421356\nBGKO 1.0031831 0.0031831 0\nBGKO 0.0032212 -0.0055434 0",
         "@Gl1000@w180@l1000@w0"},
        // Any other sum of half a degree beyond a half turn is the bend the bar alone makes: two of 100.25 degrees
        // went as -159 where one of 200.5, which is -159.5, is sent as -160, and two of -179.75 as none.
        {"BGFM X1 - -\nBGKO 0 0 0\nBGKO 1 0 0\nBGKO 0.9983985 0.0088564 0\nBGKO 0.0617263 -0.341351 0",
         "@Gl1000@w-160@l1000@w0"},
        {"BGFM X1 - -\nBGKO 0 0 0\nBGKO 1 0 0\nBGKO 0.9910001 -0.0000393 0\nBGKO 1.990962 0.0086873 0",
         "@Gl1000@w1@l1000@w0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const QByteArray file = recordsOf(QStringLiteral("P 8 2 12 3\n%1\n").arg(QLatin1String(c.shape)));
        EXPECT_EQ(geometryOf(file, "8").toStdString(), c.geometry);
    }
}

// A bend that ends in half a degree came out of the drawn points a hair either side of it, and one beyond a half
// turn was rounded before it was brought within one: the symmetric S bar "D3" of 45 degrees went with its ends bent
// by 68 and 67, the circle of "D3A" entered by 8 and left by 7, half of its first chord of 15 degrees, and a
// round stirrup's hook of 135 degrees, 127.5 onto its first chord, by 127. Each rounds away from zero.
TEST_F(BvbsFile, RoundsABendThatEndsInHalfADegreeAwayFromZero) {
    QString circle;
    for (int chord = 1; chord < 12; ++chord)
        circle += QStringLiteral("@l131@w15");
    const struct {
        const char* shape;
        QString geometry;
    } cases[] = {
        {"BGFM D3 - - 0.5 0.6 0.7 45", QStringLiteral("@Gl500@w-68@l600@w90@l700@w90@l600@w68@l500@w0")},
        {"BGFM D3A - - 0.5 0.6 0.5 41.2",
         QStringLiteral("@Gl500@w-69@l600@w8") + circle + QStringLiteral("@l131@w8@l600@w69@l500@w0")},
        // Only a half degree is: one of 47.01 degrees bends its ends by 66.495, which were sent as 67 and 66.
        {"BGFM D3 - - 0.5 0.6 0.7 47.01", QStringLiteral("@Gl500@w-66@l600@w90@l700@w90@l600@w66@l500@w0")},
        {"BGFM D3 - - 0.5 0.6 0.7 44.99", QStringLiteral("@Gl500@w-68@l600@w90@l700@w90@l600@w68@l500@w0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const QByteArray file = recordsOf(QStringLiteral("P 8 2 12 3\n%1\n").arg(QLatin1String(c.shape)));
        EXPECT_EQ(geometryOf(file, "8").toStdString(), c.geometry.toStdString());
    }
    const QByteArray stirrup = recordsOf(QStringLiteral("P 8 2 12 3\nBGFM E3 UL-- - 0.62 0.2 - - - 0.12 0.15\n"));
    EXPECT_TRUE(geometryOf(stirrup, "8").startsWith("@Gl120@w128@l81@w-15@")) << stirrup.toStdString();
}

// Under ISO and BS a trapezoid "B3" goes as a "25", whose inclined legs are the hypotenuses of its runs and height: a
// variant's run below zero went to the machine as a leg of its length. The first variant's, which draws the picture
// of them all, leaves the position without records, and a later one that variant alone, as under DIN.
TEST_F(BvbsFile, SendsNoTrapezoidWithARunBelowZeroUnderIsoAndBs) {
    const struct {
        const char* rows;
        const char* kept;     ///< the variant sent, or none
        const char* message;  ///< the start of the one message
    } cases[] = {
        {"VAX 1\nVAXL 2 2.0 0.5\nVAXL 3 2.0 -0.5\n", "@p8.1@", "Position 8: its variant 2 "},
        {"VAX 4\nVAXL 2 2.0 0.5\nVAXL 3 2.0 -0.5\n", "@p8.1@", "Position 8: its variant 2 "},
        {"VAX 1\nVAXL 2 2.0 -0.5\nVAXL 3 2.0 0.5\n", "", "Position 8: its shape gives a leg"},
        {"VAX 4\nVAXL 2 2.0 -0.5\nVAXL 3 2.0 0.5\n", "", "Position 8: its shape gives a leg"},
    };
    for (const char* norm : {"DIN", "ISO", "BS"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(norm) + " " + c.rows);
            dialogs.messages.clear();
            const QByteArray file = recordsOf(QStringLiteral("N4S %1\nP 8 2 12 2\nBGFM B3 - - 0.5 0.5 1.0 0.5\n%2")
                                                  .arg(QLatin1String(norm), QLatin1String(c.rows)));
            EXPECT_EQ(file.count("@p8."), *c.kept != 0 ? 1 : 0) << file.toStdString();
            EXPECT_TRUE(file.contains(c.kept)) << file.toStdString();
            ASSERT_EQ(dialogs.messages.size(), 1) << dialogs.messages.join("|").toStdString();
            EXPECT_TRUE(dialogs.messages.front().startsWith(QLatin1String(c.message)))
                << dialogs.messages.front().toStdString();
        }
    }
}

// Under ISO and BS the stirrups "B2" and "B4" are drawn as a "31", which has no leg of their d: a variant's d below
// zero, which DIN names, went to the machine without a word. It is named under every norm, as the first variant's
// is, whose picture bends them all.
TEST_F(BvbsFile, NamesAStirrupVariantWhoseReturnIsBelowZeroUnderEveryNorm) {
    const struct {
        const char* shape;
        const char* rows;
        const char* kept;     ///< the variant sent, or none
        const char* message;  ///< the start of the one message
    } cases[] = {
        {"B4 - - 0.3 0.5 0.4 0.2 60", "VAXL 2 2.0 0.25\nVAXL 3 2.0 -0.2\n", "@p8.1@",
         "Position 8: its variant 2 gives a leg"},
        {"B4 - - 0.3 0.5 0.4 0.2 60", "VAXL 2 2.0 -0.25\nVAXL 3 2.0 0.2\n", "", "Position 8: its shape gives a leg"},
        {"B2 - - 0.3 0.5 60 0.2", "VAXL 2 2.0 0.25\nVAXL 3 2.0 -0.001\n", "@p8.1@",
         "Position 8: its variant 2 gives a leg"},
    };
    for (const char* norm : {"DIN", "ISO", "BS"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(norm) + " " + c.shape + " " + c.rows);
            dialogs.messages.clear();
            const QByteArray file =
                recordsOf(QStringLiteral("N4S %1\nP 8 2 12 2\nBGFM %2\nVAX 4\n%3")
                              .arg(QLatin1String(norm), QLatin1String(c.shape), QLatin1String(c.rows)));
            EXPECT_EQ(file.count("@p8."), *c.kept != 0 ? 1 : 0) << file.toStdString();
            EXPECT_TRUE(file.contains(c.kept)) << file.toStdString();
            EXPECT_EQ(dialogs.messages.size(), 1) << dialogs.messages.join("|").toStdString();
            EXPECT_TRUE(dialogs.messages.value(0).startsWith(c.message)) << dialogs.messages.join("|").toStdString();
        }
    }
}

// A stirrup "B4" whose angle is a whole turn more is the same bar, bent alike: a variant of 0 or 720 degrees beside a
// first variant of 360 was named as one of another angle and had no record. It is sent; one of 370 is named.
TEST_F(BvbsFile, SendsAStirrupVariantAWholeTurnFromTheFirstAsTheSameBar) {
    for (const char* norm : {"DIN", "ISO", "BS"}) {
        SCOPED_TRACE(norm);
        dialogs.messages.clear();
        const QByteArray file = recordsOf(
            QStringLiteral("N4S %1\nP 8 2 12 2\nBGFM B4 - - 0.3 0.5 0.4 0.2 360\nVAX 5\nVAXL 2 2.0 360\n"
                           "VAXL 2 2.0 0\nVAXL 2 2.0 720\nVAXL 2 2.0 370\nP 9 2 12 2\nBGFM B4 - - 0.3 0.5 0.4 0.2 0\n")
                .arg(QLatin1String(norm)));
        const QByteArray alone = geometryOf(file, "9");
        EXPECT_EQ(alone, "@Gl300@w90@l500@w90@l400@w90@l500@w0");
        for (const char* variant : {"8.1", "8.2", "8.3"})
            EXPECT_EQ(geometryOf(file, variant), alone) << variant;
        EXPECT_FALSE(file.contains("@p8.4@")) << file.toStdString();
        EXPECT_EQ(dialogs.messages, QStringList{"Position 8: its variant 4 gives a diameter, overlap, radius or angle "
                                                "other than the one its bar is drawn and bent with; the BVBS file has "
                                                "no record of the variant."});
    }
}

// The bend that such an angle makes was rounded before it was brought within a turn, so that a bend of -285.5 degrees,
// 74.5 as the bar is bent and sent as 75, was compared as 74: a "D3" variant of 751 degrees beside a first of 31 was
// named as one of another angle, though the same bar of 751 degrees alone is sent as that of 31. A variant of 391
// bends the other way and stays named.
TEST_F(BvbsFile, SendsAVariantWhoseHalfDegreeBendIsAWholeTurnFromTheFirstAsTheSameBar) {
    const struct {
        const char* shape;  ///< with %1 for the angle
        const char* slot;
        const char* first;
        const char* other;
    } cases[] = {
        {"D3 - - 0.5 0.6 0.7 %1", "4", "31", "751"},
        {"D3A - - 0.5 0.6 0.7 %1", "4", "31", "751"},
        {"31 - - 0.5 0.3 0.5 0.3 - 0 0 %1", "7", "45.5", "405.5"},
        {"B4 - - 0.3 0.5 0.4 0.2 %1", "5", "134.5", "-225.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        dialogs.messages.clear();
        const QString shape = QLatin1String(c.shape);
        const QByteArray file =
            recordsOf(QStringLiteral("P 8 2 12 2\nBGFM %1\nVAX %2\nVAXL 2 2.0 %3\nVAXL 2 2.0 %4\n"
                                     "P 9 2 12 2\nBGFM %5\n")
                          .arg(shape.arg(QLatin1String(c.first)), QLatin1String(c.slot), QLatin1String(c.first),
                               QLatin1String(c.other), shape.arg(QLatin1String(c.other))));
        const QByteArray alone = geometryOf(file, "9");
        EXPECT_FALSE(alone.isEmpty()) << file.toStdString();
        EXPECT_EQ(geometryOf(file, "8.1"), alone);
        EXPECT_EQ(geometryOf(file, "8.2"), alone);
        EXPECT_EQ(dialogs.messages, QStringList{});
    }
    const QByteArray file = recordsOf(
        QStringLiteral("P 8 2 12 2\nBGFM D3 - - 0.5 0.6 0.7 31\nVAX 4\nVAXL 2 2.0 31\nVAXL 2 2.0 391\n"));
    EXPECT_TRUE(file.contains("@p8.1@")) << file.toStdString();
    EXPECT_FALSE(file.contains("@p8.2@")) << file.toStdString();
}

// The bend that the picture draws a hair from half a degree is sent as that half, rounded away from zero, but a
// variant's was compared unrounded: beside a "B4" of 134.4988, whose bend of 44.4988 is sent as 45, one of 134.49,
// sent alone as 44, went as 45, and a "D3" of 29.01 beside one of 29.003 as 76 where it bends by 75.495. Such a
// variant is now named, and one of 29.0001 beside 29, sent alone as 76 as that is, is sent.
TEST_F(BvbsFile, ComparesAVariantsBendNearHalfADegreeAsTheBendSent) {
    const struct {
        const char* shape;  ///< with %1 for the angle
        const char* slot;
        const char* first;
        const char* other;
        const char* otherAlone;  ///< the bend, by hand, of the other variant sent alone
        bool sent;               ///< whether the first's picture sends the other one alike
    } cases[] = {
        {"B4 - - 0.3 0.5 0.4 0.2 %1", "5", "134.4988", "134.49", "@Gl300@w-44@", false},
        {"D3 - - 0.5 0.6 0.7 %1", "4", "29.003", "29.01", "@Gl500@w-75@", false},
        {"D3 - - 0.5 0.6 0.7 %1", "4", "29", "29.0001", "@Gl500@w-76@", true},
        // So was a slope: a "C1" rising 26.4999 degrees, sent as 27, took along a variant of 26.4, sent alone as 26.
        {"C1 - - 1.0 0.5 %1", "3", "0.2492897", "0.2482022", "@Gl1000@w-26@", false},
        // And the arc of "E2", sent with one decimal as its exact value rounds, was compared in tenths rounded away
        // from zero after a product in single precision: beside one of 30.05 degrees, sent as 30.0, a variant of
        // 30.0501, sent alone as 30.1, went as 30.0, one of 45.26 as 45.2 beside 45.25, and one of 30.0499 was named.
        {"E2 - - 0.5 %1 0.7 0.8", "2", "30.05", "30.0501", "@Gl700@w0@r500@w30.1@", false},
        {"E2 - - 0.5 %1 0.7 0.8", "2", "45.25", "45.26", "@Gl700@w0@r500@w45.3@", false},
        {"E2 - - 0.5 %1 0.7 0.8", "2", "30.05", "30.0499", "@Gl700@w0@r500@w30.0@", true},
        // The record sends the arc as its picture draws it, through its bulge, which may lie a hair across a
        // half tenth from the value: an arc of 5.55 degrees drawn and sent as 5.5 took along a variant of 5.6, sent
        // alone as 5.6, and named one of 5.5; so did one of 89.15, sent as 89.1, with 89.2.
        {"E2 - - 0.5 %1 0.7 0.8", "2", "5.55", "5.6", "@Gl700@w0@r500@w5.6@", false},
        {"E2 - - 0.5 %1 0.7 0.8", "2", "5.55", "5.5", "@Gl700@w0@r500@w5.5@", true},
        {"E2 - - 0.5 %1 0.7 0.8", "2", "89.15", "89.2", "@Gl700@w0@r500@w89.2@", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " " + c.other);
        dialogs.messages.clear();
        const QString shape = QLatin1String(c.shape);
        const QByteArray file =
            recordsOf(QStringLiteral("P 8 2 12 2\nBGFM %1\nVAX %2\nVAXL 2 2.0 %3\nVAXL 2 2.0 %4\n"
                                     "P 9 2 12 2\nBGFM %5\n")
                          .arg(shape.arg(QLatin1String(c.first)), QLatin1String(c.slot), QLatin1String(c.first),
                               QLatin1String(c.other), shape.arg(QLatin1String(c.other))));
        const QByteArray alone = geometryOf(file, "9");
        EXPECT_TRUE(alone.startsWith(c.otherAlone)) << alone.toStdString();
        if (c.sent) {
            EXPECT_EQ(geometryOf(file, "8.2"), alone);
            EXPECT_EQ(dialogs.messages, QStringList{});
        } else {
            EXPECT_FALSE(file.contains("@p8.2@")) << file.toStdString();
            EXPECT_EQ(dialogs.messages.size(), 1);
        }
    }
}

// A run of a trapezoid written as "-0", as programs print a zero of a negative sign, is no run below zero: under ISO
// and BS its inclined leg went as a leg below zero, so the bar that DIN sends as a right angle got no record.
TEST_F(BvbsFile, SendsATrapezoidWithARunWrittenAsMinusZeroAsWithARunOfZero) {
    for (const char* norm : {"DIN", "ISO", "BS"}) {
        for (const char* run : {"-0", "-0.000"}) {
            SCOPED_TRACE(std::string(norm) + " " + run);
            dialogs.messages.clear();
            const QString list = QStringLiteral("N4S %1\nP 8 2 12 2\nBGFM B3 - - 0.5 0.5 1.0 %2\n"
                                                "P 9 2 12 2\nBGFM B3 - - %2 0.5 1.0 0.5\n")
                                     .arg(QLatin1String(norm), QLatin1String(run));
            const QByteArray file = recordsOf(list);
            EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
            EXPECT_EQ(geometryOf(file, "8"), "@Gl707@w45@l1000@w90@l500@w0") << file.toStdString();
            EXPECT_EQ(geometryOf(file, "9"), "@Gl500@w90@l1000@w45@l707@w0") << file.toStdString();
        }
    }
}

// A position without variants whose shape cannot be bent left the BVBS file without a word: a spiral of a radius,
// pitch or number of turns below zero, a free form's leg or an arc below zero, which was left out of the bar as too
// short. Such a bar is named and sent to no machine; the bar after it keeps its record.
TEST_F(BvbsFile, NamesAPositionWhoseShapeCannotBeBent) {
    const struct {
        const char* shape;
        KeptBar kept;
    } cases[] = {
        {"BGFM E1 - - -0.5 5 0.1 0 0 0 0 0", spiral},
        {"BGFM E1 - - 0.5 -5 0.1 0 0 0 0 0", spiral},
        {"BGFM E1 - - 0.5 -0.4 0.1 0 0 0 0 0", spiral},  // sent as "n0"
        {"BGFM E1 - - 0.5 5 -0.1 0 0 0 0 0", spiral},
        {"BGFM X1 - - 1.0 -2.0 1.0\nBGKO 0 0 0\nBGKO 1.0 0 0\nBGKO 1.0 2.0 0\nBGKO 2.0 2.0 0", uShape},  // a leg
        {"BGFM E2 - - 0.5 -30 1.0 1.0", uShape},                                                         // its arc
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        dialogs.messages.clear();
        const QByteArray file =
            recordsOf(QStringLiteral("P 8 2 12 2\n%1\nP 9 2 12 2\n%2\n").arg(c.shape, c.kept.shape));
        EXPECT_FALSE(file.contains("@p8@")) << file.toStdString();
        EXPECT_TRUE(file.contains(QByteArray("@p9@l2000@n2@e1.776@d12@gBST 500 SA@s48@v@") + c.kept.geometry))
            << file.toStdString();
        EXPECT_EQ(dialogs.messages,
                  QStringList{"Position 8: its shape gives a leg, radius, pitch or number of turns "
                              "below zero, which cannot be bent; the BVBS file has no record of it."});
        EXPECT_EQ(readBack(), "1 records, 0 shapes rebuilt");
    }
}

// A shape code that no norm knows names no shape: the bar and the mesh went to the machine with no leg at all,
// "...@v@GC92@" and "...@v@GxC86@", without a word. So did a free form of fewer than two coordinates.
TEST_F(BvbsFile, NamesAPositionWhoseShapeCodeNamesNoShape) {
    const struct {
        const char* position;
        const char* mark;
        const char* code;
    } cases[] = {
        {"P 8 2 12 2\nBGFM ZZ - - 1.0 1.0", "8", "ZZ"},
        {"M M8 1 Q188A 1.0 2.0\nBGFM M1 - - 2.299499", "M8", "M1"},
        {"P 8 2 12 2\nBGFM X1 - -", "8", "X1"},
        {"P 8 2 12 2\nBGFM 99 - -\nBGKO 0.5 0 0", "8", "99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        dialogs.messages.clear();
        const QByteArray file =
            recordsOf(QStringLiteral("%1\nP 9 2 12 2\n%2\n").arg(QLatin1String(c.position), uShape.shape));
        EXPECT_FALSE(file.contains(QByteArray("@p") + c.mark + "@")) << file.toStdString();
        EXPECT_TRUE(file.contains(QByteArray("@p9@l2000@n2@e1.776@d12@gBST 500 SA@s48@v@") + uShape.geometry))
            << file.toStdString();
        EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Position %1: the values of its shape %2 give no shape "
                                                               "that can be bent; it is listed without its picture "
                                                               "and BVBS record.")
                                                    .arg(QLatin1String(c.mark), QLatin1String(c.code))});
        EXPECT_EQ(readBack(), "1 records, 0 shapes rebuilt");
    }
}

// Every leg shorter than 10 mm is left out of a record: a bar none of whose legs is longer went to the machine with
// no leg at all, "...@v@GC87@", without a word.
TEST_F(BvbsFile, NamesAPositionNoneOfWhoseLegsCanBeBent) {
    for (const char* shape : {"BGFM A3 - - 0.005 0.005 0.005", "BGFM A1 - - 0.009",
                              "BGFM X1 - -\nBGKO 0 0 0\nBGKO 0 0 0", "BGFM 99 - -\nBGKO 0 0 0\nBGKO 0.004 0.004 0",
                              // A spiral or ring of a radius that short, and a spread U of no leg, went to the
                              // machine as "r0@w360@n0@g0" and five corners at the origin.
                              "BGFM E1 - - 0 0 0 0 0 0 0 0", "BGFM 77 - - 0.005 5 0.1 0 0 0 0 0",
                              "BGFM D2 - - 0 0 0", "BGFM D2 - - 0.009 0.005 0.001"}) {
        SCOPED_TRACE(shape);
        dialogs.messages.clear();
        const QByteArray file =
            recordsOf(QStringLiteral("P 8 2 12 2\n%1\nP 9 2 12 2\n%2\n").arg(QLatin1String(shape), uShape.shape));
        EXPECT_FALSE(file.contains("@p8@")) << file.toStdString();
        EXPECT_TRUE(file.contains(QByteArray("@p9@l2000@n2@e1.776@d12@gBST 500 SA@s48@v@") + uShape.geometry))
            << file.toStdString();
        EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Position 8: every leg of its shape is shorter than "
                                                               "10 mm, which cannot be bent; the BVBS file has no "
                                                               "record of it.")});
    }
}

// The further British codes have no picture, whose legs and bends a record sends: such a bar was said to have every
// leg shorter than 10 mm, though its legs were of metres.
TEST_F(BvbsFile, NamesAPositionWhoseShapeHasNoPictureToBendItBy) {
    for (const char* shape : {"BGFM 14 2 - 1 2 3", "BGFM 22 - - 1 2 3 4", "BGFM 98 LL - 0.5 0.6 0.7 0.8"}) {
        SCOPED_TRACE(shape);
        dialogs.messages.clear();
        const QByteArray file =
            recordsOf(QStringLiteral("N4S BS\nP 8 2 12 10\n%1\nP 9 2 12 2\n%2\n").arg(QLatin1String(shape), uShape.shape));
        EXPECT_FALSE(file.contains("@p8@")) << file.toStdString();
        EXPECT_TRUE(file.contains("@p9@")) << file.toStdString();
        EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Position 8: its bending shape %1 has no picture to bend "
                                                               "its bar by; the BVBS file has no record of it.")
                                                    .arg(QString::fromLatin1(shape).section(' ', 1, 1))});
    }
}

// An arc "67" on a radius of none, or one that cannot be read, draws no chords: it was named as a shape without a
// picture, as the further British codes are. It is named as the arc drawn as chords too short to bend that it is.
TEST_F(BvbsFile, NamesAnArcOfNoRadiusAsOneOfChordsTooShortToBend) {
    for (const char* norm : {"DIN", "BS"}) {
        for (const char* shape : {"BGFM 67 - - 1.0 0", "BGFM 67 - - 0 0", "BGFM 67 - - 1.0 abc",
                                  "BGFM 67 LLLL - 1.0 0 - - - 0.12 0.15"}) {
            SCOPED_TRACE(std::string(norm) + " " + shape);
            const QByteArray file = recordsBesideUShape(norm, shape);
            EXPECT_FALSE(file.contains("@p8@")) << file.toStdString();
            EXPECT_TRUE(file.contains(uShape.geometry)) << file.toStdString();
            EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Position 8: its arc or ring is drawn as chords "
                                                                   "shorter than 10 mm, which cannot be bent; the BVBS "
                                                                   "file has no record of it.")});
        }
    }
}

// Only the bending lists send bars and bent meshes to the machine: a bar without a shape line, and every bent
// position of a list whose bending lists are off, had no record, without a word. One position is named as one:
// "Positions 4 stand" was shown for a single straight bar.
TEST_F(BvbsFile, NamesThePositionsThatNoBendingListSends) {
    const QString englishOne = QStringLiteral(
        "Position %1 stands in no bending list, as a bar without a bending shape "
        "or with its bending list switched off; the BVBS file has no record of "
        "it.");
    const QString englishMany = QStringLiteral(
        "Positions %1 stand in no bending list, as bars without a bending shape "
        "or with their bending list switched off; the BVBS file has no record "
        "of them.");
    const QString straightBars = QStringLiteral(
        "ECHO BGFM JA\nP 1 1 12 3.0\nP 9 2 12 2\nBGFM A3 - - 0.5 1.0 0.5\n"
        "P 3 1 12 2.0\n");
    const QString listsOff = QStringLiteral(
        "ECHO BGFM NEIN\nP 9 2 12 2\nBGFM A3 - - 0.5 1.0 0.5\nP 1 1 12 3.0\n"
        "M M1 1 Q188A 1.0 2.0\nBGFM A3 - - 0.5 1.0 0.5\nM M2 1 Q188A 1.0 2.0\n");
    const QString oneStraightBar = QStringLiteral("ECHO BGFM JA\nP 9 2 12 2\nBGFM A3 - - 0.5 1.0 0.5\nP 4 1 12 3.0\n");
    const QString oneBentMesh = QStringLiteral("ECHO BGFM NEIN\nM M1 1 Q188A 1.0 2.0\nBGFM A3 - - 0.5 1.0 0.5\n");
    const struct {
        QString list;
        QString message;
    } cases[] = {
        {straightBars, englishMany.arg("1, 3")},
        {listsOff, englishMany.arg("9, 1, M1")},
        {oneStraightBar, englishOne.arg("4")},
        {oneBentMesh, englishOne.arg("M1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list.toStdString());
        dialogs.messages.clear();
        recordsOf(c.list);
        EXPECT_EQ(dialogs.messages, QStringList{c.message});
    }
}

// A shape line without a code keeps the straight shape of the position's length that the echo of shapes gives: a
// straight bar went to the machine with a leg of 0 mm, the width it does not have, where a mesh sends its width.
TEST_F(BvbsFile, SendsTheStraightShapeOfABarAsLongAsTheBar) {
    const QByteArray file = recordsOf(QStringLiteral("ECHO BGFM JA\nP 8 2 12 3.0005\nBGFM - - - 3.0005\n"
                                                     "M M8 1 Q188A 1.0 2.0\nBGFM - - - 2.0\n"));
    EXPECT_TRUE(file.contains("@p8@l3001@n2@e2.664@d12@gBST 500 SA@s48@v@Gl3001@w0@C")) << file.toStdString();
    EXPECT_TRUE(file.contains("@pM8@l2000@n1@e6.040@gBST 500 MA@s24@mQ188A@b1000@v@Gxl1000@w0@C"))
        << file.toStdString();
    EXPECT_EQ(readBack(), "2 records, 0 shapes rebuilt");
}

// A variant may give the radius of an arc as the second value of a dimension: "VAX 2 r" gives that of the arc of an
// "E2" beside its angle b. With a start hook the arc is a leg further on, and the radius was looked for beside c, so
// that the same line sent the radius of the picture for a bar with a hook and the variant's own for one without.
TEST_F(BvbsFile, BendsAVariantOnItsOwnRadiusOfAnArcWhateverItsStartHook) {
    for (const char* hooks : {"----", "LLLR", "ULUR", "SLSR"}) {
        SCOPED_TRACE(hooks);
        dialogs.messages.clear();
        const QByteArray file = recordsOf(QStringLiteral("P 8 2 12 2\nBGFM E2 %1 - 0.5 30 0.7 0.8 0 0.1 0.15\n"
                                                         "VAX 2 r\nVAXL 2 2.0 30 0\nVAXL 3 2.0 30 0.6\n")
                                              .arg(hooks));
        const QList<QByteArray> records = file.split('\n');
        ASSERT_EQ(records.size(), 3) << file.toStdString();
        EXPECT_TRUE(records[0].contains("l700@w0@r500@w30.0@l800@")) << file.toStdString();
        EXPECT_TRUE(records[1].contains("l700@w0@r600@w30.0@l800@")) << file.toStdString();
        EXPECT_EQ(dialogs.messages, QStringList{});
        EXPECT_EQ(readBack(), "2 records, 0 shapes rebuilt");
    }
}

}  // namespace


// A bend on a radius "12", or the half circle of a hairpin "13" or "33", larger than a leg beside it, measured to
// the arc's outside, leaves the leg ending inside the arc: 1.5 on a leg of 1 m went to the machine as
// "l1000@w0@r1500@w-90.0@l2000" without a word, a hairpin of 0.15 on a half circle of 0.4 as "l150@w0@r200@w-180.0",
// bars no machine bends. Such a record is named, by its variant's mark where a variant gives the leg; a leg as long as
// the radius, and one too short to bend, which the bar starts or ends in its arc without, keep theirs.
TEST_F(BvbsFile, NamesALegEndingInsideTheArcBesideIt) {
    const auto named = [](const char* record) {
        return QStringLiteral("Position %1: its bend on a radius, or half circle, is larger than a leg beside it, which "
                              "would end inside the arc and cannot be bent; the BVBS file has no record of it.")
            .arg(QLatin1String(record));
    };
    const struct {
        const char* position;
        const char* kept;  ///< the mark of the record sent, or none
        const char* geometry;
        QStringList messages;
    } cases[] = {
        {"BGFM 12 - - 1.0 2.0 1.5", nullptr, "", {named("8")}},
        {"BGFM 12 - - 2.0 1.0 1.5", nullptr, "", {named("8")}},
        {"BGFM 12 LLLL - 1.0 0.1 0.2 - - 0.12 0.15", nullptr, "", {named("8")}},
        {"BGFM 12 URSR - 0.05 0.19 0.2 - - 0.12 0.15", nullptr, "", {named("8")}},
        {"BGFM 12 - - 1.0 2.0 0.5\nVAX 1\nVAXL 2 3.0 1.0\nVAXL 2 2.4 0.4", "8.1", "@Gl1000@w0@r500@w-90.0@l2000@w0",
         {named("8.2")}},
        {"BGFM 12 - - 1.0 2.0 1.0", "8", "@Gl1000@w0@r1000@w-90.0@l2000@w0", {}},
        {"BGFM 12 - - 0.005 2.0 0.5", "8", "@Gr500@w-90.0@l2000@w0", {}},
        {"BGFM 13 - - 0.15 0.4 0.6", nullptr, "", {named("8")}},
        {"BGFM 13 LLLR - 0.5 0.4 0.1 - - 0.12 0.15", nullptr, "", {named("8")}},
        {"BGFM 33 LLLR - 0.15 0.4 0.3 - - 0.12 0.15", nullptr, "", {named("8")}},
        {"BGFM 33 - - 1.0 0.4 0.8\nVAX 1 3\nVAXL 2 2.0 1.0 0.8\nVAXL 2 2.0 1.3 0.1", "8.1",
         "@Gl1000@w0@r200@w-180.0@l800@w0@r200@w-180.0@l800@w0@r200@w-180.0@l1000@w0", {named("8.2")}},
        // The c of "33" runs from one half circle into the next: it must be as long as both radii.
        {"BGFM 33 - - 1.0 0.4 0.3", nullptr, "", {named("8")}},
        {"BGFM 33 - - 1.0 0.301 0.301", "8",
         "@Gl1000@w0@r151@w-180.0@l301@w0@r151@w-180.0@l301@w0@r151@w-180.0@l1000@w0", {}},
        {"BGFM 33 - - 1.0 0.4 0.4", "8", "@Gl1000@w0@r200@w-180.0@l400@w0@r200@w-180.0@l400@w0@r200@w-180.0@l1000@w0",
         {}},
        {"BGFM 33 - - 1.0 0.4 0.8\nVAX 1 3\nVAXL 2 2.0 1.0 0.4\nVAXL 2 2.0 1.0 0.399", "8.1",
         "@Gl1000@w0@r200@w-180.0@l400@w0@r200@w-180.0@l400@w0@r200@w-180.0@l1000@w0", {named("8.2")}},
    };
    for (const char* norm : {"DIN", "BS"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(norm) + " " + c.position);
            const QByteArray file = recordsBesideUShape(norm, c.position);
            EXPECT_EQ(file.count("@p8"), c.kept != nullptr ? 1 : 0) << file.toStdString();
            if (c.kept != nullptr) {
                EXPECT_EQ(geometryOf(file, c.kept).toStdString(), c.geometry);
            }
            EXPECT_TRUE(file.contains(uShape.geometry)) << file.toStdString();
            EXPECT_EQ(dialogs.messages, c.messages);
        }
    }
}

/// The bends that the geometry of `file`'s record `mark` sends after its legs, in order.
std::vector<int> legBends(const QByteArray& file, const QByteArray& mark) {
    std::vector<int> bends;
    const QList<QByteArray> fields = geometryOf(file, mark).mid(std::size("@G") - 1).split('@');
    for (qsizetype i = 0; i + 1 < fields.size(); ++i) {
        if (fields[i].startsWith('l') && fields[i + 1].startsWith('w'))
            bends.push_back(fields[i + 1].mid(1).toInt());
    }
    return bends;
}

// The arc "67" goes as 24 chords, which turn by a twenty-fourth of its angle each: rounded one by one, the 9.55
// degrees of an arc of 2 m on 0.5 went as 23 bends of 10, an arc of 220 degrees between its first and last chord where
// the bar turns by 219.6. The bends are whole degrees, each rounded with what those before it were rounded by, so the
// bar turns by its own angle to the nearest degree after every chord; so do the hooks' bends into and out of it.
TEST_F(BvbsFile, BendsAnArcOfChordsByItsOwnAngle) {
    const struct {
        const char* position;
        double length, radius;
        double hookBend;  ///< the turn from a hook of 90 degrees into the arc's first chord, and out of its last
    } cases[] = {
        {"BGFM 67 - - 2.0 0.5", 2.0, 0.5, 0},
        {"BGFM 67 - - 2.0 0.7", 2.0, 0.7, 0},
        {"BGFM 67 - - 1.0 0.3", 1.0, 0.3, 0},
        {"BGFM 67 LLLL - 2.0 0.5 - - - 0.12 0.15", 2.0, 0.5, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        const QByteArray file = recordsOf(QStringLiteral("P 8 2 12 3\n%1\n").arg(QLatin1String(c.position)));
        const std::vector<int> bends = legBends(file, "8");
        const double step = c.length / c.radius / 24 * 180 / std::numbers::pi;
        const std::size_t hooks = c.hookBend != 0 ? 2 : 0;
        ASSERT_EQ(bends.size(), 24 + hooks) << file.toStdString();
        // From the start, after each chord, the bar has turned by the chords' steps (and the hook's bend, less half
        // a step, with the opposite sense to the arc's), to the nearest degree.
        double turned = 0;
        int sent = 0;
        for (std::size_t i = 0; i + 1 < bends.size(); ++i) {
            const bool hookBend = hooks > 0 && (i == 0 || i + 2 == bends.size());
            turned += hookBend ? c.hookBend - step / 2 : -step;
            sent += bends[i];
            EXPECT_EQ(sent, std::lround(turned)) << "after leg " << i + 1 << " of " << file.toStdString();
        }
        EXPECT_EQ(bends.back(), 0);
    }
}


