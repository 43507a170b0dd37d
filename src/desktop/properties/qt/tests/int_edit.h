#pragma once
// A small editor for the property views' tests.

#include <qvx/editors/multi_edit.h>

#include <QLineEdit>

namespace qvx::properties::testing {

// A line edit for ints: its text is the value, and a varying state is an empty text.
class IntEdit : public QLineEdit, public qvx::qt::MultiEditControlBase {
  public:
    void reset() override { clear(); }
    void readValue(const boost::any& value) override { setValue(value); }
    bool dataVaries() const override { return varies_ && text().isEmpty(); }
    boost::any getCurrentValue() const override { return text().toInt(); }
    void setValue(const boost::any& value) override {
        varies_ = false;
        setText(QString::number(boost::any_cast<int>(value)));
    }
    void forceVaries() override {
        varies_ = true;
        clear();
    }

  private:
    bool varies_ = false;
};

}  // namespace qvx::properties::testing
