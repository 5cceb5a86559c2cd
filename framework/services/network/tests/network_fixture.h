#pragma once

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/platform/application.h"
#include "engine/platform/fake_web_transport.h"
#include "engine/platform/platform_services.h"
#include "engine/testing/test_engine.h"

namespace Zarn::testing {

// An HTTP server on 127.0.0.1 for one test; nothing leaves the machine. Handlers run on the
// server's thread; `Release` ends every stalled handler so the server can stop.
class LoopbackHttpServer {
 public:
  explicit LoopbackHttpServer(
      const std::function<void(httplib::Server&, LoopbackHttpServer&)>& routes) {
    routes(_server, *this);
    _server.set_keep_alive_max_count(1);
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackHttpServer() {
    Release();
    _server.stop();
    _thread.join();
  }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
  }

  // For handlers: waits until the test ends or `seconds` pass.
  void Stall(int seconds) {
    std::unique_lock lock(_mutex);
    _released.wait_for(lock, std::chrono::seconds(seconds), [this] { return _release; });
  }
  void Release() {
    {
      std::lock_guard lock(_mutex);
      _release = true;
    }
    _released.notify_all();
  }

  // What the last request carried, recorded by the handler.
  void Record(const httplib::Request& request) {
    std::lock_guard lock(_mutex);
    _last = request;
    ++_count;
  }
  httplib::Request Last() const {
    std::lock_guard lock(_mutex);
    return _last;
  }
  int Count() const {
    std::lock_guard lock(_mutex);
    return _count;
  }

 private:
  httplib::Server _server;
  int _port = 0;
  std::thread _thread;
  mutable std::mutex _mutex;
  std::condition_variable _released;
  bool _release = false;
  httplib::Request _last;
  int _count = 0;
};

// A port on 127.0.0.1 that nothing listens on.
inline int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  socklen_t length = sizeof(address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  const int port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

// An engine whose frames pump the platform, a network that the platform reports as reachable,
// and the real transport unless a test puts the fake one in.
class NetworkTest : public engine::testing::TestEngine {
 protected:
  void SetUp() override {
    TestEngine::SetUp();
    engine::PlatformServices::ResetForTests();
    engine::Application::SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  }
  void TearDown() override {
    TestEngine::TearDown();
    engine::PlatformServices::ResetForTests();
  }

  engine::FakeWebTransport& UseFakeTransport() {
    auto transport = std::make_unique<engine::FakeWebTransport>();
    engine::FakeWebTransport& fake = *transport;
    engine::WebTransport::SetCurrent(std::move(transport));
    return fake;
  }

  // Frames a millisecond apart, for real sockets; false when `done` never held in ten seconds.
  bool PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
};

}  // namespace Zarn::testing
