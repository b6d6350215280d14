// What a hostile client cannot get from the backend: oversized requests, minted gold, reused ids,
// a locked-out owner, stale sessions, extra code guesses.
#include "backend/Crypto.h"
#include "tests/backend/BackendFixture.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

namespace
{
// A raw connection from a chosen loopback address, for what an HTTP client library would not send.
class RawConnection
{
public:
    RawConnection(int port, const char* fromAddress = "127.0.0.1")
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        ::inet_pton(AF_INET, fromAddress, &from.sin_addr);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        // A bounded wait, so a test fails instead of hanging when the server never answers.
        timeval limit{10, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        connected_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof(from)) == 0 &&
                     ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof(to)) == 0;
    }
    ~RawConnection() { ::close(fd_); }

    bool Connected() const { return connected_; }
    // Sends what it can; the server may close part-way through a body it refused.
    void Send(const std::string& bytes)
    {
        std::size_t sent = 0;
        while (sent < bytes.size())
        {
            const auto n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += static_cast<std::size_t>(n);
        }
    }
    // Everything until the server closes (or the wait runs out).
    std::string ReadAll()
    {
        std::string all;
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::recv(fd_, buffer, sizeof(buffer), 0)) > 0)
            all.append(buffer, static_cast<std::size_t>(n));
        return all;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

std::string Chunked(std::size_t bytes)
{
    std::string body;
    const std::string chunk(4096, 'a');
    char size[16];
    std::snprintf(size, sizeof(size), "%zx\r\n", chunk.size());
    for (std::size_t sent = 0; sent < bytes; sent += chunk.size())
        body += size + chunk + "\r\n";
    return body + "0\r\n\r\n";
}
} // namespace

class BackendLimits : public BackendFixture
{
protected:
    int Port() const { return port_; }
    // The answer of one POST with the given resource-defining headers and body, over a raw connection.
    std::string RawPost(const std::string& path, const std::string& headers, const std::string& body)
    {
        RawConnection raw(port_);
        EXPECT_TRUE(raw.Connected());
        // Sent from a thread of its own: the answer comes while the rest of the body is still on its way.
        std::thread sender(
            [&]
            {
                raw.Send("POST " + path +
                         " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                         "Content-Type: application/x-www-form-urlencoded\r\n" +
                         headers + "\r\n" + body);
            });
        std::string answer = raw.ReadAll();
        sender.join();
        return answer;
    }
    std::string Result(const Account& who, int seconds, int gold, int experience = 0)
    {
        return Post("Varnholt", "UpdateProfilData", ResultForm(seconds, gold, experience),
                    "&AccountEmail=" + who.email + "&SessionToken=" + who.token);
    }
    static httplib::Params ResultForm(int seconds, int gold, int experience)
    {
        httplib::Params form{{"data_SaveGameCategory", "GoldenRunSolo"}, {"AccountPlayerName", "Guest_Jack"}};
        for (const char* name :
             {"data_KillPirates", "data_KillMerchants", "data_KillGuards", "data_Deaths", "data_Cannons", "data_Hits",
              "data_HitMiss", "data_BuildingShooted", "data_CasualtiesKilled", "data_Multiplier", "data_GoldInOneRun"})
            form.emplace(name, "0");
        form.emplace("data_TimePassed", std::to_string(seconds));
        form.emplace("data_GoldInLair", std::to_string(gold));
        form.emplace("data_ExperienceGain", std::to_string(experience));
        return form;
    }
};

TEST_F(BackendLimits, OversizedBodiesGetAWellFormedRefusalWhateverTheirEncoding)
{
    struct Case
    {
        const char* name;
        std::string headers;
        std::string body;
        const char* status; // of the HTTP answer
        bool scriptAnswer;  // a game-readable <Status> is expected
    };
    const std::string big(70 * 1024, 'a');
    const Case cases[] = {
        {"declared length", "Content-Length: " + std::to_string(big.size()) + "\r\n", "Action=Login&x=" + big,
         "HTTP/1.1 200", true},
        {"chunked, far past the cap", "Transfer-Encoding: chunked\r\n", Chunked(3 * 1024 * 1024), "HTTP/1.1 200", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto answer = RawPost("/VarnholtLogin?Action=Login", c.headers, c.body);
        EXPECT_EQ(answer.rfind(c.status, 0), 0u) << answer.substr(0, 200);
        EXPECT_EQ(Tag(answer, "Status"), "Error");
        EXPECT_EQ(Tag(answer, "Information"), "Login.System.RequestTooLarge");
    }
    // Off the script paths there is no game answer to give.
    const auto other = RawPost("/elsewhere", "Content-Length: " + std::to_string(big.size()) + "\r\n", big);
    EXPECT_EQ(other.rfind("HTTP/1.1 413", 0), 0u) << other.substr(0, 200);
    // The server still serves the next client.
    int status = 0;
    Get("/Varnholt?Action=DisplayScore", &status);
    EXPECT_EQ(status, 200);
}

TEST_F(BackendLimits, OneAddressHoldsOnlyItsShareOfConnections)
{
    // The fixture's server allows 64 per address; hold them all from one address.
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 64; ++i)
    {
        held.push_back(std::make_unique<RawConnection>(Port(), "127.0.0.2"));
        ASSERT_TRUE(held.back()->Connected());
    }
    // One more from that address is closed unanswered...
    RawConnection extra(Port(), "127.0.0.2");
    extra.Send("GET /Varnholt?Action=DisplayScore HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(extra.ReadAll(), "");
    // ...while another address is served as usual.
    RawConnection other(Port(), "127.0.0.3");
    other.Send("GET /Varnholt?Action=DisplayScore HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(other.ReadAll().rfind("HTTP/1.1 200", 0), 0u);
}

TEST_F(BackendLimits, ResultsCannotMintMoreThanTheRunsTimeAllows)
{
    auto jack = Register("jack@example.org", "CalicoJack");
    const auto gold = [&] { return Query1("SELECT gold FROM accounts WHERE id = ?", {std::stoll(jack.id)}); };
    const std::string start = gold();

    // Ten seconds cannot bank half a million.
    EXPECT_EQ(Tag(Result(jack, 10, 500000), "Information"), "Login.System.InvalidTransaction");
    EXPECT_EQ(Tag(Result(jack, 10, 0, 5000), "Information"), "Login.System.InvalidTransaction");
    // A genuine ten-minute run counts...
    EXPECT_TRUE(IsSuccess(Result(jack, 600, 4000, 300)));
    // ...but a hundred more of them in the same second do not.
    int accepted = 0;
    for (int i = 0; i < 100; ++i)
        accepted += IsSuccess(Result(jack, 600, 4000)) ? 1 : 0;
    EXPECT_EQ(accepted, 0);
    EXPECT_EQ(std::stoll(gold()), std::stoll(start) + 4000);
    EXPECT_EQ(Query1("SELECT COUNT(*) FROM highscores"), "1");
    // Once the time has really passed (and the burst's rate window with it), the next run counts.
    now_ += 900;
    EXPECT_TRUE(IsSuccess(Result(jack, 600, 4000)));
    EXPECT_EQ(std::stoll(gold()), std::stoll(start) + 8000);
}

TEST_F(BackendLimits, GuestScoresAreBoundedPerAddress)
{
    const auto guest = [&](int seconds, int gold)
    { return Post("Varnholt", "UpdateGuestData", ResultForm(seconds, gold, 0)); };
    EXPECT_EQ(Tag(guest(5, 400000), "Information"), "Login.System.InvalidTransaction");
    EXPECT_TRUE(IsSuccess(guest(300, 2000)));
    EXPECT_EQ(Tag(guest(300, 2000), "Information"), "Login.System.InvalidTransaction");
    // Short runs are cheap to claim, so their number is limited too.
    int accepted = 0;
    for (int i = 0; i < 40; ++i)
        accepted += IsSuccess(guest(0, 0)) ? 1 : 0;
    EXPECT_LT(accepted, 30);
    EXPECT_EQ(Tag(guest(0, 0), "Information"), "Login.System.TooManyAttempts");
}

TEST_F(BackendLimits, ADeletedCaptainsIdIsNeverGivenAgain)
{
    auto anne = Register("anne@example.org", "AnneBonny");
    auto mary = Register("mary@example.org", "MaryRead");
    ASSERT_TRUE(IsSuccess(Result(mary, 300, 1000)));
    // Mary wrote to Anne, then left the seas.
    ASSERT_TRUE(storage_->Execute("INSERT INTO mails (to_account, from_account, subject, message, parent_id, mail_type,"
                                  " entity_id, created) VALUES (?, ?, 'MaryRead', 'Ahoy', 0, 'FriendMessage', 0, 0)",
                                  {std::stoll(anne.id), std::stoll(mary.id)}));
    const std::string mail = Query1("SELECT id FROM mails WHERE from_account = ?", {std::stoll(mary.id)});
    ASSERT_TRUE(IsSuccess(
        Post("VarnholtLogin", "DeleteAccount", {{"AccountEmail", mary.email}, {"SessionToken", mary.token}})));
    EXPECT_EQ(Query1("SELECT COUNT(*) FROM highscores WHERE name = 'MaryRead'"), "0");

    auto ned = Register("ned@example.org", "NedLow");
    EXPECT_GT(std::stoll(ned.id), std::stoll(mary.id));
    // An answer to Mary reaches nobody, and certainly not the newcomer.
    const auto reply = Post("Varnholt", "AnswerMessageToFriend",
                            {{"AccountEmail", anne.email},
                             {"SessionToken", anne.token},
                             {"FKReceptorPlayerID", mary.id},
                             {"ParentId", mail},
                             {"Message", "Fair winds"}});
    EXPECT_EQ(Tag(reply, "Information"), "Friends.PlayerNotFound");
    EXPECT_EQ(Query1("SELECT COUNT(*) FROM mails WHERE from_account = ?", {std::stoll(anne.id)}), "0");
}

TEST_F(BackendLimits, WrongPasswordsSlowTheOwnerDownButNeverLockThemOut)
{
    auto anne = Register("anne@example.org", "AnneBonny");
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(
            Tag(Post("VarnholtLogin", "Login", {{"AccountEmail", anne.email}, {"Password", "guess"}}), "Information"),
            "Login.System.LoginFailed");
    const auto owner = [&] {
        return Post("VarnholtLogin", "Login", {{"AccountEmail", anne.email}, {"Password", anne.password}});
    };
    EXPECT_EQ(Tag(owner(), "Information"), "Login.System.TooManyAttempts");
    now_ += 30; // the delay, not fifteen minutes
    EXPECT_TRUE(IsSuccess(owner()));
    // The owner's success cleared the count.
    EXPECT_EQ(Tag(Post("VarnholtLogin", "Login", {{"AccountEmail", anne.email}, {"Password", "guess"}}), "Information"),
              "Login.System.LoginFailed");
}

TEST_F(BackendLimits, OneAddressCannotTryManyEmails)
{
    const auto login = [&](const std::string& peer, int i)
    {
        const backend::ActionRequest call(
            "VarnholtLogin", "Login",
            {{"AccountEmail", "sailor" + std::to_string(i) + "@example.org"}, {"Password", "guess"}}, peer);
        return backend_->Handle(call).Information();
    };
    int refusedAsFailed = 0;
    for (int i = 0; i < 60; ++i)
        refusedAsFailed += login("10.0.0.1", i) == "Login.System.LoginFailed" ? 1 : 0;
    EXPECT_EQ(refusedAsFailed, 60);
    EXPECT_EQ(login("10.0.0.1", 100), "Login.System.TooManyAttempts");
    EXPECT_EQ(login("10.0.0.2", 100), "Login.System.LoginFailed");
}

TEST_F(BackendLimits, ANewLoginEndsTheOlderSession)
{
    auto anne = Register("anne@example.org", "AnneBonny");
    const auto profile = [&](const std::string& token)
    {
        return Post("Varnholt", "DisplayOnlineProfil", {{"AccountEmail", anne.email}, {"SessionToken", token}},
                    "&Format=Pipe");
    };
    ASSERT_NE(Tag(profile(anne.token), "Status"), "Error");
    const auto again = Post("VarnholtLogin", "Login", {{"AccountEmail", anne.email}, {"Password", anne.password}});
    ASSERT_TRUE(IsSuccess(again));
    EXPECT_EQ(Tag(profile(anne.token), "Information"), "Login.System.SessionInvalid");
    EXPECT_NE(Tag(profile(Tag(again, "SessionToken")), "Status"), "Error");
}

TEST_F(BackendLimits, ABurstOfCodeGuessesGetsNoMoreThanFiveTries)
{
    auto anne = Register("anne@example.org", "AnneBonny");
    ASSERT_TRUE(IsSuccess(Post("VarnholtLogin", "AskTemporaryCode", {{"AccountEmail", anne.email}})));
    const std::string code = LatestCode(anne.email);
    const std::string wrong = code == "000000" ? "111111" : "000000";
    std::vector<std::string> answers(12);
    std::vector<std::thread> guessers;
    for (std::size_t i = 0; i < answers.size(); ++i)
        guessers.emplace_back(
            [&, i]
            {
                const backend::ActionRequest call("VarnholtLogin", "ValidateTemporaryCode",
                                                  {{"AccountEmail", anne.email}, {"Code", wrong}},
                                                  "10.0.1." + std::to_string(i));
                answers[i] = backend_->Handle(call).Information();
            });
    for (auto& guesser : guessers)
        guesser.join();
    EXPECT_EQ(std::count(answers.begin(), answers.end(), "Login.System.CodeIncorrect"), 4);
    EXPECT_EQ(Query1("SELECT attempts FROM codes"), "5");
    // The right code is dead too.
    EXPECT_EQ(Tag(Post("VarnholtLogin", "ValidateTemporaryCode", {{"AccountEmail", anne.email}, {"Code", code}}),
                  "Information"),
              "Login.System.TooManyAttempts");
}
