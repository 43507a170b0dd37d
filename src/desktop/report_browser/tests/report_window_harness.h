#pragma once
// A report written by the test and opened in a report window of a test host, its text page shown, for the tests
// of the window's commands on a real text view.

#include <QString>
#include <QTemporaryDir>
#include <optional>

#include "pgrview/pgr_init.h"
#include "pgrview/pgr_view.h"
#include "pgrview/pgr_window.h"
#include "pgrview/rpq_view.h"
#include "qvx/q/testkit/fresh_process.h"
#include "test_host.h"
#include "text_view_harness.h"

namespace pgrview_test {

/// A report window stores its view flags when it closes: the next tests get them back as they were.
struct KeptViewFlags {
    int flags = pgrInit.viewFlag();
    ~KeptViewFlags() { pgrInit.setViewFlag(flags); }
};

/// The report that `write` makes, in a report window of a test host, its text shown first with the tree on it.
struct ShownReportWindow {
    /// Writes the report as `name` and opens it; false when it could not be written or shows no text view.
    bool open(const char* name, bool (*write)(const QString&)) {
        const QString path = folder.filePath(name);
        if (!write(path))
            return false;
        pgrInit.setViewFlag(ViewFlag::textFirst | ViewFlag::treeOnText);
        host.emplace();
        PgrWindow* opened = host->open(path);
        if (!opened)
            return false;
        window = qobject_cast<PgrView*>(opened->getView());
        host->show();
        TextViewHarness::settle();
        view = window ? qobject_cast<RpqView*>(window->currentTextView()) : nullptr;
        return view != nullptr;
    }

    qvx::q::testkit::FreshProcess process;
    QTemporaryDir folder;
    const KeptViewFlags kept{};
    std::optional<TestHost> host;
    PgrView* window = nullptr;
    RpqView* view = nullptr;
};

}  // namespace pgrview_test
