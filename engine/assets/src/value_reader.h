#pragma once

// The strict value reader behind ContentReader. One reader walks one file in one of two modes:
// Scan checks everything that can be checked without making objects and collects the addresses
// the file needs; Build writes values into the objects being made. In Scan mode every target
// pointer is null.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content_json.h"
#include "engine/assets/asset_loader.h"
#include "engine/assets/content_document.h"
#include "engine/math/vec3.h"
#include "engine/reflect/field_info.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/value_type.h"

namespace engine {

class TypeRegistry;

namespace detail {

enum class ReadMode { Scan, Build };

// A ref to an object of the same file ({"$id": n}), set once every object of the file exists.
struct LocalRef {
  void* field;
  const ValueType* type;
  std::int64_t id;
  std::string component;  // empty: the object itself
  std::string path;
};

class ValueReader {
 public:
  ValueReader(const ContentDocument& document, const TypeRegistry& registry, ReadMode mode)
      : _document(document), _registry(registry), _mode(mode) {}

  bool scanning() const { return _mode == ReadMode::Scan; }
  const TypeRegistry& registry() const { return _registry; }
  const std::string& fileName() const { return _document.fileName(); }

  // Build mode: how "$asset" addresses resolve.
  void SetResolver(const AssetResolver* resolve) { _resolve = resolve; }
  // Object trees allow {"$id": n}; configuration assets and records do not.
  void AllowLocalRefs(bool allow) { _allowLocalRefs = allow; }

  [[noreturn]] void Fail(const std::string& path, const std::string& what) const;

  // Every key of `object` must be a field content may set on `type` or its bases. The read
  // record's after-deserialise hook runs in Build mode.
  void ReadFields(const Json& object, void* target, const TypeInfo& type, const std::string& path);
  void ReadValue(const Json& json, void* target, const ValueType& type, const std::string& path);

  // The field `name` of `type` or one of its bases that content may set; `target` is moved to
  // the part of the object that declares it. nullptr when there is none.
  static const FieldInfo* FindContentField(const TypeInfo& type, std::string_view name,
                                           void*& target);

  // Points a ref field at `object`, or, for a scene object, at its first component the field
  // takes. False when neither fits.
  bool AssignRef(void* field, const ValueType& type, Object& object) const;

  // Scan mode: the addresses to load, each once, in the order first met.
  void AddDependency(const std::string& address);
  const std::vector<std::string>& dependencies() const { return _dependencies; }
  // Every {"$asset": a} and {"$id": n} inside a value whose type is not known yet: the addresses
  // become dependencies, the ids are checked with the others.
  void CollectReferences(const Json& json, const std::string& path);
  // Scan mode: the ids "$id" refs name, with where they were met.
  std::vector<std::pair<std::int64_t, std::string>>& referencedIds() { return _referencedIds; }
  // Build mode: the "$id" refs waiting for their objects.
  std::vector<LocalRef>& localRefs() { return _localRefs; }

  // Checked scalars for the readers of object trees.
  std::string ReadString(const Json& json, const std::string& path) const;
  bool ReadBool(const Json& json, const std::string& path) const;
  std::int64_t ReadInteger(const Json& json, std::int64_t low, std::int64_t high,
                           const std::string& path) const;
  Vec3 ReadVec3(const Json& json, const std::string& path) const;
  const Json& RequireObject(const Json& json, const std::string& path) const;
  const Json& RequireArray(const Json& json, const std::string& path) const;

 private:
  float ReadFloat(const Json& json, const std::string& path) const;
  void ReadFloats(const Json& json, float* out, std::size_t count, const std::string& path) const;
  void ReadMath(const Json& json, void* target, FieldKind kind, const std::string& path) const;
  void ReadRef(const Json& json, void* target, const ValueType& type, const std::string& path);
  void ReadAssetReference(const Json& json, void* target, const TypeInfo& record,
                          const std::string& path);

  const ContentDocument& _document;
  const TypeRegistry& _registry;
  ReadMode _mode;
  const AssetResolver* _resolve = nullptr;
  bool _allowLocalRefs = false;
  std::vector<std::string> _dependencies;
  std::vector<std::pair<std::int64_t, std::string>> _referencedIds;
  std::vector<LocalRef> _localRefs;
};

// "a.b" or "b" when `path` is empty.
std::string Child(const std::string& path, std::string_view key);
std::string Index(const std::string& path, std::size_t index);

}  // namespace detail
}  // namespace engine
