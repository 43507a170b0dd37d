// The axis combo boxes: the axes of a QDB and the secondary axes of one axis.

#include "qvx/h/combo_axis.h"

#include <QBoxLayout>

#include "qvx/dbo/elem_axis.h"

#include "qvx/q/c_api.h"
#include "qvx/q/qt_text.h"
#include "qvx/q/text.h"

namespace {

constexpr int axis_group = 3;
constexpr int first_axis_key = 0x20202020;  // four blanks
constexpr int last_axis_key = 0x5F5F5F5F;   // four underscores
constexpr int record_bytes = 2056;
constexpr int record_words = record_bytes / 4;
constexpr int secondary_axis_type = 104;
constexpr int title_word = 60 / 4;
constexpr int read_cut = 1;  // read results above this end the records of a key
constexpr int next_key = 1;
constexpr int key_found = 0;  // a step that fails leaves the key where it was

/// The four characters of a key number, trailing blanks included.
QString keyText(int key) {
    const qvx::q::Word word = key;
    return QString::fromStdString(qvx::q::unpack_text(std::span<const qvx::q::Word>(&word, 1), 4));
}

int axisKey(QString name) {
    int key = 0;
    qvx_text2word(&key, (name + "   ").left(4).toLatin1().constData());
    return key;
}

}  // namespace

bool QVX_H_ComboAxisWidget::getAxisList(int database, std::map<int, QString>& axes) {
    axes.clear();
    int high = axis_group;
    int low = first_axis_key;
    int step = qvx_qdb_kenq_ex(database, &high, &low, next_key);
    while (step == key_found && high == axis_group && low <= last_axis_key) {
        int buffer[record_words] = {};
        int length = record_bytes;
        if (qvx_qdb_get(database, axis_group, low, buffer, &length, 0) <= read_cut) {
            axes[low] = keyText(low);
        }
        qvx_qdb_free_ex(database, axis_group, low);
        step = qvx_qdb_kenq_ex(database, &high, &low, next_key);
    }
    return !axes.empty();
}

bool QVX_H_ComboAxisWidget::getSecondaryAxisList(int database, int axisKey, std::map<int, QString>& axes) {
    axes.clear();
    for (int position = 0;; ++position) {
        int buffer[record_words] = {};
        int length = record_bytes;
        if (qvx_qdb_get(database, axis_group, axisKey, buffer, &length, position) > read_cut)
            break;
        const int number = buffer[1];
        // Secondary axes are numbered from 1, 0 being the primary axis's own entry; the letter is what the axis
        // identifier shows after its point, and a number that shows none names no secondary axis either.
        const QString letter = buffer[0] == secondary_axis_type ? qvx::dbo::axis_part_text(number) : QString();
        if (letter.isEmpty())
            continue;
        QString title;
        qvx_lib_ps2qs(buffer + title_word, &title, record_words - title_word);
        axes[number] = title.isEmpty() ? letter : QString("%1 (%2)").arg(letter, title);
    }
    qvx_qdb_free_ex(database, axis_group, axisKey);
    return !axes.empty();
}

QVX_H_ComboAxis::QVX_H_ComboAxis(QWidget* parent, const char* name, int database, bool editable)
    : QVX_QT4_ComboBox(parent, name), database_(database) {
    setEditable(editable);
    fillCombo();
}

void QVX_H_ComboAxis::fillCombo() {
    clear();
    std::map<int, QString> axes;
    QVX_H_ComboAxisWidget::getAxisList(database_, axes);
    for (const auto& [key, text] : axes)
        addItem(text, key);
}

int QVX_H_ComboAxis::getCurrentAxisId() const {
    return currentText().isEmpty() ? 0 : getCurrentId();
}

void QVX_H_ComboAxis::setCurrentAxisId(int key) {
    if (count() > 0)
        setCurrentId(key);
}

void QVX_H_ComboAxis::setIndex(int database) {
    database_ = database;
    fillCombo();
}

bool QVX_H_ComboAxis::primaryAxisExist(const QString& text) const {
    return findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
}

QVX_H_ComboAxisSecondary::QVX_H_ComboAxisSecondary(QWidget* parent, const char* name, int database, int axisKey)
    : QVX_QT4_ComboBox(parent, name), database_(database), axisKey_(axisKey) {
    setEditable(false);
    fillCombo();
}

QVX_H_ComboAxisSecondary::QVX_H_ComboAxisSecondary(QWidget* parent, const char* name, int database, QString axisName)
    : QVX_H_ComboAxisSecondary(parent, name, database, axisKey(std::move(axisName))) {}

void QVX_H_ComboAxisSecondary::fillCombo() {
    clear();
    addItem(tr("Primary axis"), 0);
    std::map<int, QString> axes;
    if (QVX_H_ComboAxisWidget::getSecondaryAxisList(database_, axisKey_, axes)) {
        for (const auto& [number, text] : axes)
            addItem(text, number);
        setCurrentIndex(0);
    }
}

int QVX_H_ComboAxisSecondary::getCurrentSecondaryAxisId() const {
    const QString text = currentText();
    return text.isEmpty() || text == tr("Primary axis") ? 0 : getCurrentId();
}

void QVX_H_ComboAxisSecondary::setCurrentSecondaryAxisId(int number) {
    setCurrentId(number);
}

void QVX_H_ComboAxisSecondary::setIndex(int database, QString axisName) {
    database_ = database;
    axisKey_ = axisKey(std::move(axisName));
    fillCombo();
}

bool QVX_H_ComboAxisSecondary::secondaryAxisExist(const QString& text) const {
    return findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
}

void QVX_H_ComboAxisSecondary::slotSelectionAxisChanged(const QString& axisName) {
    setIndex(database_, axisName);
    emit activated(currentIndex());
}

QVX_H_ComboAxisWidget::QVX_H_ComboAxisWidget(QWidget* parent, const char*, int database, LayoutType layout,
                                             bool editable)
    : QWidget(parent) {
    axis_ = new QVX_H_ComboAxis(this, "axis_combo", database, editable);
    secondary_ = new QVX_H_ComboAxisSecondary(this, "secondary axis", database, axis_->currentText());
    connect(axis_, &QComboBox::textActivated, secondary_, &QVX_H_ComboAxisSecondary::slotSelectionAxisChanged);
    QBoxLayout* box = nullptr;
    if (layout == Vertical) {
        box = new QVBoxLayout(this);
    } else if (layout == Horizontal) {
        box = new QHBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
    }
    if (box) {
        box->addWidget(axis_);
        box->addWidget(secondary_);
    }
}

int QVX_H_ComboAxisWidget::getCurrentAxisId() const {
    return axis_->getCurrentAxisId();
}

int QVX_H_ComboAxisWidget::getCurrentSecondaryAxisId() const {
    return secondary_->getCurrentSecondaryAxisId();
}

void QVX_H_ComboAxisWidget::setCurrentAxisId(int key) {
    axis_->setCurrentAxisId(key);
}

void QVX_H_ComboAxisWidget::setCurrentSecondaryAxisId(int number) {
    secondary_->setCurrentSecondaryAxisId(number);
}

void QVX_H_ComboAxisWidget::setIndex(int database) {
    axis_->setIndex(database);
    secondary_->setIndex(database, axis_->currentText());
}

bool QVX_H_ComboAxisWidget::primaryAxisExist(const QString& text) const {
    return axis_->primaryAxisExist(text);
}

bool QVX_H_ComboAxisWidget::secondaryAxisExist(const QString& text) const {
    return secondary_->secondaryAxisExist(text);
}
