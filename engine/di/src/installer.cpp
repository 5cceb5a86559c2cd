/*
 * Runs the installers of a subtree one after another, lending each the container pointer for the
 * length of its InstallBindings call.
 */
#include "engine/di/installer.h"

#include <exception>
#include <stdexcept>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"

namespace engine {

Container& Installer::container() const {
  if (_container == nullptr) {
    throw std::logic_error("an installer's container is there only while it installs");
  }
  return *_container;
}

void Installer::RunAll(SceneObject& root, Container& container) {
  std::vector<Ref<Installer>> installers;
  for (Installer* installer : root.GetComponentsInChildren<Installer>(true)) {
    installers.emplace_back(installer);
  }
  for (const Ref<Installer>& ref : installers) {
    Installer* installer = ref.get();
    if (installer == nullptr) continue;
    installer->_container = &container;
    try {
      installer->InstallBindings();
    } catch (...) {
      Log::Exception(std::current_exception());
    }
    // Looks the installer up again, as it may have destroyed itself while installing. A throw ends
    // up here too, so the pointer is cleared either way.
    if (Installer* still = ref.get()) still->_container = nullptr;
  }
}

}  // namespace engine
