#pragma once
// What the tests of a PDF viewer widget ask its page: the answer of a script, and which page it shows. Each
// wait is bounded and says what it waited for.

#include <bounded_wait.h>
#include <gtest/gtest.h>

#include <QString>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>
#include <optional>
#include <string>

namespace qvx::qt5::testing {

/// Evaluates a script in the viewer page of `viewer` and waits for its answer.
inline QVariant evaluate(QWidget& viewer, const QString& script) {
    std::optional<QVariant> answer;
    viewer.findChild<QWebEngineView*>()->page()->runJavaScript(script,
                                                               [&answer](const QVariant& result) { answer = result; });
    EXPECT_TRUE(qvx::testing::wait_for("the page's answer to " + script.toStdString(),
                                       [&answer] { return answer.has_value(); }));
    return answer.value_or(QVariant());
}

/// The page the viewer shows, counted from 1; 0 while it shows no document.
inline int current_page(QWidget& viewer) {
    const QVariant page = evaluate(viewer,
                                   "typeof PDFViewerApplication !== 'undefined' && PDFViewerApplication.pdfDocument"
                                   " ? PDFViewerApplication.page : 0");
    return page.toInt();
}

inline ::testing::AssertionResult reaches_page(QWidget& viewer, int page) {
    return qvx::testing::wait_for("the viewer to show page " + std::to_string(page),
                                  [&] { return current_page(viewer) == page; });
}

}  // namespace qvx::qt5::testing
