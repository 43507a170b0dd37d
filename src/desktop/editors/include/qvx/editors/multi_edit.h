#pragma once

// Editing one property of several selected objects at once: the interface of every multi-edit control, the
// store of their saved values, and the control without a widget.
//
// A read pass: `reset()`, then `readValue(v)` for each selected object. The control shows the common value,
// or its varies state as soon as one value differs from the first. On the control's change signal the caller
// asks `getCurrentValue()`: empty means nothing to write, anything else is written to every object.

#include <QtPlugin>

#include <boost/any.hpp>
#include <boost/function.hpp>
#include <map>
#include <memory>
#include <string>

namespace qvx {

/// A shared map of saved values: copies of the handle share one map.
class KeyValueStorage {
  public:
    KeyValueStorage();

    /// A copy of the value under the key; empty when the key is missing.
    boost::any get(const std::string& key) const;
    /// Stores a copy of the value under the key, replacing the previous one; answers a copy of the handle.
    KeyValueStorage set(const std::string& key, const boost::any& value);

  private:
    std::shared_ptr<std::map<std::string, boost::any>> m_values;
};

}  // namespace qvx

namespace qvx::qt {

/// The value interface of an editor control. A widget control answers `qobject_cast` by the interface name
/// "MultiEditControlBase". It is destroyed with its widget, never through this interface.
class MultiEditControlBase {
  public:
    /// The order in which an owner restores several controls; the library only keeps it.
    enum LoadOrder : int {};

    MultiEditControlBase(const MultiEditControlBase&) = delete;
    MultiEditControlBase& operator=(const MultiEditControlBase&) = delete;

    /// Begins a read pass: the control returns to its neutral display.
    virtual void reset() = 0;
    /// Takes one selected object's value.
    virtual void readValue(const boost::any& value) = 0;
    /// Whether the values read differ (or the varies state was forced).
    virtual bool dataVaries() const = 0;
    /// Empty while the values vary; else the value the control holds.
    virtual boost::any getCurrentValue() const = 0;
    /// Whether the control shows input that its rule refuses, so that it holds no value to be written.
    virtual bool inputRefused() const { return false; }
    /// Shows the value as the common one and leaves the varies state.
    virtual void setValue(const boost::any& value) = 0;
    /// Enters the varies state and shows it.
    virtual void forceVaries() = 0;

    bool canBeSaved() const { return m_canBeSaved; }
    /// Makes the control saveable under `id`; either function may be empty.
    void setCanBeSaved(const std::string& id, boost::function<bool(KeyValueStorage&)> saveFn,
                       boost::function<void(const KeyValueStorage&)> loadFn);
    /// False without a save function, else its answer.
    bool save(KeyValueStorage& storage) const;
    /// Nothing without a load function.
    void load(const KeyValueStorage& storage);
    const std::string& getStorageId() const { return m_storageId; }
    LoadOrder getLoadOrder() const { return m_loadOrder; }
    void setLoadOrder(LoadOrder order) { m_loadOrder = order; }
    /// While set, the check box and the line edit set and read values without announcing them; the owner
    /// sets it around `load`.
    bool isLoading() const { return m_loading; }
    void setLoading(bool loading) { m_loading = loading; }

  protected:
    MultiEditControlBase() = default;
    ~MultiEditControlBase() = default;

  private:
    bool m_canBeSaved = false;
    std::string m_storageId;
    boost::function<bool(KeyValueStorage&)> m_saveFn;
    boost::function<void(const KeyValueStorage&)> m_loadFn;
    LoadOrder m_loadOrder{};
    bool m_loading = false;
};

/// The equality of two values of a control.
using AnyEqualFunction = bool (*)(const boost::any&, const boost::any&);

/// A multi-edit control without a widget: it collects and holds the value. Unlike the widget controls, a
/// value read after `forceVaries` on a fresh control is still taken as the first one.
class MultiEditValue : public MultiEditControlBase {
  public:
    /// Throws std::invalid_argument "fn", after an assertion, for a null equality.
    explicit MultiEditValue(AnyEqualFunction fn);
    virtual ~MultiEditValue() = default;

    void reset() override;
    void readValue(const boost::any& value) override;
    bool dataVaries() const override { return m_dataVaries; }
    boost::any getCurrentValue() const override;
    void setValue(const boost::any& value) override;
    void forceVaries() override { m_dataVaries = true; }

  private:
    bool m_firstRead = true;
    bool m_dataVaries = false;
    boost::any m_value;
    AnyEqualFunction m_fn;
};

/// The read pass that every widget control runs: the first value is shown, a differing later one forces the
/// varies state, and once varying later values do not matter. `same` compares a value with the shown one.
template <class Control, class Same>
void read_into(Control& control, bool& firstRead, bool dataVaries, const boost::any& value, Same same) {
    if (firstRead) {
        firstRead = false;
        control.setValue(value);
    } else if (!dataVaries && !same(value)) {
        control.forceVaries();
    }
}

}  // namespace qvx::qt

Q_DECLARE_INTERFACE(qvx::qt::MultiEditControlBase, "MultiEditControlBase")
