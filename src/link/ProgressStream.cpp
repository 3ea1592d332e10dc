/*
 * Writes and reads the progress stream's lines. ProgressJsonLine builds each line by hand from the
 * event's kind, and passes every free text through a JSON string dump so that stray bytes still
 * give valid UTF-8. ParseProgressLine maps a line back to an event. The reader checks each field's
 * presence and JSON type through small helpers, and whenever a check fails it returns a Message
 * event holding the raw line, so the key names in both functions must stay matched.
 */
#include "link/ProgressStream.h"

#include <nlohmann/json.hpp>

#include <cmath>

using Json = nlohmann::json;

namespace {

// Indexed by ProgressEvent::Kind, so its order must follow the enum; the parser compares the
// "event" value against these same names.
const char* const kKinds[] = {"status",   "range",  "position", "overall",
                              "identity", "result", "log",      "message"};

// Texts from the box or a file name may hold any byte; JSON wants UTF-8.
std::string Utf8Safe(const std::string& text) {
    // Dumping a JSON string gives a quoted, escaped literal; the replace handler turns invalid
    // UTF-8 into U+FFFD instead of throwing.
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Only an integer JSON number within ±2147483647 passes; 40.0, "40" or an out-of-range value
// returns false and leaves `to` untouched.
bool GetInt(const Json& o, const char* key, int& to) {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_number_integer())
        return false;
    const auto v = it->get<long long>();
    if (v < -2147483647LL || v > 2147483647LL)
        return false;
    to = static_cast<int>(v);
    return true;
}

bool GetText(const Json& o, const char* key, std::string& to) {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_string())
        return false;
    to = it->get<std::string>();
    return true;
}

} // namespace

std::string ProgressJsonLine(const ProgressEvent& e) {
    std::string line = "{\"event\":\"" + std::string(kKinds[e.kind]) + "\"";
    switch (e.kind) {
    case ProgressEvent::Status:
    case ProgressEvent::Message:
        line += ",\"text\":" + Utf8Safe(e.text);
        break;
    case ProgressEvent::Range:
        line += ",\"low\":" + std::to_string(e.low) + ",\"high\":" + std::to_string(e.high);
        break;
    case ProgressEvent::Position:
        line += ",\"value\":" + std::to_string(e.position);
        break;
    case ProgressEvent::Overall: {
        const TransferFigures& f = e.figures;
        Json o = {{"percent", f.percent}, {"done", f.done}, {"total", f.total}};
        // Rounded to one decimal (11520.54 becomes 11520.5), and 0 when unmeasured; the reader
        // infers `measured` from a rate above 0.
        o["rate"] = f.measured ? std::round(f.bytesPerSecond * 10) / 10 : 0.0;
        o["left"] = f.secondsLeft;
        const std::string body = o.dump();
        // Drops the dumped object's braces so its members join the hand-built line; the default
        // json object sorts its keys, so they come out as done, left, percent, rate, total.
        line += "," + body.substr(1, body.size() - 2);
        break;
    }
    case ProgressEvent::Identity:
        line += ",\"stb\":" + Utf8Safe(e.text);
        break;
    case ProgressEvent::Result:
        line +=
            std::string(",\"ok\":") + (e.ok ? "true" : "false") + ",\"text\":" + Utf8Safe(e.text);
        break;
    case ProgressEvent::Log:
        line += ",\"path\":" + Utf8Safe(e.text);
        break;
    }
    return line + "}";
}

ProgressEvent ParseProgressLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    // The fallback that every failed check returns: the line without its break, as a message.
    ProgressEvent message;
    message.text = std::string(line);
    if (line.empty() || line.front() != '{')
        return message;
    // Non-throwing parse: bad JSON gives a discarded value, not an exception.
    const Json o = Json::parse(line.begin(), line.end(), nullptr, false);
    if (o.is_discarded() || !o.is_object())
        return message;
    std::string kind;
    if (!GetText(o, "event", kind))
        return message;
    ProgressEvent e;
    bool ok = false;
    if (kind == "status") {
        e.kind = ProgressEvent::Status;
        ok = GetText(o, "text", e.text);
    } else if (kind == "message") {
        e.kind = ProgressEvent::Message;
        ok = GetText(o, "text", e.text);
    } else if (kind == "range") {
        e.kind = ProgressEvent::Range;
        ok = GetInt(o, "low", e.low) && GetInt(o, "high", e.high);
    } else if (kind == "position") {
        e.kind = ProgressEvent::Position;
        ok = GetInt(o, "value", e.position);
    } else if (kind == "overall") {
        e.kind = ProgressEvent::Overall;
        int left = -1;
        const auto done = o.find("done"), total = o.find("total"), rate = o.find("rate");
        // done and total must be unsigned integers and rate any number of at least 0; left must be
        // present even though it starts at -1.
        ok = GetInt(o, "percent", e.figures.percent) && GetInt(o, "left", left) &&
             done != o.end() && done->is_number_unsigned() && total != o.end() &&
             total->is_number_unsigned() && rate != o.end() && rate->is_number() &&
             rate->get<double>() >= 0;
        if (ok) {
            e.figures.done = done->get<uint64_t>();
            e.figures.total = total->get<uint64_t>();
            e.figures.bytesPerSecond = rate->get<double>();
            e.figures.measured = e.figures.bytesPerSecond > 0;
            e.figures.secondsLeft = left;
        }
    } else if (kind == "identity") {
        e.kind = ProgressEvent::Identity;
        ok = GetText(o, "stb", e.text);
    } else if (kind == "result") {
        e.kind = ProgressEvent::Result;
        const auto flag = o.find("ok");
        // ok must be a JSON boolean; a string "true" makes the whole line a message.
        ok = flag != o.end() && flag->is_boolean() && GetText(o, "text", e.text);
        if (ok)
            e.ok = flag->get<bool>();
    } else if (kind == "log") {
        e.kind = ProgressEvent::Log;
        ok = GetText(o, "path", e.text);
    }
    return ok ? e : message;
}
