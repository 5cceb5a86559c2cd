#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/localization/localized_string.h"
#include "framework/services/components/localization/localized_format.h"

namespace Zarn::Localization {

class LocalizedParam;

class ILocalizedParam {
 public:
  virtual ~ILocalizedParam() = default;
  virtual LocalizedParam& SetParams(std::optional<FormatArgs> args) = 0;
};

// A text with run-time parameters: a term's translation, or a plain format text when the term
// has none, filled with the parameters. Without parameters the text is given as it is, braces
// and all; an empty plain text gives the empty text.
class LocalizedParam : public ILocalizedParam {
 public:
  LocalizedParam() = default;
  explicit LocalizedParam(engine::LocalizedString localizedFormat)
      : _localizedFormat(std::move(localizedFormat)) {}
  LocalizedParam(engine::LocalizedString localizedFormat, std::optional<FormatArgs> args) {
    Set(std::move(localizedFormat), std::move(args));
  }
  LocalizedParam(std::string format, std::optional<FormatArgs> args) {
    Set(std::move(format), std::move(args));
  }
  ~LocalizedParam() override = default;

  // The term, with no plain text beside it.
  void Set(engine::LocalizedString localizedFormat, std::optional<FormatArgs> args);
  // The plain text, with no term.
  void Set(std::string format, std::optional<FormatArgs> args);

  virtual std::string ToString() const;
  // Keeps the texts; returns itself so that calls chain.
  LocalizedParam& SetParams(std::optional<FormatArgs> args) override;

 private:
  std::string _format;
  engine::LocalizedString _localizedFormat;
  std::optional<FormatArgs> _params;
};

}  // namespace Zarn::Localization
