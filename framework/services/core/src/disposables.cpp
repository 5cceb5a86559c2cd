#include "framework/services/core/disposables.h"

#include <algorithm>

namespace Zarn::Core {

void Disposables::AddMember(std::unique_ptr<Member> member) {
  const bool present =
      std::any_of(_disposables.begin(), _disposables.end(),
                  [&](const std::unique_ptr<Member>& m) { return m->Same(*member); });
  if (!present) {
    _disposables.push_back(std::move(member));
  }
}

void Disposables::Dispose() {
  // By index: a member that adds to the set while being disposed gets its addition disposed too.
  for (std::size_t i = 0; i < _disposables.size(); ++i) {
    _disposables[i]->Dispose();
  }
  _disposables.clear();
}

}  // namespace Zarn::Core
