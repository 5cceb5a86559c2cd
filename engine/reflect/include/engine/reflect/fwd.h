#pragma once

// Declarations of this module's types, for headers that only name them.

namespace engine {

class TypeRegistry;
class TypeInfo;
struct FieldInfo;
struct StaticFieldInfo;
struct StaticMethodInfo;
template <class T>
class TypeBuilder;
class ReflectError;

}  // namespace engine
