// Checks that test sources which may share a unity unit define no namespace-scope name twice:
//   check_unity_names <source>...
// A test file's own helpers (in its anonymous namespace, a named one or the global one) are its own while it
// is compiled alone, but the unity build compiles eight files as one unit, where two definitions of one name
// collide or make its uses ambiguous. Which files share a unit shifts whenever a file is added, so no two of
// the files given may define the same type, variable or namespace alias, nor a function with the same
// parameter types (overloads are fine), nor alias two types by one name. Members, locals and what macros such
// as TEST define are not looked at.
// Prints every clash with both places and exits 1; exits 0 when there is none.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Token {
    std::string text;
    int line;
};

bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdent(const std::string& s) { return !s.empty() && identStart(s[0]); }

// The tokens of `src` without comments, preprocessor lines and the contents of literals: identifiers, numbers,
// `::`, a placeholder for each string or character literal, and single punctuation characters.
std::vector<Token> tokenize(const std::string& src) {
    std::vector<Token> out;
    int line = 1;
    bool lineStart = true;
    const std::size_t n = src.size();
    std::size_t i = 0;
    auto skipQuoted = [&](char quote) {
        for (++i; i < n && src[i] != quote; ++i) {
            if (src[i] == '\\') ++i;
            else if (src[i] == '\n') ++line;
        }
        ++i;
    };
    while (i < n) {
        const char c = src[i];
        if (c == '\n') {
            ++line;
            lineStart = true;
            ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '#' && lineStart) {
            for (; i < n && src[i] != '\n'; ++i)
                if (src[i] == '\\' && i + 1 < n && src[i + 1] == '\n') ++i, ++line;
            continue;
        }
        lineStart = false;
        if (src.compare(i, 2, "//") == 0) {
            while (i < n && src[i] != '\n') ++i;
            continue;
        }
        if (src.compare(i, 2, "/*") == 0) {
            const std::size_t end = src.find("*/", i + 2);
            for (std::size_t k = i; k < std::min(end, n); ++k) line += src[k] == '\n';
            i = end == std::string::npos ? n : end + 2;
            continue;
        }
        if (identStart(c)) {
            std::size_t j = i;
            while (j < n && identChar(src[j])) ++j;
            const std::string word = src.substr(i, j - i);
            if (j < n && src[j] == '"' && !word.empty() && word.back() == 'R') {  // a raw string: R"tag(...)tag"
                const std::size_t open = src.find('(', j);
                const std::string close = ")" + src.substr(j + 1, open - j - 1) + "\"";
                const std::size_t end = src.find(close, open);
                for (std::size_t k = i; k < std::min(end, n); ++k) line += src[k] == '\n';
                out.push_back({"\"\"", line});
                i = end == std::string::npos ? n : end + close.size();
                continue;
            }
            if (j < n && (src[j] == '"' || src[j] == '\'') && (word == "u8" || word == "u" || word == "U" || word == "L")) {
                i = j;
                continue;  // the literal itself follows
            }
            out.push_back({word, line});
            i = j;
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t j = i;
            while (j < n && (identChar(src[j]) || src[j] == '.' || src[j] == '\'' ||
                             ((src[j] == '+' || src[j] == '-') && std::strchr("eEpP", src[j - 1]))))
                ++j;
            out.push_back({src.substr(i, j - i), line});
            i = j;
            continue;
        }
        if (c == '"' || c == '\'') {
            out.push_back({"\"\"", line});
            skipQuoted(c);
            continue;
        }
        if (src.compare(i, 2, "::") == 0) {
            out.push_back({"::", line});
            i += 2;
            continue;
        }
        out.push_back({std::string(1, c), line});
        ++i;
    }
    return out;
}

struct Definition {
    std::string file;
    int line;
    std::string scope;      // the named namespaces around it; anonymous ones share their parent's names
    std::string name;
    enum class Kind { Other, Function, Alias } kind;
    std::string signature;  // a function's parameter types, or what an alias names
};

bool isMacroName(const std::string& s) {
    bool letter = false;
    for (char c : s) {
        if (std::islower(static_cast<unsigned char>(c))) return false;
        letter = letter || std::isalpha(static_cast<unsigned char>(c));
    }
    return letter && isIdent(s);
}

bool isBuiltinType(const std::string& s) {
    for (const char* t : {"int", "float", "double", "char", "bool", "long", "short", "unsigned", "signed", "void", "auto"})
        if (s == t) return true;
    return false;
}

class Scanner {
public:
    Scanner(std::vector<Token> tokens, std::string file, std::vector<Definition>& out)
        : t_(std::move(tokens)), file_(std::move(file)), out_(out) {}

    void run() { namespaceBody(""); }

private:
    const std::string& at(std::size_t k) const {
        static const std::string end;
        return k < t_.size() ? t_[k].text : end;
    }
    int lineAt(std::size_t k) const { return k < t_.size() ? t_[k].line : 0; }
    bool done() const { return i_ >= t_.size(); }

    // From an opening bracket to just past its match.
    void skipBalanced() {
        int depth = 0;
        do {
            const std::string& s = at(i_);
            if (s == "{" || s == "(" || s == "[") ++depth;
            if (s == "}" || s == ")" || s == "]") --depth;
            ++i_;
        } while (depth > 0 && !done());
    }
    // To just past the `;` that ends the declaration, stepping over bracketed parts; a closing brace of the
    // enclosing scope also ends it (and is left for the scope).
    void skipDeclaration() {
        while (!done()) {
            const std::string& s = at(i_);
            if (s == ";") {
                ++i_;
                return;
            }
            if (s == "}") return;
            if (s == "{" || s == "(" || s == "[") skipBalanced();
            else ++i_;
        }
    }
    void skipAngles() {
        int depth = 0;
        do {
            const std::string& s = at(i_);
            if (s == "<") ++depth;
            else if (s == ">") --depth;
            else if (s == "(" || s == "[" || s == "{") {
                skipBalanced();
                continue;
            }
            ++i_;
        } while (depth > 0 && !done());
    }
    // The test files read namespace test unqualified (`using namespace test`), so its names count as the
    // files' own.
    void record(std::size_t token, std::string name, Definition::Kind kind = Definition::Kind::Other,
                std::string signature = {}) {
        const std::string scope = scope_.rfind("test::", 0) == 0 ? scope_.substr(6) : scope_;
        out_.push_back({file_, lineAt(token), scope, std::move(name), kind, std::move(signature)});
    }

    void namespaceBody(const std::string& scope) {
        const std::string outer = scope_;
        scope_ = scope;
        while (!done()) {
            const std::string& s = at(i_);
            if (s == "}") {
                ++i_;
                break;
            }
            if (s == ";") ++i_;
            else if (s == "[" && at(i_ + 1) == "[") skipBalanced();  // an attribute
            else if (s == "namespace") namespaceDeclaration();
            else if (s == "extern" && at(i_ + 1) == "\"\"" && at(i_ + 2) == "{") {
                i_ += 3;
                namespaceBody(scope_);
            } else if (s == "template") {
                ++i_;
                if (at(i_) == "<") skipAngles();
            } else if (s == "using") usingDeclaration();
            else if (s == "static_assert" || s == "typedef") skipDeclaration();
            else if (isMacroName(s) && at(i_ + 1) == "(") {
                ++i_;
                skipBalanced();
                if (at(i_) == "{") skipBalanced();
            } else declaration();
        }
        scope_ = outer;
    }

    void namespaceDeclaration() {
        ++i_;
        std::string name;
        while (!done() && at(i_) != "{" && at(i_) != "=") name += at(i_++);
        if (at(i_) == "=") {
            record(i_ - 1, name);
            skipDeclaration();
            return;
        }
        ++i_;
        namespaceBody(name.empty() ? scope_ : scope_ + name + "::");
    }

    void usingDeclaration() {
        if (!isIdent(at(i_ + 1)) || at(i_ + 1) == "namespace" || at(i_ + 2) != "=") {
            skipDeclaration();
            return;
        }
        const std::size_t nameAt = i_ + 1;
        std::string target;
        for (i_ += 3; !done() && at(i_) != ";"; ++i_) target += at(i_);
        record(nameAt, at(nameAt), Definition::Kind::Alias, target);
        skipDeclaration();
    }

    void declaration() {
        std::size_t k = i_;
        while (at(k) == "static" || at(k) == "inline" || at(k) == "constexpr" || at(k) == "const") ++k;
        const std::string& key = at(k);
        if (key == "struct" || key == "class" || key == "union" || key == "enum") {
            typeDeclaration(k);
            return;
        }
        // A variable or a function: the name is the last identifier before the declarator's first `(`, `=`,
        // `{`, `[`, `;` or `,`, template arguments stepped over.
        std::size_t nameAt = 0;
        std::string name;
        while (!done()) {
            const std::string& s = at(i_);
            if (s == "<") {
                skipAngles();
                continue;
            }
            if (s == "operator") {  // operator() or operator followed by its symbol, up to the parameters
                nameAt = i_++;
                name = "operator";
                if (at(i_) == "(" && at(i_ + 1) == ")") {
                    name += "()";
                    i_ += 2;
                }
                while (!done() && at(i_) != "(") name += at(i_++);
                break;
            }
            if (s == "(" || s == "=" || s == "{" || s == "[" || s == ";" || s == "," || s == "}") break;
            if (isIdent(s)) {
                nameAt = i_;
                name = s;
            }
            ++i_;
        }
        const bool qualified = nameAt > 0 && at(nameAt - 1) == "::";  // a member defined outside its class
        const std::string stop = at(i_);
        if (stop == "(") {
            const std::string params = parameterTypes();
            while (at(i_) == "const" || at(i_) == "noexcept" || at(i_) == "override" || at(i_) == "final") {
                ++i_;
                if (at(i_) == "(") skipBalanced();
            }
            if (at(i_) == "-" && at(i_ + 1) == ">")
                while (!done() && at(i_) != "{" && at(i_) != ";") ++i_;
            if (at(i_) == "{") {  // a definition; a bare declaration defines nothing
                if (!name.empty() && !qualified) record(nameAt, name, Definition::Kind::Function, params);
                skipBalanced();
                return;
            }
            skipDeclaration();
            return;
        }
        if (!name.empty() && !qualified && stop != "}" && nameAt > k) record(nameAt, name);
        skipDeclaration();
    }

    // At a class key: a definition names a type (and may declare variables of it); a forward declaration
    // names nothing.
    void typeDeclaration(std::size_t key) {
        i_ = key + 1;
        if (at(key) == "enum" && (at(i_) == "class" || at(i_) == "struct")) ++i_;
        std::size_t nameAt = 0;
        if (isIdent(at(i_)) && at(i_) != "final") nameAt = i_;
        while (!done() && at(i_) != "{" && at(i_) != ";") {
            if (at(i_) == "<") skipAngles();
            else if (at(i_) == "(") skipBalanced();
            else ++i_;
        }
        if (at(i_) == ";") {
            ++i_;
            return;
        }
        if (nameAt) record(nameAt, at(nameAt));
        skipBalanced();
        skipDeclaration();
    }

    // From a parameter list's `(` to past its `)`: each parameter's type without its name, default value,
    // const and references, so `(const Vec3& a, float t = 1)` and `(Vec3 b, float)` read alike.
    std::string parameterTypes() {
        std::vector<std::vector<std::string>> params(1);
        int depth = 0;
        bool inDefault = false;
        for (++i_; !done(); ++i_) {
            const std::string& s = at(i_);
            if (depth == 0 && s == ")") break;
            if (s == "(" || s == "[" || s == "{" || s == "<") ++depth;
            if (s == ")" || s == "]" || s == "}" || s == ">") --depth;
            if (depth == 0 && s == ",") {
                params.emplace_back();
                inDefault = false;
                continue;
            }
            if (depth == 0 && s == "=") inDefault = true;
            if (inDefault || s == "const" || s == "volatile" || s == "&") continue;
            params.back().push_back(s);
        }
        ++i_;
        std::string out;
        for (auto& p : params) {
            if (p.size() >= 2 && isIdent(p.back()) && !isBuiltinType(p.back()) && p[p.size() - 2] != "::") p.pop_back();
            if (!out.empty()) out += ",";
            for (std::size_t k = 0; k < p.size(); ++k) out += (k && isIdent(p[k]) && isIdent(p[k - 1]) ? " " : "") + p[k];
        }
        return out == "void" ? "" : out;
    }

    std::vector<Token> t_;
    std::string file_;
    std::vector<Definition>& out_;
    std::size_t i_ = 0;
    std::string scope_;
};

// Overloads may share a name, and one alias may be declared again for the same type.
bool clash(const Definition& a, const Definition& b) {
    if (a.file == b.file || a.scope != b.scope || a.name != b.name) return false;
    using Kind = Definition::Kind;
    if (a.kind == Kind::Function && b.kind == Kind::Function) return a.signature == b.signature;
    if (a.kind == Kind::Alias && b.kind == Kind::Alias) return a.signature != b.signature;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Definition> definitions;
    for (int a = 1; a < argc; ++a) {
        std::ifstream in(argv[a]);
        if (!in) {
            std::cerr << "check_unity_names: cannot read " << argv[a] << "\n";
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        Scanner(tokenize(text.str()), argv[a], definitions).run();
    }
    std::map<std::string, std::vector<const Definition*>> byName;
    for (const Definition& d : definitions) byName[d.scope + d.name].push_back(&d);
    int clashes = 0;
    for (const auto& [name, defs] : byName)
        for (std::size_t x = 0; x < defs.size(); ++x)
            for (std::size_t y = x + 1; y < defs.size(); ++y)
                if (clash(*defs[x], *defs[y])) {
                    std::cerr << defs[y]->file << ":" << defs[y]->line << ": `" << name << "` is defined at "
                              << defs[x]->file << ":" << defs[x]->line << " too\n";
                    ++clashes;
                }
    if (clashes) {
        std::cerr << "check_unity_names: " << clashes << (clashes == 1 ? " clash" : " clashes")
                  << " between test files that may share a unity unit (SKYLINE_UNITY_TESTS compiles them eight to"
                     " a unit): rename one side, or share one helper from tests/support\n";
        return 1;
    }
    return 0;
}
