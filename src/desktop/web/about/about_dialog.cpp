#include <qvx/os/paths.h>
#include <qvx/qt/about_dialog.h>

#include <QDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <stdexcept>

#include "about_pictures.h"

namespace qvx::qt::AboutDialog {
namespace {

namespace fs = std::filesystem;

constexpr QSize minimum_size{350, 400};
constexpr QSize maximum_size{500, 500};
// The band leaves room beside the logo.
constexpr double band_width_per_logo_width = 1.5;

QUrl local_url(const fs::path& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path.string()));
}

// Each program ships its own about text, named after its whole file name (programs have no extension).
fs::path program_page() {
    const fs::path program = qvx::os::executable_path();
    if (program.empty()) {
        throw std::runtime_error("Could not determine path to executable.");
    }
    return program.parent_path() / (program.filename().string() + ".about.html");
}

// The existing `page` as the whole path that a file URL can carry. A URL takes ".." by its text alone, where the
// file system takes it from where a link leads, so the folders are resolved; the page's own name is kept, so that
// a page that is a link still finds what lies beside it.
fs::path whole_path(const fs::path& page) {
    std::error_code failed;
    const fs::path name = page.filename();
    const bool name_is_a_step = name.empty() || name == "." || name == "..";
    const fs::path folder = name_is_a_step ? page : page.parent_path();
    const fs::path resolved = fs::canonical(folder.empty() ? fs::path(".") : folder, failed);
    if (failed) {
        return page;
    }
    return name_is_a_step ? resolved : resolved / name;
}

// The page to show; empty when there is none.
QUrl page_url(const fs::path& page) {
    std::error_code ignored;
    if (!page.empty() && fs::exists(page, ignored)) {
        return local_url(whole_path(page));
    }
    const fs::path own_page = program_page();
    return fs::exists(own_page, ignored) ? local_url(own_page) : QUrl();
}

QWidget* logo_band(QDialog& dialog) {
    auto* band = new QWidget(&dialog);
    band->setStyleSheet("* { background: #fff; }");
    auto* layout = new QHBoxLayout(band);
    layout->setContentsMargins(20, 10, 20, 10);
    const QPixmap logo(about_logo_xpm);
    auto* label = new QLabel(band);
    label->setPixmap(logo);
    layout->addWidget(label);
    band->setMinimumWidth(static_cast<int>(logo.width() * band_width_per_logo_width));
    // The band keeps the logo's height; the page below takes the rest.
    band->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    return band;
}

QHBoxLayout* button_row(QDialog& dialog) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* ok = new QPushButton(QObject::tr("OK", "Dialog"), &dialog);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    row->addWidget(ok);
    return row;
}

}  // namespace

void show(QWidget* parent) {
    show(parent, fs::path());
}

void show(QWidget* parent, const fs::path& page) {
    const QUrl url = page_url(page);

    QDialog dialog(parent);
    dialog.setWindowIcon(QIcon(QPixmap(about_icon_xpm)));
    dialog.setWindowTitle("Quorvex: About");

    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(logo_band(dialog));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 10, 10, 10);
    layout->addLayout(body);
    auto* view = new QWebEngineView(&dialog);
    body->addWidget(view, 0);
    if (!url.isEmpty()) {
        view->setUrl(url);
    }
    body->addLayout(button_row(dialog));

    // The web view takes Escape for its page, so the dialog would never see it: a shortcut closes the box.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), &dialog);
    QObject::connect(close, &QShortcut::activated, &dialog, &QDialog::reject);

    dialog.setMinimumSize(minimum_size);
    dialog.setMaximumSize(maximum_size);
    dialog.exec();
}

}  // namespace qvx::qt::AboutDialog
