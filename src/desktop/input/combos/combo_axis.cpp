// The axis combo boxes: the axes of a QDB and the secondary axes of one axis.

#include "qvx/h/combo_axis.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <qvx/qt/message_box.h>

#include "qdb/qdb_keys.h"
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
constexpr int read_failed = 4;  // read results from this one on are failures, not ends
constexpr int next_key = 1;
constexpr int key_found = 0;       // a step that fails leaves the key where it was
constexpr int no_further_key = 4;  // a step past the last key; other answers but 0 are failures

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

/// The entries of a combo by their ids, and whether they were read without a failure.
struct AxisList {
    std::map<int, QString> axes;
    bool whole = true;
};

/// The axes of the database; a database that is not open holds none, which is no failure.
AxisList readAxes(int database) {
    AxisList list;
    if (!qvx::h::qdb::openDatabase(database))
        return list;
    int high = axis_group;
    int low = first_axis_key;
    int step = qvx_qdb_kenq_ex(database, &high, &low, next_key);
    while (step == key_found && high == axis_group && low <= last_axis_key) {
        int buffer[record_words] = {};
        int length = record_bytes;
        const int answer = qvx_qdb_get(database, axis_group, low, buffer, &length, 0);
        if (answer <= read_cut)
            list.axes[low] = keyText(low);
        list.whole = list.whole && answer < read_failed;
        qvx_qdb_free_ex(database, axis_group, low);
        step = qvx_qdb_kenq_ex(database, &high, &low, next_key);
    }
    list.whole = list.whole && (step == key_found || step == no_further_key);
    return list;
}

/// The secondary axes of the axis by number: "A (title)" or "A".
AxisList readSecondaryAxes(int database, int axisKey) {
    AxisList list;
    if (!qvx::h::qdb::openDatabase(database))
        return list;
    auto& axes = list.axes;
    for (int position = 0;; ++position) {
        int buffer[record_words] = {};
        int length = record_bytes;
        const int answer = qvx_qdb_get(database, axis_group, axisKey, buffer, &length, position);
        list.whole = answer < read_failed;
        if (answer > read_cut)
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
    return list;
}

/// Tells the user that the combo lists only what was read before a failure.
void warnOfAPartList(QWidget* combo) {
    QVX_QT_MessageBox::warning(
        combo, QCoreApplication::translate("QVX_H_ComboAxis", "Warning"),
        QCoreApplication::translate("QVX_H_ComboAxis", "The axes could not all be read from the database; only "
                                                       "those read before the failure are listed."),
        QMessageBox::Ok);
}

}  // namespace

bool QVX_H_ComboAxisWidget::getAxisList(int database, std::map<int, QString>& axes) {
    axes = readAxes(database).axes;
    return !axes.empty();
}

bool QVX_H_ComboAxisWidget::getSecondaryAxisList(int database, int axisKey, std::map<int, QString>& axes) {
    axes = readSecondaryAxes(database, axisKey).axes;
    return !axes.empty();
}

QVX_H_ComboAxis::QVX_H_ComboAxis(QWidget* parent, const char* name, int database, bool editable)
    : QVX_QT4_ComboBox(parent, name), database_(database) {
    setEditable(editable);
    fillCombo();
}

void QVX_H_ComboAxis::fillCombo() {
    clear();
    const AxisList list = readAxes(database_);
    for (const auto& [key, text] : list.axes)
        addItem(text, key);
    if (!list.whole)
        warnOfAPartList(this);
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
    const AxisList list = readSecondaryAxes(database_, axisKey_);
    if (!list.axes.empty()) {
        for (const auto& [number, text] : list.axes)
            addItem(text, number);
        setCurrentIndex(0);
    }
    if (!list.whole)
        warnOfAPartList(this);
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
