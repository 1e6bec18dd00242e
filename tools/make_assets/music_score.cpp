/*
 * Parses a line-based music score into a MidiSong. Lines before the first "part" go to applyHeader
 * and later ones to applyPartLine, which stores notes as bars under section names. Only when the
 * whole text is read does arrange follow the form, give each note its absolute tick and fill the
 * song's tracks. A fault at any depth is thrown as ScoreError and turned into a message by
 * parseScore.
 */
#include "tools/make_assets/music_score.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

namespace assets {
namespace {

struct ScoreError {
    std::string message;
};

// Counted from 0; a score writes this channel as 10.
constexpr int kDrumChannel = 9;

struct DrumName {
    const char* name;
    int key;
};

constexpr DrumName kDrums[] = {
    {"kick", 36},  {"stick", 37},    {"snare", 38}, {"clap", 39},   {"tomlo", 45},
    {"hat", 42},   {"pedalhat", 44}, {"ohat", 46},  {"tommid", 47}, {"tomhi", 50},
    {"crash", 49}, {"ride", 51},     {"bell", 53},  {"tamb", 54},   {"shaker", 70},
};

// One key of a chord. The change is added to the part's velocity in arrange, so a velocity setting
// applies to the whole part wherever it stands in it.
struct Sounding {
    int key;
    int velocityChange;
};

struct ScoreNote {
    std::vector<Sounding> pitches;  // empty: a rest
    int length;                     // ticks
};

using Bar = std::vector<ScoreNote>;

// Bars stay grouped by section here because the form can play a section several times. arrange
// flattens them into track.notes.
struct Part {
    MidiTrack track;
    int velocity = 84;
    // The percentage of a note's written length that it sounds; the rest of its time is silence.
    int gate = 95;
    std::map<std::string, std::vector<Bar>> sections;
    std::string current;  // the section that continuation lines add to
};

struct Score {
    MidiSong song;
    std::vector<std::pair<std::string, int>> sections;  // name, bars
    std::vector<std::string> form;
    std::vector<Part> parts;
    int lineNumber = 0;
};

int parseInteger(const std::string& word, const char* what, int low, int high) {
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    // The empty test is needed because strtol on an empty word also stops at a terminator. A
    // number too big for long comes back as the largest or smallest long, which the range test
    // then refuses.
    if (word.empty() || *end != '\0' || value < low || value > high) {
        throw ScoreError{std::string(what) + " '" + word + "' is not a whole number from " +
                         std::to_string(low) + " to " + std::to_string(high)};
    }
    return static_cast<int>(value);
}

int barTicks(const MidiSong& song) {
    // 3/4 at 480 ticks a quarter gives 480 * 4 * 3 / 4 = 1440.
    return song.ticksPerQuarter * 4 * song.meterBeats / song.meterUnit;
}

// The number is a fraction of a whole note, "." adds half and "t" takes two thirds. At 480 ticks a
// quarter, "8" is 240, "8." is 360 and "8t" is 160.
int parseLength(const std::string& text, int ticksPerQuarter) {
    std::string digits = text;
    char modifier = 0;
    if (!digits.empty() && (digits.back() == '.' || digits.back() == 't')) {
        modifier = digits.back();
        digits.pop_back();
    }
    const int unit = parseInteger(digits, "note length", 1, 32);
    // A power of two has a single bit set, so this is zero only for one: 12 & 11 leaves 8 and is
    // refused.
    if ((unit & (unit - 1)) != 0) throw ScoreError{"note length '" + text + "' is no 1/2/4/.../32"};
    int ticks = ticksPerQuarter * 4 / unit;
    if (modifier == '.') ticks += ticks / 2;
    if (modifier == 't') ticks = ticks * 2 / 3;
    return ticks;
}

// Octaves begin at C, so A and B have the highest offsets. C4 is 12 * 5 + 0 = 60, and Bb2 is 12 *
// 3 + 11 - 1 = 46.
int parsePitch(const std::string& text) {
    static constexpr int kLetterSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text.empty() || text[0] < 'A' || text[0] > 'G') {
        throw ScoreError{"'" + text + "' is no pitch (like C4, F#3, Bb2)"};
    }
    int semitone = kLetterSemitones[text[0] - 'A'];
    std::size_t at = 1;
    // Takes one accidental at most; a second one ends up in the octave and fails there.
    if (at < text.size() && (text[at] == '#' || text[at] == 'b')) {
        semitone += text[at] == '#' ? 1 : -1;
        ++at;
    }
    const int octave = parseInteger(text.substr(at), "octave", -1, 9);
    const int key = 12 * (octave + 1) + semitone;
    // The octave limits alone are not enough: G#9 comes to 128 and Cb-1 to -1.
    if (key < 0 || key > 127) throw ScoreError{"pitch '" + text + "' is out of MIDI's range"};
    return key;
}

int parseDrum(const std::string& text) {
    for (const DrumName& drum : kDrums) {
        if (text == drum.name) return drum.key;
    }
    throw ScoreError{"unknown drum '" + text + "'"};
}

// Strips a trailing accent ('!') or softening ('?') and gives its change of velocity.
int takeDynamics(std::string& text) {
    if (text.empty() || (text.back() != '!' && text.back() != '?')) return 0;
    const int change = text.back() == '!' ? 20 : -28;
    text.pop_back();
    return change;
}

// PITCH[+PITCH...]/LENGTH; dynamics after a pitch touch that pitch, after the length all.
ScoreNote parseNote(std::string token, bool drums, int ticksPerQuarter) {
    // This mark has to come off first, or it would reach parseLength as part of the length. In
    // "C4!+E4/8?" it gives -28 for all, so C4 ends at 20 - 28 = -8 and E4 at -28.
    const int wholeChange = takeDynamics(token);
    const std::size_t slash = token.find('/');
    if (slash == std::string::npos) throw ScoreError{"note '" + token + "' has no /LENGTH"};
    ScoreNote note{{}, parseLength(token.substr(slash + 1), ticksPerQuarter)};
    const std::string sounds = token.substr(0, slash);
    // A rest keeps its length with no pitches, so it fills its share of the bar and still moves
    // time on.
    if (sounds == "R") return note;
    std::istringstream pitches(sounds);
    for (std::string pitch; std::getline(pitches, pitch, '+');) {
        const int change = takeDynamics(pitch) + wholeChange;
        note.pitches.push_back({drums ? parseDrum(pitch) : parsePitch(pitch), change});
    }
    return note;
}

// Adds one line's bars to the part's current section. Each bar must be complete within its line,
// but a section may run over several lines, since bars are appended to those already there.
void addBars(Score& score, Part& part, const std::vector<std::string>& tokens) {
    std::vector<Bar>& bars = part.sections[part.current];
    const int fullBar = barTicks(score.song);
    const bool drums = part.track.channel == kDrumChannel;
    // Refuses a bar that is too short or too long, so arrange can rely on each stored bar filling
    // the meter. The clear gives the moved-from bar a known empty state for the next notes.
    const auto closeBar = [&](Bar& bar) {
        int ticks = 0;
        for (const ScoreNote& note : bar) ticks += note.length;
        if (ticks != fullBar) {
            throw ScoreError{part.current + " bar " + std::to_string(bars.size() + 1) + " holds " +
                             std::to_string(ticks) + " ticks, a bar is " + std::to_string(fullBar)};
        }
        bars.push_back(std::move(bar));
        bar.clear();
    };
    Bar bar;
    for (const std::string& token : tokens) {
        if (token == "|") {
            // An empty bar is skipped, so a "|" at the start or end of a line, or a doubled one,
            // adds nothing.
            if (!bar.empty()) closeBar(bar);
        } else if (token == "%") {
            if (!bar.empty() || bars.empty()) throw ScoreError{"'%' needs a bar before, alone"};
            // Repeats the section's last bar, which may come from an earlier line. The copy is
            // still open until the next "|" or the end of the line, so notes written straight
            // after it overfill the bar and are refused.
            bar = bars.back();
        } else {
            bar.push_back(parseNote(token, drums, score.song.ticksPerQuarter));
        }
    }
    // The last bar of a line needs no closing "|".
    if (!bar.empty()) closeBar(bar);
}

// '#' opens a comment only at the start of a word, since it also sharpens a pitch (C#4).
std::string withoutComment(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            return line.substr(0, i);
        }
    }
    return line;
}

bool isDeclared(const Score& score, const std::string& name) {
    for (const auto& section : score.sections) {
        if (section.first == name) return true;
    }
    return false;
}

// Handles the settings of the whole piece. They are closed once a part begins, so the meter cannot
// change after bars have been checked against it.
void applyHeader(Score& score, const std::vector<std::string>& words) {
    const std::string& key = words[0];
    const auto single = [&]() -> const std::string& {
        if (words.size() != 2) throw ScoreError{key + " takes one value"};
        return words[1];
    };
    if (key == "title") {
        std::string title;
        for (std::size_t i = 1; i < words.size(); ++i) title += (i > 1 ? " " : "") + words[i];
        score.song.title = title;
    } else if (key == "tempo") {
        score.song.beatsPerMinute = parseInteger(single(), "tempo", 40, 240);
    } else if (key == "meter") {
        const std::string& meter = single();
        const std::size_t slash = meter.find('/');
        if (slash == std::string::npos) throw ScoreError{"meter is BEATS/UNIT, like 4/4"};
        score.song.meterBeats = parseInteger(meter.substr(0, slash), "meter beats", 1, 16);
        score.song.meterUnit = parseInteger(meter.substr(slash + 1), "meter unit", 2, 8);
        if (score.song.meterUnit == 6) throw ScoreError{"meter unit must be 2, 4 or 8"};
    } else if (key == "sections") {
        for (std::size_t i = 1; i < words.size(); ++i) {
            const std::size_t colon = words[i].find(':');
            if (colon == std::string::npos) throw ScoreError{"sections are NAME:BARS"};
            const std::string name = words[i].substr(0, colon);
            if (isDeclared(score, name)) throw ScoreError{"section '" + name + "' twice"};
            score.sections.emplace_back(name,
                                        parseInteger(words[i].substr(colon + 1), "bars", 1, 256));
        }
    } else if (key == "form") {
        for (std::size_t i = 1; i < words.size(); ++i) {
            // Sections have to be declared above the form that uses them.
            if (!isDeclared(score, words[i])) {
                throw ScoreError{"form names undeclared section '" + words[i] + "'"};
            }
            // Names are appended, so a form may repeat a section and may be spread over several
            // lines.
            score.form.push_back(words[i]);
        }
    } else {
        throw ScoreError{"unknown setting '" + key + "'"};
    }
}

void applyPartLine(Score& score, Part& part, std::vector<std::string> words) {
    const std::string& key = words[0];
    const auto single = [&](const char* what, int low, int high) {
        if (words.size() != 2) throw ScoreError{key + " takes one value"};
        return parseInteger(words[1], what, low, high);
    };
    if (key == "program") {
        // Scores count programs from 1 to 128, MIDI from 0 to 127.
        part.track.program = single("program", 1, 128) - 1;
    } else if (key == "channel") {
        part.track.channel = single("channel", 1, 16) - 1;
    } else if (key == "volume") {
        part.track.volume = single("volume", 0, 127);
    } else if (key == "pan") {
        part.track.pan = single("pan", 0, 127);
    } else if (key == "reverb") {
        part.track.reverb = single("reverb", 0, 127);
    } else if (key == "velocity") {
        part.velocity = single("velocity", 1, 127);
    } else if (key == "gate") {
        part.gate = single("gate", 10, 100);
    } else if (key.back() == ':' || (words.size() == 3 && words[1] == "=")) {
        const std::string name = key.back() == ':' ? key.substr(0, key.size() - 1) : key;
        if (!isDeclared(score, name)) throw ScoreError{"undeclared section '" + name + "'"};
        if (part.sections.count(name) != 0) throw ScoreError{"section '" + name + "' twice"};
        part.current = name;
        if (key.back() != ':') {
            if (part.sections.count(words[2]) == 0) {
                throw ScoreError{"section '" + words[2] + "' is not written yet in this part"};
            }
            part.sections[name] = part.sections[words[2]];
            // With no current section, a line of notes after a copy is refused instead of being
            // added to it.
            part.current.clear();
            return;
        }
        // key refers to words[0], so it must not be used after this; name holds its own copy.
        words.erase(words.begin());
        part.sections[name];
        addBars(score, part, words);
    } else if (!part.current.empty()) {
        addBars(score, part, words);
    } else {
        throw ScoreError{"unknown setting '" + key + "'"};
    }
}

// Needs the complete score, since it compares the part with all the others and with the declared
// bar counts.
void checkPart(const Score& score, const Part& part) {
    if (part.track.channel == kDrumChannel && part.track.program >= 0) {
        throw ScoreError{"part " + part.track.name +
                         ": channel 10 plays drums, it takes no program"};
    }
    if (part.track.channel != kDrumChannel && part.track.program < 0) {
        throw ScoreError{"part " + part.track.name + " has no program"};
    }
    for (const Part& other : score.parts) {
        // Finds the part itself by address, so the argument must be an element of score.parts and
        // not a copy. Parts on one channel would override each other's program, volume and pan.
        if (&other != &part && other.track.channel == part.track.channel) {
            throw ScoreError{"parts " + other.track.name + " and " + part.track.name +
                             " share a channel"};
        }
    }
    for (const auto& [name, bars] : score.sections) {
        const auto written = part.sections.find(name);
        // A section the part leaves out is allowed; arrange turns it into silence.
        if (written != part.sections.end() && static_cast<int>(written->second.size()) != bars) {
            throw ScoreError{"part " + part.track.name + ": section " + name + " has " +
                             std::to_string(written->second.size()) + " bars, not " +
                             std::to_string(bars)};
        }
    }
}

// Lays each part's sections out in the order of the form.
void arrange(Score& score) {
    if (score.form.empty()) throw ScoreError{"no form"};
    if (score.parts.empty()) throw ScoreError{"no part"};
    const int fullBar = barTicks(score.song);
    std::map<std::string, int> sectionBars(score.sections.begin(), score.sections.end());
    std::uint32_t length = 0;
    for (const std::string& name : score.form) {
        // In 4/4 at 480 ticks a quarter, the form A A B with 2 bars of A and 4 of B lasts 8 * 1920
        // = 15360 ticks.
        length += static_cast<std::uint32_t>(sectionBars[name] * fullBar);
    }
    score.song.length = length;
    for (Part& part : score.parts) {
        checkPart(score, part);
        std::uint32_t now = 0;
        for (const std::string& name : score.form) {
            const auto written = part.sections.find(name);
            if (written == part.sections.end()) {
                // Time moves on through the missing section, so the part's later sections stay
                // level with the other parts.
                now += static_cast<std::uint32_t>(sectionBars[name] * fullBar);
                continue;
            }
            for (const Bar& bar : written->second) {
                for (const ScoreNote& note : bar) {
                    // Gate 95 holds a 480-tick note for 456. The lower bound of 1 keeps a note's
                    // off from falling on the same tick as its on, where it would sort first.
                    const int held = std::max(1, note.length * part.gate / 100);
                    for (const Sounding& pitch : note.pitches) {
                        const int velocity =
                            std::clamp(part.velocity + pitch.velocityChange, 1, 127);
                        part.track.notes.push_back(
                            {now, static_cast<std::uint32_t>(held), pitch.key, velocity});
                    }
                    // Advances by the written length, not the held one, and only after the whole
                    // chord, whose keys all start together.
                    now += static_cast<std::uint32_t>(note.length);
                }
            }
        }
        score.song.tracks.push_back(part.track);
    }
}

}  // namespace

// Writes song only on success and error only on failure. Faults found by arrange carry the number
// of the last line read.
bool parseScore(const std::string& text, MidiSong& song, std::string& error) {
    Score score;
    std::istringstream lines(text);
    std::string line;
    try {
        while (std::getline(lines, line)) {
            // Blank and comment lines count too, so the number matches the text as written.
            ++score.lineNumber;
            line = withoutComment(line);
            std::istringstream wordStream(line);
            std::vector<std::string> words;
            for (std::string word; wordStream >> word;) words.push_back(word);
            if (words.empty()) continue;
            if (words[0] == "part") {
                if (words.size() != 2) throw ScoreError{"part takes a name"};
                score.parts.emplace_back();
                score.parts.back().track.name = words[1];
            } else if (score.parts.empty()) {
                applyHeader(score, words);
            } else {
                applyPartLine(score, score.parts.back(), words);
            }
        }
        arrange(score);
    } catch (const ScoreError& fault) {
        error = "line " + std::to_string(score.lineNumber) + ": " + fault.message;
        return false;
    }
    song = std::move(score.song);
    return true;
}

}  // namespace assets
