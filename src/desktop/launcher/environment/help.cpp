/*
 * Ties help topics to widgets as dynamic properties and opens the matching PDF in one shared help
 * browser. The first show climbs from the widget to the nearest ancestor with a topic and passes
 * that one's catalogue and topic to the second, which finds the file and opens it.
 */
#include <qvx/t/help.h>

#include <qvx/t/environment.h>
#include <qvx/t/string.h>

#include <qvx/help/help_browser_controller.h>

#include <qvx/qt/error_messages.h>

#include <QVariant>
#include <QWidget>

#include <memory>
#include <stdexcept>

namespace {

constexpr const char* topic_property = "qvx_help_topic";
constexpr const char* catalogue_property = "qvx_help_catalogue";

qvx::help::HelpBrowserController* controller() {
    static std::unique_ptr<qvx::help::HelpBrowserController> shared;
    if (!shared) {
        // After a failure `shared` stays empty, so the next request for help tries again.
        try {
            shared = std::make_unique<qvx::help::HelpBrowserController>();
        } catch (const std::runtime_error&) {
            return nullptr;
        }
    }
    return shared.get();
}

}  // namespace

void QVX_T_Help::add(QWidget* widget, const QString& topic, const QString& catalogue) {
    if (!widget) return;
    // An empty topic takes the object name as it is now, so the name must be set before this call.
    widget->setProperty(topic_property, topic.isEmpty() ? widget->objectName() : topic);
    widget->setProperty(catalogue_property, catalogue);
}

void QVX_T_Help::clear(QWidget* widget) {
    if (!widget) return;
    // An invalid QVariant removes the property, so show passes over this widget and goes on to its
    // parent.
    widget->setProperty(topic_property, QVariant());
    widget->setProperty(catalogue_property, QVariant());
}

bool QVX_T_Help::show(QWidget* widget) {
    for (QWidget* each = widget; each; each = each->parentWidget()) {
        const QVariant topic = each->property(topic_property);
        if (topic.isValid())
            return show(widget, QVX_T_String(each->property(catalogue_property).toString()), QVX_T_String(topic.toString()));
    }
    return false;
}

bool QVX_T_Help::show(QWidget*, const QVX_T_String& catalogue, const QVX_T_String& topic) {
    QString file = catalogue.GetQString();
    // The -1 selects the general language; on success `file` holds the full path.
    if (GetQuorvex()->SearchHlpFile(file, -1) == 0) {
        qvx_qt_errorNotExist(catalogue.GetQString() + QStringLiteral(".pdf"));
        return false;
    }
    qvx::help::HelpBrowserController* help = controller();
    if (!help) return false;
    help->open_pdf(file.toStdString(), topic.GetQString().toStdString(), true);
    return true;
}
