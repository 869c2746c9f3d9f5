/*
 * Decides whether an address may be opened and starts programs without waiting for them.
 * isOpenableAddress checks length and characters first, then the scheme, then the host, so the
 * later steps work on plain ASCII text. spawnDetached does no checking of its own; its caller must
 * do that beforehand.
 */
#include "platform/device/OpenAddress.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <thread>

extern char** environ;

namespace engine {

namespace {

constexpr std::size_t maxAddressLength = 2048;

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The unreserved, reserved and percent characters of an address.
bool isAddressChar(char c) {
    // The character functions are undefined for negative values, so a plain char is made unsigned
    // first.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) return false;
    return std::isalnum(u) || std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

// Only the text is lowered, so the prefix must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
}

bool percentSignsAreEscapes(std::string_view s) {
    // Both digits must lie inside the text: "%2F" passes, "%2" at the end does not.
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == '%' && (i + 2 >= s.size() || !isHex(s[i + 1]) || !isHex(s[i + 2]))) return false;
    return true;
}

// Empty text passes, so "host:" with no port number is accepted.
bool isDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The authority runs from after "://" to the first '/', '?' or '#'. Its host (after any "user@", before any
// ":port") may not be empty; an IPv6 host is written in brackets; a port is digits only.
bool hasHost(std::string_view rest) {
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    // The last '@' ends the user part, so "a@b@host" leaves "host".
    if (const auto at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
    std::size_t hostEnd = 0;
    if (!host.empty() && host.front() == '[') {
        // For "[::1]:8080" the bracket is at 4, hostEnd becomes 5 and ":8080" is left for the port
        // check.
        hostEnd = host.find(']');
        if (hostEnd == std::string_view::npos || hostEnd == 1) return false;
        ++hostEnd;
    } else {
        // Without a colon, find gives npos and min turns it into the whole length.
        hostEnd = std::min(host.find(':'), host.size());
        if (hostEnd == 0) return false;
    }
    const std::string_view after = host.substr(hostEnd);
    return after.empty() || (after.front() == ':' && isDigits(after.substr(1)));
}

}  // namespace

bool isOpenableAddress(std::string_view address) {
    if (address.empty() || address.size() > maxAddressLength) return false;
    if (!std::all_of(address.begin(), address.end(), isAddressChar) || !percentSignsAreEscapes(address)) return false;
    std::string_view rest;
    if (startsWithNoCase(address, "https://"))
        rest = address.substr(8);
    else if (startsWithNoCase(address, "http://"))
        rest = address.substr(7);
    else
        return false;
    return hasHost(rest);
}

bool spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    // These pointers borrow the strings in argv, which must stay unchanged until the spawn call
    // returns.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // A finished child stays a zombie until it is waited for; the thread does that without
    // blocking the caller.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace engine
