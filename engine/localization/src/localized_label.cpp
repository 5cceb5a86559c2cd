/*
 * Keeps a label's text in step with the current language. An enabled label is in the shared
 * state's list, which Localization::LocalizeAll walks; enabling also localizes at once, to catch
 * changes made while it was disabled. Relocalize translates the term, lets listeners replace the
 * pending text, then gives it to the text target.
 */
#include "engine/localization/localized_label.h"

#include "engine/graphics/renderer.h"
#include "engine/text/text_target.h"
#include "localization_state.h"

namespace engine {

// Listeners, ticket and last localized language are not copied: the copy gets its own list entry
// and localizes when it is enabled.
LocalizedLabel::LocalizedLabel(const LocalizedLabel& other)
    : Behaviour(other),
      _term(other._term),
      _options(other._options),
      _references(other._references) {}

LocalizedLabel::~LocalizedLabel() {
  if (detail::LocalizationState* state = detail::FindLocalization()) state->labels.Remove(_ticket);
}

void LocalizedLabel::Describe(TypeBuilder<LocalizedLabel>& b) {
  b.name("Engine.LocalizedLabel").field("term", &LocalizedLabel::_term);
}

void LocalizedLabel::OnEnable() {
  detail::LocalizationState& state = detail::Localization();
  if (!state.labels.Contains(_ticket)) _ticket = state.labels.Add(this);
  Relocalize(false);
}

void LocalizedLabel::OnDisable() {
  if (detail::LocalizationState* state = detail::FindLocalization()) state->labels.Remove(_ticket);
}

ITextTarget* LocalizedLabel::textTarget() const { return GetComponent<ITextTarget>(); }

Renderer* LocalizedLabel::rendererTarget() const {
  return textTarget() == nullptr ? GetComponent<Renderer>() : nullptr;
}

void LocalizedLabel::Relocalize(bool force) {
  const std::string code = Localization::currentLanguageCode();
  if (!force && _localizedCode == code && _localizedTerm == _term) return;
  // Recorded before the listeners run, so a listener that calls Relocalize(false) with nothing
  // changed returns at once instead of recursing.
  _localizedCode = code;
  _localizedTerm = _term;
  LocalizeArgs args{*this, _term, Localization::Translate(_term, _options)};
  LocalizeArgs* outer = _localizing;
  _localizing = &args;
  // `args` is a local, so _localizing must not outlive this call, even if a listener throws.
  // Restoring the outer value instead of null keeps pendingText() right after a nested
  // Relocalize(true).
  struct Restore {
    LocalizedLabel& label;
    LocalizeArgs* outer;
    ~Restore() { label._localizing = outer; }
  } restore{*this, outer};
  _onLocalizing.Invoke(args);
  if (!args.pendingText) return;
  if (ITextTarget* target = textTarget()) target->SetText(*args.pendingText);
}

const std::optional<std::string>& LocalizedLabel::pendingText() const {
  static const std::optional<std::string> none;
  return _localizing != nullptr ? _localizing->pendingText : none;
}

void LocalizedLabel::SetPendingText(std::optional<std::string> text) {
  if (_localizing != nullptr) _localizing->pendingText = std::move(text);
}

void LocalizedLabel::AddReference(Object& object) { _references.emplace_back(&object); }

}  // namespace engine
