/*
 * Keeps one creator function per QDB type and the table of objects opened through the manager,
 * keyed by path and type. Engines register a creator first; `open` then calls it for a new key and
 * counts a further use for a known one, and `close` takes one use back. `createOnly` goes through
 * the same creators but leaves the table alone, so its objects are neither shared nor closed here.
 */
#include "qvx/qdb/qdb_manager.h"

#include <boost/locale/encoding_utf.hpp>
#include <optional>

#include "report.h"

namespace qvx::qdb {

namespace {

/// The UTF-8 text as wide text; nothing when it is no valid UTF-8.
std::optional<std::wstring> decoded_utf8(const std::string& text) {
    // `stop` makes the conversion throw at the first bad sequence instead of leaving it out, so a
    // damaged name cannot turn into a different valid one.
    try {
        return boost::locale::conv::utf_to_utf<wchar_t>(text.data(), text.data() + text.size(),
                                                         boost::locale::conv::stop);
    } catch (const boost::locale::conv::conversion_error&) {
        return std::nullopt;
    }
}

}  // namespace

// Null by constant initialisation, hence ready before any dynamic initialiser runs: an engine may
// register from a static object, as the file engine does.
std::unique_ptr<QdbManager> QdbManager::s_instance;

QdbManager& QdbManager::instance() {
    if (!s_instance) {
        s_instance.reset(new QdbManager);
    }
    return *s_instance;
}

QdbManager::~QdbManager() = default;

void QdbManager::regCreator(QdbType type, const QdbCreator& creator) {
    // The first creator of a type stays in force; a second one is reported and dropped.
    if (m_creators.contains(type)) {
        report::raise(report::AssertionLevel::debug, "it == m_creators.end()", 109, "qdb creator already registered",
                      {{"type", static_cast<long long>(type)}});
        return;
    }
    m_creators.emplace(type, creator);
}

QdbCreator QdbManager::creatorOf(QdbType type) const {
    const auto it = m_creators.find(type);
    return it == m_creators.end() ? nullptr : it->second;
}

std::shared_ptr<IQdb> QdbManager::open(const std::wstring& path, QdbType type, QdbLockMode lockMode) {
    const auto key = std::make_pair(path, type);
    // The key leaves out the lock mode, so a repeated open gets the first object whatever mode it
    // asks for.
    if (const auto it = m_open.find(key); it != m_open.end()) {
        ++it->second.uses;
        return it->second.qdb;
    }
    const QdbCreator creator = creatorOf(type);
    if (creator == nullptr) {
        return nullptr;
    }
    std::shared_ptr<IQdb> qdb = creator(path, lockMode);
    // A failed creation adds no entry, so the next open of the path calls the creator again.
    if (!qdb) {
        report::raise(report::AssertionLevel::warning, "qdb.get()", 81, "creation of QDB object failed");
        return nullptr;
    }
    if (!qdb->isOpen()) {
        report::raise(report::AssertionLevel::warning, "qdb->isOpen()", 84, "QDB object has not been opened");
    }
    m_open.emplace(key, OpenEntry{1, qdb});
    return qdb;
}

std::shared_ptr<IQdb> QdbManager::createOnly(const std::string& path, QdbType type, QdbLockMode lockMode) {
    // Decoding a name that is no UTF-8 would name another file, which the engine might then create.
    const std::optional<std::wstring> wide = decoded_utf8(path);
    return wide ? createOnly(*wide, type, lockMode) : nullptr;
}

std::shared_ptr<IQdb> QdbManager::createOnly(const std::wstring& path, QdbType type, QdbLockMode lockMode) {
    const QdbCreator creator = creatorOf(type);
    return creator == nullptr ? nullptr : creator(path, lockMode);
}

void QdbManager::close(const std::wstring& path, QdbType type) {
    const auto it = m_open.find(std::make_pair(path, type));
    if (it == m_open.end()) {
        return;
    }
    // Two opens and one close leave one use. At zero only the manager's reference goes; a caller's
    // own pointer keeps the object alive.
    if (--it->second.uses == 0) {
        m_open.erase(it);
    }
}

void QdbManager::closeAll() {
    // Drops the entries whatever their counts; a later `close` finds no entry and does nothing.
    m_open.clear();
}

std::wstring widen_path(const std::string& path) {
    return smartassert::widen(path);
}

UseQdb::UseQdb(const std::wstring& path, QdbType type)
    : m_qdb(QdbManager::instance().open(path, type, QdbLockMode::Default)) {}

IQdb* UseQdb::operator->() {
    if (!m_qdb) {
        report::raise(report::AssertionLevel::debug, "m_qdb.get()", 171, "no QDB object available");
    }
    return m_qdb.get();
}

const IQdb* UseQdb::operator->() const {
    if (!m_qdb) {
        report::raise(report::AssertionLevel::debug, "m_qdb.get()", 176, "no QDB object available");
    }
    return m_qdb.get();
}

}  // namespace qvx::qdb
