#pragma once
// Base of every component that talks to the game's backend: the request URL, forms, GET and form
// POST as routines, the wait panel, the tag answer read into fields the component polls each
// frame, the 5 s time-out, and the e-mail, password, number and Base64 helpers.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/http/Url.h"
#include "engine/services/Crypto.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class GameInstance;
class GameObject;
class HttpRequest;
} // namespace engine

namespace game
{

class DataBaseHttpCallController : public engine::Component
{
public:
    enum class ResponseTreatmentType
    {
        StatusType = 0,
        PasswordTreatment = 1,
        DefinitionParse = 2
    };

    // Named fields in the order they are sent; each value is carried whole.
    using Form = engine::UrlFields;

    // What the game keeps once per game instance for every backend client.
    struct Shared
    {
        explicit Shared(engine::GameInstance& instance);

        std::string urlBase; // ends with "/"
        // Given by the backend at login; sent with every request while it is set. Never logged.
        std::string sessionToken;
        ResponseTreatmentType responseTreatmentType = ResponseTreatmentType::StatusType;
        // The device's decimal separator, for numbers read from answers ('.' on this platform).
        char decimalSeparator = '.';
        // Filled by the input subsystem: re-applies the orientation layout of a wait panel.
        std::function<void(engine::GameObject& panel)> reapplyPanelLayout;

        static Shared& Of(engine::GameInstance& instance);
        static Shared& Get(); // the running instance's
    };

    static constexpr const char* LoginSuffix = "VarnholtLogin";
    static constexpr const char* ShopTransactionSuffix = "VarnholtShopTransaction";
    static constexpr const char* DefinitionSuffix = "VarnholtDefinition";
    static constexpr const char* ControllerSuffix = "Varnholt";
    static constexpr const char* TIME_OUT = "Time out";
    static constexpr float REQUEST_TIME_OUT_SECONDS = 5.0f;
    static constexpr const char* STAND_BY_PANEL = "StandByPanel";
    static constexpr const char* STAND_BY_PANEL_TEMPLATE = "Menu/StandByPanel";
    static constexpr const char* SAVE_LOGO_TEMPLATE = "Menu/SaveLogo";
    static constexpr const char* ONLINE_MAP_SCENE = "OnlineMap";
    static constexpr const char* SESSION_TOKEN_FIELD = "SessionToken";

    // Derived clients that override these call them too: they drop the request in flight.
    void OnDisable() override;
    void OnDestroy(engine::DestroyReason reason) override;

    // ---- requests ----
    // urlBase + suffix + "?Action=" + action, then "&key=value" for each query field, values
    // URL-encoded.
    static std::string BuildRequestUrl(std::string_view suffix, std::string_view action, const Form& query = {});
    static std::string BuildRequestUrl(engine::GameInstance& instance, std::string_view suffix, std::string_view action,
                                       const Form& query = {});
    static Form BuildForm(Form fields) { return fields; }
    // Legacy text form "a=1&b=2" for callers whose values are numbers: split on "&", then each
    // piece on "=" (the name, then the value up to a second "="). A value cannot hold "&" or "=".
    static Form BuildForm(std::string_view sForm);

    // Routines to start on this component (StartRoutine). One request is current at a time: a new
    // one makes the earlier one's answer ignored.
    engine::Routine DownLoad(std::string url);
    engine::Routine DownLoad(std::string url, Form form);
    engine::Routine Upload(std::string url, Form form);

    // Selects the base address from the launch type and finds or creates the hidden wait panel.
    void LoadPanel();

    // The client's time-out rule, for its per-frame step: while waiting for an untreated answer,
    // requestTime grows by the frame's real seconds; at 5 s the request fails with "Time out"
    // (treated, requestTime -1), its transfer is dropped and the wait panel hidden. Returns true in
    // the frame the time-out fires.
    bool ApplyRequestTimeOut(float unscaledDt, bool waiting);
    // Replaces an information key of the "Login.System." family by its text in the player's
    // language; other information stays as it is.
    void TranslateInformation();

    // Reads a tag answer into the fields. False when a tag name occurs without its element or a
    // number cannot be read: the answer is then not treated (fields read before stay changed).
    bool FormatResquestResponse(std::string textStream);
    void FormatActionRequiredData(std::string_view textStream);

    // ---- checks and conversions ----
    // A decimal in the device's number format, else with every "." read as ","; 0 (a warning
    // logged) when neither reads.
    static float FloatParseFromBdd(std::string_view text);
    static float FloatParseFromBdd(std::string_view text, char decimalSeparator);
    // Strict: the whole text (spaces around allowed) in the given separator's format.
    static std::optional<float> ParseDeviceFloat(std::string_view text, char decimalSeparator);
    static std::optional<int> ParseWholeNumber(std::string_view text);
    static bool IsEmailUnknownFormat(std::string_view mail);
    static bool IsPasswordNotAvailableFormat(std::string_view pwd);
    static std::string Base64Encode(std::string_view text);
    static std::string Base64Encode(std::span<const std::uint8_t> bytes);
    // Empty optional on text that is not standard padded Base64.
    static std::optional<engine::Bytes> Base64DecodeInByteArray(std::string_view text);
    static std::optional<std::string> Base64DecodeInString(std::string_view text);

    // ---- log safety ----
    // The URL and form as a log line, with passwords, salts, codes and tokens hidden and e-mail
    // addresses masked.
    static std::string MaskRequestForLog(std::string_view url, const Form& form = {});
    // The answer with the content of secret elements (password, salt, token...) hidden and e-mail
    // addresses masked.
    static std::string MaskAnswerForLog(std::string_view text);
    static std::string MaskEmail(std::string_view email);

    // Sends a GET through the instance's HTTP client with the session token added; for the clients
    // that read the answer themselves (pipe tables).
    static std::shared_ptr<engine::HttpRequest> SendGet(engine::GameInstance& instance, std::string url);
    static std::shared_ptr<engine::HttpRequest> SendForm(engine::GameInstance& instance, std::string url, Form form);
    // Why a finished request failed, for a log line: "HTTP status N" or the transfer's own error.
    static std::string DescribeFailure(const engine::HttpRequest& request);

    // ---- pipe tables ----
    // The pieces between separators, empty ones kept: "a||b" gives "a", "", "b".
    static std::vector<std::string_view> SplitFields(std::string_view text, char separator);
    // The lines of an answer, empty ones left out.
    static std::vector<std::string_view> AnswerLines(std::string_view text);

    std::string loadPanel; // the wait panel template last asked for
    engine::Handle<engine::GameObject> waitPanel;
    bool isRunningInbackground = false;
    int Timer = -1;
    bool statusRequest = false;
    std::string informationRequest;
    std::string actionRequired;
    bool requestReponseTreated = false;
    float refreshTimer = 0.0f;
    float requestTime = 0.0f;
    std::string responseDownloadHandlerText;
    int IntegerValue = 0;
    float FloatValue = 0.0f;
    std::string StringValue;

protected:
    // The request this component waits for, if any.
    bool HasRequestInFlight() const;

private:
    engine::Routine Exchange(std::string url, std::optional<Form> form, const char* logHeader);
    void ShowPanel(bool shown);
    void DropRequest();
    void AbandonRequest();

    std::shared_ptr<engine::HttpRequest> request_;
    std::uint64_t requestSerial_ = 0;
};

} // namespace game
