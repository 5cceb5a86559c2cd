#pragma once

// One copy of a runtime pool with its user data and the listeners it tells. The listeners are
// the copy's components that implement each interface, found when the item is made (inactive
// objects skipped, in the engine's search order), then the user data itself when it implements
// one.

#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "toolkit/pools/templates_pool/templates_pool_listeners.h"
#include "toolkit/pools/templates_pool/user_data_factory.h"

namespace Zarn::CoreUtils::Sources::Core::Collections::TemplatesPool {

template <class T>
class TemplatePoolRuntime;

namespace detail {

// Listener components, held weakly (a destroyed one is skipped), then the user data.
template <class Listener>
struct ListenerList {
  std::vector<engine::Ref<Listener>> components;
  Listener* userData = nullptr;

  template <class Call>
  void Raise(Call call) const {
    for (const engine::Ref<Listener>& component : components) {
      if (Listener* live = component.get()) call(*live);
    }
    if (userData != nullptr) call(*userData);
  }
};

template <class Listener, class T>
Listener* AsListener(T& userData) {
  if constexpr (std::is_base_of_v<Listener, T>) {
    return &userData;
  } else if constexpr (std::is_polymorphic_v<T>) {
    return dynamic_cast<Listener*>(&userData);  // a derived type the factory made may be one
  } else {
    return nullptr;
  }
}

template <class Listener>
ListenerList<Listener> FindListeners(const engine::SceneObject& instance) {
  ListenerList<Listener> list;
  for (Listener* listener : instance.GetComponentsInChildren<Listener>(false)) {
    list.components.emplace_back(listener);
  }
  return list;
}

}  // namespace detail

template <class T>
class TemplatesPoolItem final : public ITemplatesPoolCreateListener,
                                public ITemplatesPoolSpawnListener,
                                public ITemplatesPoolDieListener {
 public:
  TemplatesPoolItem(engine::SceneObject& instance, IUserDataFactory<T>& userDataFactory)
      : _instance(&instance),
        _userData(userDataFactory.Create()),
        _spawnListeners(detail::FindListeners<ITemplatesPoolSpawnListener>(instance)),
        _dieListeners(detail::FindListeners<ITemplatesPoolDieListener>(instance)),
        _createListeners(detail::FindListeners<ITemplatesPoolCreateListener>(instance)) {
    if (_userData == nullptr) return;
    _createListeners.userData = detail::AsListener<ITemplatesPoolCreateListener>(*_userData);
    _spawnListeners.userData = detail::AsListener<ITemplatesPoolSpawnListener>(*_userData);
    _dieListeners.userData = detail::AsListener<ITemplatesPoolDieListener>(*_userData);
  }
  TemplatesPoolItem(const TemplatesPoolItem&) = delete;
  TemplatesPoolItem& operator=(const TemplatesPoolItem&) = delete;

  // The copy; missing once something destroyed it.
  const engine::Ref<engine::SceneObject>& instance() const { return _instance; }
  // What the pool's user-data factory made for this copy (null when it made nothing).
  T* userData() const { return _userData.get(); }

  void OnCreate(const void* sender, TemplatesPoolEventArgs& args) override {
    _createListeners.Raise([&](ITemplatesPoolCreateListener& l) { l.OnCreate(sender, args); });
  }
  void OnSpawn(const void* sender, TemplatesPoolEventArgs& args) override {
    _spawnListeners.Raise([&](ITemplatesPoolSpawnListener& l) { l.OnSpawn(sender, args); });
  }
  void OnDie(const void* sender, TemplatesPoolEventArgs& args) override {
    _dieListeners.Raise([&](ITemplatesPoolDieListener& l) { l.OnDie(sender, args); });
  }

 private:
  friend class TemplatePoolRuntime<T>;

  // What a hand-out and a return read comes first; the user data is made before the listeners
  // are found.
  const void* _alivePool = nullptr;  // the pool that handed the item out, if one did
  engine::Ref<engine::SceneObject> _instance;
  std::unique_ptr<T> _userData;
  detail::ListenerList<ITemplatesPoolSpawnListener> _spawnListeners;
  detail::ListenerList<ITemplatesPoolDieListener> _dieListeners;
  detail::ListenerList<ITemplatesPoolCreateListener> _createListeners;
};

}  // namespace Zarn::CoreUtils::Sources::Core::Collections::TemplatesPool
