#pragma once
#include "backend/ActionRequest.h"
#include "backend/Answer.h"
#include "backend/BackendConfig.h"
#include "backend/Catalogue.h"
#include "backend/Storage.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace backend
{

// Information keys the backend answers with.
namespace keys
{
constexpr const char* OK = "";
constexpr const char* PARAMETER_MISSING = "Login.System.ParameterMissing";
constexpr const char* UNKNOWN_ACTION = "Login.System.UnknownAction";
constexpr const char* SESSION_INVALID = "Login.System.SessionInvalid";
constexpr const char* LOGIN_FAILED = "Login.System.LoginFailed";
constexpr const char* EMAIL_NOT_VALIDATED = "Login.System.EmailNotValidated";
constexpr const char* ACCOUNT_CREATED = "Login.System.AccountCreated";
constexpr const char* EMAIL_ALREADY_USED = "Login.System.EmailAlreadyUsed";
constexpr const char* NAME_ALREADY_USED = "Login.System.NameAlreadyUsed";
constexpr const char* NAME_NOT_VALID = "Login.System.NameNotValid";
constexpr const char* EMAIL_NOT_VALID = "Login.System.EmailNotValid";
constexpr const char* CODE_SENT = "Login.System.CodeSent";
constexpr const char* CODE_INCORRECT = "Login.System.CodeIncorrect";
constexpr const char* CODE_EXPIRED = "Login.System.CodeExpired";
constexpr const char* TOO_MANY_ATTEMPTS = "Login.System.TooManyAttempts";
constexpr const char* EMAIL_VALIDATED = "Login.System.EmailValidated";
constexpr const char* CODE_VALIDATED = "Login.System.CodeValidated";
constexpr const char* PASSWORD_CHANGED = "Login.System.PasswordChanged";
constexpr const char* RESET_NOT_AUTHORISED = "Login.System.ResetNotAuthorised";
constexpr const char* ACCOUNT_DELETED = "Login.System.AccountDeleted";
constexpr const char* ACTION_DISABLED = "Login.System.ActionDisabled";
constexpr const char* NOT_ENOUGH_GOLD = "Login.System.NotEnoughGold";
constexpr const char* NOT_ENOUGH_INGOTS = "Login.System.NotEnoughIngots";
constexpr const char* INVALID_TRANSACTION = "Login.System.InvalidTransaction";
constexpr const char* UNKNOWN_SHIP = "Login.System.UnknownShip";
constexpr const char* UNKNOWN_ITEM = "Login.System.UnknownItem";
constexpr const char* LEVEL_TOO_LOW = "Login.System.LevelTooLow";
constexpr const char* STORAGE_FULL = "Login.System.StorageFull";
constexpr const char* ALREADY_OWNED = "Login.System.AlreadyOwned";
constexpr const char* UNKNOWN_MAIL = "Login.System.UnknownMail";
constexpr const char* SERVER_ERROR = "Login.System.ServerError";
constexpr const char* PLAYER_NOT_FOUND = "Friends.PlayerNotFound";
constexpr const char* CANNOT_ADD_YOURSELF = "Friends.CannotAddYourself";
constexpr const char* REQUEST_ALREADY_SENT = "Friends.RequestAlreadySent";
constexpr const char* ALREADY_FRIENDS = "Friends.AlreadyFriends";
constexpr const char* NOT_FRIENDS = "Friends.NotFriends";
constexpr const char* NO_REQUEST = "Friends.NoRequest";
} // namespace keys

constexpr std::int64_t DEFAULT_SHIP_ID = 100100201;
constexpr std::int64_t ALWAYS_AVAILABLE_SHIP_ID = 100100100;
constexpr std::int64_t MAX_AMOUNT = 1000000000;

// The logged-in player a request belongs to.
struct Player
{
    std::int64_t id = 0;
    std::string email;
    std::string nick;
};

using ActionHandler = std::function<Answer(const ActionRequest&)>;
// Keyed by script + "?" + action.
using ActionTable = std::map<std::string, ActionHandler>;

// What every action handler shares: the store, the tables, the settings, the clock and the checks.
class BackendContext
{
public:
    BackendContext(Storage& storage, const Catalogue& catalogue, BackendConfig config);

    Storage& Store() { return storage_; }
    const Catalogue& Tables() const { return catalogue_; }
    const BackendConfig& Config() const { return config_; }
    std::int64_t Now() const;

    // The player whose `SessionToken` the request carries; a failure answer when the token is missing,
    // unknown or expired, or when `AccountEmail` names someone else.
    std::variant<Player, Answer> RequirePlayer(const ActionRequest& request);
    // A new session for the account; its token (only its hash is stored).
    std::optional<std::string> OpenSession(std::int64_t accountId);

    // Counts one hit in `bucket`; false once more than `limit` hits fall in the current window.
    [[nodiscard]] bool WithinRate(const std::string& bucket, int limit);

    // Required integer field in [minimum, maximum].
    static std::optional<std::int64_t> IntField(const ActionRequest& request, std::string_view name,
                                                std::int64_t minimum = 0, std::int64_t maximum = MAX_AMOUNT);
    // Adds a mail to `toAccount`'s list. Texts are cleaned here.
    bool SendMail(std::int64_t toAccount, std::int64_t fromAccount, std::string_view subject, std::string_view message,
                  std::int64_t parentId, const std::string& type, std::int64_t entityId);

    std::optional<std::int64_t> QueryInt(std::string_view sql, const std::vector<SqlValue>& params);

private:
    Storage& storage_;
    const Catalogue& catalogue_;
    BackendConfig config_;
};

} // namespace backend
