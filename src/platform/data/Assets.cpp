#include "platform/data/Assets.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

namespace engine {

Assets::Assets(std::filesystem::path root) : root_(std::move(root)) {}

std::unordered_map<std::type_index, Assets::RawLoader>& Assets::loaders() {
    static std::unordered_map<std::type_index, RawLoader> all = [] {
        std::unordered_map<std::type_index, RawLoader> m;
        m[typeid(Template)] = [](const std::string& name, Assets& a) -> std::shared_ptr<void> {
            const std::filesystem::path rel = std::filesystem::path("templates") / (name + ".json");
            return std::make_shared<Template>(Template{name, a.root_ / rel, a.readJson(rel)});
        };
        return m;
    }();
    return all;
}

void Assets::checkName(const std::string& name) {
    // Asset names are paths inside the asset folder; a scene file must not reach outside it.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos)
        throw std::runtime_error("'" + name + "' is not a valid asset name");
}

nlohmann::json Assets::readJson(const std::filesystem::path& relative) const { return readJsonFile(root_ / relative); }

namespace {

using json = nlohmann::json;

std::string where(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// The offset where arrays and objects first nest deeper than maxJsonDepth, if they do.
std::optional<std::size_t> tooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// The library's message without its "[json.exception...]" tag and its own, less exact, position.
std::string problemText(const std::string& what) {
    std::string text = what;
    if (text.rfind("[json.exception.", 0) == 0) text = text.substr(text.find("] ") + 2);
    if (text.rfind("parse error at ", 0) == 0) text = text.substr(text.find(": ") + 2);
    return text;
}

// Builds the document like the library's own parser, but keeps where a problem was found, which the
// library's exception for a number out of range does not say.
class PositionedDom {
public:
    explicit PositionedDom(json& result) : dom_(result, false) {}
    bool null() { return dom_.null(); }
    bool boolean(bool value) { return dom_.boolean(value); }
    bool number_integer(json::number_integer_t value) { return dom_.number_integer(value); }
    bool number_unsigned(json::number_unsigned_t value) { return dom_.number_unsigned(value); }
    bool number_float(json::number_float_t value, const json::string_t& text) { return dom_.number_float(value, text); }
    bool string(json::string_t& value) { return dom_.string(value); }
    bool binary(json::binary_t& value) { return dom_.binary(value); }
    bool start_object(std::size_t size) { return dom_.start_object(size); }
    bool key(json::string_t& value) { return dom_.key(value); }
    bool end_object() { return dom_.end_object(); }
    bool start_array(std::size_t size) { return dom_.start_array(size); }
    bool end_array() { return dom_.end_array(); }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        // The library stands just past what it could not take: a number out of range is a whole token, and a
        // syntax error the last character read.
        const bool number = e.id == 406 && token.size() <= position;
        errorAt = number ? position - token.size() : position - (position > 0 ? 1 : 0);
        error = problemText(e.what());
        return false;
    }

    std::optional<std::size_t> errorAt;
    std::string error;

private:
    nlohmann::detail::json_sax_dom_parser<json> dom_;
};

}  // namespace

json parseJson(std::string_view text, const std::string& source) {
    if (auto deep = tooDeep(text))
        throw std::runtime_error(source + ": " + where(text, *deep) + ": arrays and objects nest deeper than " +
                                 std::to_string(maxJsonDepth) + " levels");
    json result;
    PositionedDom dom(result);
    json::sax_parse(text, &dom);
    if (dom.errorAt) throw std::runtime_error(source + ": " + where(text, *dom.errorAt) + ": invalid JSON: " + dom.error);
    return result;
}

json readJsonFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) throw std::runtime_error(file.string() + ": is a directory, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        const int error = errno;
        throw std::runtime_error(file.string() + ": cannot open the file (" + std::strerror(error) + ")");
    }
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error(file.string() + ": cannot read the file");
    return parseJson(text.view(), file.string());
}

}  // namespace engine
