#include "qvx/editors/toolbar.h"

#include <qvx/qt/layouts.h>
#include <qvx/qt/message_box.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "qvx/editors/editor_focus.h"
#include "qvx/editors/pictures.h"

namespace qvx::qt {

Toolbar::Toolbar(QWidget* parent, ExpandDirection direction) : QWidget(parent) {
    if (direction == Horizontal) {
        boxLayout = new QVX_QT_HBoxLayout(this, 0, 0, nullptr);
    } else {
        boxLayout = new QVX_QT_VBoxLayout(this, 0, 0, nullptr);
    }
    boxLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

Toolbar::~Toolbar() {
    // The buttons die with the widget after the map; they must not reach back into it.
    for (const auto& [object, entry] : buttons) {
        disconnect(object, &QObject::destroyed, this, nullptr);
    }
}

QPushButton* Toolbar::enter(QPushButton* button, const QString& toolTip, boost::function<void()> action,
                            unsigned mask) {
    buttons[button] = ToolbarButton{mask, button, std::move(action)};
    button->setToolTip(toolTip);
    boxLayout->addWidget(button);
    connect(button, &QPushButton::clicked, this, &Toolbar::onClicked);
    // A button its caller deletes leaves the map, so that clear() never deletes it again.
    connect(button, &QObject::destroyed, this, [this](QObject* gone) { buttons.erase(gone); });
    return button;
}

QPushButton* Toolbar::addButtonWithIcon(const std::string& name, const QPixmap& icon, const QString& toolTip,
                                        boost::function<void()> action, unsigned mask) {
    return enter(createPushButtonWithIcon(this, icon, name.c_str()), toolTip, std::move(action), mask);
}

QPushButton* Toolbar::addButton(const std::string& name, const QPixmap& icon, const QString& toolTip,
                                boost::function<void()> action, unsigned mask) {
    return addButtonWithIcon(name, icon, toolTip, std::move(action), mask);
}

QPushButton* Toolbar::addButtonWithIconAndText(const std::string& name, const QPixmap& icon, const QString& text,
                                               const QString& toolTip, boost::function<void()> action,
                                               unsigned mask) {
    return enter(createPushButtonWithIconAndText(this, icon, text, name.c_str()), toolTip, std::move(action), mask);
}

QPushButton* Toolbar::addButtonWithText(const std::string& name, const QString& text, const QString& toolTip,
                                        boost::function<void()> action, unsigned mask) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(name.c_str()));
    button->setAutoDefault(false);
    const int height = button->sizeHint().height();
    button->setFixedHeight(height);
    if (text.size() == 1) {
        button->setFixedWidth(height);
    }
    return enter(button, toolTip, std::move(action), mask);
}

void Toolbar::addLabel(const QString& text, const QString& toolTip) {
    auto* label = new QLabel(text, this);
    label->setToolTip(toolTip);
    boxLayout->addWidget(label);
}

void Toolbar::addSpacing(int size) {
    boxLayout->addSpacing(size);
}

void Toolbar::addStretch(int stretch) {
    boxLayout->addStretch(stretch);
}

void Toolbar::addWidget(QWidget* widget) {
    boxLayout->addWidget(widget);
}

void Toolbar::setButtonsEnabled(bool enabled, unsigned mask) {
    for (auto& [object, entry] : buttons) {
        if (entry.mask & mask) {
            entry.button->setEnabled(enabled);
        }
    }
}

void Toolbar::clear() {
    auto doomed = std::move(buttons);
    buttons.clear();
    for (auto& [object, entry] : doomed) {
        delete entry.button;
    }
}

void Toolbar::onClicked() {
    const auto entry = buttons.find(sender());
    if (entry == buttons.end() || !entry->second.action) {
        return;
    }
    const boost::function<void()> action = entry->second.action;  // the action may clear the tool bar
    runCommand(this, action);
}

bool Toolbar::runCommand(QWidget* parent, const std::function<void()>& command) {
    // A command may close the window it was started from, or take `parent` out of it, before it fails.
    const QPointer<QWidget> over(parent);
    const QPointer<QWidget> window(parent != nullptr ? parent->window() : nullptr);
    try {
        command();
        return true;
    } catch (const std::exception& error) {
        const auto show = [&error](QWidget* shown_over) {
            if (qvx::qt::eventLoopsEnding()) {
                // The command told the application to quit: its box cannot show, and the program ends failed.
                QCoreApplication::exit(EXIT_FAILURE);
            }
            showException(shown_over, error);
        };
        QWidget* shown_over = over ? over.data() : window.data();
        if (shown_over == nullptr) {
            show(nullptr);
        } else {
            // A window the command closed goes once the box is answered, not under it while it is open.
            whileEditorHeld(*shown_over, [&] { show(shown_over); });
        }
        return false;
    }
}

void Toolbar::showException(QWidget* parent, const std::exception& error) {
    // The library's box, which keeps itself and its button on the screen beside long or many reasons.
    QVX_QT_MessageBox::warning(parent, QStringLiteral("Quorvex: Exception"),
                               tr("An exception occurred:\n%1").arg(QString::fromUtf8(error.what())), QMessageBox::Ok);
}

namespace {

// The most reasons one box lists; the rest are counted.
constexpr std::size_t most_listed_reasons = 12;

// Warnings waiting for the event that met them to end, gathered by the window they belong to.
struct PendingWarning {
    QPointer<QWidget> parent;
    bool had_parent = false;
    std::vector<std::string> reasons;
};

std::vector<PendingWarning>& pending_warnings() {
    static std::vector<PendingWarning> pending;
    return pending;
}

bool warning_shown = false;

std::string listed(const std::vector<std::string>& reasons) {
    std::string text;
    for (std::size_t i = 0; i < std::min(reasons.size(), most_listed_reasons); ++i) {
        text += (i == 0 ? "" : "\n") + reasons[i];
    }
    if (reasons.size() > most_listed_reasons) {
        text += "\n" + Toolbar::tr("and %1 more").arg(reasons.size() - most_listed_reasons).toStdString();
    }
    return text;
}

// One box at a time: what is met while it is open follows in the next.
void show_pending_warnings() {
    if (warning_shown) {
        return;
    }
    warning_shown = true;
    auto& pending = pending_warnings();
    while (!pending.empty()) {
        const PendingWarning next = pending.front();
        pending.erase(pending.begin());
        const std::runtime_error error(listed(next.reasons));
        if (next.parent != nullptr) {
            // A window closed meanwhile, or by the failing change itself, goes once the box is answered.
            whileEditorHeld(*next.parent, [&] { Toolbar::showException(next.parent, error); });
        } else if (!next.had_parent) {
            Toolbar::showException(nullptr, error);
        }
    }
    warning_shown = false;
}

}  // namespace

void Toolbar::showExceptionSoon(QWidget* parent, const std::exception& error) {
    auto& pending = pending_warnings();
    auto same_window = std::find_if(pending.begin(), pending.end(), [parent](const PendingWarning& each) {
        return each.had_parent == (parent != nullptr) && each.parent == parent;
    });
    if (same_window == pending.end()) {
        pending.push_back({parent, parent != nullptr, {}});
        same_window = std::prev(pending.end());
        if (!warning_shown) {
            QTimer::singleShot(0, qApp, show_pending_warnings);
        }
    }
    auto& reasons = same_window->reasons;
    if (std::find(reasons.begin(), reasons.end(), error.what()) == reasons.end()) {
        reasons.emplace_back(error.what());
    }
}

}  // namespace qvx::qt
