#pragma once
// The HTTP transport of the game: libcurl's multi interface, stepped from the main thread.
#include "engine/http/HttpTransport.h"

#include <memory>

namespace engine
{

struct CurlHttpTransportDef
{
    // How long one Poll may wait for socket activity while transfers run. 0 never blocks the frame
    // (the window runner); a headless run may wait a little so loopback answers arrive within a
    // bounded number of frames.
    int pollWaitMilliseconds = 0;
    // Answers larger than this end as a connection error rather than filling memory.
    std::size_t maxBodyBytes = 16 * 1024 * 1024;
};

class CurlHttpTransport final : public HttpTransport
{
public:
    explicit CurlHttpTransport(CurlHttpTransportDef def = {});
    ~CurlHttpTransport() override;
    CurlHttpTransport(const CurlHttpTransport&) = delete;
    CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

    void Begin(std::shared_ptr<HttpRequest> request) override;
    void Abort(const HttpRequest& request) override;
    void Poll() override;
    std::size_t ActiveCount() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
