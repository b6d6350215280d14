/*
 * Carries one backend request at a time from sending to polled fields: Exchange clears the old
 * outcome, sends through SendGet or SendForm, suspends until the transfer ends, has
 * FormatResquestResponse fill the fields and sets requestReponseTreated last. ApplyRequestTimeOut
 * can settle the same request first; requestSerial_ decides which outcome counts, because each
 * drop and each new request moves it on. Base address, session token and decimal separator live in
 * Shared, one per game instance. LoadPanel may rewrite the address, so a URL built before that
 * call keeps the earlier one.
 */
#include "core/DataBaseHttpCallController.h"

#include "core/GameConfigurationManager.h"
#include "engine/core/Assert.h"
#include "engine/core/GameInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TextHelpers.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpRequest.h"
#include "engine/services/Localisation.h"
#include "engine/services/Resources.h"
#include "engine/services/Settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace game
{
namespace
{

constexpr const char* LOG_TAG = "backend";
constexpr const char* DOWNLOAD_HEADER = "[SaveData  Header]  ";
// Exchange compares its header argument with this text to tell an upload from a download, so the
// two headers must stay different.
constexpr const char* UPLOAD_HEADER = "[SaveData Upload Header]  ";
constexpr const char* TRANSLATED_FAMILY = "Login.System.";
constexpr const char* LOCAL_URL_KEY = "localBackendUrl";
constexpr const char* DEFAULT_LOCAL_URL = "http://127.0.0.1:8180/";
constexpr const char* CANVAS_TAG = "Canvas";
// One fixed mask for values of any length, so a log line does not show how long the hidden text
// was.
constexpr const char* HIDDEN = "***";
// The transfer itself gives up later than the clients' own 5 s rule, which decides the outcome.
constexpr float TRANSFER_TIME_OUT_SECONDS = 10.0f;
// Also the order of reading: when IntegerValue cannot be read, Status and Information are already
// stored while FloatValue and StringValue are untouched.
constexpr std::array<const char*, 5> ANSWER_TAGS = {"Status", "Information", "IntegerValue", "FloatValue",
                                                    "StringValue"};
// Field and element names whose values are secrets; matched without regard to case.
constexpr std::array<std::string_view, 4> SECRET_WORDS = {"password", "salt", "token", "code"};

// Suffixes are appended directly to the base address, so it has to end with a slash; an empty
// address becomes "/".
std::string WithSlash(std::string url)
{
    if (url.empty() || url.back() != '/')
        url += '/';
    return url;
}

using engine::text::Lower;

// Matches anywhere in the name, so "SessionToken" is caught by "token" and "PostalCode" by "code".
// Only the name is lowered, which means new entries in SECRET_WORDS must be written in lower case.
bool IsSecretName(std::string_view name)
{
    const std::string lower = Lower(name);
    return std::any_of(SECRET_WORDS.begin(), SECRET_WORDS.end(),
                       [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

// Strips spaces and tabs only; a line break left at either end makes the number parsers refuse the
// text. The result is a view into the caller's text.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Removes "\r\n" pairs only, without putting a space in their place; a lone '\r' or '\n' stays.
// "a\r\nb\nc" becomes "ab\nc".
std::string RemoveCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        {
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

// The content of the first element of that name: from the first "<tag>" or "</tag>" to the next
// one of either after it. None when there are not two such marks.
std::optional<std::string> ElementContent(const std::string& text, std::string_view tag)
{
    const std::string open = "<" + std::string(tag) + ">";
    const std::string close = "</" + std::string(tag) + ">";
    // Gives the position and length of the nearest mark of either kind, so the caller can step
    // over it whichever one it was.
    auto firstMark = [&](std::size_t from) -> std::pair<std::size_t, std::size_t>
    {
        const auto o = text.find(open, from);
        const auto c = text.find(close, from);
        if (o == std::string::npos && c == std::string::npos)
            return {std::string::npos, 0};
        if (c == std::string::npos || (o != std::string::npos && o < c))
            return {o, open.size()};
        return {c, close.size()};
    };
    const auto [start, length] = firstMark(0);
    if (start == std::string::npos)
        return std::nullopt;
    // The second search starts behind the first mark. In "<Status>Success</Status>" the first mark
    // is at 0 with length 8 and the second at 15, so 15 - 0 - 8 = 7 characters are taken from
    // position 8. Adjacent marks give an empty string, which differs from none.
    const auto [end, unused] = firstMark(start + length);
    (void)unused;
    if (end == std::string::npos)
        return std::nullopt;
    return text.substr(start + length, end - start - length);
}

// The list includes the characters around values in tags, queries and forms, so a mask stops at
// "<" or "&" and leaves the structure of the log line readable. '@' is not in it: "a@b@c" is one
// word and is masked once.
bool IsMailDelimiter(char c)
{
    return c == ' ' || c == '<' || c == '>' || c == '|' || c == '&' || c == '=' || c == '\n' || c == '\r' ||
           c == '\t' || c == '"' || c == ',' || c == ';' || c == '?' || c == '/';
}

// Every word holding "@" is masked as an e-mail address.
std::string MaskEmailsIn(std::string_view text)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto at = text.find('@', i);
        if (at == std::string_view::npos)
        {
            out.append(text.substr(i));
            break;
        }
        std::size_t start = at;
        // Going left stops at i, since the text before it is already in the output and would
        // otherwise be copied twice.
        while (start > i && !IsMailDelimiter(text[start - 1]))
            --start;
        std::size_t end = at + 1;
        while (end < text.size() && !IsMailDelimiter(text[end]))
            ++end;
        out.append(text.substr(i, start - i));
        out += DataBaseHttpCallController::MaskEmail(text.substr(start, end - start));
        i = end;
    }
    return out;
}

// The name is judged first: a secret field loses its whole value, any other keeps it except for
// e-mail addresses.
std::string MaskFieldValue(std::string_view name, std::string_view value)
{
    if (IsSecretName(name))
        return HIDDEN;
    return MaskEmailsIn(value);
}

} // namespace

// ---- shared state ----

DataBaseHttpCallController::Shared::Shared(engine::GameInstance& instance)
    : urlBase(WithSlash(instance.Service<engine::Settings>().backendUrl))
{
}

DataBaseHttpCallController::Shared& DataBaseHttpCallController::Shared::Get()
{
    return engine::CurrentInstance().Service<Shared>();
}

DataBaseHttpCallController::Shared& DataBaseHttpCallController::Shared::Of(engine::GameInstance& instance)
{
    return instance.Service<Shared>();
}

// ---- lifecycle ----

void DataBaseHttpCallController::OnDisable()
{
    AbandonRequest();
}

void DataBaseHttpCallController::OnDestroy(engine::DestroyReason)
{
    AbandonRequest();
}

// Runs on disabling and again on destruction. A second run with no new request between finds
// request_ empty, leaves the panel alone and merely moves the serial on.
void DataBaseHttpCallController::AbandonRequest()
{
    // A shared "StandByPanel" must not stay up for a request nobody waits for any more.
    if (HasRequestInFlight() && !isRunningInbackground)
        if (engine::GameObject* panel = waitPanel.Get(); panel && !panel->IsDestroyed())
            panel->SetActive(false);
    // Has to come last, because the test above reads request_, which this clears.
    DropRequest();
}

// False without a request, and also once the transfer has finished but Exchange has not yet
// resumed to read it.
bool DataBaseHttpCallController::HasRequestInFlight() const
{
    return request_ && !request_->IsDone();
}

void DataBaseHttpCallController::DropRequest()
{
    // The serial moves on so an answer already in hand for the old request is ignored too.
    ++requestSerial_;
    if (!request_)
        return;
    // Releasing the pointer alone would not stop the transfer: the suspended Exchange holds its
    // own reference to the request.
    request_->Cancel();
    request_.reset();
}

// ---- URLs and forms ----

std::string DataBaseHttpCallController::BuildRequestUrl(std::string_view suffix, std::string_view action,
                                                        const Form& query)
{
    return BuildRequestUrl(engine::CurrentInstance(), suffix, action, query);
}

std::string DataBaseHttpCallController::BuildRequestUrl(engine::GameInstance& instance, std::string_view suffix,
                                                        std::string_view action, const Form& query)
{
    // The suffix goes in as given, while action, keys and values are encoded, so "&" inside a
    // value becomes "%26" and cannot start another field. Action is always the first field, which
    // is why each query field can begin with "&".
    std::string url = Shared::Of(instance).urlBase;
    url += suffix;
    url += "?Action=";
    url += engine::UrlEncode(action);
    for (const auto& [key, value] : query)
    {
        url += '&';
        url += engine::UrlEncode(key);
        url += '=';
        url += engine::UrlEncode(value);
    }
    return url;
}

// "a=1&&b=2=3&c" gives a with "1", b with "2" and c with an empty value: the empty piece is
// skipped and b's value is cut at its second "=". Nothing is URL-decoded, and repeated names are
// all kept in order.
DataBaseHttpCallController::Form DataBaseHttpCallController::BuildForm(std::string_view sForm)
{
    Form form;
    std::size_t start = 0;
    // Using <= lets the loop take the piece that ends at the end of the text; start then becomes
    // size + 1 and the loop stops. An empty text yields one empty piece, hence an empty form.
    while (start <= sForm.size())
    {
        auto end = sForm.find('&', start);
        if (end == std::string_view::npos)
            end = sForm.size();
        const std::string_view piece = sForm.substr(start, end - start);
        const auto eq = piece.find('=');
        std::string_view name = piece.substr(0, eq);
        std::string_view value;
        if (eq != std::string_view::npos)
        {
            value = piece.substr(eq + 1);
            value = value.substr(0, value.find('='));
        }
        if (!piece.empty())
            form.emplace_back(std::string(name), std::string(value));
        start = end + 1;
    }
    return form;
}

std::shared_ptr<engine::HttpRequest> DataBaseHttpCallController::SendGet(engine::GameInstance& instance,
                                                                         std::string url)
{
    const std::string& token = Shared::Of(instance).sessionToken;
    if (!token.empty())
    {
        // Addresses from BuildRequestUrl already hold a "?", so the token joins them with "&"; a
        // bare address gets its first field here.
        url += url.find('?') == std::string::npos ? '?' : '&';
        url += SESSION_TOKEN_FIELD;
        url += '=';
        url += engine::UrlEncode(token);
    }
    return instance.Service<engine::HttpClient>().Get(std::move(url), TRANSFER_TIME_OUT_SECONDS);
}

std::shared_ptr<engine::HttpRequest> DataBaseHttpCallController::SendForm(engine::GameInstance& instance,
                                                                          std::string url, Form form)
{
    const std::string& token = Shared::Of(instance).sessionToken;
    // A token the caller put in the form wins over the shared one, so the field is not sent twice.
    const bool hasToken =
        std::any_of(form.begin(), form.end(), [](const auto& field) { return field.first == SESSION_TOKEN_FIELD; });
    if (!token.empty() && !hasToken)
        form.emplace_back(SESSION_TOKEN_FIELD, token);
    return instance.Service<engine::HttpClient>().PostForm(std::move(url), form, TRANSFER_TIME_OUT_SECONDS);
}

// ---- the exchange ----

engine::Routine DataBaseHttpCallController::DownLoad(std::string url)
{
    // No form at all selects a GET; the overloads that take a form post it even when it is empty.
    return Exchange(std::move(url), std::nullopt, DOWNLOAD_HEADER);
}

engine::Routine DataBaseHttpCallController::DownLoad(std::string url, Form form)
{
    return Exchange(std::move(url), std::move(form), DOWNLOAD_HEADER);
}

// Same exchange as DownLoad with a form; only the log header and the log lines that depend on it
// differ.
engine::Routine DataBaseHttpCallController::Upload(std::string url, Form form)
{
    return Exchange(std::move(url), std::move(form), UPLOAD_HEADER);
}

engine::Routine DataBaseHttpCallController::Exchange(std::string url, std::optional<Form> form, const char* logHeader)
{
    // Must precede ShowPanel, which does nothing without a panel. The url argument is already
    // complete, so an address chosen here counts for later URLs only.
    LoadPanel();
    if (!isRunningInbackground)
        ShowPanel(true);
    // Cleared before sending, so that a client polling the flag does not take the previous answer
    // for this one.
    requestReponseTreated = false;
    // Restarts the clock of ApplyRequestTimeOut, including after a time-out has left it at -1.
    requestTime = 0.0f;
    // An answer without a status, or none at all, must not pass for the previous success.
    statusRequest = false;
    DropRequest();
    // From serial 4, DropRequest moves to 5 and this exchange takes 6. An older exchange still
    // holding 4 finds a different number when it resumes and leaves the fields alone.
    const std::uint64_t serial = ++requestSerial_;
    const bool upload = logHeader == std::string_view(UPLOAD_HEADER);
    // Made now because url and form are moved away below, and before SendGet or SendForm adds the
    // shared session token.
    const std::string logged = MaskRequestForLog(url, form.value_or(Form{}));

    engine::GameInstance& instance = Instance();
    std::shared_ptr<engine::HttpRequest> request =
        form ? SendForm(instance, std::move(url), std::move(*form)) : SendGet(instance, std::move(url));
    // The member lets DropRequest cancel the transfer; the local pointer keeps the request
    // readable after the wait even if the member was reset.
    request_ = request;
    co_await engine::WaitForRequest(request);

    // Timed out, replaced by a newer request or cancelled meanwhile: this answer is no one's.
    if (serial != requestSerial_ || request->Result() == engine::HttpResult::Cancelled)
        co_return;
    // The serial matched, so the member still refers to this request and no newer one is lost by
    // clearing it.
    request_.reset();
    if (request->NoAnswer())
    {
        // The client's own time-out reports the failure.
        engine::Log::Error(LOG_TAG, std::string(logHeader) + logged + " " + request->Error());
        co_return;
    }
    engine::Log::Info(LOG_TAG, std::string(logHeader) + logged + " " + MaskAnswerForLog(request->Body()));
    if (upload)
        engine::Log::Info(LOG_TAG, std::string(UPLOAD_HEADER) + "FormatResquestResponse");
    if (!FormatResquestResponse(request->Body()))
    {
        // The request stays untreated here too, so a client that is waiting gets its result from
        // the time-out, which also sets statusRequest to false.
        engine::Log::Warning(LOG_TAG, std::string(logHeader) + "unreadable answer");
        co_return;
    }
    // An error page may carry tags, but it is never a success.
    if (request->Result() != engine::HttpResult::Success)
        statusRequest = false;
    // Set after all the fields, since clients take it as the sign that they are ready. There is no
    // suspension between parsing and this line, so no frame sees a half-filled answer.
    requestReponseTreated = true;
    engine::Log::Info(LOG_TAG, std::string(logHeader) + (upload ? "" : " ") + "requestReponseTreated True");
}

// With requestTime at 4.9 and a frame of 0.2 s, the sum 5.1 reaches the limit and the time-out
// fires. It then marks the request as treated, so later frames return at the first test until a
// new exchange begins.
bool DataBaseHttpCallController::ApplyRequestTimeOut(float unscaledDt, bool waiting)
{
    if (!waiting || requestReponseTreated)
        return false;
    // A negative requestTime means the clock is stopped: -1 is neither advanced nor counted as
    // expired until Exchange sets it to 0.
    if (requestTime >= 0.0f && requestTime < REQUEST_TIME_OUT_SECONDS)
        requestTime += unscaledDt;
    if (requestTime < REQUEST_TIME_OUT_SECONDS)
        return false;
    statusRequest = false;
    informationRequest = TIME_OUT;
    requestReponseTreated = true;
    requestTime = -1.0f;
    // A late answer must not land on whatever the client does next.
    DropRequest();
    ShowPanel(false);
    return true;
}

void DataBaseHttpCallController::TranslateInformation()
{
    if (informationRequest.find(TRANSLATED_FAMILY) == std::string::npos)
        return;
    // The family may stand anywhere in the text, but the whole text is used as the key.
    informationRequest = Instance().Service<engine::Localisation>().Text(informationRequest);
}

// ---- wait panel ----

void DataBaseHttpCallController::LoadPanel()
{
    engine::GameInstance& instance = Instance();
    Shared& shared = Shared::Of(instance);
    engine::Settings& settings = instance.Service<engine::Settings>();
    switch (GameConfigurationManager::Of(instance).appLaunchType)
    {
    case GameConfigurationManager::AppLaunchType::Release:
        // Release keeps the address Shared already holds; the other launch types read the settings
        // again at each call.
        break;
    case GameConfigurationManager::AppLaunchType::Debug:
    case GameConfigurationManager::AppLaunchType::Dev:
        shared.urlBase = WithSlash(settings.backendUrl);
        break;
    case GameConfigurationManager::AppLaunchType::DevLocal:
        shared.urlBase = WithSlash(settings.Get(LOCAL_URL_KEY, DEFAULT_LOCAL_URL));
        break;
    }

    // The address is chosen before this exit, so background clients get it as well although they
    // never look for a panel.
    if (waitPanel || isRunningInbackground)
        return;
    engine::Scene& scene = GetScene();
    // Looked up by name first, so clients in one scene can share a panel instead of each creating
    // their own.
    engine::GameObject* panel = scene.Find(STAND_BY_PANEL);
    if (!panel)
    {
        loadPanel = scene.Name() == ONLINE_MAP_SCENE ? SAVE_LOGO_TEMPLATE : STAND_BY_PANEL_TEMPLATE;
        // A scene built without the template still talks to the backend, only without the panel.
        if (!instance.GetResources().HasTemplate(loadPanel))
        {
            engine::Log::Warning(LOG_TAG, "no wait panel template " + loadPanel);
            return;
        }
        panel = scene.Instantiate(loadPanel, GetTransform().Position(), 0.0f);
        if (!panel)
            return;
        if (engine::GameObject* canvas = scene.FindWithTag(CANVAS_TAG))
            panel->SetParent(canvas, true);
        // Done after SetParent, so the local scale is 1 under the canvas whatever the change of
        // parent did to it.
        panel->GetTransform().SetLocalScale({1.0f, 1.0f});
    }
    waitPanel = panel;
    // The hook is empty until something fills it, and calling an empty std::function throws.
    if (shared.reapplyPanelLayout)
        shared.reapplyPanelLayout(*panel);
    panel->SetActive(false);
}

void DataBaseHttpCallController::ShowPanel(bool shown)
{
    if (engine::GameObject* panel = waitPanel.Get())
        panel->SetActive(shown);
}

// ---- answers ----

bool DataBaseHttpCallController::FormatResquestResponse(std::string textStream)
{
    const std::string text = RemoveCrLf(textStream);
    const char separator = Shared::Of(Instance()).decimalSeparator;
    for (const char* tag : ANSWER_TAGS)
    {
        // A tag that does not occur leaves its field as it was, so IntegerValue, FloatValue and
        // StringValue can still hold values from an earlier answer.
        if (text.find(tag) == std::string::npos)
            continue;
        const auto content = ElementContent(text, tag);
        if (!content)
            return false;
        const std::string_view name = tag;
        // Only the exact text counts as success; different case or a surrounding space gives
        // false.
        if (name == "Status")
            statusRequest = *content == "Success";
        else if (name == "Information")
            informationRequest = *content;
        else if (name == "IntegerValue")
        {
            const auto value = ParseWholeNumber(*content);
            if (!value)
                return false;
            IntegerValue = *value;
        }
        else if (name == "FloatValue")
        {
            const auto value = ParseDeviceFloat(*content, separator);
            if (!value)
                return false;
            FloatValue = *value;
        }
        else
            StringValue = *content;
    }
    // Reached only when each tag present was readable, so a refused answer leaves the earlier text
    // here. The stored text has its "\r\n" pairs removed.
    responseDownloadHandlerText = text;
    // A client may call this method without going through Exchange and have no panel yet; this
    // finds one for the line below to hide.
    LoadPanel();
    if (!isRunningInbackground)
        ShowPanel(false);
    return true;
}

// Exchange does not call this, so a client that needs actionRequired passes the answer in itself.
// When either mark is missing the old value stays.
void DataBaseHttpCallController::FormatActionRequiredData(std::string_view textStream)
{
    constexpr std::string_view open = "<ActionRequired>";
    constexpr std::string_view close = "</ActionRequired>";
    const auto start = textStream.find(open);
    const auto end = textStream.find(close);
    if (start == std::string_view::npos || end == std::string_view::npos)
        return;
    const auto from = start + open.size();
    // In "<ActionRequired>Pay</ActionRequired>" from is 16 and end is 19, giving three characters.
    // A closing mark that comes first would make the unsigned difference wrap round, so that case
    // yields an empty string instead.
    actionRequired = end >= from ? std::string(textStream.substr(from, end - from)) : std::string();
}

// ---- checks and conversions ----

std::string DataBaseHttpCallController::DescribeFailure(const engine::HttpRequest& request)
{
    return request.Result() == engine::HttpResult::HttpError ? "HTTP status " + std::to_string(request.StatusCode())
                                                             : request.Error();
}

// There is always at least one piece: an empty text gives one empty piece, and "a|" gives "a" and
// "". The pieces are views, so the text must outlive them.
std::vector<std::string_view> DataBaseHttpCallController::SplitFields(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true)
    {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// Splits at '\n' alone, so a '\r' before it stays at the end of the line and a line holding just
// '\r' is not empty. The lines are views into text.
std::vector<std::string_view> DataBaseHttpCallController::AnswerLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (std::string_view line : SplitFields(text, '\n'))
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

std::optional<int> DataBaseHttpCallController::ParseWholeNumber(std::string_view text)
{
    text = Trim(text);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The number must use up the whole text: " 42 " and "-5" are read, while "12.0", "+5" and
    // values outside the range of int are refused.
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::optional<float> DataBaseHttpCallController::ParseDeviceFloat(std::string_view text, char decimalSeparator)
{
    text = Trim(text);
    if (text.empty())
        return std::nullopt;
    std::string normal(text);
    const char other = decimalSeparator == ',' ? '.' : ',';
    // The other separator is refused rather than skipped, so with '.' the text "1,5" is not taken
    // for 15 or for 1.
    if (normal.find(other) != std::string::npos)
        return std::nullopt;
    std::replace(normal.begin(), normal.end(), decimalSeparator, '.');
    float value = 0.0f;
    const char* end = normal.data() + normal.size();
    const auto [ptr, ec] = std::from_chars(normal.data(), end, value);
    // from_chars also reads words such as "inf" and "nan", which the finite test turns away;
    // "1.2.3" fails because reading stops at the second point.
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

float DataBaseHttpCallController::FloatParseFromBdd(std::string_view text)
{
    return FloatParseFromBdd(text, Shared::Get().decimalSeparator);
}

float DataBaseHttpCallController::FloatParseFromBdd(std::string_view text, char decimalSeparator)
{
    if (const auto value = ParseDeviceFloat(text, decimalSeparator))
        return *value;
    // Helps where the device uses ',': "1.5" fails the strict reading, becomes "1,5" and is read
    // as 1.5. Where it uses '.', "1,5" fails both times and the result is 0.
    std::string comma(text);
    std::replace(comma.begin(), comma.end(), '.', ',');
    if (const auto value = ParseDeviceFloat(comma, decimalSeparator))
        return *value;
    engine::Log::Warning(LOG_TAG, "not a number: \"" + std::string(text.substr(0, 32)) + "\"");
    return 0.0f;
}

bool DataBaseHttpCallController::IsEmailUnknownFormat(std::string_view mail)
{
    const auto at = mail.find('@');
    if (at == std::string_view::npos || mail.find('.') == std::string_view::npos)
        return true;
    std::string_view domain = mail.substr(at + 1);
    domain = domain.substr(0, domain.find('@'));
    return domain.find('.') == std::string_view::npos;
}

// True means the password is refused. All four kinds are required, so "Abc1" is refused and
// "Abc1!" passes. Any byte outside ASCII letters and digits, accented letters included, counts as
// the fourth kind; length is not checked here.
bool DataBaseHttpCallController::IsPasswordNotAvailableFormat(std::string_view pwd)
{
    bool digit = false;
    bool lower = false;
    bool upper = false;
    bool other = false;
    for (char c : pwd)
    {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c >= 'a' && c <= 'z')
            lower = true;
        else if (c >= 'A' && c <= 'Z')
            upper = true;
        else
            other = true;
    }
    return !(digit && lower && upper && other);
}

std::string DataBaseHttpCallController::Base64Encode(std::string_view text)
{
    return engine::Base64Encode(text);
}

std::string DataBaseHttpCallController::Base64Encode(std::span<const std::uint8_t> bytes)
{
    return engine::Base64Encode(bytes);
}

std::optional<engine::Bytes> DataBaseHttpCallController::Base64DecodeInByteArray(std::string_view text)
{
    return engine::Base64Decode(text);
}

std::optional<std::string> DataBaseHttpCallController::Base64DecodeInString(std::string_view text)
{
    const auto bytes = engine::Base64Decode(text);
    if (!bytes)
        return std::nullopt;
    // Built from the byte range, so zero bytes stay in the string. An empty result is thus
    // different from none, which means the text could not be decoded.
    return std::string(bytes->begin(), bytes->end());
}

// ---- log safety ----

std::string DataBaseHttpCallController::MaskEmail(std::string_view email)
{
    if (email.empty())
        return {};
    const auto at = email.find('@');
    if (at == std::string_view::npos)
        return std::string(1, email.front()) + HIDDEN;
    std::string masked = at > 0 ? std::string(1, email.front()) : std::string();
    masked += HIDDEN;
    masked += '@';
    if (at + 1 < email.size())
        masked += email[at + 1];
    masked += HIDDEN;
    return masked;
}

std::string DataBaseHttpCallController::MaskRequestForLog(std::string_view url, const Form& form)
{
    std::string out;
    const auto question = url.find('?');
    out.append(url.substr(0, question));
    if (question != std::string_view::npos)
    {
        out += '?';
        std::string_view query = url.substr(question + 1);
        bool first = true;
        while (!query.empty() || first)
        {
            const auto amp = query.find('&');
            const std::string_view piece = query.substr(0, amp);
            const auto eq = piece.find('=');
            const std::string_view name = piece.substr(0, eq);
            if (!first)
                out += '&';
            out.append(name);
            if (eq != std::string_view::npos)
            {
                // Decoded before masking, because an encoded "@" is "%40" and the e-mail search
                // would miss it. A value that cannot be decoded is hidden completely.
                const std::string value = engine::UrlDecode(piece.substr(eq + 1)).value_or(std::string(HIDDEN));
                out += '=';
                out += MaskFieldValue(name, value);
            }
            first = false;
            if (amp == std::string_view::npos)
                break;
            query.remove_prefix(amp + 1);
        }
    }
    for (const auto& [name, value] : form)
    {
        out += '&';
        out += name;
        out += '=';
        out += MaskFieldValue(name, value);
    }
    return out;
}

std::string DataBaseHttpCallController::MaskAnswerForLog(std::string_view text)
{
    std::string out(text);
    std::size_t pos = 0;
    while ((pos = out.find('<', pos)) != std::string::npos)
    {
        // Without a closing ">" there is no further tag to examine, so the scan ends.
        const auto close = out.find('>', pos);
        if (close == std::string::npos)
            break;
        const std::string name = out.substr(pos + 1, close - pos - 1);
        pos = close + 1;
        if (name.empty() || name.front() == '/' || !IsSecretName(name))
            continue;
        // The name is everything between the brackets, attributes included. An opening tag with
        // attributes therefore finds no matching end, and the rest of the answer is hidden.
        const std::string end = "</" + name + ">";
        const auto endAt = out.find(end, pos);
        // A secret element left open hides the rest of the answer.
        const auto stop = endAt == std::string::npos ? out.size() : endAt;
        out.replace(pos, stop - pos, HIDDEN);
        // Continues behind the mask, at the closing tag: "<Token>abc</Token>" becomes
        // "<Token>***</Token>".
        pos += std::char_traits<char>::length(HIDDEN);
    }
    // Runs over the finished text, so addresses outside any element are masked too.
    return MaskEmailsIn(out);
}

} // namespace game
