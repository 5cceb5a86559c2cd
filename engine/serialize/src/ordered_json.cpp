#include "engine/serialize/ordered_json.h"

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;
using Members = Json::object_t::Container;

// Objects with more members than this find a repeated key through a hash of the keys; smaller
// ones look through their members, which is quicker at that size.
constexpr std::size_t kIndexedFrom = 16;

// An object or an array being read, with what placing its next member needs.
struct OpenValue {
  Json* value = nullptr;
  std::string key;  // of the member that comes next
  // Member positions by the hash of their keys, once the object is large.
  std::unordered_multimap<std::size_t, std::size_t> positions;
};

// Builds the document from the parser's events. Only the innermost open value ever grows, so
// the pointers to the open ones stay valid.
class DocumentBuilder {
 public:
  Json Take() { return std::move(_root); }

  bool null() { return Place(Json(nullptr)); }
  bool boolean(bool value) { return Place(Json(value)); }
  bool number_integer(Json::number_integer_t value) { return Place(Json(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return Place(Json(value)); }
  bool number_float(Json::number_float_t value, const std::string&) { return Place(Json(value)); }
  bool string(std::string& value) { return Place(Json(std::move(value))); }
  bool binary(Json::binary_t& value) { return Place(Json::binary(std::move(value))); }

  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool key(std::string& key) {
    _open.back().key = std::move(key);
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& error) {
    throw error;
  }

 private:
  bool Open(Json value) {
    Json* placed = Put(std::move(value));
    _open.push_back(OpenValue{placed, {}, {}});
    return true;
  }
  bool Close() {
    _open.pop_back();
    return true;
  }
  bool Place(Json value) {
    Put(std::move(value));
    return true;
  }

  Json* Put(Json value) {
    if (_open.empty()) {
      _root = std::move(value);
      return &_root;
    }
    OpenValue& parent = _open.back();
    if (parent.value->is_array()) {
      Json::array_t& items = parent.value->get_ref<Json::array_t&>();
      items.push_back(std::move(value));
      return &items.back();
    }
    return PutMember(parent, std::move(value));
  }

  static Json* PutMember(OpenValue& parent, Json value) {
    Members& members = parent.value->get_ref<Json::object_t&>();
    const std::size_t hash = std::hash<std::string_view>{}(parent.key);
    if (Json* earlier = Find(parent, members, hash)) {
      *earlier = std::move(value);
      return earlier;
    }
    members.emplace_back(std::move(parent.key), std::move(value));
    if (!parent.positions.empty()) {
      parent.positions.emplace(hash, members.size() - 1);
    } else if (members.size() > kIndexedFrom) {
      parent.positions.reserve(members.size() * 2);
      for (std::size_t at = 0; at < members.size(); ++at) {
        parent.positions.emplace(std::hash<std::string_view>{}(members[at].first), at);
      }
    }
    return &members.back().second;
  }

  // The value of the member with the parent's next key, if one came before.
  static Json* Find(OpenValue& parent, Members& members, std::size_t hash) {
    if (parent.positions.empty()) {
      for (auto& [key, value] : members) {
        if (key == parent.key) return &value;
      }
      return nullptr;
    }
    const auto [from, to] = parent.positions.equal_range(hash);
    for (auto at = from; at != to; ++at) {
      if (members[at->second].first == parent.key) return &members[at->second].second;
    }
    return nullptr;
  }

  Json _root;
  std::vector<OpenValue> _open;
};

}  // namespace

Json ParseOrderedJson(std::string_view text) {
  DocumentBuilder builder;
  Json::sax_parse(text.begin(), text.end(), &builder);
  return builder.Take();
}

}  // namespace engine
