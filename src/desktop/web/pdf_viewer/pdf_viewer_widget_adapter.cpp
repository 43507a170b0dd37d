#include <qvx/log/log.h>
#include <qvx/qt5/pdf_viewer_widget_adapter.h>

#include <QCoreApplication>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <atomic>
#include <deque>
#include <functional>

#include "viewer_scripts.h"

namespace qvx::qt5 {
namespace {

/// What a command lets the pump do next: stop for this tick, or go on with the next command.
enum class OpResult { wait = 0, done };

constexpr int tick_milliseconds = 100;
// The viewer application finishes its own start after the page has loaded.
constexpr int start_delay_milliseconds = 500;

std::atomic<int> widget_counter{0};

std::string local_document_url(const std::string& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path)).toString().toStdString();
}

std::string remote_document_url(const std::string& url) {
    return QUrl(QString::fromStdString(url), QUrl::TolerantMode).toString().toStdString();
}

QUrl viewer_page_url() {
    return QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + "/pdf_viewer/web/viewer.html");
}

QWebEngineScript viewer_options_script() {
    QWebEngineScript script;
    script.setName("viewer options");
    script.setSourceCode(QString::fromStdString(viewer_scripts::viewer_options()));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

}  // namespace

struct PdfViewerWidgetAdapter::Impl : std::enable_shared_from_this<Impl> {
    std::string id = std::to_string(widget_counter.fetch_add(1));
    std::string log_prefix = "pdf view=" + id + ": ";
    QWebEngineView* view = nullptr;
    std::deque<std::function<OpResult()>> commands;
    bool waiting_for_document = false;
    bool ready_check_pending = false;
    QTimer* timer = nullptr;

    Impl() { log("create view"); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() { log("destroy view"); }

    void log(std::string_view text) const { QVX_LOG(0) << log_prefix << text; }

    void build(PdfViewerWidgetAdapter& widget);
    void connect_page_signals();
    void start_after_load(bool success);
    void pump();
    void check_ready();
    OpResult run_script(const std::string& call_line, const std::string& script, bool opens_document);
    void answer(const QVariant& result);

    void enqueue(std::function<OpResult()> command) { commands.push_back(std::move(command)); }
};

void PdfViewerWidgetAdapter::Impl::build(PdfViewerWidgetAdapter& widget) {
    timer = new QTimer(&widget);
    timer->setSingleShot(false);
    timer->setInterval(tick_milliseconds);
    QObject::connect(timer, &QTimer::timeout, &widget, [weak = weak_from_this()] {
        if (const auto impl = weak.lock()) {
            impl->pump();
        }
    });

    auto* layout = new QVBoxLayout(&widget);
    layout->setContentsMargins(0, 0, 0, 0);
    view = new QWebEngineView(&widget);
    layout->addWidget(view);
    auto* page = new QWebEnginePage(view);
    page->scripts().insert(viewer_options_script());
    view->setPage(page);

    connect_page_signals();
    view->setUrl(viewer_page_url());
}

void PdfViewerWidgetAdapter::Impl::connect_page_signals() {
    const std::weak_ptr<Impl> weak = weak_from_this();
    QObject::connect(view, &QWebEngineView::loadStarted, view, [weak] {
        if (const auto impl = weak.lock()) {
            impl->log("QWebEngineView::loadStarted");
        }
    });
    QObject::connect(view, &QWebEngineView::urlChanged, view, [weak](const QUrl& url) {
        if (const auto impl = weak.lock()) {
            impl->log("QWebEngineView::urlChanged url=" + url.toString().toStdString());
        }
    });
    QObject::connect(view, &QWebEngineView::loadFinished, view, [weak](bool success) {
        if (const auto impl = weak.lock()) {
            impl->start_after_load(success);
        }
    });
}

void PdfViewerWidgetAdapter::Impl::start_after_load(bool success) {
    log(std::string("QWebEngineView::loadFinished -> success=") + (success ? "1" : "0"));
    if (!success) {
        return;
    }
    QTimer::singleShot(start_delay_milliseconds, view, [weak = weak_from_this()] {
        if (const auto impl = weak.lock()) {
            impl->log("start IO");
            impl->timer->start();
        }
    });
}

void PdfViewerWidgetAdapter::Impl::pump() {
    if (waiting_for_document) {
        check_ready();
        return;
    }
    while (!commands.empty()) {
        const std::function<OpResult()> command = std::move(commands.front());
        commands.pop_front();
        if (command() == OpResult::wait) {
            // The next tick comes a full interval after this one, even when this one came late on a busy
            // machine: a repeating timer would otherwise keep its first phase and fire the next one early.
            timer->start();
            return;
        }
    }
}

void PdfViewerWidgetAdapter::Impl::check_ready() {
    if (ready_check_pending) {
        return;
    }
    ready_check_pending = true;
    view->page()->runJavaScript(QString::fromStdString(viewer_scripts::ready_check()),
                                [weak = weak_from_this()](const QVariant& result) {
                                    if (const auto impl = weak.lock()) {
                                        if (result.toBool()) {
                                            impl->waiting_for_document = false;
                                        }
                                        impl->ready_check_pending = false;
                                    }
                                });
}

OpResult PdfViewerWidgetAdapter::Impl::run_script(const std::string& call_line, const std::string& script,
                                                  bool opens_document) {
    if (!call_line.empty()) {
        log(call_line);
    }
    log("runJavaScript: " + script);
    if (opens_document) {
        waiting_for_document = true;
    }
    view->page()->runJavaScript(QString::fromStdString(script), [weak = weak_from_this()](const QVariant& result) {
        if (const auto impl = weak.lock()) {
            impl->answer(result);
        }
    });
    return OpResult::wait;
}

void PdfViewerWidgetAdapter::Impl::answer(const QVariant& result) {
    log("result=" + viewer_scripts::result_text(result));
    log("IO: continue");
    // The next command comes a full tick after this answer.
    timer->start();
}

PdfViewerWidgetAdapter::PdfViewerWidgetAdapter(QWidget* parent) : QWidget(parent), impl_(std::make_shared<Impl>()) {
    impl_->build(*this);
}

PdfViewerWidgetAdapter::~PdfViewerWidgetAdapter() = default;

void PdfViewerWidgetAdapter::open(std::string path, std::string destination) {
    impl_->enqueue([impl = impl_.get(), path, destination] {
        return impl->run_script("open(" + path + ", " + destination + ")",
                                viewer_scripts::open(local_document_url(path)), true);
    });
    jump_to_destination(std::move(destination));
}

void PdfViewerWidgetAdapter::open_http(std::string url) {
    impl_->enqueue([impl = impl_.get(), url] {
        const std::string document_url = remote_document_url(url);
        return impl->run_script("open_http(" + document_url + ")", viewer_scripts::open(document_url), true);
    });
}

void PdfViewerWidgetAdapter::jump_to_destination(std::string destination) {
    if (destination.empty()) {
        return;
    }
    impl_->enqueue([impl = impl_.get(), destination] {
        return impl->run_script("jump_to_destination(" + destination + ")", viewer_scripts::destination(destination),
                                false);
    });
}

void PdfViewerWidgetAdapter::jump_to_page(int page) {
    impl_->enqueue([impl = impl_.get(), page] {
        return impl->run_script("jump_to_page(" + std::to_string(page) + ")", viewer_scripts::page(page), false);
    });
}

void PdfViewerWidgetAdapter::jump_to_end() {
    impl_->enqueue(
        [impl = impl_.get()] { return impl->run_script("jump_to_end()", viewer_scripts::last_page(), false); });
}

void PdfViewerWidgetAdapter::next_page() {
    impl_->enqueue([impl = impl_.get()] { return impl->run_script("", viewer_scripts::next_page(), false); });
}

void PdfViewerWidgetAdapter::previous_page() {
    impl_->enqueue([impl = impl_.get()] { return impl->run_script("", viewer_scripts::previous_page(), false); });
}

}  // namespace qvx::qt5
