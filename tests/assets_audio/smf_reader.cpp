/*
 * Turns the bytes of a Standard MIDI File into a flat list of events with absolute ticks, and
 * converts ticks to seconds. parseSmf checks the header and each track chunk's bounds, then hands
 * the chunk to readTrack through a Cursor that cannot read past it. Events are appended track
 * after track, so ticks start again from 0 at each track. Any fault gives up the whole file with a
 * message in error.
 */
#include "tests/assets_audio/smf_reader.h"

#include <algorithm>
#include <cstring>

namespace audiotest {
namespace {

// A read position limited to one track. Reading past the end yields 0 and sets failed, which stays
// set, so readTrack can test it once per event instead of after each byte.
struct Cursor {
    const std::vector<std::uint8_t>& bytes;
    std::size_t at;
    std::size_t end;
    bool failed = false;

    int next() {
        if (at >= end) {
            failed = true;
            return 0;
        }
        return bytes[at++];
    }
    // Seven bits a byte, highest first, with the top bit set on all but the last: 0x81 0x48 gives
    // 1 * 128 + 72 = 200. A fourth byte that still asks for more is a failure.
    std::uint32_t variableLength() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const int b = next();
            value = (value << 7) | static_cast<std::uint32_t>(b & 0x7f);
            if ((b & 0x80) == 0) return value;
        }
        failed = true;
        return value;
    }
};

// The first byte is widened before the shift, since shifting a byte of 128 or more by 24 would not
// fit a signed int.
std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// Succeeds only on reaching an end-of-track event; running out of bytes first is an error. Delta
// times add up to the absolute tick.
bool readTrack(Cursor& in, int track, SmfFile& file, std::string& error) {
    std::uint32_t tick = 0;
    int running = 0;
    while (!in.failed && in.at < in.end) {
        tick += in.variableLength();
        SmfEvent event;
        event.tick = tick;
        event.track = track;
        int first = in.next();
        if (first & 0x80) {
            event.status = first;
            // Only channel messages are remembered for running status, where later events leave
            // out a repeated status byte.
            if (first < 0xf0) running = first;
            first = -1;
        } else if (running == 0) {
            error = "data byte without a status";
            return false;
        } else {
            event.status = running;
        }
        if (event.status == 0xff) {
            event.data1 = in.next();
            const std::uint32_t length = in.variableLength();
            // Checked before the copy, so the iterators below stay inside the buffer.
            if (length > in.end - std::min(in.at, in.end)) {
                error = "meta event past the track's end";
                return false;
            }
            event.meta.assign(in.bytes.begin() + static_cast<long>(in.at),
                              in.bytes.begin() + static_cast<long>(in.at + length));
            in.at += length;
            file.events.push_back(event);
            if (event.data1 == 0x2f) {
                file.trackEnds.push_back(tick);
                return !in.failed;
            }
            continue;
        }
        if (event.status == 0xf0 || event.status == 0xf7) {
            in.at += in.variableLength();
            continue;
        }
        const bool twoBytes = event.kind() != 0xc0 && event.kind() != 0xd0;
        // Under running status the byte already read is the first data byte, so it must not be
        // read again. Program change and channel pressure carry just one.
        event.data1 = first >= 0 ? first : in.next();
        event.data2 = twoBytes ? in.next() : 0;
        if ((event.data1 | event.data2) & 0x80) {
            error = "data byte of 128 or more";
            return false;
        }
        file.events.push_back(event);
    }
    error = "track " + std::to_string(track) + " has no end-of-track event";
    return false;
}

}  // namespace

std::optional<SmfFile> parseSmf(const std::vector<std::uint8_t>& bytes, std::string& error) {
    if (bytes.size() < 14 || std::memcmp(bytes.data(), "MThd", 4) != 0 ||
        be32(bytes.data() + 4) != 6) {
        error = "no MThd header of 6 bytes";
        return std::nullopt;
    }
    SmfFile file;
    file.format = (bytes[8] << 8) | bytes[9];
    const int tracks = (bytes[10] << 8) | bytes[11];
    file.division = (bytes[12] << 8) | bytes[13];
    std::size_t at = 14;
    for (int track = 0; track < tracks; ++track) {
        if (at + 8 > bytes.size() || std::memcmp(bytes.data() + at, "MTrk", 4) != 0) {
            error = "track " + std::to_string(track) + " missing";
            return std::nullopt;
        }
        const std::uint32_t length = be32(bytes.data() + at + 4);
        // The check above guarantees that at + 8 fits, so this subtraction cannot wrap.
        if (length > bytes.size() - at - 8) {
            error = "track " + std::to_string(track) + " runs past the end";
            return std::nullopt;
        }
        Cursor in{bytes, at + 8, at + 8 + length};
        if (!readTrack(in, track, file, error)) return std::nullopt;
        at += 8 + length;
    }
    return file;
}

double secondsAt(const SmfFile& file, std::uint32_t tick) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> tempos;  // tick, microseconds a beat
    for (const SmfEvent& event : file.events) {
        if (event.status == 0xff && event.data1 == 0x51 && event.meta.size() == 3) {
            tempos.emplace_back(event.tick,
                                (event.meta[0] << 16) | (event.meta[1] << 8) | event.meta[2]);
        }
    }
    // Tempo events may come from several tracks and so be out of order. A stable sort lets the
    // later stored one win on equal ticks.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    double seconds = 0;
    std::uint32_t from = 0;
    // Without a tempo event MIDI runs at 120 beats a minute. A tempo at tick 0 replaces this
    // before any time is counted.
    std::uint32_t micros = 500000;
    for (const auto& [at, value] : tempos) {
        if (at >= tick) break;
        seconds += static_cast<double>(at - from) * micros / 1e6 / file.division;
        from = at;
        micros = value;
    }
    // Adds the stretch since the last tempo change: 7200 ticks at 480 a beat and 600000
    // microseconds a beat are 15 * 0.6 = 9 seconds.
    return seconds + static_cast<double>(tick - from) * micros / 1e6 / file.division;
}

}  // namespace audiotest
