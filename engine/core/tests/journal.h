#pragma once

// A component that writes each callback it receives into a shared journal, so tests can compare
// the whole sequence of a scenario with what the lifecycle rules say.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"

namespace engine::test {

using Journal = std::vector<std::string>;

class Recorder : public Behaviour {
  ENGINE_COMPONENT(Recorder, "Test.Recorder");

 public:
  // Entries read "<label>.<Callback>"; without a label, the object's name.
  explicit Recorder(Journal* journal, std::string label = {})
      : _journal(journal), _label(std::move(label)) {}
  Recorder(const Recorder&) = default;

 private:
  void Awake() { Write("Awake"); }
  void OnEnable() { Write("OnEnable"); }
  void Start() { Write("Start"); }
  void PhysicsStep() { Write("PhysicsStep"); }
  void Update() { Write("Update"); }
  void AfterUpdate() { Write("AfterUpdate"); }
  void OnDisable() { Write("OnDisable"); }
  void OnDestroy() { Write("OnDestroy"); }
  void Write(const char* callback) {
    _journal->push_back((_label.empty() ? name() : _label) + "." + callback);
  }

  Journal* _journal;
  std::string _label;
};

// Keeps only the entries of one callback, for scenarios that care about one column of the table.
inline Journal Only(const Journal& journal, const std::string& callback) {
  Journal kept;
  for (const std::string& entry : journal) {
    if (entry.size() > callback.size() && entry.ends_with("." + callback)) kept.push_back(entry);
  }
  return kept;
}

}  // namespace engine::test
