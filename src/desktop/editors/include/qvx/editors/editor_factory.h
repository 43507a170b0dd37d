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

/// Editor builders by kind ("lineedit", "yes_no", ...), each called with the description of one property. A
/// builder may also be given the factory it is called through, so that a copy of a factory never reaches back
/// into the one it was copied from.
class EditorFactory {
  public:
    using Builder = std::function<std::unique_ptr<Editor>(const property_tree::ptree& description)>;
    using FactoryBuilder =
        std::function<std::unique_ptr<Editor>(const EditorFactory& factory, const property_tree::ptree& description)>;

    virtual ~EditorFactory() = default;

    /// Whether a builder is registered for the kind.
    bool exists(const std::string& kind) const { return m_builders.count(kind) != 0; }

    /// Registers the builder. Throws std::logic_error "duplicate key", and changes nothing, for a kind that
    /// is registered already.
    void add(const std::string& kind, Builder builder) {
        addWithFactory(kind, [builder = std::move(builder)](const EditorFactory&, const property_tree::ptree& d) {
            return builder(d);
        });
    }

    /// The same for a builder that works with the factory it is called through.
    void addWithFactory(const std::string& kind, FactoryBuilder builder) {
        if (!m_builders.emplace(kind, std::move(builder)).second) {
            throw std::logic_error("duplicate key");
        }
    }

    /// The editor that the kind's builder makes of the description; empty when it made none. Throws
    /// std::out_of_range "invalid unordered_map<K, T> key" for a kind without builder; what the builder
    /// throws passes through.
    std::unique_ptr<Editor> create(const std::string& kind, const property_tree::ptree& description) const {
        const auto builder = m_builders.find(kind);
        if (builder == m_builders.end()) {
            throw std::out_of_range("invalid unordered_map<K, T> key");
        }
        return builder->second(*this, description);
    }

  private:
    std::unordered_map<std::string, FactoryBuilder> m_builders;
};

}  // namespace qvx::qt
