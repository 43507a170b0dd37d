#include "qvx/editors/value_changes.h"

#include <qvx/qt/formatting.h>

namespace qvx::qt {

OptionalMultiEditWidgetBase::OptionalMultiEditWidgetBase(QWidget* parent) : QWidget(parent) {}

OnValueChangedHook::OnValueChangedHook(QObject* source, boost::function<void()>&& handler)
    : handler(std::move(handler)) {
    // A source without the signal is left unconnected on purpose.
    qvx_connect(source, SIGNAL(valueChanged()), this, SLOT(onValueChanged()));
}

void OnValueChangedHook::onValueChanged() {
    handler();
}

QString getVariesString() {
    return QObject::tr("*VARIES*");
}

}  // namespace qvx::qt
