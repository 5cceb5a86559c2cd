#pragma once

#include <concepts>
#include <functional>
#include <utility>

namespace Zarn::Core::DictionaryExtension {

// Works on any map with find/try_emplace/insert_or_assign: std::map, std::unordered_map and the
// insertion-ordered maps built on the same interface. GetOrAdd returns a reference to the stored
// value, valid for as long as the map keeps that node.

template <class Map>
concept Dictionary = requires(Map& m, const typename Map::key_type& k,
                              typename Map::mapped_type v) {
  m.find(k);
  m.end();
  m.try_emplace(k, std::move(v));
  m.insert_or_assign(k, std::move(v));
};

// Adds the pair only when the key is absent; an existing value is kept.
template <Dictionary Map, class Value>
void AddIfNot(Map& dictionary, const typename Map::key_type& key, Value&& value) {
  dictionary.try_emplace(key, std::forward<Value>(value));
}

// The stored value, or the value type's default; never stores.
template <Dictionary Map>
typename Map::mapped_type GetOrDefault(const Map& dictionary, const typename Map::key_type& key) {
  const auto it = dictionary.find(key);
  return it != dictionary.end() ? it->second : typename Map::mapped_type{};
}

template <Dictionary Map>
typename Map::mapped_type GetOrDefault(const Map& dictionary, const typename Map::key_type& key,
                                       typename Map::mapped_type defaultValue) {
  const auto it = dictionary.find(key);
  return it != dictionary.end() ? it->second : std::move(defaultValue);
}

// The stored value; on a miss the factory runs exactly once and its result is stored by key.
// The store is a set-by-key, so a factory that itself filled the key is overwritten.
template <Dictionary Map, std::invocable Factory>
requires std::convertible_to < std::invoke_result_t<Factory>,
typename Map::mapped_type > typename Map::mapped_type& GetOrAdd(Map& dictionary,
                                                                const typename Map::key_type& key,
                                                                Factory&& constructor) {
  if (auto it = dictionary.find(key); it != dictionary.end()) {
    return it->second;
  }
  typename Map::mapped_type value = std::invoke(std::forward<Factory>(constructor));
  return dictionary.insert_or_assign(key, std::move(value)).first->second;
}

template <Dictionary Map, class Factory, class Args>
requires std::invocable<Factory, const Args&> &&
    std::convertible_to < std::invoke_result_t<Factory, const Args&>,
typename Map::mapped_type >
    typename Map::mapped_type& GetOrAdd(Map& dictionary, const typename Map::key_type& key,
                                        Factory&& constructor, const Args& args) {
  if (auto it = dictionary.find(key); it != dictionary.end()) {
    return it->second;
  }
  typename Map::mapped_type value = std::invoke(std::forward<Factory>(constructor), args);
  return dictionary.insert_or_assign(key, std::move(value)).first->second;
}

template <Dictionary Map>
requires std::default_initializable<typename Map::mapped_type>
typename Map::mapped_type& GetOrAdd(Map& dictionary, const typename Map::key_type& key) {
  return GetOrAdd(dictionary, key, [] { return typename Map::mapped_type{}; });
}

}  // namespace Zarn::Core::DictionaryExtension
