/*
 * Turns a type's static Describe function into a TypeInfo that works on objects through void*. The
 * first TypeInfoOf<T>() call runs BuildTypeInfo, which hands T::Describe a TypeBuilder over an
 * empty TypeInfo; the builder's calls check types at compile time and store names with callables
 * that cast void* back to T*. Whoever uses those callables must therefore pass a pointer to a T,
 * not to one of its bases. Field and element types become constant ValueType descriptors through
 * MakeValueType, which refer to nested descriptions by function address, so that a type may
 * contain itself through a vector.
 */
#pragma once

#include <any>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_name.h"
#include "engine/reflect/inject_method.h"
#include "engine/reflect/math_kinds.h"
#include "engine/reflect/message.h"
#include "engine/reflect/reflect_error.h"
#include "engine/reflect/static_member_info.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/value_type.h"

namespace engine {

// A type that describes itself: `static void Describe(TypeBuilder<T>& b)`.
template <class T>
concept Describable = requires(TypeBuilder<T>& builder) {
  // A Describe inherited from a base usually does not count: it takes TypeBuilder<Base>&, and
  // TypeBuilder<T>& does not convert to that. A derived type needs its own Describe.
  T::Describe(builder);
};

namespace detail {

template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

// Left undefined for other types, so asking for the traits of something that is not a fixed array
// fails to compile.
template <class T>
struct ArrayTraits;
template <class T, std::size_t N>
struct ArrayTraits<std::array<T, N>> {
  using Element = T;
  static constexpr std::size_t kCount = N;
};
template <class T, std::size_t N>
struct ArrayTraits<T[N]> {
  using Element = T;
  static constexpr std::size_t kCount = N;
};

template <class T>
constexpr bool kIsFixedArray = IsStdArray<T>::value || std::is_bounded_array_v<T>;

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
  using Target = T;
};

// What an inject method's parameter P asks for: the type it is resolved by and the form.
template <class P>
InjectParameter InjectParameterOf() {
  using Plain = std::remove_cvref_t<P>;
  // The tests run on the type without reference and const, so `const Ref<T>&` is still a Ref.
  // Const is dropped from the target too: `const T*` and `T*` resolve by the same type.
  if constexpr (std::is_pointer_v<Plain>) {
    using Target = std::remove_cv_t<std::remove_pointer_t<Plain>>;
    return {std::type_index(typeid(Target)), InjectForm::Pointer, &TypeNameOf<Target>};
  } else if constexpr (IsRef<Plain>::value) {
    using Target = std::remove_cv_t<typename IsRef<Plain>::Target>;
    return {std::type_index(typeid(Target)), InjectForm::Ref, &TypeNameOf<Target>};
  } else if constexpr (IsSharedPtr<Plain>::value) {
    using Target = std::remove_cv_t<typename IsSharedPtr<Plain>::Target>;
    return {std::type_index(typeid(Target)), InjectForm::Shared, &TypeNameOf<Target>};
  } else {
    // What is left must be a plain reference; a collaborator taken by value stops here instead of
    // being copied silently.
    static_assert(std::is_lvalue_reference_v<P>,
                  "an inject parameter is T*, T&, Ref<T> or std::shared_ptr<T>");
    return {std::type_index(typeid(Plain)), InjectForm::Reference, &TypeNameOf<Plain>};
  }
}

// The argument for parameter P from a resolved collaborator.
template <class P>
decltype(auto) InjectValue(const InjectArgument& argument) {
  using Plain = std::remove_cvref_t<P>;
  // decltype(auto) matters for the last branch: it returns a Plain& to the collaborator itself,
  // while the other branches return a new pointer or handle by value.
  if constexpr (std::is_pointer_v<Plain>) {
    // A cast from void* adjusts no address, so the pointer must be to exactly the type
    // InjectParameterOf recorded, not to a derived object.
    return static_cast<Plain>(argument.pointer);
  } else if constexpr (IsRef<Plain>::value) {
    using Target = typename IsRef<Plain>::Target;
    return Plain(static_cast<Target*>(argument.pointer));
  } else if constexpr (IsSharedPtr<Plain>::value) {
    using Target = typename IsSharedPtr<Plain>::Target;
    // The aliasing constructor shares the owner's count but points at the collaborator. With an
    // empty owner the result still points there, yet keeps nothing alive.
    return Plain(argument.owner, static_cast<Target*>(argument.pointer));
  } else {
    // A reference cannot stand for a missing collaborator, so the pointer must not be null in this
    // form.
    return *static_cast<Plain*>(argument.pointer);
  }
}

// Declared early because kValueTypeOf below needs the name; the body comes last, once TypeInfoOf
// is defined.
template <class T>
constexpr ValueType MakeValueType();

}  // namespace detail

// Whether values of T can be reflected fields.
template <class T>
constexpr bool kReflectable =
    std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t> ||
    std::is_same_v<T, std::uint32_t> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
    std::is_same_v<T, std::string> || std::is_enum_v<T> || detail::kIsMathKind<T> ||
    Describable<T> || detail::IsStdVector<T>::value || detail::kIsFixedArray<T> ||
    detail::IsRef<T>::value;

// The value descriptor of T, a compile-time constant.
template <class T>
inline constexpr ValueType kValueTypeOf = detail::MakeValueType<T>();

// The function form of the constant. Descriptors store its address for their elements, which
// avoids needing the element's descriptor while their own is still being computed.
template <class T>
const ValueType& ValueTypeOf() {
  return kValueTypeOf<T>;
}

// Collects the description of T inside T::Describe:
//   static void Describe(TypeBuilder<Foo>& b) {
//     b.field("_speed", &Foo::_speed).message("AnimationEvent", &Foo::AnimationEvent);
//   }
// and of its static members:
//     b.staticField("instances", &Foo::instances).staticMethod("Clamp", &Foo::Clamp);
template <class T>
class TypeBuilder {
 public:
  // Starts the description: the name from T::kTypeName when T has one, and a factory when T
  // is default-constructible.
  explicit TypeBuilder(TypeInfo& info) : _info(info) {
    // The lookup also finds a kTypeName inherited from a base, so a derived type without its own
    // starts under the base's name until name() replaces it.
    if constexpr (requires { std::string_view(T::kTypeName); }) {
      _info._name = std::string(std::string_view(T::kTypeName));
    }
    // A type that is abstract or has no default constructor gets neither function. _destroy
    // deletes through T*, so it must receive the pointer as _create returned it.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      _info._create = []() -> void* { return new T(); };
      _info._destroy = [](void* object) { delete static_cast<T*>(object); };
    }
    // The casts go through T because the Object part may lie at another address than the T. From
    // Object the cast is a checked one and gives null when the object is not a T.
    if constexpr (std::is_base_of_v<Object, T>) {
      _info._toObject = [](void* object) -> Object* { return static_cast<T*>(object); };
      _info._fromObject = [](Object& object) -> void* { return dynamic_cast<T*>(&object); };
    }
    // Transform and types derived from it are left out, so their descriptions offer no way to add
    // them to a scene object.
    if constexpr (std::is_base_of_v<Component, T> && !std::is_base_of_v<Transform, T> &&
                  std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      _info._addComponent = [](SceneObject& owner) -> Component& {
        return owner.AddComponent<T>();
      };
    }
  }

  // The full type name the registry files the type under ("Zarn.Audio.AudioConfig"). Types
  // with a `static constexpr std::string_view kTypeName` get it without this call.
  TypeBuilder& name(std::string fullName) {
    _info._name = std::move(fullName);
    return *this;
  }

  // The described base whose fields come first and whose handlers and hooks are inherited.
  template <class Base>
  requires Describable<Base> && std::derived_from<T, Base> &&
      (!std::is_same_v<T, Base>)TypeBuilder& base() {
    // Only the function's address is kept; the base's own description is not built by this call.
    _info._base = &TypeInfoOf<Base>;
    // A void* has lost its type, so it is first cast to what it really points at and then
    // converted, which shifts the address when Base is not at the start of T.
    _info._toBase = [](void* object) -> void* {
      return static_cast<Base*>(static_cast<T*>(object));
    };
    // This cast is unchecked: the Base passed in must be part of a T.
    _info._fromBase = [](void* object) -> void* {
      return static_cast<T*>(static_cast<Base*>(object));
    };
    return *this;
  }

  // A field, in declaration order. The member may be declared in a base class of T.
  template <class Field, class Owner>
  requires std::derived_from<T, Owner> TypeBuilder& field(std::string fieldName,
                                                          Field Owner::*member,
                                                          FieldFlags flags = FieldFlags::Default) {
    // Elements are reached by address through ValueType::at, and std::vector<bool> packs its
    // values into bits that have none.
    static_assert(!std::is_same_v<Field, std::vector<bool>>,
                  "std::vector<bool> has no addressable elements; use std::vector<char>");
    static_assert(
        kReflectable<Field>,
        "unsupported field type: use bool, int32, int64, uint32, float, double, std::string, "
        "an enum, a math value, a described struct, std::vector or a fixed array");
    // Checked before anything is stored, so a refused field leaves the description as it was.
    if (_info.FindField(fieldName) != nullptr) {
      throw ReflectError("field " + fieldName + " is described twice");
    }
    FieldInfo fieldInfo;
    fieldInfo.name = std::move(fieldName);
    fieldInfo.flags = flags;
    // The descriptor is a constant with static lifetime, so the plain pointer stays valid for the
    // run.
    fieldInfo.type = &kValueTypeOf<Field>;
    // The object is cast to T even when the member belongs to a base; the member access then finds
    // the base part. Describe forms the member pointer itself, which is how private fields can be
    // described.
    fieldInfo.address = [member](void* object) -> void* {
      return &(static_cast<T*>(object)->*member);
    };
    _info._fields.push_back(std::move(fieldInfo));
    return *this;
  }

  // A named message handler: void M(), or void M(text | int | float).
  template <class Owner>
  requires std::derived_from<T, Owner> TypeBuilder& message(std::string messageName,
                                                            void (Owner::*method)()) {
    return addMessage(
        std::move(messageName), MessageParameter::None,
        [method](void* object, const MessageArgument&) { (static_cast<T*>(object)->*method)(); });
  }
  // Chosen for handlers with one parameter. Reference and const are stripped first, so
  // std::string, const std::string& and std::string_view all become String.
  template <class Owner, class Parameter>
  requires std::derived_from<T, Owner> TypeBuilder& message(std::string messageName,
                                                            void (Owner::*method)(Parameter)) {
    using Plain = std::remove_cvref_t<Parameter>;
    if constexpr (std::is_same_v<Plain, std::string> || std::is_same_v<Plain, std::string_view>) {
      return addMessage(std::move(messageName), MessageParameter::String,
                        [method](void* object, const MessageArgument& argument) {
                          // Null for an empty argument and also for one of another kind: an
                          // integer sent to a text handler arrives as empty text, with no error
                          // raised here.
                          const std::string* text = std::get_if<std::string>(&argument);
                          // A named const string lets the conditional below yield a reference
                          // either way, so the text is not copied. A std::string_view handler may
                          // not keep its view after the call.
                          const std::string empty;
                          (static_cast<T*>(object)->*method)(text != nullptr ? *text : empty);
                        });
    } else if constexpr (std::is_same_v<Plain, int>) {
      return addMessage(std::move(messageName), MessageParameter::Int,
                        [method](void* object, const MessageArgument& argument) {
                          // No conversion takes place: a float 2.5 sent to an int handler arrives
                          // as 0, not 2.
                          const int* value = std::get_if<int>(&argument);
                          (static_cast<T*>(object)->*method)(value != nullptr ? *value : 0);
                        });
    } else {
      // Other number types, such as double or bool, are refused at compile time, since
      // MessageArgument has no alternative for them.
      static_assert(std::is_same_v<Plain, float>,
                    "a message handler takes nothing, a text, an int or a float");
      return addMessage(std::move(messageName), MessageParameter::Float,
                        [method](void* object, const MessageArgument& argument) {
                          // As with int, only the exact alternative counts: an int 3 arrives as
                          // 0.0f, not 3.0f.
                          const float* value = std::get_if<float>(&argument);
                          (static_cast<T*>(object)->*method)(value != nullptr ? *value : 0.0f);
                        });
    }
  }

  // A method the dependency-injection container calls with collaborators resolved by type, each
  // parameter T*, T&, Ref<T> or std::shared_ptr<T>:
  //   b.inject("InjectControllers", &MinigameManager::InjectControllers)
  template <class Owner, class... Params>
  requires std::derived_from<T, Owner> TypeBuilder& inject(std::string methodName,
                                                           void (Owner::*method)(Params...)) {
    // Inject methods are told apart by name alone, so two overloads cannot be described under one
    // name.
    for (const InjectMethod& existing : _info._injectMethods) {
      if (existing.name == methodName) {
        throw ReflectError("inject method " + methodName + " is described twice");
      }
    }
    InjectMethod injected;
    // The fold appends from left to right, so parameters[i] describes the argument that invoke
    // reads from arguments[i].
    injected.name = std::move(methodName);
    (injected.parameters.push_back(detail::InjectParameterOf<Params>()), ...);
    // The index sequence pairs parameters with arguments: for (A*, B&), arguments[0] becomes the
    // A* and arguments[1] the B&. The caller must supply one argument per parameter, as the length
    // is not checked here.
    injected.invoke = [method](void* object, std::span<const InjectArgument> arguments) {
      [&]<std::size_t... I>(std::index_sequence<I...>) {
        (static_cast<T*>(object)->*method)(detail::InjectValue<Params>(arguments[I])...);
      }
      (std::index_sequence_for<Params...>{});
    };
    _info._injectMethods.push_back(std::move(injected));
    return *this;
  }

  // A static variable of T, or the variable behind a static property. Its values are the field
  // types above; it is never serialised.
  template <class Field>
  TypeBuilder& staticField(std::string fieldName, Field* variable) {
    static_assert(!std::is_same_v<Field, std::vector<bool>>,
                  "std::vector<bool> has no addressable elements; use std::vector<char>");
    static_assert(kReflectable<Field> && !std::is_const_v<Field>,
                  "unsupported static field type: use a writable bool, int32, int64, float, "
                  "double, std::string, an enum, a math value, a described struct, std::vector "
                  "or a fixed array");
    // A static field may not take the name of an instance field described before it either.
    if (_info.FindStaticField(fieldName) != nullptr || _info.FindField(fieldName) != nullptr) {
      throw ReflectError("field " + fieldName + " is described twice");
    }
    StaticFieldInfo fieldInfo;
    fieldInfo.name = std::move(fieldName);
    fieldInfo.type = &kValueTypeOf<Field>;
    fieldInfo.cppType = std::type_index(typeid(Field));
    // The variable is referred to, not copied, so Get sees its present value and Set changes the
    // program's own variable.
    fieldInfo.address = variable;
    fieldInfo.read = [](const void* address) -> std::any {
      return *static_cast<const Field*>(address);
    };
    // The pointer form of any_cast returns null on a mismatch instead of throwing. The match is
    // exact: an int 3 offered to a float variable returns false and leaves it alone.
    fieldInfo.write = [](void* address, const std::any& value) -> bool {
      const Field* typed = std::any_cast<Field>(&value);
      if (typed == nullptr) return false;
      *static_cast<Field*>(address) = *typed;
      return true;
    };
    _info._staticFields.push_back(std::move(fieldInfo));
    return *this;
  }

  // A static function of T, callable by name with arguments held as std::any. Parameters are
  // taken by value or by const reference; functions of one name must differ in parameter types.
  template <class Result, class... Parameters>
  TypeBuilder& staticMethod(std::string methodName, Result (*function)(Parameters...)) {
    // Arguments are read out of const std::any values, so a parameter that could write to its
    // argument has nothing to bind to.
    static_assert(((!std::is_reference_v<Parameters> ||
                    std::is_const_v<std::remove_reference_t<Parameters>>)&&...),
                  "static methods take parameters by value or by const reference");
    static_assert(std::is_void_v<Result> || std::is_copy_constructible_v<Result>,
                  "a static method's result must be copyable (it is returned as std::any)");
    StaticMethodInfo method;
    method.name = std::move(methodName);
    // Reference and const are removed, so overloads taking std::string and const std::string&
    // count as the same and the second is refused below.
    method.parameters = {std::type_index(typeid(std::remove_cvref_t<Parameters>))...};
    method.result = std::type_index(typeid(std::remove_cvref_t<Result>));
    if (_info.FindStaticMethod(method.name, method.parameters) != nullptr) {
      throw ReflectError("static method " + method.name +
                         " is described twice with the same parameters");
    }
    method.invoke = [function](std::span<const std::any> arguments) -> std::any {
      return CallStatic(function, arguments, std::index_sequence_for<Parameters...>{});
    };
    _info._staticMethods.push_back(std::move(method));
    return *this;
  }

  // Hooks run around the JSON utility: before writing and after overwriting.
  template <class Owner>
  requires std::derived_from<T, Owner> TypeBuilder& onBeforeSerialize(void (Owner::*method)()) {
    // There is one slot per type: a second call replaces the hook set by the first. The same holds
    // for onAfterDeserialize.
    _info._beforeSerialize = [method](void* object) { (static_cast<T*>(object)->*method)(); };
    return *this;
  }
  template <class Owner>
  requires std::derived_from<T, Owner> TypeBuilder& onAfterDeserialize(void (Owner::*method)()) {
    _info._afterDeserialize = [method](void* object) { (static_cast<T*>(object)->*method)(); };
    return *this;
  }

 private:
  // Argument `index` as the parameter's value type; the call fails when it holds another type.
  template <class Parameter>
  static const std::remove_cvref_t<Parameter>& ArgumentAs(std::span<const std::any> arguments,
                                                          std::size_t index) {
    // No conversion is tried, so an int held for a float parameter fails. The reference returned
    // points into the caller's std::any and lasts only as long as that does.
    const auto* value = std::any_cast<std::remove_cvref_t<Parameter>>(&arguments[index]);
    if (value == nullptr) {
      throw ReflectError("argument " + std::to_string(index) +
                         " of a static method is not of its parameter's type");
    }
    return *value;
  }

  template <class Result, class... Parameters, std::size_t... I>
  static std::any CallStatic(Result (*function)(Parameters...), std::span<const std::any> arguments,
                             std::index_sequence<I...>) {
    // This has to come before the arguments are unpacked, because ArgumentAs indexes the span
    // without a bounds check.
    if (arguments.size() != sizeof...(Parameters)) {
      throw ReflectError("a static method was called with " + std::to_string(arguments.size()) +
                         " arguments instead of " + std::to_string(sizeof...(Parameters)));
    }
    if constexpr (std::is_void_v<Result>) {
      // C++ does not fix the order in which call arguments are evaluated, so with several wrong
      // ones any of them may be the one reported. The function itself has not run by then.
      function(ArgumentAs<Parameters>(arguments, I)...);
      return {};
    } else {
      // std::any holds values, so a result returned by reference is copied, in line with the
      // stripped type recorded in method.result.
      return std::any(function(ArgumentAs<Parameters>(arguments, I)...));
    }
  }

  template <class Invoke>
  TypeBuilder& addMessage(std::string messageName, MessageParameter parameter, Invoke invoke) {
    // All forms of message() end here, so M() and M(int) cannot share a name even though their
    // parameters differ.
    for (const MessageHandler& existing : _info._messages) {
      if (existing.name == messageName) {
        throw ReflectError("message " + messageName + " is described twice");
      }
    }
    _info._messages.push_back(MessageHandler{std::move(messageName), parameter, std::move(invoke)});
    return *this;
  }

  // Refers to the TypeInfo being filled, a local of BuildTypeInfo, so a builder must not be kept
  // after Describe returns.
  TypeInfo& _info;
};

namespace detail {

template <Describable T>
TypeInfo BuildTypeInfo() {
  TypeInfo info{std::type_index(typeid(T))};
  TypeBuilder<T> builder(info);
  T::Describe(builder);
  return info;
}

}  // namespace detail

// The description of T, built from T::Describe on first use and kept for the run (it is
// immutable type data, like typeid).
template <class T>
const TypeInfo& TypeInfoOf() {
  static_assert(Describable<T>, "TypeInfoOf needs a type with a static Describe(TypeBuilder<T>&)");
  // A local static is initialised once, even when threads race for it. If Describe throws, it
  // stays uninitialised and the next call tries again. Describe must not ask for its own type's
  // TypeInfoOf, as that would re-enter this initialisation.
  static const TypeInfo info = detail::BuildTypeInfo<T>();
  return info;
}

namespace detail {

template <class T>
constexpr ValueType MakeValueType() {
  // Each branch sets only what its kind needs; the rest keeps ValueType's defaults. The lambdas
  // capture nothing, so they become plain function pointers and the result can be a compile-time
  // constant.
  ValueType type;
  if constexpr (std::is_same_v<T, bool>) {
    type.kind = FieldKind::Bool;
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    type.kind = FieldKind::Int32;
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    type.kind = FieldKind::Int64;
  } else if constexpr (std::is_same_v<T, std::uint32_t>) {
    type.kind = FieldKind::UInt32;
    type.readInteger = [](const void* value) -> std::int64_t {
      return *static_cast<const std::uint32_t*>(value);
    };
    type.writeInteger = [](void* value, std::int64_t integer) -> bool {
      // The bounds are checked before narrowing: 4294967295 is stored, while -1 and 4294967296
      // return false and leave the value unchanged instead of wrapping round.
      if (integer < 0 || integer > std::numeric_limits<std::uint32_t>::max()) return false;
      *static_cast<std::uint32_t*>(value) = static_cast<std::uint32_t>(integer);
      return true;
    };
  } else if constexpr (std::is_same_v<T, float>) {
    type.kind = FieldKind::Float;
  } else if constexpr (std::is_same_v<T, double>) {
    type.kind = FieldKind::Double;
  } else if constexpr (std::is_same_v<T, std::string>) {
    type.kind = FieldKind::String;
  } else if constexpr (std::is_enum_v<T>) {
    using Underlying = std::underlying_type_t<T>;
    // readInteger returns std::int64_t, which cannot hold the upper half of an unsigned 64-bit
    // enum's values.
    static_assert(sizeof(Underlying) <= sizeof(std::int64_t) &&
                      !(std::is_unsigned_v<Underlying> && sizeof(Underlying) == 8),
                  "enums must fit in a signed 64-bit integer");
    type.kind = FieldKind::Enum;
    type.readInteger = [](const void* value) -> std::int64_t {
      return static_cast<std::int64_t>(static_cast<Underlying>(*static_cast<const T*>(value)));
    };
    type.writeInteger = [](void* value, std::int64_t integer) -> bool {
      // The limits are those of the underlying integer, not of the named enumerators: an enum over
      // std::uint8_t takes 200 even if no enumerator has it, but refuses 256 and -1.
      if (integer < static_cast<std::int64_t>(std::numeric_limits<Underlying>::min()) ||
          integer > static_cast<std::int64_t>(std::numeric_limits<Underlying>::max())) {
        return false;
      }
      *static_cast<T*>(value) = static_cast<T>(static_cast<Underlying>(integer));
      return true;
    };
  } else if constexpr (kIsMathKind<T>) {
    // Tested before Describable, so a math type keeps its own kind even if it also describes
    // itself.
    type.kind = MathKind<T>::kKind;
  } else if constexpr (Describable<T>) {
    type.kind = FieldKind::Struct;
    // The function's address, not its result: calling it here would build the record, which is not
    // possible at compile time and would never end for a type that contains itself.
    type.record = &TypeInfoOf<T>;
  } else if constexpr (IsStdVector<T>::value) {
    using Element = typename T::value_type;
    static_assert(kReflectable<Element> && !std::is_same_v<Element, bool>,
                  "unsupported vector element type");
    type.kind = FieldKind::Vector;
    type.element = &ValueTypeOf<Element>;
    type.count = [](const void* value) { return static_cast<const T*>(value)->size(); };
    type.reset = [](void* value, std::size_t count) {
      T& vector = *static_cast<T*>(value);
      // Without the clear, resize would keep the old elements: {7, 8} reset to 3 gives {0, 0, 0},
      // not {7, 8, 0}. Element addresses obtained earlier are no longer valid afterwards.
      vector.clear();
      vector.resize(count);
    };
    // The index is not checked; it must be below what count returns.
    type.at = [](void* value, std::size_t index) -> void* {
      return &(*static_cast<T*>(value))[index];
    };
    type.atConst = [](const void* value, std::size_t index) -> const void* {
      return &(*static_cast<const T*>(value))[index];
    };
  } else if constexpr (IsRef<T>::value) {
    using Target = typename IsRef<T>::Target;
    type.kind = FieldKind::ObjectRef;
    type.readRef = [](const void* value) -> Object* {
      Target* target = static_cast<const T*>(value)->get();
      if constexpr (std::is_base_of_v<Object, Target>) {
        return target;
      } else {
        return dynamic_cast<Object*>(target);  // an interface an engine object implements
      }
    };
    type.writeRef = [](void* value, Object* target) -> bool {
      T& ref = *static_cast<T*>(value);
      // Null is a valid value that empties the ref, so it reports success.
      if (target == nullptr) {
        ref.reset();
        return true;
      }
      // A target of the wrong type returns false and the ref keeps what it named before. The cast
      // also reaches an interface that the object implements beside Object.
      auto* typed = dynamic_cast<Target*>(target);
      if (typed == nullptr) return false;
      ref = T(typed);
      return true;
    };
    type.refTargetName = &TypeNameOf<Target>;
  } else if constexpr (kIsFixedArray<T>) {
    using Element = typename ArrayTraits<T>::Element;
    static_assert(kReflectable<Element>, "unsupported array element type");
    type.kind = FieldKind::Array;
    type.element = &ValueTypeOf<Element>;
    // The length belongs to the type, so the value is not looked at, and no reset is set because
    // an array cannot be resized.
    type.count = [](const void*) { return ArrayTraits<T>::kCount; };
    type.at = [](void* value, std::size_t index) -> void* {
      return &(*static_cast<T*>(value))[index];
    };
    type.atConst = [](const void* value, std::size_t index) -> const void* {
      return &(*static_cast<const T*>(value))[index];
    };
  } else {
    // Tests only kReflectable, so a type newly added there also needs a branch above to get its
    // kind.
    static_assert(kReflectable<T>, "unsupported reflected type");
  }
  return type;
}

}  // namespace detail

}  // namespace engine
