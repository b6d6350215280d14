#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace backend
{

// What one action answers: either a tag answer (status, information key, values) or pipe rows.
// Text that came from players must already be cleaned (TextRules) before it is put here.
class Answer
{
public:
    static Answer Success(std::string information = {});
    static Answer Failure(std::string information);
    static Answer Rows(std::vector<std::vector<std::string>> rows);

    Answer& WithInteger(std::int64_t value);
    Answer& WithFloat(double value);
    Answer& WithString(std::string value);
    Answer& WithActionRequired(std::string value);
    // Extra login element such as <password>, <salt>, <pseudo>, <SessionToken>.
    Answer& WithTag(std::string name, std::string value);

    bool IsSuccess() const { return success_; }
    bool IsRows() const { return rows_.has_value(); }
    const std::string& Information() const { return information_; }

    // The body sent on the wire: tags, or rows joined by a bare line feed and fields by "|".
    std::string Body() const;

private:
    bool success_ = true;
    std::string information_;
    std::optional<std::int64_t> integer_;
    std::optional<double> float_;
    std::optional<std::string> string_;
    std::optional<std::string> actionRequired_;
    std::vector<std::pair<std::string, std::string>> tags_;
    std::optional<std::vector<std::vector<std::string>>> rows_;
};

} // namespace backend
