/*
 * Runs HTTP requests over one libcurl multi handle, stepped by its caller. Begin configures an
 * easy handle for a request and queues it; the bytes move only while Poll drives curl. WriteBody
 * gathers the answer in the request's Transfer, and Poll completes the request once curl reports
 * the end. Abort and the destructor drop transfers without completing their requests. The list of
 * transfers is shared by these methods without a lock, so they must run on one thread.
 */
#include "engine/platform/CurlHttpTransport.h"

#include "engine/core/Log.h"
#include "engine/http/HttpRequest.h"

#include <algorithm>
#include <cmath>
#include <curl/curl.h>
#include <mutex>
#include <string>
#include <vector>

namespace engine
{

namespace
{

constexpr const char* LOG_TAG = "http";
constexpr const char* USER_AGENT = "varnholt";

void GlobalInitOnce()
{
    // libcurl's global set-up is process-wide by nature and not thread-safe; run it exactly once.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       // A failure still counts as the one run, so it is logged here and not tried
                       // again.
                       if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
                           Log::Error(LOG_TAG, "libcurl could not be initialised; requests will fail");
                   });
}

// What one running request needs. curl holds raw pointers to this object and to its errorBuffer,
// so it must stay at one address until its easy handle is cleaned up.
struct Transfer
{
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    // curl uses this list without copying it, so it must outlive the transfer; Remove frees it.
    curl_slist* headers = nullptr;
    std::string body;
    std::size_t maxBodyBytes = 0;
    // Tells Poll that WriteBody ended the transfer itself, as curl reports only a general write
    // error.
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// curl calls this once per piece of the answer and takes a return value other than the piece's
// size as a failure.
size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Checked before appending, so the body never passes the limit: with a limit of 10 and 8 bytes
    // held, 2 more fit and 3 more end the transfer.
    if (transfer->body.size() + bytes > transfer->maxBodyBytes)
    {
        transfer->tooLarge = true;
        return 0; // makes curl end the transfer with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
}

// curl's own messages may quote the URL; whatever follows a "?" could be a value.
std::string SafeErrorText(const Transfer& transfer, CURLcode code)
{
    // The buffer has the more exact message but may be empty for some errors; curl's general text
    // for the code stands in then.
    std::string text = transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl_easy_strerror(code);
    text = text.substr(0, text.find('?'));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace

struct CurlHttpTransport::Impl
{
    CurlHttpTransportDef def;
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;

    // The easy handle must leave the multi handle before it is cleaned up, and the header list
    // goes after the handle using it. References to the transfer die here, and later indices move
    // down by one.
    void Remove(std::size_t index)
    {
        Transfer& t = *transfers[index];
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        curl_slist_free_all(t.headers);
        transfers.erase(transfers.begin() + static_cast<std::ptrdiff_t>(index));
    }

    // Returns the list's size when no transfer owns the handle.
    std::size_t IndexOf(const CURL* easy) const
    {
        for (std::size_t i = 0; i < transfers.size(); ++i)
            if (transfers[i]->easy == easy)
                return i;
        return transfers.size();
    }
};

CurlHttpTransport::CurlHttpTransport(CurlHttpTransportDef def) : impl_(std::make_unique<Impl>())
{
    GlobalInitOnce();
    impl_->def = def;
    impl_->multi = curl_multi_init();
    if (!impl_->multi)
        Log::Error(LOG_TAG, "libcurl refused a transfer set; requests will fail");
}

// curl wants the easy handles gone before the multi handle is cleaned up.
CurlHttpTransport::~CurlHttpTransport()
{
    while (!impl_->transfers.empty())
        impl_->Remove(impl_->transfers.size() - 1);
    if (impl_->multi)
        curl_multi_cleanup(impl_->multi);
}

void CurlHttpTransport::Begin(std::shared_ptr<HttpRequest> request)
{
    if (!request)
        return;
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->maxBodyBytes = impl_->def.maxBodyBytes;
    // Without a multi handle the easy one stays null too, so both failures take the path below.
    transfer->easy = impl_->multi ? curl_easy_init() : nullptr;
    if (!transfer->easy)
    {
        CompleteWithoutAnswer(*transfer->request, false, "the HTTP library could not start a transfer");
        return;
    }
    HttpRequest& r = *transfer->request;
    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, r.Url().c_str());
    // Only the web protocols: a URL from a setting or an answer can never reach files or other services.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed; the request completes with the 3xx status itself.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Certificates and host names are always checked (curl's defaults, stated so nobody flips them).
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Signals would reach the game's own threads; the threaded resolver needs none.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, USER_AGENT);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    // The client ends requests on the game's clock; this wall-clock limit is only a backstop for a
    // clock that stops (a paused window runner).
    if (r.TimeoutSeconds() > 0.0f)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(r.TimeoutSeconds() * 1000.0f)));
    if (r.Method() == HttpMethod::Post)
    {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The size must be set before the body: curl copies the body at the next call, and without
        // a size it would stop at the first zero byte.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.RequestBody().size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, r.RequestBody().c_str());
        const std::string contentType = "Content-Type: " + r.ContentType();
        transfer->headers = curl_slist_append(transfer->headers, contentType.c_str());
        // No "Expect: 100-continue" round trip for the small forms the game sends.
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    }
    // A handle that was refused never joined the list, so it is freed here and not by Remove.
    if (curl_multi_add_handle(impl_->multi, easy) != CURLM_OK)
    {
        curl_easy_cleanup(easy);
        curl_slist_free_all(transfer->headers);
        CompleteWithoutAnswer(r, false, "the HTTP library could not queue a transfer");
        return;
    }
    // Moving the pointer leaves the Transfer where it is, so the addresses given to curl above
    // stay valid.
    impl_->transfers.push_back(std::move(transfer));
}

// Finds the request by address, not by content; one that is not running is ignored.
void CurlHttpTransport::Abort(const HttpRequest& request)
{
    for (std::size_t i = 0; i < impl_->transfers.size(); ++i)
        if (impl_->transfers[i]->request.get() == &request)
        {
            impl_->Remove(i);
            return;
        }
}

void CurlHttpTransport::Poll()
{
    if (!impl_->multi || impl_->transfers.empty())
        return;
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    // Waits only if something still runs after the first step, then steps again to take in what
    // arrived.
    if (running > 0 && impl_->def.pollWaitMilliseconds > 0)
    {
        curl_multi_poll(impl_->multi, nullptr, 0, impl_->def.pollWaitMilliseconds, nullptr);
        curl_multi_perform(impl_->multi, &running);
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(impl_->multi, &left))
    {
        if (message->msg != CURLMSG_DONE)
            continue;
        const std::size_t index = impl_->IndexOf(message->easy_handle);
        if (index == impl_->transfers.size())
            continue;
        Transfer& t = *impl_->transfers[index];
        // Copied now, as curl's message does not survive the removal of its handle.
        const CURLcode code = message->data.result;
        // Keep the request alive past Remove, which frees the transfer.
        std::shared_ptr<HttpRequest> request = t.request;
        if (code == CURLE_OK)
        {
            long status = 0;
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
            // An error status such as 404 also arrives here, since curl counts any full HTTP
            // answer as success.
            CompleteWithAnswer(*request, static_cast<int>(status), std::move(t.body));
        }
        else if (code == CURLE_OPERATION_TIMEDOUT)
            CompleteWithoutAnswer(*request, true, SafeErrorText(t, code));
        else if (t.tooLarge)
            CompleteWithoutAnswer(*request, false, "the answer was larger than allowed");
        else
            CompleteWithoutAnswer(*request, false, SafeErrorText(t, code));
        impl_->Remove(index);
    }
}

std::size_t CurlHttpTransport::ActiveCount() const
{
    return impl_->transfers.size();
}

} // namespace engine
