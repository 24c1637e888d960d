#pragma once
#include <cstdint>

namespace runtime::events {

// Key codes of the keys the game uses.
namespace Keyboard {
constexpr uint32_t BACKSPACE = 8, TAB = 9, ENTER = 13, SHIFT = 16, CONTROL = 17, ESCAPE = 27, SPACE = 32;
constexpr uint32_t PAGE_UP = 33, PAGE_DOWN = 34, END = 35, HOME = 36;
constexpr uint32_t LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40, DELETE = 46;
constexpr uint32_t NUMBER_0 = 48; // '0'..'9' are 48..57
constexpr uint32_t A = 65;        // 'A'..'Z' are 65..90
constexpr uint32_t F1 = 112;      // F1..F12 are 112..123
} // namespace Keyboard

} // namespace runtime::events
