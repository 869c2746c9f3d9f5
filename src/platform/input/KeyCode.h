#pragma once
#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

// Keys and mouse buttons by their conventional codes (letters are their lower-case ASCII codes).
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Home = 278,
    End = 279,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    RightShift = 303,
    LeftShift = 304,
    LeftControl = 306,
    LeftAlt = 308,
    Mouse0 = 323,
    Mouse1 = 324,
    Mouse2 = 325,
};

// Every code is below this bound.
inline constexpr std::size_t keyCodeLimit = 512;

// A set of keys, indexed by code. Indexing a code out of range throws std::out_of_range.
class KeySet {
public:
    bool has(KeyCode k) const { return bits_.test(index(k)); }
    void set(KeyCode k, bool on = true) { bits_.set(index(k), on); }
    void clear() { bits_.reset(); }
    KeySet& operator|=(const KeySet& o) {
        bits_ |= o.bits_;
        return *this;
    }
    // Takes every key of `o` out of this set.
    void remove(const KeySet& o) { bits_ &= ~o.bits_; }
    bool intersects(const KeySet& o) const { return (bits_ & o.bits_).any(); }
    bool operator==(const KeySet&) const = default;

private:
    static std::size_t index(KeyCode k) { return static_cast<std::size_t>(static_cast<unsigned>(k)); }
    std::bitset<keyCodeLimit> bits_;
};

// Every named key with its name ("Space", "LeftShift", "A", "Alpha1", "F5", "Mouse0", ...), "None" first.
const std::vector<std::pair<std::string, KeyCode>>& keyNames();
// The key of a name of `keyNames()`, or nothing.
std::optional<KeyCode> keyCodeByName(std::string_view name);
// The name of a key; its number for a code without a name.
std::string keyName(KeyCode key);

// Keys held this frame and the last: the edges come from comparing the two.
class KeyStates {
public:
    // Starts a new frame whose held keys are `now`.
    void latch(const KeySet& now) {
        before_ = now_;
        now_ = now;
    }
    bool held(KeyCode k) const { return now_.has(k); }
    bool wentDown(KeyCode k) const { return now_.has(k) && !before_.has(k); }
    bool wentUp(KeyCode k) const { return !now_.has(k) && before_.has(k); }

private:
    KeySet now_;
    KeySet before_;
};

// The movement axes of a keyboard: x from A/D or Left/Right, y from S/W or Down/Up, each -1, 0 or 1.
Vec2 keyboardMovement(const KeySet& held);

}  // namespace engine
