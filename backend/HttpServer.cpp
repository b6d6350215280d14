/*
 * Accepts TCP connections, reads HTTP requests and turns each one for a known script into an
 * ActionRequest for the Backend. Accept admits a socket and starts a Connection, which loops
 * through ReadHeader, OnHeader, OnBody and Send, and ends in Drain or Close. Byte work runs on the
 * io_context threads, one strand per connection; the action runs on the worker pool and posts its
 * answer back to the strand. A Connection lives as long as a handler holds it, and its destructor
 * gives back the slot that Admit counted. Call Bind before Listen; Stop makes Listen return.
 */
#include "backend/HttpServer.h"

#include "backend/Backend.h"
#include "backend/ServerLog.h"

#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace backend
{

namespace
{
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

constexpr const char* CONTENT_TYPE = "text/plain; charset=utf-8";
constexpr const char* SCRIPTS[] = {"VarnholtLogin", "VarnholtShopTransaction", "VarnholtDefinition", "Varnholt"};
constexpr const char* REQUEST_TOO_LARGE = "Login.System.RequestTooLarge";
constexpr const char* SERVER_ERROR_BODY = "<Status>Error</Status><Information>Login.System.ServerError</Information>";
// After refusing a request whose body is still coming, read (and drop) a little of it before closing,
// so the client sees the answer rather than a reset.
constexpr std::chrono::seconds DRAIN_TIME{2};
constexpr std::size_t DRAIN_BYTES = 256 * 1024;
constexpr std::chrono::milliseconds ACCEPT_RETRY{50};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// application/x-www-form-urlencoded decoding: "+" is a space, "%XX" a byte; a broken escape stays as sent.
std::string Decode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '+')
            out += ' ';
        else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0)
        {
            // For "%2B" this is 2 * 16 + 11 = 43, a plus sign. Skipping both digits afterwards
            // means the decoded character is not looked at again, so it stays a plus and does not
            // become a space.
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        }
        else
            out += c;
    }
    return out;
}

// Splits before decoding, so an escaped "&" or "=" inside a value does not cut it. From
// "a=1&&b&c=x=y" come a = "1", b = "" and c = "x=y"; empty pairs are skipped and repeated names
// are all kept.
void ParseForm(std::string_view text, std::multimap<std::string, std::string>& fields)
{
    while (!text.empty())
    {
        const auto amp = text.find('&');
        const std::string_view pair = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view{} : text.substr(amp + 1);
        if (pair.empty())
            continue;
        const auto eq = pair.find('=');
        if (eq == std::string_view::npos)
            fields.emplace(Decode(pair), std::string{});
        else
            fields.emplace(Decode(pair.substr(0, eq)), Decode(pair.substr(eq + 1)));
    }
}

// The value of `name="..."` in a header's parameters.
std::optional<std::string> HeaderParameter(std::string_view header, std::string_view name)
{
    const std::string key = std::string(name) + "=";
    std::size_t at = 0;
    while ((at = header.find(key, at)) != std::string_view::npos)
    {
        // Whole parameter names only: "name=" must not match inside "filename=".
        if (at == 0 || header[at - 1] == ' ' || header[at - 1] == ';')
            break;
        at += key.size();
    }
    if (at == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = header.substr(at + key.size());
    // A quoted value runs to the next quote, and a missing closing quote gives nothing; an
    // unquoted one runs to the next ";" or the end.
    if (!rest.empty() && rest.front() == '"')
    {
        const auto close = rest.find('"', 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        return std::string(rest.substr(1, close - 1));
    }
    return std::string(rest.substr(0, rest.find(';')));
}

// Plain fields of a multipart/form-data body; file parts are not fields and are left out.
void ParseMultipart(std::string_view body, std::string_view boundary, std::multimap<std::string, std::string>& fields)
{
    const std::string delimiter = "--" + std::string(boundary);
    std::size_t at = body.find(delimiter);
    while (at != std::string_view::npos)
    {
        at += delimiter.size();
        if (body.substr(at, 2) == "--")
            return;
        const auto headersEnd = body.find("\r\n\r\n", at);
        if (headersEnd == std::string_view::npos)
            return;
        const std::string_view headers = body.substr(at, headersEnd - at);
        // The line break before a delimiter belongs to the delimiter, not to the content, so both
        // are searched for as one string and left out of the value. Starting the search right
        // after the blank line lets an empty value match.
        const auto next = body.find("\r\n" + delimiter, headersEnd + 4);
        if (next == std::string_view::npos)
            return;
        const std::string_view content = body.substr(headersEnd + 4, next - headersEnd - 4);
        const auto name = HeaderParameter(headers, "name");
        if (name && !HeaderParameter(headers, "filename"))
            fields.emplace(*name, std::string(content));
        // Skips only the line break, so the position is on the delimiter again, as the top of the
        // loop expects.
        at = next + 2;
    }
}

// Takes a path without its query. The whole name must match, so "/VarnholtLogin" does not pass as
// "/Varnholt"; script is written only on success.
bool IsScript(std::string_view path, std::string& script)
{
    for (const char* name : SCRIPTS)
        if (path.size() == std::string_view(name).size() + 1 && path.front() == '/' && path.substr(1) == name)
        {
            script = name;
            return true;
        }
    return false;
}

// What the connections share. Declared before the I/O context so that connections still queued in it
// can give their slot back while it is torn down.
struct ServerCore
{
    Backend& backend;
    HttpLimits limits;
    std::mutex mutex;
    // Open connections per address; Release erases an entry when its count reaches zero, so the
    // map does not grow with each address ever seen.
    std::unordered_map<std::string, int> perAddress; // guarded by mutex
    std::atomic<int> open = 0;
    bool listening = false;     // Listen has been entered
    bool stopRequested = false; // Stop came, perhaps before Listen
    asio::io_context io;
    tcp::acceptor acceptor{io};
    asio::steady_timer acceptRetry{io};
    // Declared last, so it is destroyed before the I/O context its tasks post answers to. Optional
    // because its size is worked out in the constructor body.
    std::optional<asio::thread_pool> workers;

    ServerCore(Backend& b, HttpLimits l) : backend(b), limits(l)
    {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        workers.emplace(limits.workers > 0 ? static_cast<std::size_t>(limits.workers) : cores);
    }

    void Accept();
    // Counts a new connection from `address`; false when that address or the server is full.
    bool Admit(const std::string& address)
    {
        // Both limits are checked and both counts raised under one lock, so two threads cannot
        // take the last slot together. Each true answer must be matched by one Release, which the
        // Connection destructor makes.
        std::lock_guard lock(mutex);
        if (open.load() >= limits.maxConnections)
            return false;
        int& count = perAddress[address];
        if (count >= limits.connectionsPerAddress)
            return false;
        ++count;
        ++open;
        return true;
    }
    void Release(const std::string& address)
    {
        std::lock_guard lock(mutex);
        if (auto found = perAddress.find(address); found != perAddress.end() && --found->second <= 0)
            perAddress.erase(found);
        --open;
    }
};

// One client connection: header, body and answer each under its own deadline, so a client that
// sends slowly or not at all loses its connection instead of holding the server.
class Connection : public std::enable_shared_from_this<Connection>
{
public:
    Connection(ServerCore& server, tcp::socket socket, std::string address)
        : server_(server), stream_(std::move(socket)), address_(std::move(address))
    {
    }
    ~Connection() { server_.Release(address_); }

    // Not part of the constructor, because ReadHeader calls shared_from_this, which needs a
    // shared_ptr to own the object already.
    void Start() { ReadHeader(); }

private:
    using Parser = http::request_parser<http::string_body>;

    void ReadHeader()
    {
        // A parser reads a single message, so each request gets a new one. buffer_ is kept,
        // because it may already hold the first bytes of the next request.
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(server_.limits.maxHeaderBytes));
        parser_->body_limit(server_.limits.maxBodyBytes);
        // On a kept-alive connection this deadline also covers the idle wait for the next request.
        stream_.expires_after(std::chrono::seconds(server_.limits.headerSeconds));
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code error, std::size_t)
                                { self->OnHeader(error); });
    }

    void OnHeader(beast::error_code error)
    {
        if (error)
            return Refuse(error);
        stream_.expires_after(std::chrono::seconds(server_.limits.bodySeconds));
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code e, std::size_t) { self->OnBody(e); });
    }

    void OnBody(beast::error_code error)
    {
        if (error)
            return Refuse(error);
        const auto& request = parser_->get();
        const std::string_view target(request.target().data(), request.target().size());
        const auto question = target.find('?');
        std::string script;
        if (!IsScript(target.substr(0, question), script))
            return Plain(http::status::not_found, request.keep_alive());
        if (request.method() != http::verb::get && request.method() != http::verb::post)
            return Plain(http::status::method_not_allowed, request.keep_alive());

        // Query and body fields land in the same multimap, so an Action in both counts twice and
        // leaves actionName empty, just as a missing one does.
        std::multimap<std::string, std::string> fields;
        if (question != std::string_view::npos)
            ParseForm(target.substr(question + 1), fields);
        if (request.method() == http::verb::post)
        {
            const auto type = request[http::field::content_type];
            const std::string_view contentType(type.data(), type.size());
            if (contentType.rfind("multipart/form-data", 0) == 0)
            {
                if (const auto boundary = HeaderParameter(contentType, "boundary"))
                    ParseMultipart(request.body(), *boundary, fields);
            }
            else
                ParseForm(request.body(), fields);
        }
        // Exactly one Action: two would leave the request meaning two things.
        std::string actionName;
        if (fields.count("Action") == 1)
            actionName = fields.find("Action")->second;
        fields.erase("Action");
        keepAlive_ = request.keep_alive();
        // request, target and contentType point into the parser and are invalid from here on;
        // script, actionName, fields and keepAlive_ were copied out beforehand.
        parser_.reset();
        // Actions may wait on the store or a slow hash: they run on the workers, never on the I/O threads.
        asio::post(*server_.workers,
                   [self = shared_from_this(), script = std::move(script), actionName = std::move(actionName),
                    fields = std::move(fields)]() mutable
                   {
                       // Runs on a worker thread. No read or write is pending meanwhile, so no
                       // deadline cuts the action short; self keeps the connection alive until the
                       // answer is posted.
                       std::string body;
                       try
                       {
                           const ActionRequest call(script, actionName, std::move(fields), self->address_);
                           body = self->server_.backend.Handle(call).Body();
                       }
                       catch (const std::exception&)
                       {
                           body = SERVER_ERROR_BODY;
                       }
                       // The stream belongs to its strand, so the worker hands the body over
                       // rather than writing it itself.
                       asio::post(self->stream_.get_executor(),
                                  [self, body = std::move(body)]() mutable
                                  {
                                      // Every known script answers 200 with a status, even a refusal: clients
                                      // read the body, not the code.
                                      self->Send(http::status::ok, std::move(body), self->keepAlive_);
                                  });
                   });
    }

    void Refuse(beast::error_code error)
    {
        // These answers end the connection, because the rest of the body is still unread and would
        // be taken for the next request.
        if (error == http::error::body_limit && parser_ && !parser_->get().target().empty())
        {
            const auto& request = parser_->get();
            const std::string_view target(request.target().data(), request.target().size());
            std::string script;
            if (IsScript(target.substr(0, target.find('?')), script))
                // The game reads only the body: the refusal must be a well-formed answer of its own.
                return Send(http::status::ok,
                            std::string("<Status>Error</Status><Information>") + REQUEST_TOO_LARGE + "</Information>",
                            false);
            return Plain(http::status::payload_too_large, false);
        }
        if (error == http::error::header_limit)
            return Plain(http::status::request_header_fields_too_large, false);
        // Comparing categories tells parser errors from socket errors: a connection reset belongs
        // to another category and only closes.
        if (error == http::error::end_of_stream || error == beast::error::timeout ||
            error == asio::error::operation_aborted ||
            error.category() != http::make_error_code(http::error::body_limit).category())
            return Close();                      // the client left, or was too slow
        Plain(http::status::bad_request, false); // malformed HTTP
    }

    void Plain(http::status status, bool keepAlive) { Send(status, {}, keepAlive); }

    void Send(http::status status, std::string body, bool keepAlive)
    {
        // The response is a member because async_write only refers to it and needs it until the
        // handler runs. No second Send may start before that.
        response_ = {};
        response_.version(11);
        response_.result(status);
        response_.set(http::field::content_type, CONTENT_TYPE);
        response_.body() = std::move(body);
        response_.keep_alive(keepAlive);
        // Sets Content-Length from the body, so the body must be in place first; the client needs
        // that length to find the end on a kept-alive connection.
        response_.prepare_payload();
        stream_.expires_after(std::chrono::seconds(server_.limits.writeSeconds));
        http::async_write(stream_, response_,
                          [self = shared_from_this(), keepAlive](beast::error_code error, std::size_t)
                          {
                              if (error)
                                  return self->Close();
                              if (keepAlive)
                                  return self->ReadHeader();
                              self->Drain();
                          });
    }

    void Drain()
    {
        beast::error_code ignored;
        // Closing only the sending side tells the client that the answer is complete, while its
        // remaining bytes can still be read.
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        parser_.reset();
        buffer_.clear();
        drained_ = 0;
        // Set once for the whole drain: DrainSome does not renew it, so a trickle of bytes cannot
        // prolong it.
        stream_.expires_after(DRAIN_TIME);
        DrainSome();
    }

    void DrainSome()
    {
        stream_.async_read_some(asio::buffer(scratch_),
                                [self = shared_from_this()](beast::error_code error, std::size_t n)
                                {
                                    self->drained_ += n;
                                    if (error || self->drained_ > DRAIN_BYTES)
                                        return self->Close();
                                    self->DrainSome();
                                });
    }

    void Close()
    {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

    ServerCore& server_;
    beast::tcp_stream stream_;
    std::string address_;
    beast::flat_buffer buffer_;
    std::optional<Parser> parser_;
    http::response<http::string_body> response_;
    bool keepAlive_ = false;
    std::size_t drained_ = 0;
    std::array<char, 4096> scratch_{};
};

void ServerCore::Accept()
{
    // One accept is pending at a time, and each path that goes on asks for the next exactly once.
    // The new socket gets a strand of its own, so its handlers do not run at the same time even
    // with several I/O threads.
    acceptor.async_accept(asio::make_strand(io),
                          [this](beast::error_code error, tcp::socket socket)
                          {
                              if (error == asio::error::operation_aborted || !acceptor.is_open())
                                  return;
                              if (error)
                              {
                                  // Out of descriptors or similar: wait a little rather than spin.
                                  acceptRetry.expires_after(ACCEPT_RETRY);
                                  acceptRetry.async_wait(
                                      [this](beast::error_code e)
                                      {
                                          if (!e)
                                              Accept();
                                      });
                                  return;
                              }
                              beast::error_code ignored;
                              // The peer may already be gone; the error is ignored and a default
                              // address is counted instead.
                              const std::string address = socket.remote_endpoint(ignored).address().to_string();
                              if (Admit(address))
                              {
                                  // Small answers must not wait for Nagle and delayed acknowledgements.
                                  socket.set_option(tcp::no_delay(true), ignored);
                                  std::make_shared<Connection>(*this, std::move(socket), address)->Start();
                              }
                              else
                                  socket.close(ignored);
                              Accept();
                          });
}

} // namespace

struct HttpServer::Impl : ServerCore
{
    using ServerCore::ServerCore;
};

HttpServer::HttpServer(Backend& backend, HttpLimits limits) : impl_(std::make_unique<Impl>(backend, limits)) {}

HttpServer::~HttpServer()
{
    // Joining waits for actions already queued or running, which use the Backend and post to the
    // I/O context, so both must still exist here. Connections left in the context are released
    // when impl_ is destroyed. Listen must have returned before this runs.
    Stop();
    impl_->workers->join();
}

int HttpServer::Bind(const std::string& host, int port)
{
    beast::error_code error;
    // Takes a numeric IP address; host names are not looked up.
    const auto address = asio::ip::make_address(host, error);
    if (error)
        return 0;
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    auto& acceptor = impl_->acceptor;
    acceptor.open(endpoint.protocol(), error);
    if (!error)
        acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error)
        acceptor.bind(endpoint, error);
    if (!error)
        acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error)
    {
        // A closed acceptor makes Listen return at once and lets Bind be tried again.
        acceptor.close(error);
        return 0;
    }
    return acceptor.local_endpoint(error).port();
}

void HttpServer::Listen()
{
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->stopRequested || !impl_->acceptor.is_open())
            return;
        impl_->listening = true;
    }
    // The first accept must be queued before run, which returns at once when it has no work.
    impl_->Accept();
    std::vector<std::thread> helpers;
    // The calling thread is one of the I/O threads, so with ioThreads = 2 one helper is started; 1
    // or less starts none.
    for (int i = 1; i < impl_->limits.ioThreads; ++i)
        helpers.emplace_back([this] { impl_->io.run(); });
    impl_->io.run();
    for (auto& helper : helpers)
        helper.join();
}

void HttpServer::Stop()
{
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopRequested = true;
    }
    // Makes run return in each thread without finishing what is queued; connections are not closed
    // here but go with the context.
    impl_->io.stop();
}

int HttpServer::OpenConnections() const
{
    return impl_->open.load();
}

} // namespace backend
