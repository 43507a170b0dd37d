#pragma once
// One extra button of a property editor: its picture and what it does.

#include <QIcon>
#include <boost/any.hpp>
#include <functional>

class QWidget;

namespace qvx::qt {

/// A button's icon and handler. The code that runs the handler passes the editor widget and the edited
/// value, which the handler may change, and interprets the result.
class ButtonConfiguration {
  public:
    using Handler = std::function<bool(QWidget*, boost::any&)>;
    using ValueHandler = std::function<bool(boost::any&)>;

    /// The handler; empty until set.
    const Handler& getBtnHandler() const;
    void setBtnHandler(Handler handler);
    /// A handler that needs only the value: it is called with the value whatever widget is passed. An empty one
    /// leaves the button without a handler.
    void setBtnHandler(ValueHandler handler);

    /// The icon; null until set.
    const QIcon& getIcon() const;
    void setIcon(QIcon icon);

  private:
    Handler m_btnHandler;
    QIcon m_icon;
};

}  // namespace qvx::qt
