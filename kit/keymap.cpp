/*
 * Translates between DirectInput key codes and SDL scancodes from one hand-written table. The
 * table is read in two ways: by index, through an array built from it at compile time, when a
 * caller asks about one given code, and from front to back when the question is which key is held.
 * IsKeyDown takes the first path and the wait for a key press takes the second. Nothing here
 * changes at run time, so there is no set-up step and no order of calls to keep.
 */
#include "kit/keymap.h"

#include <array>

namespace kit {
namespace {

// The Kanji key switches the input mode on Japanese keyboards; it is no press of its own.
constexpr int kIgnoredForPress = 148;

// Keep the codes ascending: lowestHeldKeyCode returns the first held entry, so the order decides
// its answer. Code 0 must stay out of the table, since that function returns 0 for no key.
constexpr KeyMapping kMappings[] = {
    {1, SDL_SCANCODE_ESCAPE},
    {2, SDL_SCANCODE_1},
    {3, SDL_SCANCODE_2},
    {4, SDL_SCANCODE_3},
    {5, SDL_SCANCODE_4},
    {6, SDL_SCANCODE_5},
    {7, SDL_SCANCODE_6},
    {8, SDL_SCANCODE_7},
    {9, SDL_SCANCODE_8},
    {10, SDL_SCANCODE_9},
    {11, SDL_SCANCODE_0},
    {12, SDL_SCANCODE_MINUS},
    {13, SDL_SCANCODE_EQUALS},
    {14, SDL_SCANCODE_BACKSPACE},
    {15, SDL_SCANCODE_TAB},
    {16, SDL_SCANCODE_Q},
    {17, SDL_SCANCODE_W},
    {18, SDL_SCANCODE_E},
    {19, SDL_SCANCODE_R},
    {20, SDL_SCANCODE_T},
    {21, SDL_SCANCODE_Y},
    {22, SDL_SCANCODE_U},
    {23, SDL_SCANCODE_I},
    {24, SDL_SCANCODE_O},
    {25, SDL_SCANCODE_P},
    {26, SDL_SCANCODE_LEFTBRACKET},
    {27, SDL_SCANCODE_RIGHTBRACKET},
    {28, SDL_SCANCODE_RETURN},
    {29, SDL_SCANCODE_LCTRL},
    {30, SDL_SCANCODE_A},
    {31, SDL_SCANCODE_S},
    {32, SDL_SCANCODE_D},
    {33, SDL_SCANCODE_F},
    {34, SDL_SCANCODE_G},
    {35, SDL_SCANCODE_H},
    {36, SDL_SCANCODE_J},
    {37, SDL_SCANCODE_K},
    {38, SDL_SCANCODE_L},
    {39, SDL_SCANCODE_SEMICOLON},
    {40, SDL_SCANCODE_APOSTROPHE},
    {41, SDL_SCANCODE_GRAVE},
    {42, SDL_SCANCODE_LSHIFT},
    {43, SDL_SCANCODE_BACKSLASH},
    {44, SDL_SCANCODE_Z},
    {45, SDL_SCANCODE_X},
    {46, SDL_SCANCODE_C},
    {47, SDL_SCANCODE_V},
    {48, SDL_SCANCODE_B},
    {49, SDL_SCANCODE_N},
    {50, SDL_SCANCODE_M},
    {51, SDL_SCANCODE_COMMA},
    {52, SDL_SCANCODE_PERIOD},
    {53, SDL_SCANCODE_SLASH},
    {54, SDL_SCANCODE_RSHIFT},
    {55, SDL_SCANCODE_KP_MULTIPLY},
    {56, SDL_SCANCODE_LALT},
    {57, SDL_SCANCODE_SPACE},
    {58, SDL_SCANCODE_CAPSLOCK},
    {59, SDL_SCANCODE_F1},
    {60, SDL_SCANCODE_F2},
    {61, SDL_SCANCODE_F3},
    {62, SDL_SCANCODE_F4},
    {63, SDL_SCANCODE_F5},
    {64, SDL_SCANCODE_F6},
    {65, SDL_SCANCODE_F7},
    {66, SDL_SCANCODE_F8},
    {67, SDL_SCANCODE_F9},
    {68, SDL_SCANCODE_F10},
    {69, SDL_SCANCODE_NUMLOCKCLEAR},
    {70, SDL_SCANCODE_SCROLLLOCK},
    {71, SDL_SCANCODE_KP_7},
    {72, SDL_SCANCODE_KP_8},
    {73, SDL_SCANCODE_KP_9},
    {74, SDL_SCANCODE_KP_MINUS},
    {75, SDL_SCANCODE_KP_4},
    {76, SDL_SCANCODE_KP_5},
    {77, SDL_SCANCODE_KP_6},
    {78, SDL_SCANCODE_KP_PLUS},
    {79, SDL_SCANCODE_KP_1},
    {80, SDL_SCANCODE_KP_2},
    {81, SDL_SCANCODE_KP_3},
    {82, SDL_SCANCODE_KP_0},
    {83, SDL_SCANCODE_KP_PERIOD},
    {86, SDL_SCANCODE_NONUSBACKSLASH},  // the 105th key, left of Z
    {87, SDL_SCANCODE_F11},
    {88, SDL_SCANCODE_F12},
    {100, SDL_SCANCODE_F13},
    {101, SDL_SCANCODE_F14},
    {102, SDL_SCANCODE_F15},
    {112, SDL_SCANCODE_INTERNATIONAL2},  // Kana
    {115, SDL_SCANCODE_INTERNATIONAL1},  // Ro, Brazilian /?
    {121, SDL_SCANCODE_INTERNATIONAL4},  // Henkan (convert)
    {123, SDL_SCANCODE_INTERNATIONAL5},  // Muhenkan (no convert)
    {125, SDL_SCANCODE_INTERNATIONAL3},  // Yen
    {141, SDL_SCANCODE_KP_EQUALS},
    {148, SDL_SCANCODE_LANG5},  // Kanji (Zenkaku/Hankaku)
    {156, SDL_SCANCODE_KP_ENTER},
    {157, SDL_SCANCODE_RCTRL},
    {179, SDL_SCANCODE_KP_COMMA},
    {181, SDL_SCANCODE_KP_DIVIDE},
    {183, SDL_SCANCODE_PRINTSCREEN},
    {184, SDL_SCANCODE_RALT},
    {197, SDL_SCANCODE_PAUSE},
    {199, SDL_SCANCODE_HOME},
    {200, SDL_SCANCODE_UP},
    {201, SDL_SCANCODE_PAGEUP},
    {203, SDL_SCANCODE_LEFT},
    {205, SDL_SCANCODE_RIGHT},
    {207, SDL_SCANCODE_END},
    {208, SDL_SCANCODE_DOWN},
    {209, SDL_SCANCODE_PAGEDOWN},
    {210, SDL_SCANCODE_INSERT},
    {211, SDL_SCANCODE_DELETE},
    {219, SDL_SCANCODE_LGUI},
    {220, SDL_SCANCODE_RGUI},
    {221, SDL_SCANCODE_APPLICATION},
};

// One slot for each code 0..255. A table entry outside that range would stop the build, because
// makeLookup runs in a constant expression.
constexpr int kCodeCount = 256;

constexpr std::array<SDL_Scancode, kCodeCount> makeLookup() {
    std::array<SDL_Scancode, kCodeCount> lookup{};
    // Codes without an entry, such as 84 and 85, keep this value, which IsKeyDown reports as not
    // held.
    for (SDL_Scancode& scancode : lookup) scancode = SDL_SCANCODE_UNKNOWN;
    // If two entries shared a code, the later one would win here.
    for (const KeyMapping& mapping : kMappings) lookup[mapping.code] = mapping.scancode;
    return lookup;
}

constexpr std::array<SDL_Scancode, kCodeCount> kLookup = makeLookup();

}  // namespace

std::span<const KeyMapping> keyMappings() {
    // The span views a static array, so it stays valid for the whole run.
    return kMappings;
}

SDL_Scancode scancodeForKeyCode(int code) {
    // Checked before the cast below, which would turn a negative code into a huge index.
    if (code < 0 || code >= kCodeCount) return SDL_SCANCODE_UNKNOWN;
    return kLookup[static_cast<std::size_t>(code)];
}

// With Space (57) and Escape (1) both held, the scan meets Escape first and returns 1.
int lowestHeldKeyCode(std::span<const Uint8> keyboardState) {
    for (const KeyMapping& mapping : kMappings) {
        // Only this scan skips the key; scancodeForKeyCode(148) still finds it. Held alone it
        // gives 0, held with Return it gives 28.
        if (mapping.code == kIgnoredForPress) continue;
        const auto index = static_cast<std::size_t>(mapping.scancode);
        // The size check comes first, so a short or empty state array counts the keys beyond its
        // end as up.
        if (index < keyboardState.size() && keyboardState[index] != 0) return mapping.code;
    }
    return 0;
}

}  // namespace kit
