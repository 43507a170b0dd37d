#include "qvx/editors/value_changes.h"

#include <qvx/qt/formatting.h>

#include <exception>

#include "qvx/editors/toolbar.h"

namespace qvx::qt {

OptionalMultiEditWidgetBase::OptionalMultiEditWidgetBase(QWidget* parent) : QWidget(parent) {}

OnValueChangedHook::OnValueChangedHook(QObject* source, boost::function<void()>&& handler)
    : handler(std::move(handler)) {
    // A source without the signal is left unconnected on purpose.
    qvx_connect(source, SIGNAL(valueChanged()), this, SLOT(onValueChanged()));
}

// The change usually comes from a click or a key of the user: a handler that fails must not end the program
// from inside that event, so its failure is shown once the event is done.
void OnValueChangedHook::onValueChanged() {
    if (!handler) {
        return;
    }
    try {
        handler();
    } catch (const std::exception& error) {
        const auto* source = qobject_cast<QWidget*>(sender());
        Toolbar::showExceptionSoon(source != nullptr ? source->window() : nullptr, error);
    }
}

QString getVariesString() {
    return QObject::tr("*VARIES*");
}

}  // namespace qvx::qt
