/*
 * Tests whether a host accepts TCP connections, without holding up the thread that asks. Poll
 * starts a worker thread at most once per interval, and the worker writes its verdict into a
 * shared State of two atomics, which Reachable reads. The running flag allows one probe at a time:
 * Poll sets it before the thread starts and the worker clears it last. HostOfUrl is a separate
 * helper that extracts the host and port a probe needs from a URL.
 */
#include "engine/http/HostReachability.h"

#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace engine
{

HostReachability::HostReachability(std::string host, int port, double intervalSeconds)
    : host_(std::move(host)), port_(port), interval_(intervalSeconds)
{
}

HostReachability::~HostReachability()
{
    // Destroying a std::thread that is still joinable terminates the program.
    if (worker_.joinable())
        worker_.join();
}

void HostReachability::Poll(double nowSeconds)
{
    // lastStart_ begins far in the past, so the first call starts a probe at once for any ordinary
    // clock value and interval.
    if (state_->running.load() || nowSeconds - lastStart_ < interval_)
        return;
    // A worker that has finished stays joinable until joined, and assigning a new thread over it
    // would terminate the program. With running already false, this join has next to nothing to
    // wait for.
    if (worker_.joinable())
        worker_.join();
    lastStart_ = nowSeconds;
    // Set before the thread exists: set afterwards, it could overwrite the false of a quick probe
    // and block all later ones.
    state_->running.store(true);
    // The thread holds only its own copies and the shared state, never this object.
    worker_ = std::thread(
        [state = state_, host = host_, port = port_]
        {
            state->reachable.store(Probe(host, port, CONNECT_TIMEOUT_MS));
            state->running.store(false);
        });
}

std::optional<std::pair<std::string, int>> HostReachability::HostOfUrl(std::string_view url)
{
    int port = 80;
    if (const auto scheme = url.find("://"); scheme != std::string_view::npos)
    {
        if (url.substr(0, scheme) == "https")
            port = 443;
        url.remove_prefix(scheme + 3);
    }
    url = url.substr(0, url.find_first_of("/?#"));
    if (const auto at = url.rfind('@'); at != std::string_view::npos)
        url.remove_prefix(at + 1);
    std::string_view host = url;
    if (const auto colon = url.rfind(':'); colon != std::string_view::npos && url.find(']') == std::string_view::npos)
    {
        host = url.substr(0, colon);
        int parsed = 0;
        const std::string_view digits = url.substr(colon + 1);
        if (digits.empty())
            return std::nullopt;
        for (char c : digits)
        {
            // Testing parsed before it grows keeps it at 655359 or less, so the int cannot
            // overflow. "65536" passes this loop and is rejected by the range check below.
            if (c < '0' || c > '9' || parsed > 65535)
                return std::nullopt;
            parsed = parsed * 10 + (c - '0');
        }
        port = parsed;
    }
    if (host.empty() || port <= 0 || port > 65535)
        return std::nullopt;
    return std::make_pair(std::string(host), port);
}

bool HostReachability::Probe(const std::string& host, int port, int timeoutMs)
{
    addrinfo hints{};
    // Asks for both IPv4 and IPv6 addresses; the loop tries them in turn until one accepts.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
        return false;
    bool reachable = false;
    for (addrinfo* a = found; a && !reachable; a = a->ai_next)
    {
        // Non-blocking, so that connect returns at once and poll can apply the time-out.
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        int result = ::connect(fd, a->ai_addr, a->ai_addrlen);
        if (result == 0)
            reachable = true;
        else if (errno == EINPROGRESS)
        {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, timeoutMs) == 1)
            {
                // The socket also becomes writable when the connection fails, so SO_ERROR has to
                // tell success (0) from a refusal.
                int error = 0;
                socklen_t length = sizeof error;
                reachable = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
            }
        }
        ::close(fd);
    }
    ::freeaddrinfo(found);
    return reachable;
}

} // namespace engine
