/*
 * Builds a handler's reply and turns it into the text sent to the client. A reply starts from
 * Success, Failure or Rows, the With methods add optional parts, and Body writes them out. Body
 * has two forms: plain lines for rows, tags for the rest.
 */
#include "backend/Answer.h"

#include <cstdio>

namespace backend
{

namespace
{
constexpr const char* STATUS_SUCCESS = "Success";
constexpr const char* STATUS_FAILURE = "Error";

void AppendTag(std::string& body, const std::string& name, const std::string& value)
{
    body += '<';
    body += name;
    body += '>';
    body += value;
    body += "</";
    body += name;
    body += '>';
}
} // namespace

Answer Answer::Success(std::string information)
{
    Answer answer;
    answer.information_ = std::move(information);
    return answer;
}

Answer Answer::Failure(std::string information)
{
    Answer answer;
    answer.success_ = false;
    answer.information_ = std::move(information);
    return answer;
}

Answer Answer::Rows(std::vector<std::vector<std::string>> rows)
{
    Answer answer;
    answer.rows_ = std::move(rows);
    return answer;
}

// Like the other With methods it returns this same object for chaining, so a chain begun on a
// temporary must be copied before the statement ends.
Answer& Answer::WithInteger(std::int64_t value)
{
    integer_ = value;
    return *this;
}

Answer& Answer::WithFloat(double value)
{
    float_ = value;
    return *this;
}

Answer& Answer::WithString(std::string value)
{
    string_ = std::move(value);
    return *this;
}

Answer& Answer::WithActionRequired(std::string value)
{
    actionRequired_ = std::move(value);
    return *this;
}

Answer& Answer::WithTag(std::string name, std::string value)
{
    tags_.emplace_back(std::move(name), std::move(value));
    return *this;
}

std::string Answer::Body() const
{
    // Rows take over the whole body: status, information and tags are not written. Rows {a, b} and
    // {c} give "a|b" and "c", each ended by a line feed, and an empty list gives an empty body.
    if (rows_)
    {
        std::string body;
        for (const auto& row : *rows_)
        {
            for (std::size_t i = 0; i < row.size(); ++i)
            {
                if (i > 0)
                    body += '|';
                body += row[i];
            }
            // A bare line feed: a carriage return would glue rows together once the client strips "\r\n".
            body += '\n';
        }
        return body;
    }
    std::string body;
    AppendTag(body, "Status", success_ ? STATUS_SUCCESS : STATUS_FAILURE);
    AppendTag(body, "Information", information_);
    if (integer_)
        AppendTag(body, "IntegerValue", std::to_string(*integer_));
    if (float_)
    {
        char text[64];
        // Six significant digits: 0.1234567 is written as 0.123457, and 1234567 as 1.23457e+06.
        std::snprintf(text, sizeof text, "%.6g", *float_);
        AppendTag(body, "FloatValue", text);
    }
    if (string_)
        AppendTag(body, "StringValue", *string_);
    if (actionRequired_)
        AppendTag(body, "ActionRequired", *actionRequired_);
    // Extra tags come last, in the order they were added, and a repeated name is written again.
    for (const auto& [name, value] : tags_)
        AppendTag(body, name, value);
    return body;
}

} // namespace backend
