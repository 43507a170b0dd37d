/*
 * Puts report pictures on the application's clipboard and checks how RpqPasteFromClipboard cuts
 * them into its output strings, and that a refusal leaves those strings as they were.
 */
#include "qvx/t/clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

void putOnClipboard(const QByteArray& picture, const QString& text) {
    auto* data = new QMimeData;
    // Null leaves a format out, while an empty value that is not null would still be set, so the
    // tests pass QByteArray() or QString() for data that is absent. The clipboard takes ownership
    // of the object.
    if (!picture.isNull()) {
        data->setData(QString::fromLatin1(qvx_t_rpq_clipboard_format), picture);
    }
    if (!text.isNull()) {
        data->setText(text);
    }
    QGuiApplication::clipboard()->setMimeData(data);
}

TEST(ReportPictureClipboard, SplitsThePictureDataAtTheFirstLineFeedAndTakesThePlainText) {
    putOnClipboard("/data/beam.rpq#3\n/data/beam.zpd\nrest", QStringLiteral("Picture 3"));
    QString graphic, project, supplement = QStringLiteral("kept");
    ASSERT_TRUE(RpqPasteFromClipboard(graphic, project, supplement));
    EXPECT_EQ(graphic, "/data/beam.rpq#3");
    EXPECT_EQ(project, "/data/beam.zpd\nrest");
    EXPECT_EQ(supplement, "Picture 3");

    // A line feed at the very end is enough for success and gives an empty project.
    putOnClipboard("a.rpq\n", QString());
    supplement = QStringLiteral("kept");
    ASSERT_TRUE(RpqPasteFromClipboard(graphic, project, supplement));
    EXPECT_EQ(graphic, "a.rpq");
    EXPECT_EQ(project, "");
    EXPECT_EQ(supplement, "kept");
}

TEST(ReportPictureClipboard, RefusesOtherDataAndPictureDataWithoutLineFeed) {
    QString graphic = QStringLiteral("g"), project = QStringLiteral("p"), supplement = QStringLiteral("s");
    putOnClipboard(QByteArray(), QStringLiteral("only text"));
    EXPECT_FALSE(RpqPasteFromClipboard(graphic, project, supplement));
    putOnClipboard("no line feed", QStringLiteral("text"));
    EXPECT_FALSE(RpqPasteFromClipboard(graphic, project, supplement));
    EXPECT_EQ(graphic + project + supplement, "gps");
}

}  // namespace
