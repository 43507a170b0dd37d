/*
 * Stacks check boxes into one control that handles focus as a unit and reports its checked boxes
 * as a number. The boxes live in one list that the constructor fills and the other methods search.
 * Their focusOut signals pass through signalFocusOut, which drops moves within the group, and
 * their show, hide and enable events pass through eventFilter, which chooses the box that receives
 * the group's focus.
 */
#include <qvx/qt/check_box.h>
#include <qvx/qt/check_edits.h>
#include <qvx/qt/layouts.h>

#include <QEvent>

#include <algorithm>

namespace {

// Positions beyond this one do not fit the position mask.
constexpr int last_position_bit = 30;
constexpr int packed_margin = 2;

}  // namespace

struct QVX_QT_CheckEdits::Impl {
    struct Box {
        QVX_QT_CheckBox* box;
        int value;
    };
    std::vector<Box> boxes;

    // The first box the keyboard can reach; null where every box is hidden or disabled.
    QVX_QT_CheckBox* first_reachable(const QWidget& group) const {
        // isHidden and isEnabledTo look at the box apart from its group. A group that is not yet
        // shown, or is itself disabled, therefore still finds its first usable box.
        const auto found = std::find_if(boxes.begin(), boxes.end(), [&group](const Box& entry) {
            return !entry.box->isHidden() && entry.box->isEnabledTo(&group);
        });
        return found == boxes.end() ? nullptr : found->box;
    }
};

namespace {

// The group takes the focus through its first box that can take it. A proxy that cannot would keep the Tab key at
// the widget before the group, so a group without such a box is passed by.
void take_focus_through(QWidget& group, QVX_QT_CheckBox* box) {
    group.setFocusProxy(box);
    group.setFocusPolicy(box != nullptr ? Qt::StrongFocus : Qt::NoFocus);
}

// The ToParent events arrive even while the group itself is invisible, which matches the isHidden
// test in first_reachable.
bool changes_reach(const QEvent& event) {
    return event.type() == QEvent::ShowToParent || event.type() == QEvent::HideToParent ||
           event.type() == QEvent::EnabledChange;
}

}  // namespace

QVX_QT_CheckEdits::QVX_QT_CheckEdits(QWidget* parent, const std::vector<StructCheckEdit>& boxes, const char* name,
                                     int row_height)
    : QWidget(parent), impl_(std::make_unique<Impl>()) {
    setObjectName(QString::fromUtf8(name));
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVX_QT_VBoxLayout(this, nullptr);
    for (const StructCheckEdit& description : boxes) {
        auto* box = new QVX_QT_CheckBox(description.strText, this, nullptr);
        // The first box receives the group's focus from the start; eventFilter chooses again once
        // a box is shown, hidden, enabled or disabled.
        if (impl_->boxes.empty()) {
            setFocusProxy(box);
        }
        connect(box, SIGNAL(focusOut()), this, SLOT(signalFocusOut()));
        box->installEventFilter(this);
        impl_->boxes.push_back({box, description.nValue});
        box->setChecked(description.bChecked);
        if (row_height > 0) {
            box->setMaximumHeight(row_height);
        }
        layout->addWidget(box);
    }
    if (row_height > 0) {
        layout->setSpacing(0);
        layout->setContentsMargins(packed_margin, packed_margin, packed_margin, packed_margin);
        // Three boxes at a row height of 20 give 60 + 4 = 64. The sum holds no gaps between rows,
        // which is why the spacing is set to 0.
        setMaximumHeight(row_height * static_cast<int>(boxes.size()) + 2 * packed_margin);
    }
}

QVX_QT_CheckEdits::~QVX_QT_CheckEdits() = default;

// Combines the values of the checked boxes with OR, and gives 0 if none is checked. In a group of
// up to 30 boxes, a checked box whose value is 0 switches the result to a mask of positions. With
// values 4, 0 and 8, checking the first and third gives 12, but checking the first and second
// gives 3.
int QVX_QT_CheckEdits::IsChecked(std::vector<bool>* states) const {
    if (states != nullptr) {
        states->clear();
    }
    int positions = 0;
    int values = 0;
    bool checked_without_value = false;
    for (std::size_t i = 0; i < impl_->boxes.size(); ++i) {
        const Impl::Box& entry = impl_->boxes[i];
        const bool checked = entry.box->isChecked();
        if (states != nullptr) {
            states->push_back(checked);
        }
        if (!checked) {
            continue;
        }
        // Bit 30 is the highest below the sign bit of a 32-bit int.
        if (i <= last_position_bit) {
            positions |= 1 << i;
        }
        values |= entry.value;
        checked_without_value = checked_without_value || entry.value == 0;
    }
    if (!checked_without_value) {
        return values;
    }
    return impl_->boxes.size() > last_position_bit ? -1 : positions;
}

void QVX_QT_CheckEdits::signalFocusOut() {
    // Qt has already moved the focus when a box reports losing it, so a step from one box to the
    // next finds the new one here and stays silent.
    const bool inside = std::any_of(impl_->boxes.begin(), impl_->boxes.end(),
                                    [](const Impl::Box& entry) { return entry.box->hasFocus(); });
    if (!inside) {
        emit focusOut();
    }
}

bool QVX_QT_CheckEdits::eventFilter(QObject* watched, QEvent* event) {
    if (changes_reach(*event)) {
        take_focus_through(*this, impl_->first_reachable(*this));
    }
    // The event is only observed; passing on the base class's answer lets the box still handle it.
    return QWidget::eventFilter(watched, event);
}

// This runs when the group itself held the focus, which needs a group without a proxy, such as one
// built from an empty list.
void QVX_QT_CheckEdits::focusOutEvent(QFocusEvent* event) {
    emit focusOut();
    QWidget::focusOutEvent(event);
}
