#pragma once

// Declarations of this module's types, for headers that only name them.

namespace engine {

class Object;
class ObjectStore;
class SceneObject;
class Component;
class Behaviour;
class Transform;
class Scene;
class World;
class Time;
class EngineContext;
class ComponentType;
class Routine;
class RoutineHandle;
class ChildList;
template <class T>
class Ref;
class MissingReferenceError;
struct LayerMask;

}  // namespace engine
