/*
 * Walks a MIDI file front to back without interpreting the music. checkMidiFile tests the header,
 * then steps from chunk to chunk by their stated lengths and hands each MTrk body to checkTrack,
 * which steps through its events the same way. Lengths are compared with the bytes still left, by
 * subtraction, so a huge one cannot wrap a sum past the test. The first problem found ends the
 * check.
 */
#include "kit/midi_file.h"

#include <cstring>

namespace kit {
namespace {

using Bytes = std::span<const std::uint8_t>;

std::uint32_t be32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}
int be16(const std::uint8_t* p) {
    return p[0] << 8 | p[1];
}

// A variable-length quantity of at most four bytes; false when it runs off the track.
bool readNumber(Bytes track, std::size_t& pos, std::size_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (pos >= track.size()) return false;
        const std::uint8_t byte = track[pos++];
        // Seven bits a byte, highest first; a set top bit means more follow: 81 48 gives 1 << 7 |
        // 0x48 = 200.
        value = value << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0) return true;
    }
    // Four bytes read and the last still announces another.
    return false;
}

// Succeeds at the end-of-track event, leaving later bytes unread, or when the track ends exactly
// between two events.
bool checkTrack(Bytes track, std::string& problem) {
    std::size_t pos = 0;
    int runningStatus = 0;
    while (pos < track.size()) {
        std::size_t delta = 0;
        if (!readNumber(track, pos, delta) || pos >= track.size()) {
            problem = "track event cut short";
            return false;
        }
        int status = track[pos];
        if (status & 0x80) {
            ++pos;
        } else if (runningStatus != 0) {
            // The byte at pos is already data, so pos stays: after 90 3C 40, the bytes 00 3E 40
            // are a delta of 0 and another 90 event.
            status = runningStatus;
        } else {
            problem = "data byte without a status";
            return false;
        }
        if (status == 0xFF || status == 0xF0 || status == 0xF7) {
            const std::size_t typeAt = pos;
            // Only a meta event has a type byte before its length.
            if (status == 0xFF && pos++ >= track.size()) {
                problem = "meta event cut short";
                return false;
            }
            std::size_t length = 0;
            if (!readNumber(track, pos, length) || length > track.size() - pos) {
                problem = "meta or sysex event runs past its track";
                return false;
            }
            const bool endOfTrack = status == 0xFF && track[typeAt] == 0x2F;
            pos += length;
            // The next event must bring its own status byte.
            runningStatus = 0;
            if (endOfTrack) return true;
            continue;
        }
        if (status >= 0xF0) {
            problem = "system message inside a track";
            return false;
        }
        runningStatus = status;
        // Cn and Dn carry one data byte, the other channel events two: C5 and D5 both mask to C0,
        // E5 to E0.
        const std::size_t dataBytes = (status & 0xE0) == 0xC0 ? 1 : 2;
        if (dataBytes > track.size() - pos) {
            problem = "channel event cut short";
            return false;
        }
        for (std::size_t i = 0; i < dataBytes; ++i) {
            if (track[pos++] & 0x80) {
                problem = "status byte where data was due";
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool checkMidiFile(std::span<const std::uint8_t> file, std::string& problem) {
    if (file.size() < 14 || std::memcmp(file.data(), "MThd", 4) != 0) {
        problem = "not a Standard MIDI File (no MThd)";
        return false;
    }
    const std::size_t headerLength = be32(&file[4]);
    // The size test above keeps this subtraction from wrapping. A header longer than 6 is accepted
    // and its extra bytes skipped.
    if (headerLength < 6 || headerLength > file.size() - 8) {
        problem = "bad MThd length";
        return false;
    }
    const int format = be16(&file[8]);
    const int tracks = be16(&file[10]);
    const int division = be16(&file[12]);
    if (format > 2 || tracks == 0 || (division & 0x7FFF) == 0) {
        problem = "bad MThd fields (format, track count or division)";
        return false;
    }
    int found = 0;
    std::size_t pos = 8 + headerLength;
    while (pos < file.size() && found < tracks) {
        if (file.size() - pos < 8) {
            problem = "chunk header cut short";
            return false;
        }
        const std::size_t length = be32(&file[pos + 4]);
        if (length > file.size() - pos - 8) {
            problem = "chunk runs past the end of the file";
            return false;
        }
        // Chunks of other kinds are stepped over and do not count as tracks.
        if (std::memcmp(&file[pos], "MTrk", 4) == 0) {
            if (!checkTrack(file.subspan(pos + 8, length), problem)) return false;
            ++found;
        }
        pos += 8 + length;
    }
    if (found < tracks) {
        problem = "fewer tracks than MThd announces";
        return false;
    }
    return true;
}

}  // namespace kit
