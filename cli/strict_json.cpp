// SPDX-License-Identifier: MIT
#include "cli/strict_json.h"

#include <functional>
#include <set>
#include <vector>

#include "cli/exit_codes.h"

namespace kavlo::cli {
namespace {

using Json = nlohmann::ordered_json;

// Follows the parser through the text: the object or array it is in and where in it,
// so that a repeated key is named by its whole path.
class KeyWatch {
public:
    bool operator()(int, Json::parse_event_t event, const Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start: frames_.push_back(Frame{false, 0, {}, {}}); break;
        case Json::parse_event_t::array_start: frames_.push_back(Frame{true, 0, {}, {}}); break;
        case Json::parse_event_t::key: {
            Frame& top = frames_.back();
            top.key = parsed.get<std::string>();
            if (!top.keys.insert(top.key).second)
                throw CommandError(Exit::BadInput, Path() + ": ključ je naveden dvakrat");
            break;
        }
        case Json::parse_event_t::object_end:
        case Json::parse_event_t::array_end:
            frames_.pop_back();
            ElementDone();
            break;
        case Json::parse_event_t::value: ElementDone(); break;
        }
        return true;
    }

private:
    struct Frame {
        bool array;
        std::size_t index = 0;   // in an array: the element being read
        std::string key;         // in an object: the key being read
        std::set<std::string> keys;
    };

    void ElementDone() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    }

    std::string Path() const {
        std::string path;
        for (const Frame& f : frames_) {
            if (f.array)
                path += "[" + std::to_string(f.index) + "]";
            else
                path += (path.empty() ? "" : ".") + f.key;
        }
        return path;
    }

    std::vector<Frame> frames_;
};

// "vrstica 3, stolpec 14" of a byte offset, for a JSON text that does not parse.
std::string Position(const std::string& text, std::size_t byte) {
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "vrstica " + std::to_string(line) + ", stolpec " + std::to_string(byte - lineStart);
}

}  // namespace

Json ParseStrictJson(const std::string& utf8) {
    KeyWatch watch;
    try {
        return Json::parse(utf8, std::ref(watch));
    } catch (const Json::parse_error& e) {
        throw CommandError(Exit::BadInput, "neveljaven JSON (" + Position(utf8, e.byte) + ")");
    }
}

}  // namespace kavlo::cli
