/*
 * Turns changes to a container of beams into the signals that a table listens to. Constructing
 * Beams builds the model, the properties over it, the shared context and the relays; add() and
 * remove() then commit a transaction, and the relays pass the model's batch signals on to the
 * context's data signals. Properties and beam() reach the objects directly, so a write through
 * them raises no signal, and a test that needs one calls object_changed itself.
 */
#pragma once
// The application stand-in of the nextGen table's tests: beams in a container model, each with a
// number, a read-only mark and an "active" flag, whose transactions raise the data-model signals.

#include <qvx/container/model.h>
#include <qvx/editors/default_editor_factory.h>
#include <qvx/properties/context.h>
#include <qvx/properties/item_data.h>
#include <qvx/properties/next_gen_table_view.h>

#include <QApplication>
#include <QTest>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace qvx::properties::testing {

struct Beam {
    int number = 0;
    int mark = 0;
    bool active = false;
    std::string name;
};

using qvx::container::model::Model;

// The key carries the C++ type, so a property's validator follows from the type of its member: int
// for the number, bool for the flag.
inline qt::ValidatorKey validator_of(const std::type_info& type) {
    return qt::ValidatorKey(std::type_index(type), "");
}

/// A property of Beam read and written through the member.
template <typename T>
std::shared_ptr<Property> beam_property(const std::string& name, T Beam::*member, Model& model, bool writable) {
    auto p = std::make_shared<Property>();
    p->name = name;
    p->display_name = name;
    p->tool_tip = name + " of the beam";
    // Holds the model by reference, so the model must outlive the property.
    p->get_value = [&model, member](const ObjectKey& key, boost::any& value) {
        const auto beam = model.find<Beam>(key);
        // A key with no beam behind it gives false and leaves `value` untouched.
        if (!beam) {
            return false;
        }
        value = (*beam).*member;
        return true;
    };
    // Without set_value the property is read-only, and the table shows its cells disabled.
    if (writable) {
        p->set_value = [&model, member](const ObjectKey& key, const boost::any& value) {
            const auto beam = model.find<Beam>(key);
            // The type must match exactly: a double offered to an int member is refused, not
            // converted, so the cast below cannot throw.
            if (!beam || value.type() != typeid(T)) {
                return false;
            }
            (*beam).*member = boost::any_cast<T>(value);
            return true;
        };
    }
    // Both values must hold a T; for any other type, or an empty value, the cast throws
    // bad_any_cast.
    p->is_less = [](const boost::any& a, const boost::any& b) { return boost::any_cast<T>(a) < boost::any_cast<T>(b); };
    p->meta.put("validator.kind", boost::any(validator_of(typeid(T))));
    // Holds for the number and the mark, not for the bool flag or the name.
    if (std::is_same_v<T, int>) {
        p->meta.put("meta.type.is_arithmetic", boost::any(true));
    }
    return p;
}

/// The objects, the shared context and the application's side of the signals.
struct Beams {
    // Declared first and so destroyed last, because the properties refer to it.
    std::shared_ptr<Model> model = std::make_shared<Model>();
    std::shared_ptr<InspectorContext> shared = std::make_shared<InspectorContext>();
    std::shared_ptr<Context> context = std::make_shared<Context>();
    // Declared after the model and the signals, so these connections are cut before either of them
    // goes.
    std::vector<boost::signals2::scoped_connection> relays;
    // Counts up and is never reset, so the id of a removed beam is not given out again.
    int next_id = 1;

    /// With `named`, a fourth column edits the beams' names.
    explicit Beams(bool mark_writable = false, bool named = false) {
        auto validators = std::make_shared<qt::DefaultValidatorFactory>();
        shared->validator_factory = validators;
        shared->editor_factory = std::make_shared<qt::DefaultEditorFactory>(validators);
        shared->selection = std::make_shared<SelectionManager<ObjectKey>>();
        shared->data_signals = std::make_shared<DataModelSignals>();
        shared->properties =
            std::make_shared<Properties>(Properties{beam_property("number", &Beam::number, *model, true),
                                                    beam_property("mark", &Beam::mark, *model, mark_writable),
                                                    beam_property("active", &Beam::active, *model, true)});
        // Appended last, so the other columns keep their indexes and the name becomes column 3.
        if (named) {
            shared->properties->push_back(beam_property("name", &Beam::name, *model, true));
        }
        context->inspector_context = shared;
        context->model = model;
        DataModelSignals& announcer = *shared->data_signals;
        // A coming removal is told twice, first for each key and then for the whole batch, which
        // lets listeners use either signal.
        relays.emplace_back(model->batch_about_to_be_removed.connect([&announcer](const std::vector<ObjectKey>& keys) {
            for (const ObjectKey& key : keys) {
                announcer.object_about_to_be_removed(key);
            }
            announcer.objects_about_to_be_removed(keys);
        }));
        // Additions are passed on one by one: a batch of three beams raises object_added three
        // times.
        relays.emplace_back(model->batch_added.connect([&announcer](const std::vector<ObjectKey>& keys) {
            for (const ObjectKey& key : keys) {
                announcer.object_added(key);
            }
        }));
        relays.emplace_back(model->batch_changed.connect([&announcer](const std::vector<ObjectKey>& keys) {
            for (const ObjectKey& key : keys) {
                announcer.object_changed(key);
            }
        }));
        // A finished removal is passed on only as a batch.
        relays.emplace_back(model->batch_removed.connect(
            [&announcer](const std::vector<ObjectKey>& keys) { announcer.objects_removed(keys); }));
    }

    // The column is not checked, so it must be below the number of properties.
    const Property& property(std::size_t column) const { return *(*shared->properties)[column]; }

    /// Adds beams numbered as given, in one transaction; returns their keys (ints from 1 on).
    std::vector<ObjectKey> add(const std::vector<int>& numbers) {
        Model::Transaction transaction(*model);
        std::vector<ObjectKey> keys;
        for (const int number : numbers) {
            keys.push_back(add_in(transaction, number));
        }
        transaction.commit();
        return keys;
    }

    // Leaves the commit to the caller, who can put further changes into the same transaction. The
    // id is used up at once, whether or not a commit follows.
    ObjectKey add_in(Model::Transaction& transaction, int number) {
        const ObjectKey key(next_id++);
        // The mark is ten times the number, so beam 7 carries 70 and the two columns can be told
        // apart.
        transaction.add(key, std::make_shared<Beam>(Beam{number, number * 10, false, {}}));
        return key;
    }

    void remove(const std::vector<ObjectKey>& keys) {
        Model::Transaction transaction(*model);
        for (const ObjectKey& key : keys) {
            transaction.remove(key);
        }
        transaction.commit();
    }

    // Returns the container's own object, not a copy: tests set its members to change what the
    // table reads.
    std::shared_ptr<Beam> beam(int id) const { return model->find<Beam>(ObjectKey(id)); }
};

}  // namespace qvx::properties::testing
