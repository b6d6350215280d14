#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/http/FakeHttpTransport.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/Url.h"
#include "engine/services/Crypto.h"
#include "tests/support/HeadlessFixture.h"

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

using engine::Bytes;
using engine::FakeHttpAnswer;
using engine::FakeHttpTransport;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResult;
using engine::UrlFields;

// Frames a loopback request may take: each headless frame waits a few milliseconds for the socket,
// so this bounds a test at a few seconds of wall time without ever sleeping.
constexpr int LOOPBACK_FRAMES = 1200;

Bytes ToBytes(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

Bytes FromHex(std::string_view hex)
{
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// ---- URL encoding -------------------------------------------------------------------------------

TEST(UrlEncoding, KeepsUnreservedAndEncodesTheRest)
{
    struct Case
    {
        const char* text;
        const char* want;
    };
    const Case cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a&b=c", "a%26b%3Dc"},
        {"50%+1", "50%25%2B1"},
        {"x/y?z#", "x%2Fy%3Fz%23"},
        {"\xC3\xA9", "%C3%A9"}, // é in UTF-8
        {"", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::UrlEncode(c.text), c.want);
        EXPECT_EQ(engine::UrlDecode(engine::UrlEncode(c.text)), c.text);
    }
}

TEST(UrlEncoding, BadEscapesAreRefused)
{
    for (const char* text : {"%", "%4", "%G1", "abc%2", "%%"})
    {
        SCOPED_TRACE(text);
        EXPECT_FALSE(engine::UrlDecode(text).has_value());
        EXPECT_FALSE(engine::ParseQuery(std::string("a=") + text).has_value());
    }
    EXPECT_EQ(engine::UrlDecode("a+b%20c"), "a b c");
}

TEST(UrlEncoding, QueryCarriesValuesWholeAndInOrder)
{
    const UrlFields fields = {{"Action", "Login"}, {"Nick", "a&b=c"}, {"Empty", ""}, {"Nick", "second"}};
    const std::string query = engine::BuildQuery(fields);
    EXPECT_EQ(query, "Action=Login&Nick=a%26b%3Dc&Empty=&Nick=second");
    EXPECT_EQ(engine::ParseQuery(query), fields);
}

TEST(UrlEncoding, LogFormKeepsOnlyHostAndPath)
{
    struct Case
    {
        const char* url;
        const char* want;
    };
    const Case cases[] = {
        {"https://api.example.com/Varnholt?Action=Login&Token=t0k", "api.example.com/Varnholt"},
        {"http://user:hunter2@127.0.0.1:8080/shop/buy?code=123456#frag", "127.0.0.1/shop/buy"},
        {"http://127.0.0.1:9?x=a@b/c", "127.0.0.1/"},
        {"http://[::1]:8080/p", "[::1]/p"},
        {"example.com", "example.com/"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(engine::UrlForLog(c.url), c.want);
    }
}

// ---- Crypto -------------------------------------------------------------------------------------

TEST(Base64, KnownAnswers)
{
    // RFC 4648, section 10.
    struct Case
    {
        const char* text;
        const char* encoded;
    };
    const Case cases[] = {{"", ""},
                          {"f", "Zg=="},
                          {"fo", "Zm8="},
                          {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="},
                          {"fooba", "Zm9vYmE="},
                          {"foobar", "Zm9vYmFy"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::Base64Encode(std::string_view(c.text)), c.encoded);
        EXPECT_EQ(engine::Base64Decode(c.encoded), ToBytes(c.text));
    }
}

TEST(Base64, EveryByteRoundTrips)
{
    Bytes all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<std::uint8_t>(255 - i));
    EXPECT_EQ(engine::Base64Decode(engine::Base64Encode(all)), all);
}

TEST(Base64, BadInputIsRefused)
{
    for (const char* text : {"Zg", "Zg=", "Zm9vY", "Zm9v\n", "Zm 9v", " Zm9v", "Zm9-", "Zm9_",
                             "Z===", "====", "Zg==Zg==", "Zm=v", "Zh==", "Zm9=", "Zm9v===="})
    {
        SCOPED_TRACE(text);
        EXPECT_FALSE(engine::Base64Decode(text).has_value());
    }
}

TEST(Pbkdf2HmacSha1, Rfc6070Vectors)
{
    using namespace std::string_view_literals;
    struct Case
    {
        std::string_view password;
        std::string_view salt;
        int iterations;
        std::size_t length;
        const char* key;
    };
    // The 16,777,216-iteration vector is left out: it takes seconds and checks nothing the others miss.
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
        {"password", "salt", 2, 20, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
        {"password", "salt", 4096, 20, "4b007901b765489abead49d926f721d065a429c1"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {"pass\0word"sv, "sa\0lt"sv, 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.password << " x" << c.iterations);
        EXPECT_EQ(engine::Pbkdf2HmacSha1(c.password, ToBytes(c.salt), c.iterations, c.length), FromHex(c.key));
    }
}

TEST(Pbkdf2HmacSha1, LoginCheckTellsPasswordsApartAndRefusesBadParameters)
{
    const auto salt = engine::RandomSalt();
    ASSERT_TRUE(salt);
    const auto stored = engine::Pbkdf2HmacSha1("Sail0r!", *salt, 1000, 20);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(engine::ConstantTimeEqual(*stored, *engine::Pbkdf2HmacSha1("Sail0r!", *salt, 1000, 20)));
    EXPECT_FALSE(engine::ConstantTimeEqual(*stored, *engine::Pbkdf2HmacSha1("sail0r!", *salt, 1000, 20)));
    // The stored key travels as Base64 and must come back byte for byte.
    EXPECT_EQ(engine::Base64Decode(engine::Base64Encode(*stored)), stored);

    EXPECT_FALSE(engine::Pbkdf2HmacSha1("x", *salt, 0, 20));
    EXPECT_FALSE(engine::Pbkdf2HmacSha1("x", *salt, 1000, 0));
}

TEST(Random, SaltsComeFromTheSystemGenerator)
{
    const auto a = engine::RandomSalt(20);
    const auto b = engine::RandomSalt(20);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), 20u);
    EXPECT_NE(*a, *b);
    EXPECT_EQ(engine::RandomBytes(0), Bytes{});
    EXPECT_FALSE(engine::RandomSalt(0));
}

TEST(ConstantTimeEqual, ComparesContentAndLength)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {{"", "", true},         {"key", "key", true},   {"key", "kez", false},
                          {"key", "keys", false}, {"keys", "key", false}, {"", "k", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        EXPECT_EQ(engine::ConstantTimeEqual(ToBytes(c.a), ToBytes(c.b)), c.equal);
    }
}

// ---- HTTP over loopback -------------------------------------------------------------------------

// A tiny server on a free loopback port, answering the paths the tests need.
class LoopbackServer
{
public:
    LoopbackServer()
    {
        server_.Get("/hello",
                    [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server_.Get("/echo", [](const httplib::Request& req, httplib::Response& res)
                    { res.set_content(req.get_param_value("Nick"), "text/plain"); });
        server_.Get(R"(/status/(\d+))",
                    [](const httplib::Request& req, httplib::Response& res)
                    {
                        res.status = std::stoi(req.matches[1]);
                        res.set_content("status body", "text/plain");
                    });
        // Answers every field as the server parsed it, then the raw body, so order and wholeness show.
        server_.Post("/form",
                     [this](const httplib::Request& req, httplib::Response& res)
                     {
                         {
                             std::lock_guard lock(mutex_);
                             contentType_ = req.get_header_value("Content-Type");
                         }
                         std::string out;
                         for (const auto& [name, value] : req.params)
                             out += name + "=" + value + "\n";
                         res.set_content(out + "--\n" + req.body, "text/plain");
                     });
        server_.Get("/hang",
                    [this](const httplib::Request&, httplib::Response& res)
                    {
                        std::unique_lock lock(mutex_);
                        released_.wait(lock, [this] { return release_; });
                        res.set_content("too late", "text/plain");
                    });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the loop runs is ignored by the server, so tests start only once it serves.
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer()
    {
        Release();
        server_.stop();
        thread_.join();
    }

    std::string Url(const std::string& pathAndQuery) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
    }
    int Port() const { return port_; }
    void Release()
    {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
    }
    std::string ContentType() const
    {
        std::lock_guard lock(mutex_);
        return contentType_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::string contentType_;
};

// A loopback port bound but not listening: a connection there is refused at once, and no other
// process can take the port while the test runs.
class RefusingPort
{
public:
    RefusingPort()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~RefusingPort()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

class Fetcher : public engine::Component
{
public:
    void Fetch(std::shared_ptr<HttpRequest> request, std::shared_ptr<std::string> into)
    {
        StartRoutine(Wait(std::move(request), std::move(into)));
    }

private:
    static engine::Routine Wait(std::shared_ptr<HttpRequest> request, std::shared_ptr<std::string> into)
    {
        co_await engine::WaitForRequest(request);
        *into = request->Body();
    }
};

class HttpLoopback : public testing_support::HeadlessFixture
{
protected:
    HttpClient& Http() { return Game().Service<HttpClient>(); }
    bool Finish(const std::shared_ptr<HttpRequest>& request)
    {
        return StepUntil([&] { return request->IsDone(); }, LOOPBACK_FRAMES);
    }

    LoopbackServer server_;
};

TEST_F(HttpLoopback, GetReportsStatusAndBody)
{
    struct Case
    {
        const char* path;
        HttpResult result;
        int status;
        const char* body;
    };
    const Case cases[] = {{"/hello", HttpResult::Success, 200, "hello"},
                          {"/status/204", HttpResult::Success, 204, ""},
                          {"/status/404", HttpResult::HttpError, 404, "status body"},
                          {"/status/500", HttpResult::HttpError, 500, "status body"}};
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (const Case& c : cases)
        requests.push_back(Http().Get(server_.Url(c.path)));
    EXPECT_FALSE(requests[0]->IsDone()); // completed at a frame boundary, never inside the call
    ASSERT_TRUE(StepUntil([&] { return Http().ActiveCount() == 0; }, LOOPBACK_FRAMES));
    for (std::size_t i = 0; i < requests.size(); ++i)
    {
        SCOPED_TRACE(cases[i].path);
        EXPECT_EQ(requests[i]->Result(), cases[i].result);
        EXPECT_EQ(requests[i]->StatusCode(), cases[i].status);
        EXPECT_EQ(requests[i]->Body(), cases[i].body);
        EXPECT_TRUE(requests[i]->Error().empty());
    }
}

TEST_F(HttpLoopback, QueryAndFormValuesArriveWhole)
{
    const std::string tricky = "Jo & Ann=crew+50% \xC3\xA9?#/";
    auto get = Http().Get(server_.Url("/echo?" + engine::BuildQuery({{"Nick", tricky}})));
    const UrlFields form = {
        {"Password", "a&b=c"}, {"AccountEmail", "jo+ann@example.com"}, {"Empty", ""}, {"Nick", tricky}};
    auto post = Http().PostForm(server_.Url("/form?Action=Test"), form);
    ASSERT_TRUE(Finish(get));
    ASSERT_TRUE(Finish(post));

    EXPECT_EQ(get->Result(), HttpResult::Success);
    EXPECT_EQ(get->Body(), tricky);

    ASSERT_EQ(post->Result(), HttpResult::Success);
    const std::string& body = post->Body();
    const std::size_t split = body.find("--\n");
    ASSERT_NE(split, std::string::npos);
    // The server's own parse (query and form merged, sorted by name) holds each value whole...
    EXPECT_EQ(body.substr(0, split),
              "AccountEmail=jo+ann@example.com\nAction=Test\nEmpty=\nNick=" + tricky + "\nPassword=a&b=c\n");
    // ...and the body carried the fields in the order given.
    EXPECT_EQ(engine::ParseQuery(body.substr(split + 3)), form);
    EXPECT_EQ(server_.ContentType(), HttpClient::FORM_CONTENT_TYPE);
}

TEST_F(HttpLoopback, NoAnswerIsAConnectionErrorNotAStatus)
{
    RefusingPort refusing;
    ASSERT_GT(refusing.Port(), 0);
    const std::string cases[] = {
        "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/Varnholt?Action=Login", // refused
        "file:///etc/hostname", // only the web protocols are carried
        "not a url at all",
    };
    for (const std::string& url : cases)
    {
        SCOPED_TRACE(url);
        auto request = Http().Get(url);
        ASSERT_TRUE(Finish(request));
        EXPECT_EQ(request->Result(), HttpResult::ConnectionError);
        EXPECT_TRUE(request->NoAnswer());
        EXPECT_EQ(request->StatusCode(), 0);
        EXPECT_TRUE(request->Body().empty());
        EXPECT_FALSE(request->Error().empty());
    }
}

TEST_F(HttpLoopback, HungRequestTimesOutAndItsLateAnswerIsDropped)
{
    auto request = Http().Get(server_.Url("/hang"), 0.5f);
    Step(15); // a quarter of a second of the instance's clock
    EXPECT_FALSE(request->IsDone());
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request->Result(), HttpResult::TimedOut);
    EXPECT_TRUE(request->NoAnswer());
    EXPECT_EQ(Http().Transport().ActiveCount(), 0u);

    server_.Release();
    Step(30);
    EXPECT_EQ(request->Result(), HttpResult::TimedOut);
    EXPECT_TRUE(request->Body().empty());
}

TEST_F(HttpLoopback, CancelEndsAtOnceAndFreesTheTransfer)
{
    auto byRequest = Http().Get(server_.Url("/hang"));
    auto byClient = Http().Get(server_.Url("/hang"));
    Step(2);
    byRequest->Cancel();
    EXPECT_EQ(byRequest->Result(), HttpResult::Cancelled);
    Http().Cancel(byClient);
    EXPECT_EQ(byClient->Result(), HttpResult::Cancelled);
    Step();
    EXPECT_EQ(Http().ActiveCount(), 0u);
    EXPECT_EQ(Http().Transport().ActiveCount(), 0u);
}

engine::Routine WaitUntilDone(std::shared_ptr<HttpRequest> r, bool& flag)
{
    // Built before the co_await: see WaitUntil.
    auto done = engine::WaitUntil([r] { return r->IsDone(); });
    co_await done;
    flag = r->Result() == HttpResult::Success;
}

TEST_F(HttpLoopback, RoutineResumesWhenTheRequestIsDone)
{
    auto& fetcher = GetScene().CreateObject("fetcher").AddComponent<Fetcher>();
    auto request = Http().Get(server_.Url("/hello"));
    auto body = std::make_shared<std::string>();
    fetcher.Fetch(request, body);

    // The same wait, written out in place of WaitForRequest.
    bool sawDone = false;
    auto& other = GetScene().CreateObject("other").AddComponent<Fetcher>();
    other.StartRoutine(WaitUntilDone(request, sawDone));

    ASSERT_TRUE(StepUntil([&] { return !body->empty() && sawDone; }, LOOPBACK_FRAMES));
    EXPECT_EQ(*body, "hello");
    EXPECT_EQ(Game().Routines().Count(), 0u);
}

TEST_F(HttpLoopback, OwnerGoneWhileWaitingIsSafe)
{
    auto& fetcher = GetScene().CreateObject("fetcher").AddComponent<Fetcher>();
    auto request = Http().Get(server_.Url("/hello"));
    auto body = std::make_shared<std::string>("untouched");
    fetcher.Fetch(request, body);
    GetScene().Destroy(fetcher.GetObject());
    ASSERT_TRUE(Finish(request));
    Step(2);
    EXPECT_EQ(request->Result(), HttpResult::Success);
    EXPECT_EQ(*body, "untouched");
    EXPECT_EQ(Game().Routines().Count(), 0u);
}

TEST_F(HttpLoopback, RequestOutlivesItsGameInstance)
{
    std::shared_ptr<HttpRequest> request;
    {
        auto other = MakeInstance(7, "other");
        request = other->Service<HttpClient>().Get(server_.Url("/hang"));
        other->Step();
    }
    EXPECT_EQ(request->Result(), HttpResult::Cancelled);
    EXPECT_TRUE(request->Body().empty());
}

TEST_F(HttpLoopback, LogsShowMethodHostAndPathOnly)
{
    RefusingPort refusing;
    auto post = Http().PostForm(server_.Url("/form?Action=Login&SessionToken=tok-4242"),
                                {{"AccountEmail", "jo@example.com"}, {"Password", "Hunter2!secret"}});
    auto refused = Http().Get("http://127.0.0.1:" + std::to_string(refusing.Port()) + "/x?Code=918273");
    auto failed = Http().Get(server_.Url("/status/500?Code=918273"));
    ASSERT_TRUE(Finish(post));
    ASSERT_TRUE(Finish(refused));
    ASSERT_TRUE(Finish(failed));

    EXPECT_TRUE(Logs().Contains("POST 127.0.0.1/form"));
    EXPECT_TRUE(Logs().Contains("GET 127.0.0.1/status/500: HTTP status 500"));
    for (const char* secret : {"tok-4242", "Hunter2", "jo@example.com", "918273", "Action", "status body"})
    {
        SCOPED_TRACE(secret);
        EXPECT_FALSE(Logs().Contains(secret));
    }
}

// ---- The scripted transport ---------------------------------------------------------------------

class HttpFake : public testing_support::HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        fake_ = std::make_shared<FakeHttpTransport>();
        http_ = &Game().ProvideService(std::make_shared<HttpClient>(Game(), fake_));
    }

    std::shared_ptr<FakeHttpTransport> fake_;
    HttpClient* http_ = nullptr;
};

TEST_F(HttpFake, AnswersInOrderPerPrefixAndRecordsRequests)
{
    fake_->Queue("https://backend/Varnholt", FakeHttpAnswer::Ok("first"));
    fake_->Queue("https://backend/Shop", FakeHttpAnswer::Status(500, "shop down"));
    fake_->Queue("https://backend/Varnholt", FakeHttpAnswer::Ok("second"));

    auto a = http_->Get("https://backend/Varnholt?Action=A");
    auto shop = http_->PostForm("https://backend/Shop?Action=Buy", {{"Nick", "a&b=c"}, {"EntityID", "7"}});
    auto b = http_->Get("https://backend/Varnholt?Action=B");
    EXPECT_FALSE(a->IsDone());
    Step();

    EXPECT_EQ(a->Body(), "first");
    EXPECT_EQ(b->Body(), "second");
    EXPECT_EQ(shop->Result(), HttpResult::HttpError);
    EXPECT_EQ(shop->Body(), "shop down");
    EXPECT_EQ(fake_->QueuedCount(), 0u);

    ASSERT_EQ(fake_->Calls().size(), 3u);
    const engine::FakeHttpCall& call = fake_->Calls()[1];
    EXPECT_EQ(call.method, engine::HttpMethod::Post);
    EXPECT_EQ(call.contentType, HttpClient::FORM_CONTENT_TYPE);
    EXPECT_EQ(call.QueryValue("Action"), "Buy");
    EXPECT_EQ(call.Form(), (UrlFields{{"Nick", "a&b=c"}, {"EntityID", "7"}}));
    EXPECT_EQ(fake_->Calls()[2].QueryValue("Action"), "B");
}

TEST_F(HttpFake, FailuresDelaysAndTimeOuts)
{
    struct Case
    {
        const char* name;
        FakeHttpAnswer answer;
        HttpResult want;
        int pendingAfter; // frames after which it is still pending
        int doneAfter;    // frames after which it is done
    };
    auto late = FakeHttpAnswer::Ok("late");
    late.delayFrames = 10;
    const Case cases[] = {
        {"refused", FakeHttpAnswer::Refused(), HttpResult::ConnectionError, 0, 1},
        {"late", late, HttpResult::Success, 10, 11},
        {"never", FakeHttpAnswer::NoAnswer(), HttpResult::TimedOut, 55, 65}, // a time-out of one second
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fake_->Queue("https://backend/", c.answer);
        auto request = http_->Get("https://backend/x", 1.0f);
        Step(c.pendingAfter);
        EXPECT_FALSE(request->IsDone());
        Step(c.doneAfter - c.pendingAfter);
        EXPECT_EQ(request->Result(), c.want);
        EXPECT_EQ(fake_->ActiveCount(), 0u);
    }

    auto unscripted = http_->Get("https://elsewhere/");
    Step();
    EXPECT_EQ(unscripted->Result(), HttpResult::ConnectionError);
    EXPECT_EQ(unscripted->Error(), "no scripted answer");
}

TEST_F(HttpFake, TimeOutRunsOnUnscaledTimeAndCancelledAnswersAreDropped)
{
    Game().GetTime().SetTimeScale(0.0f); // a paused game still gives up on a dead backend
    fake_->Queue("https://backend/", FakeHttpAnswer::NoAnswer());
    auto request = http_->Get("https://backend/x", 0.5f);
    StepSeconds(0.55f);
    EXPECT_EQ(request->Result(), HttpResult::TimedOut);

    auto late = FakeHttpAnswer::Ok("ignored");
    late.delayFrames = 3;
    fake_->Queue("https://backend/", late);
    auto cancelled = http_->Get("https://backend/y");
    Step();
    cancelled->Cancel();
    Step(5);
    EXPECT_EQ(cancelled->Result(), HttpResult::Cancelled);
    EXPECT_TRUE(cancelled->Body().empty());
    EXPECT_EQ(fake_->ActiveCount(), 0u);
}

} // namespace
