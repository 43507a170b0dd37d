#pragma once

// The boolean and choice editors of several selected objects: a check box and a group of them with an All
// box, a radio-button group, and a checkable group box.

#include <qvx/editors/layouters.h>
#include <qvx/editors/multi_edit.h>
#include <qvx/editors/simple_choices.h>

#include <QGroupBox>
#include <QObject>

#include <deque>

namespace qvx::qt {

/// A check box as a multi-edit control: differing values show it partially checked. `valueChanged()`
/// follows every change of its state while not suspended; while loading, setting and reading are silent.
class MultiEditCheckBox : public SimpleCheckBox, public MultiEditControlBase {
    Q_OBJECT
    Q_INTERFACES(qvx::qt::MultiEditControlBase)

  public:
    /// A box also without a parent, after an assertion.
    static MultiEditCheckBox* create(const QString& text, QWidget* parent);

    bool getValue() const;
    void setChecked(bool checked) override;
    void suspendValueChangedSignal() { m_valueChangedEnabled = false; }
    void resumeValueChangedSignal() { m_valueChangedEnabled = true; }

    void reset() override;
    /// Values that are no bool are ignored.
    void readValue(const boost::any& value) override;
    bool dataVaries() const override { return m_dataVaries; }
    boost::any getCurrentValue() const override;
    /// A value that is no bool is reported and changes nothing.
    void setValue(const boost::any& value) override;
    void forceVaries() override;

  signals:
    void valueChanged();

  private slots:
    void onClicked(int state);

  private:
    MultiEditCheckBox(const QString& text, QWidget* parent);

    bool m_dataVaries = false;
    bool m_firstRead = true;
    bool m_valueChangedEnabled = true;
};

/// Check boxes for a set of flags, placed by a layouter, and an All box after them that is checked when
/// every enabled box is, unchecked when none is, and partially checked when they disagree or one varies;
/// clicking it sets every enabled box. The caller owns the group; the boxes belong to the parent widget.
/// A read pass is `reset()`, `readValue(idx, flag)` for every object and index, then `onEndRead()`. Once the
/// boxes are deleted with their widget, the group holds none: size() is 0 and the All box null.
class MultiEditCheckBoxGroup : public QObject {
    Q_OBJECT

  public:
    /// An empty label leaves a placeholder widget in its place and makes no box; tool tip i goes to the box
    /// of label i.
    MultiEditCheckBoxGroup(QWidget* parent, ILayouter& layouter, const std::deque<QString>& labels,
                           const std::deque<QString>& toolTips);

    std::size_t size() const { return m_checks.size(); }
    /// Per box; an index from size() on is reported and throws std::out_of_range.
    bool getValue(std::size_t idx) const;
    bool dataVaries(std::size_t idx) const;
    void readValue(std::size_t idx, bool value);
    void setValue(std::size_t idx, bool value);
    /// Throws std::out_of_range for an index from size() on.
    void setEnabled(std::size_t idx, bool enabled);
    void setEnabled(bool enabled);
    void reset();
    /// Ends a read pass and recomputes the All box.
    void onEndRead();
    /// Saves box i under "<id>/i" (never while it varies) and loads it back; after as many loads as there
    /// are boxes, every box announces itself once.
    void setCanBeSaved(const std::string& id);

    MultiEditCheckBox* checkBox(std::size_t idx) const { return box(idx); }
    MultiEditCheckBox* allBox() const { return m_checkAll; }

  signals:
    void valueChanged();

  private slots:
    void onClickedAny();
    void onClickedToggleAll();

  private:
    MultiEditCheckBox* box(std::size_t idx) const;
    void forgetBoxes();
    bool holdsBox(std::size_t idx, const MultiEditCheckBox* check) const;
    void _updateCheckAllBox();
    void loadBox(std::size_t idx, const KeyValueStorage& storage);

    std::deque<MultiEditCheckBox*> m_checks;
    MultiEditCheckBox* m_checkAll = nullptr;
    std::size_t m_loadedCount = 0;
};

/// A radio-button group as a multi-edit control: differing values check no button. It starts, and every
/// read pass starts, with the first pair's value; a group without pairs holds no value.
class MultiEditRadioButtonGroup : public SimpleRadioButtonGroup, public MultiEditControlBase {
    Q_OBJECT
    Q_INTERFACES(qvx::qt::MultiEditControlBase)

  public:
    /// Reports each missing argument and builds all the same.
    static MultiEditRadioButtonGroup* create(const QString& label, const NamedValueList& values,
                                             AnyEqualFn const& equalFn, const AnyLessFn& lessFn, QWidget* parent,
                                             ILayouter* layouter, bool withGroupBox, bool exclusive);

    boost::any getValue();

    void reset() override;
    void readValue(const boost::any& value) override;
    bool dataVaries() const override { return m_dataVaries; }
    boost::any getCurrentValue() const override;
    void setValue(const boost::any& value) override;
    void forceVaries() override;

  signals:
    void valueChanged();

  private slots:
    void onClicked(bool checked);

  private:
    MultiEditRadioButtonGroup(const QString& label, const NamedValueList& values, AnyEqualFn const& equalFn,
                              const AnyLessFn& lessFn, QWidget* parent, ILayouter* layouter, bool withGroupBox,
                              bool exclusive);
    void onButtonCreated(QRadioButton* button);

    bool m_dataVaries = false;
    bool m_firstRead = true;
};

/// A checkable group box whose check mark is the edited boolean: differing values disable it until a value
/// is set or a new read pass begins.
class MultiEditGroupBox : public QGroupBox, public MultiEditControlBase {
    Q_OBJECT
    Q_INTERFACES(qvx::qt::MultiEditControlBase)

  public:
    /// A box also without a parent, after an assertion.
    static MultiEditGroupBox* create(const QString& title, QWidget* parent);

    bool getValue() const { return isChecked(); }
    void suspendValueChangedSignal() { m_valueChangedEnabled = false; }
    void resumeValueChangedSignal() { m_valueChangedEnabled = true; }

    void reset() override;
    /// Values that are no bool are ignored.
    void readValue(const boost::any& value) override;
    bool dataVaries() const override { return m_dataVaries; }
    boost::any getCurrentValue() const override;
    /// Sets the check mark and enables the box; a value that is no bool is reported and changes nothing.
    void setValue(const boost::any& value) override;
    void forceVaries() override;

  signals:
    void valueChanged();

  private slots:
    void onClicked(bool checked);

  private:
    MultiEditGroupBox(const QString& title, QWidget* parent);

    bool m_dataVaries = false;
    bool m_firstRead = true;
    bool m_valueChangedEnabled = true;
};

}  // namespace qvx::qt
