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
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

ScriptedTcpServer::ScriptedTcpServer(Conversation conversation)
    : conversation_(std::move(conversation)) {
  listener_ = BoundSocket(port_);
  ::listen(listener_, 8);
  thread_ = std::thread([this] { Serve(); });
}

ScriptedTcpServer::~ScriptedTcpServer() {
  stopping_ = true;
  thread_.join();
  ::close(listener_);
}

std::string ScriptedTcpServer::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

void ScriptedTcpServer::Serve() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, 20) <= 0) {
      continue;
    }
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) {
      continue;
    }
    std::string conversation;
    bool close = false;
    // A greeting may be due before anything is read.
    for (;;) {
      const std::string reply = conversation_(conversation, close);
      if (!reply.empty()) {
        ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
      }
      if (close || stopping_) {
        break;
      }
      pollfd readable{client, POLLIN, 0};
      if (::poll(&readable, 1, 20) <= 0) {
        if (stopping_) break;
        continue;
      }
      char buffer[4096];
      const ssize_t count = ::recv(client, buffer, sizeof buffer, 0);
      if (count <= 0) {
        break;
      }
      conversation.append(buffer, static_cast<std::size_t>(count));
      std::lock_guard lock(mutex_);
      received_.append(buffer, static_cast<std::size_t>(count));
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
