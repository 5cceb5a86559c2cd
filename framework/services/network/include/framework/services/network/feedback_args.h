#pragma once

#include <string>
#include <utility>

#include "engine/core/object.h"
#include "engine/runtime/task.h"
#include "framework/services/storage/dump_model.h"

namespace Zarn::Users::UserSaves {

// One feedback as the feedback window hands it to a sender.
class FeedbackArgs {
 public:
  FeedbackArgs(std::string mail, std::string subject, std::string body, std::string comment,
               Storage::UserFiles::DumpFileAttachment attachment)
      : _mail(std::move(mail)),
        _subject(std::move(subject)),
        _body(std::move(body)),
        _comment(std::move(comment)),
        _attachment(std::move(attachment)) {}

  // The user's e-mail address.
  const std::string& mail() const { return _mail; }
  const std::string& subject() const { return _subject; }
  // The user's message.
  const std::string& body() const { return _body; }
  // Device and version description.
  const std::string& comment() const { return _comment; }
  const Storage::UserFiles::DumpFileAttachment& attachment() const { return _attachment; }

 private:
  std::string _mail;
  std::string _subject;
  std::string _body;
  std::string _comment;
  Storage::UserFiles::DumpFileAttachment _attachment;
};

// A way of delivering feedback.
class FeedbackConfigBase : public engine::Object {
 public:
  // True when the feedback was delivered.
  virtual engine::Task<bool> Send(FeedbackArgs args) = 0;

 protected:
  explicit FeedbackConfigBase(std::string name) : engine::Object(std::move(name)) {}
};

}  // namespace Zarn::Users::UserSaves
