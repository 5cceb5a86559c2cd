/*
 * Runs a scripted server on its own thread. The constructor binds and listens before starting that
 * thread, so port() is already set and clients can connect once it returns. Connections are served
 * one at a time: the bytes read so far go to the conversation callback, and its reply goes back.
 * Waits last at most 20 ms, so the stop flag is noticed soon and the destructor's join can finish.
 */
#include "loopback_servers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace engine::testing_support {

namespace {

int BoundSocket(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("no loopback socket");
  }
  // Binding to port 0 let the kernel choose, so the real number must be read back, in network byte
  // order.
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

ScriptedTcpServer::ScriptedTcpServer(Conversation conversation)
    : _conversation(std::move(conversation)) {
  _listener = BoundSocket(_port);
  ::listen(_listener, 8);
  _thread = std::thread([this] { Serve(); });
}

ScriptedTcpServer::~ScriptedTcpServer() {
  // The flag ends the loop, and the listener is closed only after the join because the thread
  // polls it until then.
  _stopping = true;
  _thread.join();
  ::close(_listener);
}

std::string ScriptedTcpServer::received() const {
  std::lock_guard lock(_mutex);
  return _received;
}

void ScriptedTcpServer::Serve() {
  while (!_stopping) {
    pollfd waiting{_listener, POLLIN, 0};
    if (::poll(&waiting, 1, 20) <= 0) {
      continue;
    }
    const int client = ::accept(_listener, nullptr, nullptr);
    if (client < 0) {
      continue;
    }
    std::string conversation;
    bool close = false;
    // A greeting may be due before anything is read.
    for (;;) {
      // Also called after each 20 ms wait without data, with unchanged text, so a callback that
      // keeps returning a reply without setting close sends it again.
      const std::string reply = _conversation(conversation, close);
      if (!reply.empty()) {
        ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
      }
      if (close || _stopping) {
        break;
      }
      pollfd readable{client, POLLIN, 0};
      if (::poll(&readable, 1, 20) <= 0) {
        if (_stopping) break;
        continue;
      }
      char buffer[4096];
      const ssize_t count = ::recv(client, buffer, sizeof buffer, 0);
      if (count <= 0) {
        break;
      }
      conversation.append(buffer, static_cast<std::size_t>(count));
      std::lock_guard lock(_mutex);
      _received.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(client);
  }
}

int ClosedPort() {
  int port = 0;
  const int fd = BoundSocket(port);
  ::close(fd);  // bound once, never listened on: connections are refused
  return port;
}

}  // namespace engine::testing_support
