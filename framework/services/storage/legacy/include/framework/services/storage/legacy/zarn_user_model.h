#pragma once

#include <concepts>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/serialize/json_error.h"
#include "engine/serialize/json_utility.h"
#include "framework/services/storage/dump_model.h"
#include "framework/services/storage/legacy/legacy_storage.h"
#include "framework/services/storage/legacy/zarn_user_io_helper.h"
#include "framework/services/storage/user_model_types.h"
#include "framework/services/storage/zarn_user_model.h"
#include "framework/services/storage/zarn_user_model_exceptions.h"

namespace Zarn::Users {

using ZarnUserModelType = ::Zarn::Storage::UserModel::ZarnUserModelType;
using ZarnUserModelFormat = ::Zarn::Storage::UserModel::ZarnUserModelFormat;
using ZarnUserModelExceptionArgs = ::Zarn::Storage::UserModel::ZarnUserModelExceptionArgs;

// This layout's own exception event: failures of its user models are raised here.
class ZarnUserModelExceptionsHandler {
 public:
  static ::Zarn::Storage::UserModel::ZarnUserModelExceptionEvent& exception();
  // Raises the event when it has subscribers; a handler's failure is logged, never thrown.
  static void ReportException(const ZarnUserModelExceptionArgs& args);
};

namespace detail {
// Logs the failure as an exception and raises it on this layout's exception event.
void ReportFailure(std::string_view methodName, const std::string& fileName,
                   std::exception_ptr failure) noexcept;
}  // namespace detail

class ZarnUserModelBase : public engine::Object {
 public:
  ZarnUserModelType type = ZarnUserModelType::Default;

  virtual const std::string& fileName() const = 0;
  virtual void Reset() = 0;
  virtual void Load() = 0;
  virtual void Save() = 0;

 protected:
  explicit ZarnUserModelBase(std::string name = {}) : engine::Object(std::move(name)) {}
};

// The earlier user model: the record is `data`, Reset always restores the record type's defaults,
// and there is no AfterSave. Files, failures and unreadable-file keeping (also the copy kept
// before the first save after a Load that could not read the store) are those of the current
// model, through this layout's default store.
template <class TUserModel>
requires engine::Describable<TUserModel> && std::default_initializable<TUserModel>
class ZarnUserModel : public ZarnUserModelBase {
 public:
  explicit ZarnUserModel(TUserModel authored = TUserModel{})
      : _userModel(std::move(authored)),
        _fileName(::Zarn::Storage::UserModel::detail::DefaultFileName<TUserModel>()) {}

  TUserModel& data() { return _userModel; }
  const TUserModel& data() const { return _userModel; }

  const std::string& fileName() const override { return _fileName; }
  void SetFileName(std::string fileName) { _fileName = std::move(fileName); }

  void ResetData() { _userModel = TUserModel{}; }
  void ResetData(TUserModel& value) {
    try {
      _userModel = ZarnUserIOHelper::Clone(value);
    } catch (...) {
      detail::ReportFailure("ResetData (override existing)", _fileName, std::current_exception());
    }
  }

  // The record type's defaults, then the file is deleted.
  void Reset() override {
    try {
      _userModel = TUserModel{};
      ZarnUserIOHelper::ClearFile(_fileName);
      // The file is gone on purpose: nothing is left to keep.
      _unkeptUnreadable.reset();
      _lastLoadMissedTheStore = false;
    } catch (...) {
      detail::ReportFailure("Reset", _fileName, std::current_exception());
    }
  }

  void Load() override {
    try {
      _lastLoadMissedTheStore = true;  // until the store has answered
      Storage::Old::IStorage& storage = Storage::Old::ZarnStorage::defaultStorage();
      const std::optional<::Zarn::Storage::UserModel::detail::StoredRecord> record =
          ::Zarn::Storage::UserModel::detail::ReadRecordFile(storage, _fileName);
      _lastLoadMissedTheStore = false;
      if (record) TakeIn(storage, *record);
      AfterLoad();
    } catch (...) {
      detail::ReportFailure("Load", _fileName, std::current_exception());
    }
  }

  void Save() override {
    try {
      BeforeSave();
      const std::string stored = ::Zarn::Storage::UserModel::detail::StoredTextOf(_userModel);
      Storage::Old::IStorage& storage = Storage::Old::ZarnStorage::defaultStorage();
      KeepPendingUnreadableCopy(storage);
      KeepStoredTextOfAMissedLoad(storage);
      storage.Write(_fileName, stored);
    } catch (...) {
      detail::ReportFailure("Save", _fileName, std::current_exception());
    }
  }

  void Apply() { OnApply(); }

  std::optional<TUserModel> DecodeFromDump(
      const ::Zarn::Storage::UserFiles::DumpModel& dumpModel) const {
    const ::Zarn::Storage::UserFiles::DumpFile* entry = dumpModel[_fileName];
    if (entry == nullptr) return std::nullopt;
    return entry->template Decode<TUserModel>(dumpModel.key);
  }

 protected:
  virtual void OnApply() {}
  virtual void BeforeSave() {}
  virtual void AfterLoad() {}

 private:
  void TakeIn(Storage::Old::IStorage& storage,
              const ::Zarn::Storage::UserModel::detail::StoredRecord& record) {
    if (!record.json) {
      RememberUnreadable(storage, record.stored);
      return;
    }
    try {
      engine::JsonUtility::FromJsonOverwrite(*record.json, _userModel);
    } catch (const engine::JsonError&) {
      RememberUnreadable(storage, record.stored);
      throw;
    }
    _unkeptUnreadable.reset();
  }

  void RememberUnreadable(Storage::Old::IStorage& storage, const std::string& stored) {
    if (::Zarn::Storage::UserModel::detail::KeepUnreadableCopy(storage, _fileName, stored)) {
      _unkeptUnreadable.reset();
    } else {
      _unkeptUnreadable = stored;
    }
  }

  // Both throw when the copy still cannot be made, so the save does not replace the only copy.
  void KeepPendingUnreadableCopy(Storage::Old::IStorage& storage) {
    if (!_unkeptUnreadable) return;
    ::Zarn::Storage::UserModel::detail::KeepCopyBeforeSave(storage, _fileName, *_unkeptUnreadable);
    _unkeptUnreadable.reset();
  }
  void KeepStoredTextOfAMissedLoad(Storage::Old::IStorage& storage) {
    if (!_lastLoadMissedTheStore) return;
    ::Zarn::Storage::UserModel::detail::KeepStoredTextBeforeSave(storage, _fileName);
    _lastLoadMissedTheStore = false;
  }

  TUserModel _userModel;
  std::string _fileName;
  std::optional<std::string> _unkeptUnreadable;
  // The last Load failed before the store told what it holds (no current activity, I/O
  // error), so the record in memory never took in the stored text.
  bool _lastLoadMissedTheStore = false;
};

}  // namespace Zarn::Users
