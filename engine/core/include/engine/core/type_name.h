#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

// The readable C++ name of a type ("game::Spinner"), for messages.
std::string DemangledName(const std::type_info& type);

template <class T>
const std::string& TypeNameOf() {
  static const std::string name = DemangledName(typeid(T));
  return name;
}

}  // namespace engine
