// The music's score as readable text, turned into a MIDI song.
//
// Header, before the first part ('#' starts a comment):
//   title TEXT     tempo BPM     meter 4/4
//   sections NAME:BARS ...        the song's sections and their lengths in bars
//   form NAME ...                 the order in which they play; the loop repeats it all
// Each part:
//   part NAME
//   program 1..128 (General MIDI's numbering; none on channel 10)   channel 1..16
//   volume / pan / reverb 0..127   velocity 1..127   gate 10..100 (percent of each note held)
//   SECTION: NOTES | NOTES | ...   bars of a section; lines that follow continue it
//   SECTION = OTHER                the same bars as another section
// A note is PITCH/LENGTH: pitch C4 (middle C), F#3, Bb2, or R for a rest, several joined by '+'
// for a chord; on channel 10 drum names instead (kick, snare, hat, ...). Length 1, 2, 4, 8, 16
// or 32, then '.' for dotted or 't' for a triplet. A pitch, or a whole note after its length,
// may end in '!' (accent) or '?' (soft). '%' alone repeats the bar before. Every bar must be
// exactly full and a section exactly as long as declared; a part left out of a section rests.
#pragma once

#include <string>

#include "tools/make_assets/midi_writer.h"

namespace assets {

// On a fault returns false with error set to "line N: what is wrong".
bool parseScore(const std::string& text, MidiSong& song, std::string& error);

}  // namespace assets
