/*
 * Checks how reinforcement catalogues in INI form are found, read and turned into a list
 * document's tables of bars, meshes and spacers. The tests write small catalogues into the
 * fixture's folder and read them in one of two ways. Those about parsing call load() on a
 * ReadCatalogue, which collects the reported errors as strings. Those about the program's own path
 * name files with setIniFileNames() or ChooseNormIni() and go through the shared
 * QVX_CKoltTab::instance(), whose messages arrive in dialogs.messages. The shared instance reads
 * anew once the file names change, so the names must be set before instance() is called.
 */
#include <gtest/gtest.h>
#include <little_room.h>

#include <QDir>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

#include "catalogue/kolt_tab.h"
#include "qvx/q/profile.h"
#include "steel_list_fixture.h"

namespace {

/// A catalogue file in the form the shipped ones have: UTF-16LE with a byte-order mark, CR LF.
QByteArray catalogue(const QString& text) {
    // replace() changes the string it is called on, hence the copy of the const text. Pass texts
    // with bare "\n" only: a "\r\n" would come out as "\r\r\n".
    return QByteArray("\xFF\xFE", 2) + utf16le(QString(text).replace("\n", "\r\n"));
}

/// A catalogue read from norm and fallback texts, which records what it would show.
class ReadCatalogue : public QVX_CKoltTabBase {
  public:
    // Turns a reported error into one string, so that a test can compare kind, file, entry and
    // code together. An empty entry name leaves two blanks in a row, as in "1 NORM.INI  13".
    void errorOut(ErrorMessage message, const QString& file, const QString& name, int code) const override {
        // dirName() yields the last part of any path, here the file's name, which keeps the
        // temporary folder out of the expected strings.
        errors << QString("%1 %2 %3 %4").arg(message).arg(QDir(file).dirName(), name).arg(code);
    }
    // Mutable because errorOut() is const. Nothing here clears the list, so a test that compares
    // all of it needs a ReadCatalogue that has not reported before.
    mutable QStringList errors;
};

// Each test gets a new fixture object, and with it a `loaded` that has read nothing yet. `loaded`
// is separate from the shared instance, so load() leaves the shared instance's file names as they
// are.
class Catalogue : public SteelListTest {
  protected:
    /// The catalogue read from `norm` and, unless it is null, `fallBack`.
    ReadCatalogue& load(const char* norm, const char* fallBack = nullptr) {
        const QString normPath = write("NORM.INI", catalogue(QString::fromUtf8(norm)));
        // Without a fallback load() gets a null path. An empty text is something else: it would
        // write a fallback file holding just the byte-order mark.
        const QString fallBackPath = fallBack ? write("FALL.INI", catalogue(QString::fromUtf8(fallBack))) : QString();
        loaded.load(normPath, fallBackPath);
        return loaded;
    }
    ReadCatalogue loaded;
};

// Looks at the shipped catalogue twice: first as the shared instance holds it, then as the
// document has copied it into its own tables.
TEST_F(Catalogue, ShipsBarsMeshesAndSpacersOfTheDesignCode) {
    const QVX_CKoltTab& shipped = *QVX_CKoltTab::instance();
    EXPECT_DOUBLE_EQ(shipped.getVersion(), 12.0);
    const double diameters[] = {6, 7, 8, 10, 12, 14, 16, 20, 25, 28, 32, 40};
    // The masses per metre of the bar standard's table: its nominal area to four figures times 0.785 kg/(m cm^2),
    // so that 40 mm (12.57 cm^2) weighs 9.87, not the 9.86 of the unrounded area.
    const double weights[] = {0.222, 0.302, 0.395, 0.617, 0.888, 1.21, 1.58, 2.47, 3.85, 4.83, 6.31, 9.87};
    // Asserted rather than expected, since the loop below indexes up to 11.
    ASSERT_EQ(shipped.getBarTypeCount(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_DOUBLE_EQ(shipped.getBarTypeDiameter(i), diameters[i]);
        EXPECT_DOUBLE_EQ(shipped.getBarTypeWeight(i), weights[i]);
    }
    EXPECT_EQ(shipped.barType(1).lists, 2);  // 7 is a mesh bar only
    EXPECT_EQ(shipped.barType(0).lists, 3);
    ASSERT_EQ(shipped.getMeshTypeCount(), 7);
    EXPECT_EQ(shipped.getMeshTypeName(0), QString("Q188A"));
    EXPECT_DOUBLE_EQ(shipped.getMeshTypeFirstValue(0), 6.0);
    EXPECT_DOUBLE_EQ(shipped.getMeshTypeSecondValue(0), 2.3);
    EXPECT_DOUBLE_EQ(shipped.getMeshTypeThirdValue(0), 3.02);
    EXPECT_DOUBLE_EQ(shipped.getMeshTypePairValue(1, 6), 6.0);
    EXPECT_DOUBLE_EQ(shipped.meshType(0).pair16, 125.0);
    // Index 7 is one past the last of the seven meshes and answers 0.
    EXPECT_DOUBLE_EQ(shipped.getMeshTypeFirstValue(7), 0.0);
    ASSERT_EQ(shipped.getSpacerCount(), 7);
    EXPECT_EQ(shipped.getSpacerLabel(1), QString("DS25"));
    EXPECT_DOUBLE_EQ(shipped.getSpacerValue(1), 0.012);
    EXPECT_EQ(shipped.getSpacerName(4), QString("Spacer rails"));
    EXPECT_TRUE(dialogs.messages.isEmpty());

    ASSERT_EQ(document.m_BarTypes.size(), 12u);
    EXPECT_EQ(document.m_CatalogueBarTypes.size(), 12u);
    // The document's fields are compared as floats, the catalogue's as doubles. Index 4 is the 12
    // mm bar in both.
    EXPECT_FLOAT_EQ(document.m_BarTypes[4].m_Gewicht, 0.888f);
    EXPECT_EQ(document.m_BarTypes[4].m_Sorte, QString("-"));
    EXPECT_EQ(document.m_BarTypes[4].m_Text, QString("12"));
    ASSERT_EQ(document.m_MeshTypes.size(), 7u);
    EXPECT_FLOAT_EQ(document.m_MeshTypes[0].m_Laenge, 6.0f);
    EXPECT_FLOAT_EQ(document.m_MeshTypes[0].m_Durchmesser, 6.0f);
    EXPECT_EQ(document.m_MeshTypes[0].m_ListenMatte, kolt::standardMesh);
    // The five characters of "Q188A".
    EXPECT_EQ(document.m_MeshTypes[0].m_NamenLaenge, 5);
    ASSERT_EQ(document.m_SpacerTypes.size(), 7u);
    EXPECT_EQ(document.m_SpacerTypes[0].m_Name, QString("DS20"));
}

// Covers the separators. "6,,8,10 12" gives 6, 8 and 10: the empty field is skipped and what
// follows the blank is dropped, although Bar_12 exists. In the mesh list "#more" is cut off, but
// the blank after the comma stays part of the name, so that " Q257A" is found under the key "Mesh_
// Q257A".
TEST_F(Catalogue, SplitsListsAsTheCatalogueWritesThem) {
    ReadCatalogue& read = load("Version=1\n[REINFORCEMENT]\nBarTypes=6,,8,10 12\nMeshBarTypes=\n"
                               "Bar_6=6,0,0.222,0\nBar_8=8,0,0.395,0\nBar_10=10,0,0.617,0\nBar_12=12,0,0.888,0\n"
                               "MeshTypes=Q188A, Q257A#more\nMesh_Q188A=6,2.3,3.02,0,0,0,0,0,6000d,6000,0,0,0,0,0,0,0,0,0\n"
                               "Mesh_ Q257A=6,2.3,4.12,0,0,0,0,0,7000,7000,0,0,0,0,0,0,0,0,0,extra\n");
    ASSERT_EQ(read.getBarTypeCount(), 3);
    EXPECT_EQ(read.getBarTypeName(2), QString("10"));
    ASSERT_EQ(read.getMeshTypeCount(), 2);
    EXPECT_EQ(read.getMeshTypeName(1), QString(" Q257A"));
    // The "d" after the ninth field's number, 6000d, sets the flag; the plain 7000 of the second
    // mesh does not. That second mesh also has a twentieth field, "extra", which does no harm.
    EXPECT_TRUE(read.meshType(0).flag9);
    EXPECT_FALSE(read.meshType(1).flag9);
    // The empty MeshBarTypes is reported as a missing entry, yet the bars of BarTypes are still
    // read.
    EXPECT_EQ(read.errors, QStringList{"3 NORM.INI MeshBarTypes 12"});
}

TEST_F(Catalogue, KeepsOneEntryPerDiameterAndReportsFaultyEntries) {
    // Of the five bars listed, 9 is faulty with its three fields, 7 comes from the fallback, and
    // 10.004 and 10 fall together, which leaves 7, 8 and 10 in ascending order.
    ReadCatalogue& read = load("Version=1\n[REINFORCEMENT]\nBarTypes=10.004,10,9,8,7\nMeshBarTypes=\n"
                               "Bar_10=10,1,0.617,3\nBar_10.004=10.004,1,0.7,3\nBar_9=9,1,0.5\nBar_8=8,1,0.395,2,\n"
                               "MeshTypes=A,B,A\nMesh_A=6,2.3,3.02,0,0,0,0,0,6000,6000,0,0,0,0,0,0,0,0,0\n"
                               "Mesh_B=6,2.3,3.02,0,0,0,0,0,6000,6000,0,0,0,0,0,0,0,0\n",
                               "[REINFORCEMENT]\nBar_7=7,0,0.302,0, Stab 7 ,4\n");
    ASSERT_EQ(read.getBarTypeCount(), 3);
    EXPECT_EQ(read.getBarTypeName(0), QString("7"));
    // The blanks around the text in the fallback's " Stab 7 " are trimmed.
    EXPECT_EQ(read.barType(0).text, QString("Stab 7"));
    EXPECT_EQ(read.barType(0).number, 4);
    EXPECT_EQ(read.getBarTypeName(1), QString("8"));
    // The fifth field of Bar_8 is there but empty. QString's comparison treats null and empty as
    // equal, so either passes.
    EXPECT_EQ(read.barType(1).text, QString());
    // Bar_8 has no sixth field; 6 is the number such an entry gets.
    EXPECT_EQ(read.barType(1).number, 6);
    EXPECT_EQ(read.getBarTypeName(2), QString("10"));  // 10.004 sorts after it and rounds to the same 10.00
    // 0.617 is the mass in Bar_10; the 0.7 of Bar_10.004 would show that the wrong one of the two
    // was kept.
    EXPECT_DOUBLE_EQ(read.getBarTypeWeight(2), 0.617);
    ASSERT_EQ(read.getMeshTypeCount(), 1);  // B has 18 fields; A read twice stays once
    // The order counts too: the faulty mesh is reported before the faulty bar. MeshBarTypes is
    // empty in the norm and absent from the fallback, yet no missing entry is expected for it
    // here.
    EXPECT_EQ(read.errors, (QStringList{"0 NORM.INI  13", "1 NORM.INI  13"}));
}

// Such an entry printed "nan" or "inf" kilograms a metre, a total weight of "inf", or took a negative weight off
// the total; a diameter of inf put the others out of reach.
TEST_F(Catalogue, RefusesAnEntryOfNoUsableNumberAsFaulty) {
    // A sound mesh entry with its 19 fields, used for whichever mesh a case does not spoil.
    const char* mesh = "6,2.3,3.02,0,0,0,0,0,6000,6000,0,0,0,0,0,0,0,0,0";
    // Each case spoils a single entry of an otherwise sound catalogue. The entry's first letter
    // later selects the expected error and counts, so a new case must start with B, M or S.
    const struct {
        const char* entry;
        const char* value;
    } cases[] = {
        {"Bar_12", "12,1.131,nan,377"},
        {"Bar_12", "12,1.131,1e999,377"},
        {"Bar_12", "12,1.131,-0.888,377"},
        {"Bar_12", "inf,1.131,0.888,377"},
        {"Bar_12", "-12,1.131,0.888,377"},
        {"Bar_12", "12,nan,0.888,377"},
        {"Bar_12", "12,1.131,0.888,inf"},
        {"Mesh_Q", "nan,2.3,3.02,0,0,0,0,0,6000,6000,0,0,0,0,0,0,0,0,0"},
        {"Mesh_Q", "6,2.3,-3.02,0,0,0,0,0,6000,6000,0,0,0,0,0,0,0,0,0"},
        {"Mesh_Q", "6,2.3,3.02,0,0,0,0,0,6000,1e999,0,0,0,0,0,0,0,0,0"},
        // Bar diameters in thousandths of a millimetre: 1e300 became an infinite float diameter.
        {"Mesh_Q", "6,2.3,3.02,0,0,0,0,0,1e300,6000,0,0,0,0,0,0,0,0,0"},
        {"Mesh_Q", "6,2.3,3.02,0,0,0,0,0,6000,-6000,0,0,0,0,0,0,0,0,0"},
        {"SpacerValueA", "nan"},
        {"SpacerValueA", "-1e308"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + "=" + c.value);
        // Bar_16 stays sound in each case, which shows that a faulty entry costs only itself and
        // not its neighbours.
        const QString bars = QString("Bar_16=16,2.011,1.58,503\nBar_12=%1\n")
                                 .arg(QString(c.entry) == "Bar_12" ? c.value : "12,1.131,0.888,377");
        const QString meshes =
            QString("Mesh_R=%1\nMesh_Q=%2\n").arg(mesh, QString(c.entry) == "Mesh_Q" ? c.value : mesh);
        const QString spacers =
            QString("SpacerValueA=%1\nSpacerValueB=2\n").arg(QString(c.entry) == "SpacerValueA" ? c.value : "1");
        // A new object for each case, as errors from the case before would otherwise still be in
        // the list.
        ReadCatalogue read;
        const QString norm =
            write("NORM.INI", catalogue("Version=1\n[REINFORCEMENT]\nBarTypes=12,16\nMeshBarTypes=12\n" + bars +
                                        "MeshTypes=R,Q\n" + meshes +
                                        "[Spacers]\nSpacerTypes=S\n[SpacerType_S]\nName=Block\n"
                                        "SpacerValueR=1\n" +
                                        spacers));
        read.load(norm, QString());
        const char kind = c.entry[0];
        // Faulty meshes are reported as 0, bars as 1 and spacers as 2. A case with "Bar_12" thus
        // expects just "1 NORM.INI  13".
        EXPECT_EQ(read.errors, QStringList{QString("%1 NORM.INI  13").arg(kind == 'M' ? 0 : kind == 'B' ? 1 : 2)});
        EXPECT_EQ(read.getBarTypeCount(), kind == 'B' ? 1 : 2);
        // Bars are sorted by ascending diameter, so 16 is the last one whether or not 12 was
        // accepted.
        EXPECT_EQ(read.getBarTypeName(read.getBarTypeCount() - 1), QString("16"));
        EXPECT_EQ(read.getMeshTypeCount(), kind == 'M' ? 1 : 2);
        // The values stand in the order R, A, B. With A faulty only R remains: B is sound but
        // comes after the stop.
        EXPECT_EQ(read.getSpacerCount(), kind == 'S' ? 1 : 3) << "a spacer type stops at its faulty value";
    }
}

TEST_F(Catalogue, LooksUpWhatTheNormLacksInTheFallback) {
    const char* fallBack =
        "[REINFORCEMENT]\nBarTypes=12\nBar_12=12,0,0.888,0\n[Spacers]\nSpacerTypes=S\n[SpacerType_S]\nName=Rail\n"
        "SpacerValueR1=1\n";
    // Two ways of lacking something: BarTypes is absent from the norm, while Bar_12 and [Spacers]
    // are present but empty. Both lead to the fallback. The version comes from the norm, as the
    // fallback names none.
    ReadCatalogue& read = load("Version=2\n[REINFORCEMENT]\nBar_12=\n[Spacers]\n", fallBack);
    ASSERT_EQ(read.getBarTypeCount(), 1);
    EXPECT_DOUBLE_EQ(read.getBarTypeWeight(0), 0.888);
    ASSERT_EQ(read.getSpacerCount(), 1);
    EXPECT_EQ(read.getSpacerLabel(0), QString("R1"));
    EXPECT_TRUE(read.errors.isEmpty());
}

TEST_F(Catalogue, StopsASpacerTypeAtItsFirstMissingValue) {
    // S yields A and stops at the empty B, so C is not read. T has no name and yields nothing. U
    // yields "Short" and A. That makes three spacers: 1, 4 and 5.
    ReadCatalogue& read = load("Version=2\n[Spacers]\nSpacerTypes=S,T,U\n[SpacerType_S]\nName=Block\n"
                               "SpacerValueA=1\nSpacerValueB=\nSpacerValueC=3\n[SpacerType_T]\nName=\n"
                               "[SpacerType_U]\nName=Rail\nShort=4\nSpacerValueA=5\n");
    ASSERT_EQ(read.getSpacerCount(), 3);
    EXPECT_EQ(read.getSpacerName(0), QString("Block"));
    EXPECT_EQ(read.getSpacerLabel(1), QString());  // a key no longer than the prefix
    EXPECT_DOUBLE_EQ(read.getSpacerValue(2), 5.0);
    // A stopped spacer type leaves two errors: kind 3 names the entry that is missing, then kind 2
    // reports the type as faulty. S gives the first such pair and T the second; BarTypes comes
    // before them.
    EXPECT_EQ(read.errors, (QStringList{"3 NORM.INI BarTypes 12", "3 NORM.INI SpacerValueB 12", "2 NORM.INI  13",
                                        "3 NORM.INI Name 12", "2 NORM.INI  13"}));
}

TEST_F(Catalogue, ReadsNothingWithoutAVersionLine) {
    // The semicolon makes the version line a comment. Without a version the bar entries below it
    // are not read either.
    ReadCatalogue& read = load("; Version=3\n[REINFORCEMENT]\nBarTypes=12\nBar_12=12,0,0.888,0\n");
    // load() answers 0 when it has read nothing and 1 when it has read a catalogue.
    EXPECT_EQ(read.load(folder.filePath("NORM.INI"), QString()), 0);
    EXPECT_DOUBLE_EQ(read.getVersion(), -1.0);
    EXPECT_EQ(read.getBarTypeCount(), 0);
    EXPECT_EQ(read.load(folder.filePath("missing.ini"), QString()), 0);
}

// A named pipe in a fallback catalogue's place held the load until another program wrote into it, and a file of a
// gigabyte or two (a damaged one) ended the program as it was read.
TEST_F(Catalogue, ReadsNothingFromAFolderOrANamedPipe) {
    const QString norm = write("NORM.INI", catalogue("Version=3\n[REINFORCEMENT]\nBarTypes=12\nBar_12=12,0,0.888,0\n"));
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.ini"));
    // Nothing opens this pipe for writing, so a plain blocking open for reading would hang here.
    ASSERT_EQ(mkfifo(folder.filePath("pipe.ini").toLocal8Bit().constData(), 0600), 0);
    // Both files start as copies of the sound norm and are then lengthened, so their size alone is
    // the reason to refuse them. One is a single byte past the bound, the other 3 * 2^29 bytes,
    // which is 1.5 GiB.
    for (const auto& [name, size] : {std::pair{"past_the_bound.ini", qint64(qvx::q::largest_profile_bytes) + 1},
                                     std::pair{"gigabytes.ini", qint64(3) << 29}}) {
        QFile::copy(norm, folder.filePath(name));
        ASSERT_TRUE(QFile(folder.filePath(name)).resize(size));
    }
    for (const char* name : {"folder.ini", "pipe.ini", "past_the_bound.ini", "gigabytes.ini"}) {
        const QString other = folder.filePath(name);
        EXPECT_EQ(loaded.load(other, QString()), 0) << name;
        // As a fallback the same file is passed over and the norm still loads. This also shows
        // that `loaded` can be used again after a load that read nothing.
        EXPECT_EQ(loaded.load(norm, other), 1) << name;
        EXPECT_DOUBLE_EQ(loaded.getVersion(), 3.0) << name;
        EXPECT_EQ(loaded.getBarTypeCount(), 1) << name;
    }
}

// Reading a catalogue took room for the largest one whatever the file's size: with the room a program may take
// bounded, a catalogue of a few lines was read as none.
TEST_F(Catalogue, LoadsWithinLittleAddressRoom) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer needs address room beyond any bound";
#endif
    const QString norm = write("NORM.INI", catalogue("Version=3\n[REINFORCEMENT]\nBarTypes=12\nBar_12=12,0,0.888,0\n"));
    // The bound is 32 * 2^20 bytes, or 32 MiB. The bar count is checked as well, so that a load
    // which succeeds without its entries does not pass.
    EXPECT_EQ(qvx::testing::answer_within_little_room(std::uint64_t(32) << 20,
                                                      [&] { return loaded.load(norm, QString()) == 1 &&
                                                                   loaded.getBarTypeCount() == 1; }),
              0);
}

// Whether the catalogue had changed since it was read was asked of a named pipe or a device in a file's place by
// reading it, so that opening a list waited for a writer or read the device for ever.
TEST_F(Catalogue, AListOpensWithAPipeOrADeviceInACataloguesPlace) {
    const QString norm = write("NORM.INI", catalogue("Version=3\n[REINFORCEMENT]\nBarTypes=12\nBar_12=12,0,0.888,0\n"));
    const QString pipe = folder.filePath("pipe.ini");
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    // The pipe comes first because a failure with the device ends the whole program, and the later
    // case would then not run.
    for (const QString& fallBack : {pipe, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(fallBack.toStdString());
        QVX_CKoltTab::setIniFileNames(norm, fallBack);
        // The async policy is needed: under the default one the call may be deferred, and
        // wait_for() would then report that at once instead of waiting for the read.
        auto opened = std::async(std::launch::async, [] { return QVX_CKoltTab::instance()->getBarTypeCount(); });
        const bool done = opened.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        EXPECT_TRUE(done) << "still waiting after 10 s";
        // A reader blocked on opening the pipe goes on once a writer opens it, and meets the end
        // of the file when that writer closes.
        if (!done && fallBack == pipe) {
            // Lets the waiting read go on, so that the test ends.
            const int writer = ::open(pipe.toLocal8Bit().constData(), O_WRONLY);
            ::close(writer);
        }
        // get() is called only where the read is sure to end. A read of /dev/zero that is still
        // going would also hold up the future's destructor, so the program leaves by quick_exit(),
        // which runs no destructors of local objects.
        if (done || fallBack == pipe)
            EXPECT_EQ(opened.get(), 1);
        else
            std::quick_exit(1);  // the device never ends
    }
}

TEST_F(Catalogue, NamesTheBaseMeshOfEdgeMeshes) {
    const struct {
        const char* name;
        // Only the endings "-B" and "-BT" in capitals are taken off; "-b" belongs to the name.
        const char* base;
    } cases[] = {{"Q188A-B", "Q188A"}, {"Q188A-BT", "Q188A"}, {"Q188A-b", "Q188A-b"}, {"Q188A", "Q188A"}};
    for (const auto& c : cases) EXPECT_EQ(loaded.getBaseMeshName(c.name), QString(c.base)) << c.name;
}

TEST_F(Catalogue, RoundsDiametersToTenthsForTheLists) {
    // A and B are mere keys; the diameter is the entry's first field. The larger one is listed
    // first so that the sorting shows as well.
    const char* norm = "Version=1\n[REINFORCEMENT]\nBarTypes=A,B\nMeshBarTypes=\nBar_A=11.95,0,1,0\nBar_B=11.94,0,1,0\n";
    useCatalogue(write("R.INI", catalogue(norm)), QString());
    ASSERT_EQ(document.m_BarTypes.size(), 12u + 2u);  // after the shipped types that the fixture read
    EXPECT_FLOAT_EQ(document.m_BarTypes[12].m_Durchmesser, 11.9f);  // 11.94, first in ascending diameter
    EXPECT_FLOAT_EQ(document.m_BarTypes[13].m_Durchmesser, 12.0f);  // 11.95
}

TEST_F(Catalogue, IsReadAgainWhenAnotherProjectNamesOtherFiles) {
    // Makes sure that the shared instance already holds the shipped catalogue, so that the count
    // of 1 below can only come from reading again.
    EXPECT_EQ(QVX_CKoltTab::instance()->getBarTypeCount(), 12);
    const QString other = write("OTHER.INI", catalogue("Version=4\n[REINFORCEMENT]\nBarTypes=9\nBar_9=9,0,0.5,0\n"));
    QVX_CKoltTab::setIniFileNames(other, QString());
    EXPECT_EQ(QVX_CKoltTab::instance()->getBarTypeCount(), 1);
    EXPECT_DOUBLE_EQ(QVX_CKoltTab::instance()->getVersion(), 4.0);
}

TEST_F(Catalogue, SaysWhenItHasNoVersion) {
    CKoltDoc other;
    // The folder's name contains a control character, which is how it gets into the message's
    // path.
    QDir(folder.path()).mkdir("a\u0001b");
    const QString path = write("a\u0001b/NOVERSION.INI", catalogue("[REINFORCEMENT]\nBarTypes=9\n"));
    QVX_CKoltTab::setIniFileNames(path, QString());
    // A catalogue without a version is no failure of this call: it returns true, shows one message
    // and leaves the bar table empty.
    EXPECT_TRUE(other.LoadCatalogueTables());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith("The catalogue names no version")) << dialogs.messages[0].toStdString();
    // Its path's control characters show as blanks.
    EXPECT_TRUE(dialogs.messages[0].endsWith(": " + kolt::controlsAsBlanks(path))) << dialogs.messages[0].toStdString();
    EXPECT_FALSE(dialogs.messages[0].contains(QChar(0x01)));
    EXPECT_TRUE(other.m_BarTypes.empty());
}

// A folder's "%s" is no place for the section's name, and its control characters show as blanks.
TEST_F(Catalogue, NamesTheFileAndTheEntryInItsMessages) {
    for (const QString& name : {QStringLiteral("50%s"), QStringLiteral("a\u0001b\u001Bc")}) {
        SCOPED_TRACE(name.toStdString());
        // front() below must be this round's first message, not one from the round before.
        dialogs.messages.clear();
        QDir(folder.path()).mkdir(name);
        // With no BarTypes in the section, reading it produces the message under test.
        const QString norm = write(name + "/NORM.INI", catalogue("Version=1\n[REINFORCEMENT]\n"));
        QVX_CKoltTab::setIniFileNames(norm, QString());
        // Called for its effect alone: the read, and with it the message, happens here and not in
        // setIniFileNames().
        QVX_CKoltTab::instance();
        ASSERT_FALSE(dialogs.messages.isEmpty());
        EXPECT_EQ(dialogs.messages.front(),
                  "In file '" + kolt::controlsAsBlanks(norm) + "' the section 'BarTypes' is missing.");
        EXPECT_FALSE(dialogs.messages.front().contains(QChar(0x01)));
    }
}

// The steps build on each other: the files placed earlier stay in the support folder, and the
// names chosen last remain in force until a choice succeeds.
TEST_F(Catalogue, ChoosesTheNormAndItsFallback) {
    QDir(folder.path()).mkdir("support");
    QVX_KoltGlobals::instance()->supportFolders = QStringList{folder.filePath("support")};
    const auto place = [&](const char* name) { write(QString("support/") + name, catalogue("Version=1\n")); };
    const auto chosen = [] {
        // Gives norm and fallback as bare file names, for example "DIN_1045.INI DIN.INI".
        return QDir(QVX_CKoltTab::iniName()).dirName() + " " + QDir(QVX_CKoltTab::fallBackName()).dirName();
    };
    place("DIN.INI");
    EXPECT_TRUE(document.ChooseNormIni());  // only the fallback: it serves as both
    EXPECT_EQ(chosen(), QString("DIN.INI DIN.INI"));
    place("DIN_1045.INI");
    EXPECT_TRUE(document.ChooseNormIni());
    // Once DIN_1045.INI exists it is taken as the norm, and DIN.INI remains as the fallback only.
    EXPECT_EQ(chosen(), QString("DIN_1045.INI DIN.INI"));
    place("EC2_DE.INI");
    place("EC2.INI");
    QVX_KoltGlobals::instance()->normIniName = "EC2_DE.INI";
    EXPECT_TRUE(document.ChooseNormIni());
    // The fallback's name is the norm's cut at its "_": EC2_DE.INI leads to EC2.INI.
    EXPECT_EQ(chosen(), QString("EC2_DE.INI EC2.INI"));
    place("A_B.INI");
    QVX_KoltGlobals::instance()->normIniName = "A_B.INI";
    EXPECT_TRUE(document.ChooseNormIni());
    // The cut would give A.INI, which was not placed, so the norm serves as its own fallback.
    EXPECT_EQ(chosen(), QString("A_B.INI A_B.INI"));
    QVX_KoltGlobals::instance()->normIniName = "XY_Z.INI";
    EXPECT_FALSE(document.ChooseNormIni());
    EXPECT_EQ(dialogs.messages, QStringList{"keine Norm-ini gefunden"});
    // A choice that finds no file returns false and leaves the previous pair in place.
    EXPECT_EQ(chosen(), QString("A_B.INI A_B.INI"));
}

// A norm named by its path falls back by its file's name: a "_" of a folder names no catalogue.
TEST_F(Catalogue, FallsBackByTheNormFilesOwnName) {
    // Two folder names, for two ways of cutting the whole path of EC2.INI wrongly. Cut at the "_"
    // in "my_codes" it leads to my.INI; cut at the last "_" of "my_co_des" it leads to my_co.INI.
    // Both files are written below, so that such a cut would find one and show up.
    for (const char* codes : {"my_codes", "my_co_des"}) {
        SCOPED_TRACE(codes);
        QDir(folder.path()).mkpath(QString(codes));
        write("my.INI", catalogue("Version=1\n"));
        write("my_co.INI", catalogue("Version=1\n"));
        const QString norm = write(QString(codes) + "/EC2.INI", catalogue("Version=1\n"));
        const QString national = write(QString(codes) + "/EC2_DE.INI", catalogue("Version=1\n"));
        QVX_KoltGlobals::instance()->normIniName = norm;
        EXPECT_TRUE(document.ChooseNormIni());
        EXPECT_EQ(QVX_CKoltTab::fallBackName(), norm);
        QVX_KoltGlobals::instance()->normIniName = national;
        EXPECT_TRUE(document.ChooseNormIni());
        // EC2_DE.INI falls back to the EC2.INI beside it in the same folder, not to one in a
        // support folder.
        EXPECT_EQ(QVX_CKoltTab::fallBackName(), norm);
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(Catalogue, ListsTheUsedBarTypesInAscendingDiameter) {
    // Drops the shipped types that the fixture read, so that the counts below concern these four
    // alone.
    document.m_BarTypes = {};
    for (const float diameter : {16.0f, 12.0f, 12.5f, 8.0f}) {
        STAB_TYP type;
        type.m_Durchmesser = diameter;
        type.m_Sorte = "-";
        type.m_Text = QString::number(diameter);
        document.m_BarTypes.push_back(type);
    }
    // The positions are added in descending diameter, opposite to the sorted table, so that an
    // index left over from the order of adding would be noticed.
    for (const float diameter : {16.0f, 12.5f, 12.0f}) {
        SM_POS position;
        position.diameter = diameter;
        position.gradeText = position.grade = "B500";
        position.count = 1;
        document.AddBarPosition(document.m_BarPositions, position);
    }
    document.m_BarTypes[0].m_Aktiv = 0;  // 16 may not be listed
    // Of 16, 12, 12.5 and 8 two remain: 16 is not active and no position uses 8. The positions'
    // typeIndex is set to the new places, so 12.5 at position 1 points to 1 and 12 at position 2
    // to 0.
    document.PrepareBarTypeTable();
    ASSERT_EQ(document.m_BarTypes.size(), 2u);
    EXPECT_FLOAT_EQ(document.m_BarTypes[0].m_Durchmesser, 12.0f);
    EXPECT_FLOAT_EQ(document.m_BarTypes[1].m_Durchmesser, 12.5f);
    EXPECT_EQ(document.m_BarPositions[1].typeIndex, 1);
    EXPECT_EQ(document.m_BarPositions[2].typeIndex, 0);
    EXPECT_EQ(document.m_Minimums.diameterText, 5);
    // The four characters of "12.5", the longest text still listed.
    EXPECT_EQ(document.m_BarTextWidth, 4);
    // With this option unused diameters are listed too. The table becomes 6, 8, 12, 12.5, which
    // moves the 12 mm position from index 0 to 2.
    koltModuleOptions().g_alleDurchmesser2 = 1;
    document.m_BarTypes.push_back(STAB_TYP{});
    document.m_BarTypes.back().m_Durchmesser = 6;
    document.PrepareBarTypeTable();
    // The unused 8 that the first print left out is listed again; 16 may still not be listed.
    ASSERT_EQ(document.m_BarTypes.size(), 4u);
    EXPECT_FLOAT_EQ(document.m_BarTypes[0].m_Durchmesser, 6.0f);
    EXPECT_FLOAT_EQ(document.m_BarTypes[1].m_Durchmesser, 8.0f);
    EXPECT_EQ(document.m_BarPositions[2].typeIndex, 2);
    koltModuleOptions().g_alleDurchmesser2 = 0;
    // Preparing must also work the other way: 6 and 8 have no positions and leave the table again.
    document.PrepareBarTypeTable();
    EXPECT_EQ(document.m_BarTypes.size(), 2u) << "printed again without every diameter";
}

}  // namespace
