#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/type_builder.h"

namespace TuffinWickley::Configs::Common {

namespace detail {
// Logs the stored keys or values that a restore found no partner for.
void ReportUnpairedEntries(std::size_t keys, std::size_t values);
}  // namespace detail

// A dictionary that content stores as two lists, `m_Keys` and `m_Values`, pair by pair:
//   {"m_Keys": ["en", "ru"], "m_Values": [{"$asset": "voices/en"}, {"$asset": "voices/ru"}]}
// Entries keep the order they were added in; walks and the stored order follow it.
//
// Restoring adds the pairs in list order, the first of two equal keys winning, and then empties
// both lists. Lists of unequal length give the pairs both of them hold; the entries past the
// shorter list are logged and left out. Storing writes the lists afresh from the entries.
template <class TKey, class TValue>
class SerializedDictionary {
 public:
  using Entry = std::pair<TKey, TValue>;

  static constexpr std::string_view kTypeName = "TuffinWickley.Configs.Common.SerializedDictionary";
  static void Describe(engine::TypeBuilder<SerializedDictionary>& b) {
    b.field("m_Keys", &SerializedDictionary::m_Keys)
        .field("m_Values", &SerializedDictionary::m_Values)
        .onBeforeSerialize(&SerializedDictionary::OnBeforeSerialize)
        .onAfterDeserialize(&SerializedDictionary::OnAfterDeserialize);
  }

  std::size_t size() const { return _entries.size(); }
  bool empty() const { return _entries.empty(); }
  std::span<const Entry> entries() const { return _entries; }
  auto begin() const { return _entries.cbegin(); }
  auto end() const { return _entries.cend(); }
  const TKey& KeyAt(std::size_t index) const { return _entries.at(index).first; }
  TValue& ValueAt(std::size_t index) { return _entries.at(index).second; }
  const TValue& ValueAt(std::size_t index) const { return _entries.at(index).second; }

  // Appends the pair; false, and the value stays, when the key is there already.
  bool TryAdd(TKey key, TValue value) {
    if (_index.find(key) != _index.end()) return false;
    _index.emplace(key, _entries.size());
    _entries.emplace_back(std::move(key), std::move(value));
    return true;
  }

  template <class K>
  bool ContainsKey(const K& key) const {
    return _index.find(key) != _index.end();
  }
  // The value of the key; null when it has none.
  template <class K>
  TValue* Find(const K& key) {
    const auto found = _index.find(key);
    return found == _index.end() ? nullptr : &_entries[found->second].second;
  }
  template <class K>
  const TValue* Find(const K& key) const {
    const auto found = _index.find(key);
    return found == _index.end() ? nullptr : &_entries[found->second].second;
  }

  void Clear() {
    _entries.clear();
    _index.clear();
  }

  // The stored lists: empty once restored, until the dictionary is stored again.
  std::span<const TKey> storedKeys() const { return m_Keys; }
  std::span<const TValue> storedValues() const { return m_Values; }

 protected:
  void OnBeforeSerialize() {
    m_Keys.clear();
    m_Values.clear();
    m_Keys.reserve(_entries.size());
    m_Values.reserve(_entries.size());
    for (const auto& [key, value] : _entries) {
      m_Keys.push_back(key);
      m_Values.push_back(value);
    }
  }

  void OnAfterDeserialize() {
    const std::size_t pairs = std::min(m_Keys.size(), m_Values.size());
    if (m_Keys.size() != m_Values.size()) {
      detail::ReportUnpairedEntries(m_Keys.size(), m_Values.size());
    }
    for (std::size_t i = 0; i < pairs; ++i) TryAdd(std::move(m_Keys[i]), std::move(m_Values[i]));
    m_Keys = {};
    m_Values = {};
  }

 private:
  std::vector<Entry> _entries;
  std::map<TKey, std::size_t, std::less<>> _index;  // place of each key in _entries
  std::vector<TKey> m_Keys;
  std::vector<TValue> m_Values;
};

}  // namespace TuffinWickley::Configs::Common
