#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::testing_support {

// A TCP server on 127.0.0.1 that answers every connection with the same bytes after reading the
// request head, and records what it read. For replies no HTTP library writes as we need (header
// order, duplicates) and for line protocols (SMTP greetings).
class ScriptedTcpServer {
 public:
  // `reply(received)` gives the bytes to send for what was read so far, or nothing to keep
  // reading; an empty result with `close` closes the connection.
  using Conversation = std::function<std::string(const std::string& received, bool& close)>;

  explicit ScriptedTcpServer(Conversation conversation);
  ~ScriptedTcpServer();
  ScriptedTcpServer(const ScriptedTcpServer&) = delete;
  ScriptedTcpServer& operator=(const ScriptedTcpServer&) = delete;

  int port() const { return _port; }
  std::string received() const;

 private:
  void Serve();

  Conversation _conversation;
  int _listener = -1;
  int _port = 0;
  std::atomic<bool> _stopping{false};
  mutable std::mutex _mutex;
  std::string _received;
  std::thread _thread;
};

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort();

}  // namespace engine::testing_support
