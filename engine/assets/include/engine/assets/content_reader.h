#pragma once

// Content files read through the type registry. The reader is strict: a key that is not a field
// an editor can set (FieldFlags::Editor), a type the registry does not know, or a value of the
// wrong shape is a ContentError naming the file and the place ("Menu.scene.json:
// objects[0].components[1].fields: unknown field 'speeed'"), and nothing the read made stays.
//
// Values: numbers, booleans and strings as themselves; enums as integers; Vec2/Vec3/Vec4, Quat,
// Color and Rect as arrays of numbers ([x, y, w, h] for a Rect); Color32 as four integers 0-255;
// Bounds as {"center": [x, y, z], "extents": [x, y, z]}; records as objects; lists and fixed
// arrays as arrays. References: {"$asset": "address"} names an asset (an AssetReference keeps the
// address; a Ref field gets the loaded asset, a template standing for its first component of the
// wanted type), {"$id": n, "component"?: "Type.Name"} names an object of the same file or its
// component; null clears.
//
// Each read comes in two steps: the dependencies step checks the whole file without making
// anything and lists the addresses it needs loaded; the read step makes what the file describes,
// resolving those addresses.
//
// Configuration assets (*.asset.json):
//   {"type": "Game.MinigameConfig", "name"?: "LetterFind", "fields"?: {"randomLevel": true}}
//   The name defaults to the file's stem.
// Scenes (*.scene.json) and templates (*.prefab.json, exactly one root):
//   {"objects": [object...]}
//   object: {"id"?: 1, "name"?: "Root", "tag"?: "Untagged", "layer"?: 0, "active"?: true,
//            "transform"?: {"p"?: [x, y, z], "r"?: [x, y, z] (Euler degrees), "s"?: [x, y, z]},
//            "components"?: [{"type": "Engine.AudioSource", "enabled"?: true, "fields"?: {...}}],
//            "children"?: [object...]}
//   template instance: {"prefab": "address", "id"?, "name"?, "active"?, "transform"?,
//            "overrides"?: [{"path"?: "Group/Body", "component": "Type.Name", "field": "name",
//                            "value": ...}], "children"?: [object...]}
//   An object without a name is called "Object"; a template's root, after its file. The "$asset"
//   values of overrides are always loaded, as their field is known only once the template is.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/assets/content_document.h"

namespace engine {

class Object;
class SceneObject;
class Transform;
class TypeInfo;
class TypeRegistry;

class ContentReader {
 public:
  // A whole file as one record of `type` (a described struct): every key one of its fields.
  static void ReadRecord(const ContentDocument& document, void* record, const TypeInfo& type);

  static std::vector<std::string> ConfigAssetDependencies(const ContentDocument& document,
                                                          const TypeRegistry& registry);
  static std::unique_ptr<Object> ReadConfigAsset(const ContentDocument& document,
                                                 const TypeRegistry& registry,
                                                 const AssetResolver& resolve);

  // `singleRoot` for templates. The objects are made under `parent`, which must not be active
  // in the hierarchy (World::templateStorage), so that nothing wakes while they are made; the
  // roots come back in file order.
  static std::vector<std::string> ObjectTreeDependencies(const ContentDocument& document,
                                                         const TypeRegistry& registry,
                                                         bool singleRoot);
  static std::vector<SceneObject*> ReadObjectTree(const ContentDocument& document,
                                                  const TypeRegistry& registry,
                                                  const AssetResolver& resolve, Transform& parent,
                                                  bool singleRoot);
};

}  // namespace engine
