#pragma once

#include <curl/curl.h>

#include <map>
#include <memory>

namespace engine::detail {

// One libcurl easy transfer and what it needs while it runs. Subclasses own their buffers, header
// lists and MIME parts; the destructor releases the easy handle.
class CurlTransfer {
 public:
  CurlTransfer();
  virtual ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  CURL* easy() const { return _easy; }
  // Called on the main thread once the transfer ended, after it left the multi handle.
  virtual void Finish(CURLcode code) = 0;

 private:
  CURL* _easy;
};

// The process's libcurl multi handle, advanced without blocking once a frame from the platform
// pump. No threads: every callback runs inside Poll, on the main thread.
class CurlPump {
 public:
  static CurlPump& Instance();
  // Drops every running transfer unfinished.
  static void Reset();

  CurlPump();
  ~CurlPump();
  CurlPump(const CurlPump&) = delete;
  CurlPump& operator=(const CurlPump&) = delete;

  CurlTransfer& Add(std::unique_ptr<CurlTransfer> transfer);
  // Drops a running transfer without finishing it; nothing when it is not running.
  void Remove(const CurlTransfer& transfer);
  void Poll();
  bool empty() const { return _running.empty(); }

 private:
  CURLM* _multi;
  std::map<CURL*, std::unique_ptr<CurlTransfer>> _running;
};

// libcurl's process-wide set-up, done once before the first handle.
void EnsureCurlInitialised();

}  // namespace engine::detail
