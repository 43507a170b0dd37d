#include <gtest/gtest.h>
#include <qvx/t/defaults_file.h>
#include <qvx/t/environment.h>
#include <qvx/t/page_layout.h>
#include <qvx/t/string.h>

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QTemporaryDir>
#include <cmath>
#include <optional>

namespace {

class PageLayoutDefaults : public ::testing::Test {
  protected:
    void SetUp() override {
        CloseQuorvexDef();
        GetQuorvex()->setProjectFolder(project_.path());
    }
    void TearDown() override {
        CloseQuorvexDef();
        GetQuorvex()->setProjectFolder(QString());
    }
    void write_defaults(const QByteArray& bytes) {
        QFile file(project_.filePath("quorvex.def"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QTemporaryDir project_;
};

}  // namespace

TEST_F(PageLayoutDefaults, TakesTheDefaultsOfANewLayoutWhereKeysAreMissing) {
    write_defaults("[PageLayout]\nLeftMargin=25\nPageText=Seite\nFussZeile=1,Foot\nPaperWidth=297.5\n"
                   "KopfZeilen=2\nKopfZeile1=Second head\nTopMargin=bad\n");
    QVX_T_PageLayout layout;
    layout.setFrameFlag(3);
    ASSERT_TRUE(layout.readFromQuorvexDef(QVX_T_String()));
    const QVX_QT_PageLayout fresh;
    EXPECT_EQ(layout.getLeftMargin(), 25);
    EXPECT_EQ(layout.getTopMargin(), fresh.getTopMargin());
    EXPECT_EQ(layout.getRightMargin(), fresh.getRightMargin());
    EXPECT_EQ(layout.getFrameFlag(), fresh.getFrameFlag());
    EXPECT_EQ(layout.getPageText(), "Seite");
    EXPECT_TRUE(layout.showFussZeile());
    EXPECT_EQ(layout.getFussZeile(), "Foot");
    EXPECT_DOUBLE_EQ(layout.getPaperWidth(), 297.5);
    EXPECT_DOUBLE_EQ(layout.getPaperHeight(), fresh.getPaperHeight());
    EXPECT_EQ(layout.getAdditionalHeaders(), 2u);
    EXPECT_EQ(layout.getKopfZeile(1), "Second head");
    EXPECT_FALSE(layout.isModified());
}

// A head-line count that no sheet has room for (a damaged file) is refused like any bad value; reading each of two
// billion head lines took hours.
TEST_F(PageLayoutDefaults, RefusesMoreHeadLinesThanAnySheetHolds) {
    const struct {
        const char* count;
        std::uint64_t taken;
    } cases[] = {{"297", 297}, {"298", 0}, {"100000", 0}, {"4294967296", 0}, {"18446744073709551615", 0}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.count);
        CloseQuorvexDef();
        write_defaults(QByteArray("[PageLayout]\nKopfZeile1=Second head\nKopfZeilen=") + each.count + "\n");
        QVX_T_PageLayout layout;
        ASSERT_TRUE(layout.readFromQuorvexDef(QVX_T_String()));
        EXPECT_EQ(layout.getAdditionalHeaders(), each.taken);
        EXPECT_EQ(layout.getKopfZeile(1), each.taken > 1 ? "Second head" : "");
    }
}

// A margin or an inner margin wider than the largest sheet, or reaching out beyond the paper's edge (a damaged
// file), is refused like any bad value, and the file's other values are kept: a margin of two billion millimetres
// gave a page of 939 million columns and 434 million lines, a top inner margin of minus a thousand million one of
// 217 million lines, and a margin of -500 mm put the lines off the paper.
TEST_F(PageLayoutDefaults, RefusesMarginsWiderThanAnySheetOrBeyondItsEdge) {
    const QVX_QT_PageLayout fresh;
    const struct {
        const char* stored;
        std::optional<int> margin;
        std::optional<double> inner;
    } cases[] = {{"0", 0, 0},
                 {"99", 99, 99},
                 {"1189", 1189, 1189},
                 {"-0", 0, 0},
                 {"-1", std::nullopt, std::nullopt},
                 {"-0.25", std::nullopt, std::nullopt},
                 {"-500", std::nullopt, std::nullopt},
                 {"-1189", std::nullopt, std::nullopt},
                 {"1188.75", std::nullopt, 1188.75},
                 {"1.189e3", std::nullopt, 1189},
                 {"-1.189e3", std::nullopt, std::nullopt},
                 {"1190", std::nullopt, std::nullopt},
                 {"-1190", std::nullopt, std::nullopt},
                 {"1189.001", std::nullopt, std::nullopt},
                 {"-1e9", std::nullopt, std::nullopt},
                 {"-2000000000", std::nullopt, std::nullopt},
                 {"2147483647", std::nullopt, std::nullopt}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.stored);
        CloseQuorvexDef();
        QByteArray text("[PageLayout]\n");
        for (const char* key : {"LeftMargin", "RightMargin", "TopMargin", "BottomMargin", "LeftInnerMargin",
                                "RightInnerMargin", "TopInnerMargin", "BottomInnerMargin"})
            text += QByteArray(key) + '=' + each.stored + '\n';
        write_defaults(text + "PageText=Seite\n");
        QVX_T_PageLayout layout;
        ASSERT_TRUE(layout.readFromQuorvexDef(QVX_T_String()));
        EXPECT_EQ(layout.getLeftMargin(), each.margin.value_or(fresh.getLeftMargin()));
        EXPECT_EQ(layout.getRightMargin(), each.margin.value_or(fresh.getRightMargin()));
        EXPECT_EQ(layout.getTopMargin(), each.margin.value_or(fresh.getTopMargin()));
        EXPECT_EQ(layout.getBottomMargin(), each.margin.value_or(fresh.getBottomMargin()));
        EXPECT_DOUBLE_EQ(layout.getLeftInnerMargin(), each.inner.value_or(fresh.getLeftInnerMargin()));
        EXPECT_DOUBLE_EQ(layout.getRightInnerMargin(), each.inner.value_or(fresh.getRightInnerMargin()));
        EXPECT_DOUBLE_EQ(layout.getTopInnerMargin(), each.inner.value_or(fresh.getTopInnerMargin()));
        EXPECT_DOUBLE_EQ(layout.getBottomInnerMargin(), each.inner.value_or(fresh.getBottomInnerMargin()));
        EXPECT_EQ(layout.getPageText(), "Seite");
    }
}

// A length that is no finite number is refused like any bad value, so that no page space becomes NaN or infinite.
TEST_F(PageLayoutDefaults, RefusesLengthsThatAreNoFiniteNumbers) {
    const QVX_QT_PageLayout fresh;
    for (const char* text : {"nan", "inf", "-inf", "1e999"}) {
        SCOPED_TRACE(text);
        CloseQuorvexDef();
        write_defaults(QByteArray("[PageLayout]\nPaperWidth=") + text + "\nLogoHeight=" + text + "\n");
        QVX_T_PageLayout layout;
        ASSERT_TRUE(layout.readFromQuorvexDef(QVX_T_String()));
        EXPECT_DOUBLE_EQ(layout.getPaperWidth(), fresh.getPaperWidth());
        EXPECT_DOUBLE_EQ(layout.getLogoHeight(), fresh.getLogoHeight());
        float width = 0;
        float height = 0;
        layout.getAvailableSpaceOnLayout(width, height);
        EXPECT_TRUE(std::isfinite(width) && std::isfinite(height));
    }
}

// A first page so far out that the pages after it would number past the end of int (a damaged file) is refused
// like any bad value, as the page numbering refuses to take it typed.
TEST_F(PageLayoutDefaults, RefusesAPageOffsetThePagesAfterItCannotFollow) {
    const struct {
        const char* stored;
        int taken;
    } cases[] = {{"12", 12},        {"-7", -7},        {"999999999", 999999999}, {"-999999999", -999999999},
                 {"1000000000", 1}, {"2147483647", 1}, {"-2147483648", 1}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.stored);
        CloseQuorvexDef();
        write_defaults(QByteArray("[PageLayout]\nPageOffset=") + each.stored + "\n");
        QVX_T_PageLayout layout;
        ASSERT_TRUE(layout.readFromQuorvexDef(QVX_T_String()));
        EXPECT_EQ(layout.getPageOffset(), each.taken);
    }
}

TEST_F(PageLayoutDefaults, ReadsTheSectionItIsGiven) {
    write_defaults("[PageLayout]\nLeftMargin=25\n[Wide]\nLeftMargin=40\n");
    QVX_T_PageLayout layout;
    ASSERT_TRUE(layout.readFromQuorvexDef(QVX_T_String("Wide")));
    EXPECT_EQ(layout.getLeftMargin(), 40);
}

TEST_F(PageLayoutDefaults, WritesEveryValueThatReadsBackTheSame) {
    QVX_T_PageLayout written;
    written.setMargins(11, 12, 13, 14);
    written.setFrameFlag(2);
    written.setPageFlag(7);
    written.setDateFlag(9);
    written.setDateText(QStringLiteral("1 May"));
    written.setFussZeile(QStringLiteral("0,hidden foot"));
    written.setPaperSize(420, 297);
    written.setInnerMargins(1.5, 2.5, 3.5, 4.5);
    written.setAdditionalHeaders(1);
    written.setKopfZeile(0, QStringLiteral("Head"));
    const QString target = project_.filePath("quorvex.def");
    ASSERT_TRUE(written.writeToQuorvexDef(QVX_T_String(), target, false));
    CloseQuorvexDef();

    QVX_T_PageLayout read;
    ASSERT_TRUE(read.readFromQuorvexDef(QVX_T_String()));
    EXPECT_EQ(read.getLeftMargin(), 11);
    EXPECT_EQ(read.getBottomMargin(), 14);
    EXPECT_EQ(read.getFrameFlag(), 2);
    EXPECT_EQ(read.getPageFlag(), 7);
    EXPECT_EQ(read.getDateFlag(), 9);
    EXPECT_EQ(read.getDateText(), "1 May");
    EXPECT_FALSE(read.showFussZeile());
    EXPECT_EQ(read.getFussZeile(), "hidden foot");
    EXPECT_DOUBLE_EQ(read.getPaperWidth(), 420);
    EXPECT_DOUBLE_EQ(read.getBottomInnerMargin(), 4.5);
    EXPECT_EQ(read.getKopfZeile(0), "Head");
}

TEST_F(PageLayoutDefaults, PrintsWithAFixedPitchFontUnlessTheDefaultsNameOne) {
    write_defaults("[PageLayout]\nLeftMargin=25\n");
    const QFont fallback = QVX_T_PageLayout::getPrinterFont();
    EXPECT_EQ(fallback.family(), "DejaVu Sans Mono");
    EXPECT_EQ(fallback.pointSize(), 10);
    EXPECT_TRUE(fallback.fixedPitch());
    CloseQuorvexDef();
    write_defaults("[PageLayout]\nPrinterFont=Liberation Mono,12,-1,5,50,0,0,0,0,0\n");
    const QFont named = QVX_T_PageLayout::getPrinterFont();
    EXPECT_EQ(named.family(), "Liberation Mono");
    EXPECT_EQ(named.pointSize(), 12);
}

// A printer font stored with a size that no text can be drawn in showed the report browser's pages blank: the
// defaults' font is used in its place, as for one named nowhere.
TEST_F(PageLayoutDefaults, PrintsInTheDefaultFontWhereTheStoredOneHasNoDrawableSize) {
    for (const char* sizes : {"1e309,-1", "inf,-1", "100000,-1", "-1,2147483647", "-1,1e309"}) {
        SCOPED_TRACE(sizes);
        CloseQuorvexDef();
        write_defaults(QByteArray("[PageLayout]\nPrinterFont=Liberation Mono,") + sizes + ",5,50,0,0,0,0,0\n");
        const QFont font = QVX_T_PageLayout::getPrinterFont();
        EXPECT_EQ(font.family(), "DejaVu Sans Mono");
        EXPECT_EQ(font.pointSize(), 10);
        EXPECT_EQ(font.pixelSize(), -1);
    }
}
