#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/event/event.h"
#include "engine/core/ref.h"
#include "engine/core/stable_list.h"
#include "engine/localization/localization.h"
#include "engine/reflect/type_builder.h"

namespace engine {

class ITextTarget;
class LocalizedLabel;
class Renderer;

// What a label is about to show, handed to its onLocalizing listeners, which may replace it.
struct LocalizeArgs {
  LocalizedLabel& label;
  std::string term;
  // The translation about to be applied; nullopt when there is none (the target is left as
  // it is).
  std::optional<std::string> pendingText;
};

// Keeps its object's words in the current language. Its target is the text component of its
// object (anything implementing ITextTarget: a text renderer, a UI label) or, without one, its
// renderer: a text target gets the translation as its text; for a renderer the translation
// names an object among the label's references (a per-language material or picture), which
// its listeners look up and apply.
//
// It localizes when enabled (when the language or term changed since it last did) and when the
// language changes. Each time, the term is translated and onLocalizing runs: listeners read
// and may replace the pending text. Relocalize(true) does it all again at once.
class LocalizedLabel : public Behaviour {
  ENGINE_COMPONENT(LocalizedLabel, "Engine.LocalizedLabel");

 public:
  LocalizedLabel() = default;
  LocalizedLabel(const LocalizedLabel& other);
  ~LocalizedLabel() override;

  static void Describe(TypeBuilder<LocalizedLabel>& b);

  const std::string& term() const { return _term; }
  // Takes effect with the next localization (Relocalize(false) applies it now).
  void SetTerm(std::string term) { _term = std::move(term); }
  TranslateOptions& options() { return _options; }

  void Relocalize(bool force);

  Event<LocalizeArgs&>& onLocalizing() { return _onLocalizing; }
  // The pending text while onLocalizing runs (listeners bound without arguments read it here).
  const std::optional<std::string>& pendingText() const;
  void SetPendingText(std::optional<std::string> text);

  ITextTarget* textTarget() const;
  Renderer* rendererTarget() const;

  // The objects translations may name.
  void AddReference(Object& object);
  // The first reference of that name that is a T (a material and a picture may share a name).
  template <class T>
  T* FindObject(std::string_view name) const {
    for (const Ref<Object>& object : _references) {
      if (object && object->name() == name) {
        if (T* found = dynamic_cast<T*>(object.get())) return found;
      }
    }
    return nullptr;
  }

 private:
  void OnEnable();
  void OnDisable();

  std::string _term;
  TranslateOptions _options;
  std::vector<Ref<Object>> _references;
  Event<LocalizeArgs&> _onLocalizing;
  LocalizeArgs* _localizing = nullptr;        // while onLocalizing runs
  std::optional<std::string> _localizedCode;  // the language it last localized in
  std::string _localizedTerm;
  StableListTicket _ticket;
};

}  // namespace engine
