#pragma once

#include <string>

#include "engine/core/component_type.h"
#include "engine/reflect/type_builder.h"
#include "shell/windows/window.h"

namespace TuffinWickley::UI::Windows::Loading {

// The window shown while a view loads within a scene (the collections map): a window with
// nothing of its own.
class LoadingWindow final : public Window {
  ENGINE_COMPONENT(LoadingWindow, "TuffinWickley.UI.Windows.Loading.LoadingWindow");

 public:
  static void Describe(engine::TypeBuilder<LoadingWindow>& b) {
    b.name(std::string(kEngineTypeName)).base<Window>();
  }

  LoadingWindow() = default;
  LoadingWindow(const LoadingWindow& other) : Window(other) {}
};

}  // namespace TuffinWickley::UI::Windows::Loading
