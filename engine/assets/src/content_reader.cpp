/*
 * Turns parsed content documents into a filled record, a configuration asset or a tree of scene
 * objects. Assets and trees are read in two modes by shared code: a scan makes nothing, checks
 * what it can and returns the addresses the file depends on, while a build makes the objects and
 * gets its dependencies through a resolver. During a scan the object pointers are null, so a step
 * reads and checks its value first and touches the object only if there is one. References between
 * objects of one tree wait until the whole tree exists. A tree build that fails destroys its
 * roots.
 */
#include "engine/assets/content_reader.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "content_json.h"
#include "engine/assets/content_error.h"
#include "engine/assets/content_limits.h"
#include "engine/core/behaviour.h"
#include "engine/core/destroy.h"
#include "engine/core/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/quat.h"
#include "engine/reflect/type_registry.h"
#include "value_reader.h"

namespace engine {

using detail::Child;
using detail::Index;
using detail::Json;
using detail::ReadMode;
using detail::ValueReader;

namespace {

constexpr std::int64_t kIdMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kIdMax = std::numeric_limits<std::int64_t>::max();

// The first component of `object` whose registered type is `type` or derives from it.
Component* FindComponent(const SceneObject& object, const TypeRegistry& registry,
                         const TypeInfo& type, void** part = nullptr) {
  for (const auto& owned : object.components()) {
    Component& component = *owned;
    const TypeInfo* info = registry.Find(std::type_index(typeid(component)));
    // A component whose own class is not registered is passed over, even if a base of it is
    // registered.
    if (info == nullptr || !info->IsA(type)) continue;
    if (part != nullptr) {
      // A base part may lie at another address than the whole object, so the pointer is converted
      // one base at a time. IsA has just held, so the walk up the bases reaches `type`, and
      // `*part` then fits the fields of `type` rather than those of the component's own class.
      void* typed = info->FromObject(component);
      for (const TypeInfo* walk = info; walk != &type; walk = walk->base()) {
        typed = walk->ToBase(typed);
      }
      *part = typed;
    }
    return &component;
  }
  return nullptr;
}

// Gives the size of a template, so that ReadInstance can charge it to the file's limit before
// copying it.
std::size_t CountObjects(const SceneObject& root) {
  std::size_t count = 0;
  root.VisitSubtree(true, [&count](SceneObject&) {
    ++count;
    return true;
  });
  return count;
}

// Reads one scene or template file: Scan checks it and lists its dependencies, Build makes it.
class ObjectTreeReader {
 public:
  ObjectTreeReader(const ContentDocument& document, const TypeRegistry& registry, ReadMode mode,
                   bool singleRoot)
      : _document(document), _values(document, registry, mode), _singleRoot(singleRoot) {
    // The objects of a tree can carry ids for a local reference to name. The readers of records
    // and configuration assets have no such ids and do not turn this on.
    _values.AllowLocalRefs(true);
  }

  // With no parent and no list of roots, ReadObject makes nothing, but it still enters every id
  // into `_ids` with a null object. The references are compared with the ids after the whole walk,
  // so an object may refer to one that comes later in the file.
  std::vector<std::string> Scan() {
    ReadRoots(nullptr, nullptr);
    for (const auto& [id, path] : _values.referencedIds()) {
      if (!_ids.contains(id))
        _values.Fail(path, "no object of this file has id " + std::to_string(id));
    }
    return _values.dependencies();
  }

  // References are resolved in a second step because their targets may be made after the objects
  // that hold them. The resolver is kept by address and must stay alive for the whole call. The
  // `try` covers both steps, so a reference that cannot be resolved also takes the finished roots
  // down.
  std::vector<SceneObject*> Build(const AssetResolver& resolve, Transform& parent) {
    _resolve = &resolve;
    _values.SetResolver(&resolve);
    std::vector<SceneObject*> roots;
    try {
      ReadRoots(&parent, &roots);
      ResolveLocalRefs();
    } catch (...) {
      for (SceneObject* root : roots) DestroyNow(root);  // nothing half-made stays
      throw;
    }
    return roots;
  }

 private:
  bool building() const { return !_values.scanning(); }

  void ReadRoots(Transform* parent, std::vector<SceneObject*>* roots) {
    const Json& top = _values.RequireObject(_document.json().value, "");
    for (const auto& [key, value] : top.items()) {
      if (key != "objects") _values.Fail("", "unknown key '" + key + "'");
    }
    const auto objects = top.find("objects");
    if (objects == top.end()) _values.Fail("", "no \"objects\"");
    const Json& list = _values.RequireArray(*objects, "objects");
    if (_singleRoot && list.size() != 1) {
      _values.Fail("objects",
                   "a template holds exactly one root object, not " + std::to_string(list.size()));
    }
    // Must be set before the loop, since ReadObject adds each root through it. It stays null in a
    // scan, where no object is made and so nothing is added.
    _roots = roots;
    for (std::size_t i = 0; i < list.size(); ++i) {
      // `_singleRoot` goes in as `isTemplateRoot`, which makes the file's stem the default name of
      // a template's root. The roots of a scene default to "Object".
      ReadObject(list[i], parent, Index("objects", i), _singleRoot, true);
    }
  }

  // Returns the object made (Build) or nullptr (Scan).
  SceneObject* ReadObject(const Json& entry, Transform* parent, const std::string& path,
                          bool isTemplateRoot, bool isRoot) {
    _values.RequireObject(entry, path);
    // Counts entries of the JSON in both modes, so a scan already refuses a file with too many.
    // What a template adds is not known in a scan; CountMade limits that in a build.
    if (++_entries > content_limits::kMaxObjectsPerFile) TooMany(path);
    // The presence of "prefab" alone decides which keys are allowed. An instance cannot give
    // "tag", "layer" or "components", so those steps below do nothing for it, and a plain object
    // cannot give "overrides".
    const bool instance = entry.contains("prefab");
    for (const auto& [key, value] : entry.items()) {
      static const std::set<std::string, std::less<>> kObjectKeys{
          "id", "name", "tag", "layer", "active", "transform", "components", "children"};
      static const std::set<std::string, std::less<>> kInstanceKeys{
          "prefab", "id", "name", "active", "transform", "overrides", "children"};
      if (!(instance ? kInstanceKeys : kObjectKeys).contains(key)) {
        _values.Fail(path, "unknown key '" + key + "'" +
                               (instance ? std::string(" of a template instance") : ""));
      }
    }

    std::string name = isTemplateRoot ? _document.stem() : "Object";
    if (const auto found = entry.find("name"); found != entry.end()) {
      name = _values.ReadString(*found, Child(path, "name"));
    }
    SceneObject* made = nullptr;
    if (instance) {
      made = ReadInstance(entry, parent, path);
      // The default name is not used for an instance: without a "name" in the entry the copy is
      // left as Instantiate named it.
      if (made != nullptr && entry.contains("name")) made->SetName(name);
    } else if (building()) {
      made = &SceneObject::Create(name, *parent);
    }
    // Roots are known from the moment they exist, so a failure further on destroys them.
    if (made != nullptr && isRoot) _roots->push_back(made);
    // An instance is not counted here because ReadInstance has already counted its whole template,
    // root included.
    if (made != nullptr && !instance) CountMade(1, path);

    if (const auto found = entry.find("id"); found != entry.end()) {
      const std::int64_t id = _values.ReadInteger(*found, kIdMin, kIdMax, Child(path, "id"));
      // In a scan `made` is null, but the id is stored all the same: that is how duplicates are
      // found and how Scan knows which ids exist. Ids share one map for the file, so two objects
      // under different roots cannot have the same one.
      if (!_ids.emplace(id, made).second) {
        _values.Fail(Child(path, "id"), "id " + std::to_string(id) + " is used twice");
      }
    }
    if (const auto found = entry.find("tag"); found != entry.end()) {
      std::string tag = _values.ReadString(*found, Child(path, "tag"));
      if (made != nullptr) made->SetTag(std::move(tag));
    }
    if (const auto found = entry.find("layer"); found != entry.end()) {
      const auto layer = _values.ReadInteger(*found, 0, 31, Child(path, "layer"));
      if (made != nullptr) made->SetLayer(static_cast<int>(layer));
    }
    if (const auto found = entry.find("active"); found != entry.end()) {
      const bool active = _values.ReadBool(*found, Child(path, "active"));
      if (made != nullptr) made->SetActive(active);  // under a sleeping parent: no callbacks
    }
    if (const auto found = entry.find("transform"); found != entry.end()) {
      ReadTransform(*found, made, Child(path, "transform"));
    }
    if (const auto found = entry.find("components"); found != entry.end()) {
      const Json& components = _values.RequireArray(*found, Child(path, "components"));
      for (std::size_t i = 0; i < components.size(); ++i) {
        ReadComponent(components[i], made, Index(Child(path, "components"), i));
      }
    }
    if (instance) {
      // Overrides come before this entry's "children" are made, so an override's path cannot reach
      // an object that the instance adds to the template.
      if (const auto found = entry.find("overrides"); found != entry.end()) {
        ReadOverrides(*found, made, entry.at("prefab"), Child(path, "overrides"));
      }
    }
    if (const auto found = entry.find("children"); found != entry.end()) {
      const Json& children = _values.RequireArray(*found, Child(path, "children"));
      for (std::size_t i = 0; i < children.size(); ++i) {
        // The recursion goes no deeper than the JSON nests, which CheckContentText limits before
        // the text is parsed. Children of an instance are added under the copy's root.
        ReadObject(children[i], made != nullptr ? &made->transform() : nullptr,
                   Index(Child(path, "children"), i), false, false);
      }
    }
    return made;
  }

  // A scan only notes the address, so a missing asset or one of the wrong type shows up in the
  // build. The build asks for the same string the scan listed, which matters because ContentLoad's
  // resolver compares addresses exactly.
  SceneObject* ReadInstance(const Json& entry, Transform* parent, const std::string& path) {
    const std::string address = _values.ReadString(entry.at("prefab"), Child(path, "prefab"));
    if (!building()) {
      _values.AddDependency(address);
      return nullptr;
    }
    Object* asset = (*_resolve)(address);
    if (asset == nullptr) _values.Fail(path, "No asset at address '" + address + "'");
    auto* original = dynamic_cast<SceneObject*>(asset);
    if (original == nullptr) {
      _values.Fail(path, "the asset at '" + address + "' is a " + std::string(asset->typeName()) +
                             ", not a template");
    }
    // Counting comes before copying, so a copy that would pass the limit is not made. A template
    // of 200 objects used three times adds 600 to `_made` but only 3 to `_entries`.
    CountMade(CountObjects(*original), path);
    return &Instantiate(*original, parent);  // under a sleeping parent: nothing wakes
  }

  // A key that is left out changes nothing, so an instance keeps that part of its template's
  // transform. Values are read before the null test, which lets a scan refuse a malformed vector.
  void ReadTransform(const Json& json, SceneObject* made, const std::string& path) {
    _values.RequireObject(json, path);
    for (const auto& [key, value] : json.items()) {
      const std::string at = Child(path, key);
      if (key != "p" && key != "r" && key != "s") _values.Fail(path, "unknown key '" + key + "'");
      const Vec3 v = _values.ReadVec3(value, at);
      if (made == nullptr) continue;
      Transform& transform = made->transform();
      if (key == "p") {
        transform.SetLocalPosition(v);
      } else if (key == "r") {
        // "r" holds three Euler angles, not the four numbers of a quaternion.
        transform.SetLocalRotation(Quat::Euler(v));
      } else {
        transform.SetLocalScale(v);
      }
    }
  }

  // The type is looked up before the other keys are walked, so "type" may stand anywhere in the
  // entry. "enabled" and "fields" are only collected in the loop and applied afterwards, in a
  // fixed order that does not depend on the file.
  void ReadComponent(const Json& json, SceneObject* made, const std::string& path) {
    _values.RequireObject(json, path);
    const TypeInfo* type = nullptr;
    const auto typeName = json.find("type");
    if (typeName == json.end()) _values.Fail(path, "a component needs a \"type\"");
    const std::string name = _values.ReadString(*typeName, Child(path, "type"));
    type = _values.registry().Find(name);
    if (type == nullptr) _values.Fail(Child(path, "type"), "unknown type '" + name + "'");
    if (!type->canAddComponent()) {
      _values.Fail(Child(path, "type"), "'" + name + "' is not a component content can add");
    }
    // Being optional, it tells a missing "enabled" from `false`; when it is missing, the
    // component's own state is left alone.
    std::optional<bool> enabled;
    const Json* fields = nullptr;
    for (const auto& [key, value] : json.items()) {
      if (key == "type") continue;
      if (key == "enabled") {
        enabled = _values.ReadBool(value, Child(path, "enabled"));
      } else if (key == "fields") {
        fields = &value;
      } else {
        _values.Fail(path, "unknown key '" + key + "' of a component");
      }
    }
    void* target = nullptr;
    if (made != nullptr) {
      Component& component = type->AddComponentTo(*made);
      if (enabled) {
        auto* behaviour = dynamic_cast<Behaviour*>(&component);
        // Only a Behaviour can be switched off. This needs the component itself, so it is checked
        // in a build and not in a scan; even `true` is refused for other components.
        if (behaviour == nullptr)
          _values.Fail(Child(path, "enabled"), name + " cannot be disabled");
        behaviour->SetEnabled(*enabled);
      }
      target = type->FromObject(component);
    }
    // `target` is null in a scan; the fields are still read against the type, which is how their
    // dependencies are found.
    if (fields != nullptr) _values.ReadFields(*fields, target, *type, Child(path, "fields"));
  }

  // Each override sets one field of one component in the copy, not in the template. `made` is null
  // in a scan, but the loop moves on to the next entry before using it.
  void ReadOverrides(const Json& json, SceneObject* made, const Json& prefab,
                     const std::string& path) {
    const Json& list = _values.RequireArray(json, path);
    std::set<std::tuple<std::string, std::string, std::string>> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string at = Index(path, i);
      const Json& entry = _values.RequireObject(list[i], at);
      std::string objectPath;
      std::string component;
      std::string field;
      const Json* value = nullptr;
      for (const auto& [key, item] : entry.items()) {
        if (key == "path") {
          objectPath = _values.ReadString(item, Child(at, key));
        } else if (key == "component") {
          component = _values.ReadString(item, Child(at, key));
        } else if (key == "field") {
          field = _values.ReadString(item, Child(at, key));
        } else if (key == "value") {
          value = &item;
        } else {
          _values.Fail(at, "unknown key '" + key + "' of an override");
        }
      }
      // "path" may be left out, and an empty one means the root of the instance. A JSON null
      // counts as a given value here, since `value` then points at it.
      if (component.empty() || field.empty() || value == nullptr) {
        _values.Fail(at, "an override needs \"component\", \"field\" and \"value\"");
      }
      const TypeInfo* type = _values.registry().Find(component);
      if (type == nullptr) _values.Fail(Child(at, "component"), "unknown type '" + component + "'");
      if (!seen.emplace(objectPath, component, field).second) {
        _values.Fail(at, "'" + component + "." + field + "' is overridden twice");
      }
      // The template is not loaded during a scan, so the object and the field cannot be looked up.
      // Only the references inside the value are gathered; the value itself is checked against the
      // field's type in the build.
      if (!building()) {
        _values.CollectReferences(*value, Child(at, "value"));
        continue;
      }
      // ReadInstance has already read this as a string, so the conversion cannot fail here.
      const std::string address = prefab.get<std::string>();
      Transform* object =
          objectPath.empty() ? &made->transform() : made->transform().Find(objectPath);
      if (object == nullptr) {
        _values.Fail(Child(at, "path"),
                     "template '" + address + "' has no object '" + objectPath + "'");
      }
      void* part = nullptr;
      // "component" may name a base type: the first component that derives from it is taken, and
      // `part` then points at its base part, which the field lookup and AfterDeserialize below
      // work on.
      if (FindComponent(object->sceneObject(), _values.registry(), *type, &part) == nullptr) {
        _values.Fail(Child(at, "component"), "'" + object->sceneObject().name() +
                                                 "' of template '" + address + "' has no " +
                                                 component);
      }
      const FieldInfo* info = ValueReader::FindContentField(*type, field, part);
      if (info == nullptr)
        _values.Fail(Child(at, "field"), "unknown field '" + field + "' of " + component);
      _values.ReadValue(*value, info->address(part), *info->type, Child(at, "value"));
      // Runs once for each override, so two overrides on the same component call it twice, the
      // first time before the second value is in place.
      type->AfterDeserialize(part);
    }
  }

  // Runs once the whole tree is made, so `_ids` is complete. A reference that names a component
  // ends at the first matching component of the object; without one it ends at the object itself.
  void ResolveLocalRefs() {
    for (const detail::LocalRef& ref : _values.localRefs()) {
      const auto found = _ids.find(ref.id);
      if (found == _ids.end() || found->second == nullptr) {
        _values.Fail(ref.path, "no object of this file has id " + std::to_string(ref.id));
      }
      SceneObject* object = found->second;
      Object* target = object;
      if (!ref.component.empty()) {
        const TypeInfo& type = *_values.registry().Find(ref.component);
        target = FindComponent(*object, _values.registry(), type);
        if (target == nullptr) {
          _values.Fail(ref.path, "object " + std::to_string(ref.id) + " ('" + object->name() +
                                     "') has no " + ref.component);
        }
      }
      // AssignRef returns false when the target is not of a type the field can hold, for example
      // when the field wants a component and the reference names only the object.
      if (!_values.AssignRef(ref.field, *ref.type, *target)) {
        _values.Fail(ref.path, "object " + std::to_string(ref.id) + " ('" + object->name() +
                                   "') is no " + ref.type->refTargetName());
      }
    }
  }

  // The sum runs over the whole file, plain objects and template copies together. A total equal to
  // the limit still passes.
  void CountMade(std::size_t count, const std::string& path) {
    _made += count;
    if (_made > content_limits::kMaxObjectsPerFile) TooMany(path);
  }

  [[noreturn]] void TooMany(const std::string& path) const {
    _values.Fail(path, "more than " + std::to_string(content_limits::kMaxObjectsPerFile) +
                           " objects in one file");
  }

  const ContentDocument& _document;
  ValueReader _values;
  bool _singleRoot;
  // Null in a scan; Build sets it before ReadInstance needs it.
  const AssetResolver* _resolve = nullptr;
  // Ids of this file and their objects; the objects are null in a scan.
  std::map<std::int64_t, SceneObject*> _ids;
  // Points at a local of Build, so it is good only while Build runs.
  std::vector<SceneObject*>* _roots = nullptr;
  std::size_t _entries = 0;
  std::size_t _made = 0;
};

// Reads a configuration asset's outer keys, calling `fields` with the "fields" object, if any.
const TypeInfo& ConfigType(const ContentDocument& document, ValueReader& values,
                           const Json*& fields, std::string& name) {
  // `fields` ends up pointing into the document's JSON, or null if there is no such key, so the
  // document must outlive its use. The fields are not read here because "type" may come after them
  // in the file.
  const Json& top = values.RequireObject(document.json().value, "");
  const TypeInfo* type = nullptr;
  name = document.stem();
  fields = nullptr;
  for (const auto& [key, value] : top.items()) {
    if (key == "type") {
      const std::string typeName = values.ReadString(value, "type");
      type = values.registry().Find(typeName);
      if (type == nullptr) values.Fail("type", "unknown type '" + typeName + "'");
      // Components are objects too, so they are ruled out by name: they belong on a scene object
      // and cannot be assets of their own.
      if (!type->isObject() || !type->canCreate() || type->canAddComponent()) {
        values.Fail("type", "'" + typeName + "' is not a configuration asset type");
      }
    } else if (key == "name") {
      name = values.ReadString(value, "name");
    } else if (key == "fields") {
      fields = &value;
    } else {
      values.Fail("", "unknown key '" + key + "'");
    }
  }
  if (type == nullptr) values.Fail("", "a configuration asset needs a \"type\"");
  return *type;
}

}  // namespace

void ContentReader::ReadRecord(const ContentDocument& document, void* record,
                               const TypeInfo& type) {
  const TypeRegistry none;  // a record names no types
  ValueReader values(document, none, ReadMode::Build);
  // The document's top level is itself the set of fields, with no "type" or "fields" around it.
  // The caller owns the record, and no resolver is set.
  values.ReadFields(document.json().value, record, type, "");
}

std::vector<std::string> ContentReader::ConfigAssetDependencies(const ContentDocument& document,
                                                                const TypeRegistry& registry) {
  ValueReader values(document, registry, ReadMode::Scan);
  const Json* fields = nullptr;
  std::string name;
  const TypeInfo& type = ConfigType(document, values, fields, name);
  // The null target makes this a check and a search for dependencies, with no asset created.
  if (fields != nullptr) values.ReadFields(*fields, nullptr, type, "fields");
  return values.dependencies();
}

std::unique_ptr<Object> ContentReader::ReadConfigAsset(const ContentDocument& document,
                                                       const TypeRegistry& registry,
                                                       const AssetResolver& resolve) {
  ValueReader values(document, registry, ReadMode::Build);
  values.SetResolver(&resolve);
  const Json* fields = nullptr;
  std::string name;
  const TypeInfo& type = ConfigType(document, values, fields, name);
  std::unique_ptr<Object> asset = type.CreateObject();  // freed if a field fails
  void* target = type.FromObject(*asset);
  if (fields != nullptr) {
    values.ReadFields(*fields, target, type, "fields");
  } else {
    // Without "fields" nothing is read into the asset, but its type still gets the call that
    // follows loading.
    type.AfterDeserialize(target);
  }
  asset->SetName(std::move(name));
  return asset;
}

std::vector<std::string> ContentReader::ObjectTreeDependencies(const ContentDocument& document,
                                                               const TypeRegistry& registry,
                                                               bool singleRoot) {
  return ObjectTreeReader(document, registry, ReadMode::Scan, singleRoot).Scan();
}

std::vector<SceneObject*> ContentReader::ReadObjectTree(const ContentDocument& document,
                                                        const TypeRegistry& registry,
                                                        const AssetResolver& resolve,
                                                        Transform& parent, bool singleRoot) {
  // An inactive parent keeps the new objects asleep, so no callback runs on a tree whose fields
  // and references are still being filled in. The roots are returned still under this parent. An
  // active parent is the caller's mistake rather than the content's, hence no ContentError.
  if (parent.sceneObject().activeInHierarchy()) {
    throw std::logic_error("content objects are made under a parent that is not active");
  }
  return ObjectTreeReader(document, registry, ReadMode::Build, singleRoot).Build(resolve, parent);
}

}  // namespace engine
