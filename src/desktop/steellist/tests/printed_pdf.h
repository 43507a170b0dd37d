#pragma once
// A steel list's report printed to PDF as the browser prints its pages, and the words of the PDF with their
// boxes as the PDF tools read them.

#include <bounded_wait.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QPointF>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

#include "qvx/qt/painter.h"
#include "report_page_view.h"

/// A word of a printed page, its box in points from the page's top left.
struct PrintedWord {
    int page = 0;  ///< from 1
    QString text;
    double left = 0, top = 0, right = 0, bottom = 0;

    /// Whether the boxes of the two words overlap by more than the half point that the boxes of the letters of
    /// one turned word, which the tools take apart, share where they meet.
    bool overlaps(const PrintedWord& other) const {
        constexpr double touching = 0.5;
        return page == other.page && left + touching < other.right && other.left + touching < right &&
               top + touching < other.bottom && other.top + touching < bottom;
    }
};

inline QString programOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(qvx::testing::finishes(process, program.toStdString()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

/// Prints every page of the report shown in `shown` to the PDF file `pdf`, A4, as the print run paints them.
inline void printReport(ReportPageView& shown, const QString& pdf) {
    QVX_QT_Printer& printer = shown.printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    RpqView& view = *shown.view;
    QVX_QT_Painter painter(&printer);
    painter.setPrinting(true);
    for (int page = 1; page <= view.pageCount(); ++page) {
        if (page > 1)
            printer.newPage();
        painter.save();
        painter.setViewport(0, 0, printer.width(), printer.height());
        painter.setWindow(0, 0, view.pageWidth(), view.pageHeight());
        view.printPage(painter, page, nullptr);
        painter.restore();
    }
    painter.end();
}

/// The words of `pdf`, page by page, as `pdftotext -bbox` reads them.
inline std::vector<PrintedWord> printedWords(const QString& pdf) {
    const QString boxes = programOutput(QStringLiteral("pdftotext"), {"-bbox", pdf, "-"});
    std::vector<PrintedWord> words;
    int page = 0;
    static const QRegularExpression item(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">"
                       "([^<]*)</word>"));
    for (auto match = item.globalMatch(boxes); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        if (found.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        PrintedWord word;
        word.page = page;
        word.left = found.captured(1).toDouble();
        word.top = found.captured(2).toDouble();
        word.right = found.captured(3).toDouble();
        word.bottom = found.captured(4).toDouble();
        // The tool writes the text as XML does.
        word.text = found.captured(5)
                        .replace(QLatin1String("&lt;"), QLatin1String("<"))
                        .replace(QLatin1String("&gt;"), QLatin1String(">"))
                        .replace(QLatin1String("&quot;"), QLatin1String("\""))
                        .replace(QLatin1String("&apos;"), QLatin1String("'"))
                        .replace(QLatin1String("&amp;"), QLatin1String("&"));
        words.push_back(word);
    }
    return words;
}

/// A line printed across a page in the direction of its height: a column border of a table that stands upright (the
/// borders of a table turned a quarter run across the page's width and are not among them).
struct PrintedColumnLine {
    double x = 0, top = 0, bottom = 0;  ///< in points from the page's top left

    /// Whether the line passes through the inside of the word's box.
    bool crosses(const PrintedWord& word) const {
        constexpr double edge = 0.5;
        return word.left + edge < x && x < word.right - edge && top < word.bottom - edge && word.top + edge < bottom;
    }
};

/// A path that a page draws, its points in points from the page's top left.
struct PrintedPath {
    bool stroked = false;  ///< drawn as a line; else filled
    std::vector<QPointF> points;
};

/// The paths that page `page` of `pdf` draws, as `pdftocairo -svg` draws them.
inline std::vector<PrintedPath> printedPaths(const QString& pdf, int page) {
    const QString svg = programOutput(QStringLiteral("pdftocairo"),
                                      {"-svg", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    // The glyphs are defined before the page's drawing; only the drawing is read.
    const QString drawing = svg.section(QStringLiteral("</defs>"), 1);
    static const QRegularExpression path(QStringLiteral("<path ([^>]*)/>"));
    static const QRegularExpression outline(QStringLiteral(" d=\"([^\"]*)\""));
    static const QRegularExpression matrix(QStringLiteral("matrix\\(([^)]*)\\)"));
    static const QRegularExpression number(QStringLiteral("-?[0-9.]+(e-?[0-9]+)?"));
    std::vector<PrintedPath> paths;
    for (auto found = path.globalMatch(drawing); found.hasNext();) {
        const QString attributes = found.next().captured(1);
        std::vector<double> m{1, 0, 0, 1, 0, 0};
        if (const QRegularExpressionMatch transform = matrix.match(attributes); transform.hasMatch()) {
            const QStringList values = transform.captured(1).split(QLatin1Char(','));
            for (int at = 0; at < 6 && at < values.size(); ++at)
                m[at] = values[at].toDouble();
        }
        PrintedPath printed{attributes.contains(QLatin1String("fill:none")), {}};
        std::vector<double> values;
        for (auto value = number.globalMatch(outline.match(attributes).captured(1)); value.hasNext();)
            values.push_back(value.next().captured(0).toDouble());
        for (std::size_t at = 0; at + 1 < values.size(); at += 2)
            printed.points.emplace_back(m[0] * values[at] + m[2] * values[at + 1] + m[4],
                                        m[1] * values[at] + m[3] * values[at + 1] + m[5]);
        paths.push_back(std::move(printed));
    }
    return paths;
}

/// The lines that page `page` of `pdf` draws from top to bottom, as `pdftocairo -svg` draws them: stroked paths and
/// the thin filled bars that wide pens print as.
inline std::vector<PrintedColumnLine> printedColumnLines(const QString& pdf, int page) {
    constexpr double thin = 1.5;
    std::vector<PrintedColumnLine> lines;
    for (const PrintedPath& path : printedPaths(pdf, page)) {
        const std::vector<QPointF>& points = path.points;
        const auto add = [&](double left, double right, double top, double bottom) {
            if (right - left < thin && bottom - top > thin)
                lines.push_back({(left + right) / 2, top, bottom});
        };
        if (path.stroked) {
            for (std::size_t at = 0; at + 1 < points.size(); ++at)
                add(std::min(points[at].x(), points[at + 1].x()), std::max(points[at].x(), points[at + 1].x()),
                    std::min(points[at].y(), points[at + 1].y()), std::max(points[at].y(), points[at + 1].y()));
        } else if (!points.empty()) {
            const auto [left, right] = std::minmax_element(points.begin(), points.end(),
                                                           [](QPointF a, QPointF b) { return a.x() < b.x(); });
            const auto [top, bottom] = std::minmax_element(points.begin(), points.end(),
                                                           [](QPointF a, QPointF b) { return a.y() < b.y(); });
            add(left->x(), right->x(), top->y(), bottom->y());
        }
    }
    return lines;
}

/// Fails unless the words `words` of `pdf` hold a note of a picture drawn reduced ("reduced scale factor 0.nnn"), for
/// every word that a word of such a note runs into, and for every line up the page (a frame's or a column's border)
/// that runs through one.
inline void expectScaleNotesApart(const QString& pdf, const std::vector<PrintedWord>& words) {
    std::vector<const PrintedWord*> notes;
    for (std::size_t at = 0; at + 3 < words.size(); ++at)
        if (words[at].text == QLatin1String("reduced") && words[at + 2].text == QLatin1String("factor"))
            notes.insert(notes.end(), {&words[at], &words[at + 1], &words[at + 2], &words[at + 3]});
    ASSERT_FALSE(notes.empty()) << "a picture is drawn reduced and says so";
    for (const PrintedWord* part : notes) {
        for (const PrintedWord& word : words)
            EXPECT_TRUE(std::ranges::find(notes, &word) != notes.end() || !part->overlaps(word))
                << "page " << word.page << ": " << part->text.toStdString() << " over " << word.text.toStdString();
        for (const PrintedColumnLine& line : printedColumnLines(pdf, part->page))
            EXPECT_FALSE(line.crosses(*part)) << "page " << part->page << ": the line at " << line.x
                                              << " runs through " << part->text.toStdString();
    }
}

/// Saves the pages of `pdf` as pictures, and `pdf` itself, beside the prefix in KOLT_PDF_SCREENSHOT followed by
/// `name`, when it is set.
inline void photographPages(const QString& pdf, const QString& name = {}) {
    if (const QString prefix = qEnvironmentVariable("KOLT_PDF_SCREENSHOT") + name; prefix != name) {
        programOutput(QStringLiteral("pdftoppm"), {"-png", "-r", "100", pdf, prefix});
        QFile::remove(prefix + QStringLiteral(".pdf"));
        QFile::copy(pdf, prefix + QStringLiteral(".pdf"));
    }
}

/// The words of the report file `report` as the browser prints it to the PDF file `pdf`, whose pages are photographed
/// as `name`.
inline std::vector<PrintedWord> printedReportWords(const QString& report, const QString& pdf, const QString& name) {
    ReportPageView shown;
    EXPECT_TRUE(shown.open(report)) << report.toStdString();
    printReport(shown, pdf);
    photographPages(pdf, name);
    return printedWords(pdf);
}
