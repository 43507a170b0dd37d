#pragma once

// The editor record and the registry of editor builders by kind.

#include <qvx/property_tree/ptree.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

class QWidget;

namespace qvx::qt {

class MultiEditControlBase;

/// What an editor builder makes: the editor's top widget, created without a parent, and the control through
/// which its value is read and written (as a rule a part of the widget). The record owns neither: whoever
/// gives the widget a parent owns both.
struct Editor {
    QWidget* widget = nullptr;
    MultiEditControlBase* control = nullptr;
};

/// Editor builders by kind ("lineedit", "yes_no", ...), each called with the description of one property.
class EditorFactory {
  public:
    using Builder = std::function<std::unique_ptr<Editor>(const property_tree::ptree& description)>;

    virtual ~EditorFactory() = default;

    /// Whether a builder is registered for the kind.
    bool exists(const std::string& kind) const { return m_builders.count(kind) != 0; }

    /// The kind's builder, or null.
    const Builder* find(const std::string& kind) const {
        const auto builder = m_builders.find(kind);
        return builder == m_builders.end() ? nullptr : &builder->second;
    }

    /// Registers the builder. Throws std::logic_error "duplicate key", and changes nothing, for a kind that
    /// is registered already.
    void add(const std::string& kind, Builder builder) {
        if (!m_builders.emplace(kind, std::move(builder)).second) {
            throw std::logic_error("duplicate key");
        }
    }

    /// The editor that the kind's builder makes of the description; empty when it made none. Throws
    /// std::out_of_range "invalid unordered_map<K, T> key" for a kind without builder; what the builder
    /// throws passes through.
    std::unique_ptr<Editor> create(const std::string& kind, const property_tree::ptree& description) const {
        const Builder* builder = find(kind);
        if (!builder) {
            throw std::out_of_range("invalid unordered_map<K, T> key");
        }
        return (*builder)(description);
    }

  private:
    std::unordered_map<std::string, Builder> m_builders;
};

}  // namespace qvx::qt
