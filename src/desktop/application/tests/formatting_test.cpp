/*
 * Pins down the texts that the formatting helpers, the language-variant lookup and the variable
 * name rules return, by comparing them with literal results. The pure text tests stand alone,
 * while the file test makes empty files in the current folder and in a temporary one, so it needs
 * a working folder it can write to. The one lookup that depends on read permission goes through a
 * helper, which asks in a forked child when the tests run as the superuser and brings the answer
 * back through a pipe.
 */
#include <gtest/gtest.h>
#include <qvx/qt/formatting.h>
#include <qvx/qt/variable_names.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <limits>

namespace {

TEST(Formatting, WritesDecimalValuesWithTheirDecimals) {
    struct Case {
        float value;
        int decimals;
        QString text;
    };
    // Digits past the asked count are cut, not rounded: 1.239 with 2 decimals gives 1.23. Large
    // values stay in fixed form without an exponent, and nan and inf ignore the count.
    const Case cases[] = {
        {2.5f, 3, "2.500"},
        {1.23456f, 2, "1.23"},
        {1.239f, 2, "1.23"},
        {7.0f, 0, "7"},
        {1234567.0f, 2, "1234567.00"},
        {1234567.0f, 0, "1234567"},
        {-0.5f, 1, "-0.5"},
        {1e-5f, 2, "0.00"},
        {std::numeric_limits<float>::quiet_NaN(), 2, "nan"},
        {std::numeric_limits<float>::infinity(), 3, "inf"},
        {-std::numeric_limits<float>::infinity(), 1, "-inf"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.text.toStdString());
        EXPECT_EQ(qvx_qt_formatDecimalValue(each.value, each.decimals), each.text);
    }
}

TEST(Formatting, TidiesNumberTexts) {
    struct Case {
        QString text;
        int decimals;
        QString result;
    };
    // Zeros are added up to the count and trimmed down to it, but other digits are kept: with 2
    // decimals "1.2300" becomes "1.23" while "1.2304" stays. A count of 0 keeps the point, as in
    // "12.", and -1 leaves it out. Texts with an exponent or that are no number come back
    // unchanged.
    const Case cases[] = {
        {"007.5", 2, "7.50"}, {"-.5", 1, "-0.5"},      {"12", 0, "12."},      {"+3", 2, "+3.00"},  {"1e5", 2, "1e5"},
        {"abc", 2, "abc"},    {"1.2304", 2, "1.2304"}, {"1.2300", 2, "1.23"}, {"0.500", 1, "0.5"}, {"-007", 0, "-7."},
        {"-", 2, "-"},        {"5", -1, "5"},          {"1.2.3", 1, "1.2.3"}, {"", 2, ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.text.toStdString());
        EXPECT_EQ(qvx_qt_formatToDouble(each.text, each.decimals), each.result);
    }
}

// More decimals than numbers are written with give the most there are, 100, however many the caller asks for.
TEST(Formatting, WritesAtMostAHundredDecimals) {
    const QString two_and_a_half = QStringLiteral("2.5") + QString(99, QLatin1Char('0'));
    // The limit itself, the first count above it, a larger one, and the largest int, which would
    // overflow if anything were added to it before it is limited.
    for (const int decimals : {100, 101, 400, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(decimals);
        EXPECT_EQ(qvx_qt_formatDecimalValue(2.5f, decimals), two_and_a_half);
        EXPECT_EQ(qvx_qt_formatToDouble(QStringLiteral("2.5"), decimals), two_and_a_half);
        const QString small = qvx_qt_formatDecimalValue(1e-5f, decimals);  // written in fixed form
        // Size less the point's index less 1 is the number of decimals: for "0.00" that is 4 - 1 -
        // 1 = 2.
        EXPECT_EQ(small.size() - small.indexOf(QLatin1Char('.')) - 1, 100) << small.toStdString();
        // The float nearest to 1e-5 lies slightly below it, so with this many decimals its own
        // digits show instead of a round 0.00001.
        EXPECT_TRUE(small.startsWith(QStringLiteral("0.0000099999997"))) << small.toStdString();
    }
}

TEST(Formatting, WritesNumberListsAsRanges) {
    // Two neighbours already make a range, so 7 and 8 become "7-8", while 1 and 3 stay apart.
    EXPECT_EQ(qvx_qt_getFormattedString({1, 2, 3, 5, 7, 8}), "1-3,5,7-8");
    EXPECT_EQ(qvx_qt_getFormattedString({1, 3}), "1,3");
    EXPECT_EQ(qvx_qt_getFormattedString({4, 5}), "4-5");
    EXPECT_EQ(qvx_qt_getFormattedString({9}), "9");
    EXPECT_EQ(qvx_qt_getFormattedString({}), "");
    // A run becomes a bracketed triple of its first number, its last number and 1. Evenly spaced
    // numbers such as 1, 3, 5 are no run and stay single items.
    EXPECT_EQ(qvx_qt_getDralixGenerationList({1, 2, 3, 5, 7, 8}), (QStringList{"(1 3 1)", "5", "(7 8 1)"}));
    EXPECT_EQ(qvx_qt_getDralixGenerationList({1, 3, 4}), (QStringList{"1", "(3 4 1)"}));
    EXPECT_EQ(qvx_qt_getDralixGenerationList({1, 3, 5}), (QStringList{"1", "3", "5"}));
    EXPECT_EQ(qvx_qt_getDralixGenerationList({}), QStringList{});
    // The largest int has no successor: the smallest after it starts a new item.
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    // Items keep the order of the input. In the second range the first of the two adjoining dashes
    // joins the ends and the other is the minus sign.
    EXPECT_EQ(qvx_qt_getFormattedString({most - 1, most, least, least + 1}),
              "2147483646-2147483647,-2147483648--2147483647");
    EXPECT_EQ(qvx_qt_getDralixGenerationList({most, least}), (QStringList{"2147483647", "-2147483648"}));
}

TEST(Formatting, BreaksRangeListsAfterACommaOnly) {
    const QList<int> numbers{100, 102, 104, 106, 108, 110, 112};
    // The width counts the prefix and the closing comma: "Nodes: 100,102,104," has 19 characters,
    // and "106," would make it 23.
    const QStringList lines = qvx_qt_getFormattedStringList("Nodes: ", numbers, 20);
    EXPECT_EQ(lines, (QStringList{"Nodes: 100,102,104,", "Nodes: 106,108,110,", "Nodes: 112"}));
    for (const QString& line : lines) {
        EXPECT_LE(line.size(), 20);
    }
    // An empty list gives no line at all, not a line with the bare prefix.
    EXPECT_EQ(qvx_qt_getFormattedStringList("N: ", {}, 20), QStringList{});
    EXPECT_EQ(qvx_qt_getFormattedStringList("N: ", {1, 2, 3}, 20), QStringList{"N: 1-3"});
}

TEST(Formatting, PutsEachItemOnALineOfItsOwnWhereThePrefixLeavesNoRoom) {
    // The prefix has 3 characters, so none of these widths leaves room for even one more.
    for (const int width : {3, 2, 0, -1}) {
        SCOPED_TRACE(width);
        EXPECT_EQ(qvx_qt_getFormattedStringList("N: ", {1, 2, 5, 70}, width),
                  (QStringList{"N: 1-2,", "N: 5,", "N: 70"}));
    }
    // Width 4 leaves one character after the prefix, so the text "1-2,5,70" is cut into its 8
    // characters.
    EXPECT_EQ(qvx_qt_getFormattedStringList("N: ", {1, 2, 5, 70}, 4),
              (QStringList{"N: 1", "N: -", "N: 2", "N: ,", "N: 5", "N: ,", "N: 7", "N: 0"}));
}

// The variant of `name` that a user who may not read every file is given: the superuser reads them all, so the
// question is asked as nobody.
QString variant_for_a_user(const QString& name, int language) {
    // An ordinary user is already bound by file permissions and can ask directly.
    if (geteuid() != 0) {
        return qvx_qt_getFileNameWithLang(name, language);
    }
    int answer[2];
    if (pipe(answer) != 0) {
        return "no pipe";
    }
    constexpr uid_t nobody = 65534;
    // Giving up the superuser's rights cannot be undone, so it happens in a child and the test
    // process keeps its own.
    const pid_t child = fork();
    if (child == 0) {
        close(answer[0]);
        // The group has to change first: once the user is changed, the process may no longer set
        // its group.
        const QByteArray text = setgid(nobody) == 0 && setuid(nobody) == 0
                                    ? qvx_qt_getFileNameWithLang(name, language).toUtf8()
                                    : QByteArray("no other user");
        // Leaves without running the exit handlers and static destructors that the child inherited
        // from the test program.
        _exit(write(answer[1], text.constData(), text.size()) == text.size() ? 0 : 1);
    }
    // While the parent held this end open, the read below would never reach the end of the data.
    close(answer[1]);
    QFile reading;
    reading.open(answer[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    const QString text = QString::fromUtf8(reading.readAll());
    // Waiting comes after reading, so the child cannot hang on a full pipe, and it leaves no
    // zombie behind.
    waitpid(child, nullptr, 0);
    return text;
}

TEST(Formatting, FindsLanguageVariantsOfFiles) {
    const QString folder = QDir::currentPath();
    // Opening for writing creates the file, and the temporary object closes it at the end of the
    // statement.
    QFile(folder + "/cover_0.png").open(QIODevice::WriteOnly);
    QFile(folder + "/plate_1.png").open(QIODevice::WriteOnly);
    EXPECT_EQ(qvx_qt_getFileNameWithLang("cover.png", 0), "cover_0.png");
    // Language 0 has no variant of its own here, so variant 1 is taken. With neither present, the
    // name comes back as it was given.
    EXPECT_EQ(qvx_qt_getFileNameWithLang("plate.png", 0), "plate_1.png");
    EXPECT_EQ(qvx_qt_getFileNameWithLang("other.png", 0), "other.png");
    EXPECT_EQ(qvx_qt_getFileNameWithLang(":/none.png", 2), ":/none.png");
    QFile::remove(folder + "/cover_0.png");
    QFile::remove(folder + "/plate_1.png");

    // A name with a folder has its variants in that folder; the current folder follows the open document.
    const QString help = folder + "/help";
    QDir().mkpath(help);
    QFile(help + "/page_0.html").open(QIODevice::WriteOnly);
    // This file and the next lie in the current folder as decoys: a lookup for a name in the help
    // folder must not pick them up.
    QFile(folder + "/page_1.html").open(QIODevice::WriteOnly);
    QFile(folder + "/note_0.html").open(QIODevice::WriteOnly);
    EXPECT_EQ(qvx_qt_getFileNameWithLang(help + "/page.html", 0), help + "/page_0.html");
    EXPECT_EQ(qvx_qt_getFileNameWithLang(help + "/page.html", 2), help + "/page.html");
    EXPECT_EQ(qvx_qt_getFileNameWithLang(help + "/note.html", 0), help + "/note.html");
    EXPECT_EQ(qvx_qt_getFileNameWithLang("help/page.html", 0), "help/page_0.html");
    for (const char* name : {"/page_1.html", "/note_0.html", "/help/page_0.html"}) {
        QFile::remove(folder + name);
    }

    // A variant that is a folder, or that its reader may not read, is no variant: the next one is taken.
    QDir().mkpath(help + "/guide_0.html");
    QFile(help + "/guide_1.html").open(QIODevice::WriteOnly);
    QDir().mkpath(help + "/intro_2.html");
    EXPECT_EQ(qvx_qt_getFileNameWithLang(help + "/guide.html", 0), help + "/guide_1.html");
    EXPECT_EQ(qvx_qt_getFileNameWithLang(help + "/intro.html", 2), help + "/intro.html");
    QDir(help).removeRecursively();
    // In a folder that every user may enter, so that only the file itself is closed to the reader.
    QTemporaryDir shared(QStringLiteral("/tmp/qvx-closed-variant-XXXXXX"));
    // A temporary folder is open to its owner alone at first, which would hide the file inside it
    // from the other user as well.
    QFile::setPermissions(shared.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                             QFileDevice::ReadOther | QFileDevice::ExeOther);
    QFile(shared.filePath("closed_0.html")).open(QIODevice::WriteOnly);
    // Not even the owner may read it, so the case also holds when an ordinary user runs the tests.
    QFile::setPermissions(shared.filePath("closed_0.html"), QFileDevice::WriteOwner);
    EXPECT_EQ(variant_for_a_user(shared.filePath("closed.html"), 0), shared.filePath("closed.html"));
    EXPECT_EQ(qvx_qt_htmlSub("x"), "<font size=\"+2\"><sub>x</sub></font>");
    EXPECT_EQ(qvx_qt_htmlSup("2"), "<font size=\"+2\"><sup>2</sup></font>");
    EXPECT_EQ(qvx_qt_htmlGreek("a"), "<font style=\"font-family: symbol\" size=\"+1\">a</font>");
}

TEST(Formatting, ConnectsBySignatures) {
    QObject sender;
    QObject receiver;
    EXPECT_TRUE(qvx_connect(&sender, SIGNAL(destroyed()), &receiver, SLOT(deleteLater())));
    // A signal that the sender's class lacks makes the connection fail and return false.
    EXPECT_FALSE(qvx_connect(&sender, SIGNAL(noSuchSignal()), &receiver, SLOT(deleteLater())));
}

TEST(VariableNames, AcceptLettersThenUpToFifteenMore) {
    EXPECT_EQ(qvx::qdb::variable::clean_name("#abc"), "ABC");
    // The limit counts what follows the leading letters: 30 letters pass, and so does one letter
    // with 15 digits, but 16 digits are too many.
    for (const char* name : {"x", "#x", "ABC_1", "abcdefghijklmnopqrstuvwxyzabcd", "A123456789012345"}) {
        EXPECT_TRUE(qvx::qdb::variable::is_valid(name)) << name;
    }
    for (const char* name : {"1A", "A-B", "_A", "", "#", "A1234567890123456"}) {
        EXPECT_FALSE(qvx::qdb::variable::is_valid(name)) << name;
    }
    // So long a name must simply be refused, where a matcher that recurses for each character
    // could run out of stack.
    std::string long_name(100001, 'A');  // 100,000 letters and a dash
    long_name.back() = '-';
    EXPECT_FALSE(qvx::qdb::variable::is_valid(long_name));
}

}  // namespace
