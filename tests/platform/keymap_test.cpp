/*
 * Checks the table that ties the kit's key codes to SDL scancodes, and the two lookups that go
 * with it. The table walk and the fixed pairs cover the way from code to scancode, where an
 * unknown code gives SDL_SCANCODE_UNKNOWN. The last test goes the other way, from a keyboard state
 * to the lowest held code, with 0 for no key.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "kit/keymap.h"

namespace {

TEST(KeyMap, EveryCodeHasItsOwnScancode) {
    std::set<SDL_Scancode> seen;
    // Starting from 0 with a strict comparison also shows that the codes are positive and unique,
    // so 0 stays free to mean no key.
    int previous = 0;
    for (const kit::KeyMapping& mapping : kit::keyMappings()) {
        EXPECT_GT(mapping.code, previous) << "code " << mapping.code << " out of order";
        previous = mapping.code;
        EXPECT_NE(mapping.scancode, SDL_SCANCODE_UNKNOWN) << "code " << mapping.code;
        // The second member is false when the scancode is already in the set, which catches two
        // codes sharing one key.
        EXPECT_TRUE(seen.insert(mapping.scancode).second)
            << "code " << mapping.code << " shares scancode " << mapping.scancode;
        EXPECT_EQ(kit::scancodeForKeyCode(mapping.code), mapping.scancode)
            << "scancodeForKeyCode(" << mapping.code << ")";
    }
    EXPECT_GE(seen.size(), 104u) << "a full keyboard has at least 104 keys";
}

TEST(KeyMap, KnownKeysMapToTheirScancodes) {
    struct Case {
        int code;
        SDL_Scancode scancode;
    };
    const Case cases[] = {
        // The game's seven keys.
        {1, SDL_SCANCODE_ESCAPE},
        {44, SDL_SCANCODE_Z},
        {45, SDL_SCANCODE_X},
        {200, SDL_SCANCODE_UP},
        {203, SDL_SCANCODE_LEFT},
        {205, SDL_SCANCODE_RIGHT},
        {208, SDL_SCANCODE_DOWN},
        // Landmarks of the rest of the keyboard.
        {2, SDL_SCANCODE_1},
        {11, SDL_SCANCODE_0},
        {16, SDL_SCANCODE_Q},
        {28, SDL_SCANCODE_RETURN},
        {30, SDL_SCANCODE_A},
        {57, SDL_SCANCODE_SPACE},
        {59, SDL_SCANCODE_F1},
        {68, SDL_SCANCODE_F10},
        {87, SDL_SCANCODE_F11},
        {88, SDL_SCANCODE_F12},
        {71, SDL_SCANCODE_KP_7},
        {82, SDL_SCANCODE_KP_0},
        {156, SDL_SCANCODE_KP_ENTER},
        {181, SDL_SCANCODE_KP_DIVIDE},
        {157, SDL_SCANCODE_RCTRL},
        {184, SDL_SCANCODE_RALT},
        {199, SDL_SCANCODE_HOME},
        {201, SDL_SCANCODE_PAGEUP},
        {207, SDL_SCANCODE_END},
        {209, SDL_SCANCODE_PAGEDOWN},
        {210, SDL_SCANCODE_INSERT},
        {211, SDL_SCANCODE_DELETE},
        {219, SDL_SCANCODE_LGUI},
        {86, SDL_SCANCODE_NONUSBACKSLASH},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kit::scancodeForKeyCode(c.code), c.scancode)
            << "scancodeForKeyCode(" << c.code << ")";
    }
}

TEST(KeyMap, UnknownCodesMapToNothing) {
    // 84 and 85 lie in the gap just below the mapped 86. The negative and very large values would
    // expose a lookup that used the code as an index without a range check.
    const int codes[] = {0, 84, 85, 255, 256, 1000, -1, INT_MIN, INT_MAX};
    for (int code : codes) {
        EXPECT_EQ(kit::scancodeForKeyCode(code), SDL_SCANCODE_UNKNOWN)
            << "scancodeForKeyCode(" << code << ")";
    }
}

// Code 148 is lower than 208, so Kanji and Down together would give 148 if the Kanji key counted;
// 208 shows that it is passed over.
TEST(KeyMap, LowestHeldCodeSkipsTheKanjiKey) {
    struct Case {
        const char* name;
        std::vector<SDL_Scancode> held;
        int expected;
    };
    const Case cases[] = {
        {"nothing held", {}, 0},
        {"X and Z held", {SDL_SCANCODE_X, SDL_SCANCODE_Z}, 44},
        {"Down and Esc held", {SDL_SCANCODE_DOWN, SDL_SCANCODE_ESCAPE}, 1},
        {"only Kanji (148) held", {SDL_SCANCODE_LANG5}, 0},
        {"Kanji and Down held", {SDL_SCANCODE_LANG5, SDL_SCANCODE_DOWN}, 208},
        {"a key outside the table", {SDL_SCANCODE_MUTE}, 0},
    };
    for (const Case& c : cases) {
        std::vector<Uint8> state(SDL_NUM_SCANCODES, 0);
        // The state holds one byte per scancode, so the order of a case's list has no effect: X
        // (45) and Z (44) give 44 either way.
        for (SDL_Scancode scancode : c.held) state[scancode] = 1;
        EXPECT_EQ(kit::lowestHeldKeyCode(state), c.expected) << c.name;
    }
    // A state array shorter than the table's scancodes must not be read past its end.
    const std::vector<Uint8> shortState(SDL_SCANCODE_A, 1);
    // SDL_SCANCODE_A is 4, so the array covers scancodes 0 to 3, which belong to no key, and its
    // set bytes must not count as one.
    EXPECT_EQ(kit::lowestHeldKeyCode(shortState), 0) << "state shorter than every key's scancode";
}

}  // namespace
