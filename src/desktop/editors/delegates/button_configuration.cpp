#include "qvx/editors/button_configuration.h"

#include <utility>

namespace qvx::qt {

const ButtonConfiguration::Handler& ButtonConfiguration::getBtnHandler() const {
    return m_btnHandler;
}

void ButtonConfiguration::setBtnHandler(Handler handler) {
    m_btnHandler = std::move(handler);
}

void ButtonConfiguration::setBtnHandler(ValueHandler handler) {
    if (!handler) {
        m_btnHandler = nullptr;  // an empty one is no handler, as before any was set
        return;
    }
    m_btnHandler = [handler = std::move(handler)](QWidget*, boost::any& value) { return handler(value); };
}

const QIcon& ButtonConfiguration::getIcon() const {
    return m_icon;
}

void ButtonConfiguration::setIcon(QIcon icon) {
    m_icon = std::move(icon);
}

}  // namespace qvx::qt
