// The recording test kit: every function of kit/kit.h, recorded and scripted.
#include "tests/testkit/testkit.h"

#include "kit/kit.h"

#include <random>
#include <set>
#include <utility>

namespace testkit {
namespace {

// The codes count as held while from <= presents < to. A range of 0 to 2 therefore covers the
// polls before the first PresentScreen and those between the first and the second.
struct HeldRange {
    int from;
    int to;
    std::vector<int> codes;
};

// Everything the tests script and everything the kit calls leave behind sits in this one value.
// Reset restores it by assigning a default State, so a new field needs an initializer here that
// means "fresh".
struct State {
    std::vector<Call> calls;
    long callCount = 0;
    bool recording = true;
    CallHook hook;
    std::vector<HeldRange> held;
    KeyScript script;
    std::mt19937 generator{5489u};
    std::set<std::string> missing;
    bool failInitialize = false;
    int presents = 0;
    // 0 means no limit; PresentScreen only compares when this is positive.
    int stopAtPresent = 0;
    long long clock = 0;
    int nextGraph = 0;
    int nextSound = 0;
};

// A function-local static is built on first use, so the order in which files initialise their
// globals does not matter. Reset assigns into the same object, so references obtained here stay
// valid.
State& Kit() {
    static State state;
    return state;
}

// Counts first, then runs the hook, then stores. The hook therefore sees a number that includes
// this call while Calls() does not hold it yet, and a hook that throws leaves the call counted but
// unstored. A null text becomes an empty string.
void Record(const char* name, std::vector<int> args, const char* text = nullptr) {
    State& kit = Kit();
    Call call{name, std::move(args), text != nullptr ? text : ""};
    kit.callCount++;
    if (kit.hook) kit.hook(kit.callCount, call);
    if (kit.recording) kit.calls.push_back(std::move(call));
}

// A code is down if a range covering the current present count lists it, or else if the script
// says so. Ranges may overlap, and the script is consulted only when none of them matched.
bool Held(int code) {
    State& kit = Kit();
    for (const HeldRange& range : kit.held) {
        if (kit.presents < range.from || kit.presents >= range.to) continue;
        for (int held : range.codes) {
            if (held == code) return true;
        }
    }
    return kit.script && kit.script(kit.presents, code);
}

}  // namespace

void Reset() {
    // This also drops the hook, key script, held ranges and missing paths, so a test sets those up
    // after calling it.
    Kit() = State{};
}
void SetSeed(std::uint32_t seed) {
    Kit().generator.seed(seed);
}
void HoldKeys(int fromPresent, int toPresent, const std::vector<int>& codes) {
    Kit().held.push_back({fromPresent, toPresent, codes});
}
void SetKeyScript(KeyScript script) {
    Kit().script = std::move(script);
}
void MarkMissing(const std::string& path) {
    Kit().missing.insert(path);
}
void FailInitialize() {
    Kit().failInitialize = true;
}
void StopAtPresent(int n) {
    Kit().stopAtPresent = n;
}
void SetCallHook(CallHook hook) {
    Kit().hook = std::move(hook);
}
void SetRecording(bool on) {
    Kit().recording = on;
}
const std::vector<Call>& Calls() {
    // This is the live list: later calls extend it and Reset empties it. CallsNamed returns copies
    // instead.
    return Kit().calls;
}
long CallCount() {
    return Kit().callCount;
}
int Presents() {
    return Kit().presents;
}
long long Clock() {
    return Kit().clock;
}

std::vector<Call> CallsNamed(const std::string& name) {
    std::vector<Call> found;
    for (const Call& call : Kit().calls) {
        if (call.name == name) found.push_back(call);
    }
    return found;
}

// The text comes first in quotes, then the numbers: a LoadDivGraph of "a" gives LoadDivGraph("a",
// 4, 2, 2, 16, 16). An empty text is left out.
std::string Describe(const Call& call) {
    std::string text = call.name + "(";
    bool first = true;
    if (!call.text.empty()) {
        text += "\"" + call.text + "\"";
        first = false;
    }
    for (int arg : call.args) {
        if (!first) text += ", ";
        text += std::to_string(arg);
        first = false;
    }
    return text + ")";
}

std::string Describe(const std::vector<Call>& calls) {
    std::string text;
    for (const Call& call : calls) text += Describe(call) + "\n";
    return text;
}

}  // namespace testkit

using testkit::Kit;
using testkit::Record;

int SetScreenMode(int width, int height, int bits) {
    Record("SetScreenMode", {width, height, bits});
    return 0;
}
int SetWindowCaption(const char* text) {
    Record("SetWindowCaption", {}, text);
    return 0;
}
int InitializeKit() {
    Record("InitializeKit", {});
    return Kit().failInitialize ? -1 : 0;
}
int ShutdownKit() {
    Record("ShutdownKit", {});
    return 0;
}
int PumpMessages() {
    Record("PumpMessages", {});
    return 0;
}
int SetDrawScreen(int screen) {
    Record("SetDrawScreen", {screen});
    return 0;
}
int ClearDrawScreen() {
    Record("ClearDrawScreen", {});
    return 0;
}
int ClearDrawTarget() {
    Record("ClearDrawTarget", {});
    return 0;
}
int GetColor(int r, int g, int b) {
    Record("GetColor", {r, g, b});
    // Packs the colour as 5-6-5 bits: (255, 128, 0) gives 31 << 11 | 32 << 5 | 0 = 64512.
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
}
int PresentScreen() {
    Record("PresentScreen", {});
    testkit::State& kit = Kit();
    kit.presents++;
    // With a limit of 3 the third call throws with presents 3. Since the test is >=, a run that
    // catches this and goes on is stopped again at its next present.
    if (kit.stopAtPresent > 0 && kit.presents >= kit.stopAtPresent) {
        throw testkit::RunStopped{kit.presents};
    }
    return 0;
}
int SetTransColor(int r, int g, int b) {
    Record("SetTransColor", {r, g, b});
    return 0;
}
int LoadGraph(const char* path) {
    Record("LoadGraph", {}, path);
    // A missing path takes no number from the counter, so the handles of other pictures stay
    // consecutive.
    if (Kit().missing.count(path) != 0) return -1;
    return Kit().nextGraph++;
}
int LoadDivGraph(const char* path, int cellCount, int cellColumns, int cellRows, int cellWidth,
                 int cellHeight, int* cellHandles) {
    Record("LoadDivGraph", {cellCount, cellColumns, cellRows, cellWidth, cellHeight}, path);
    if (Kit().missing.count(path) != 0) return -1;
    // Cells share LoadGraph's counter: after one loaded picture with handle 0, four cells get 1 to
    // 4.
    for (int i = 0; i < cellCount; i++) cellHandles[i] = Kit().nextGraph++;
    return 0;
}
int DrawGraph(int x, int y, int handle, int useTransparency) {
    Record("DrawGraph", {x, y, handle, useTransparency});
    return handle < 0 ? -1 : 0;
}
int DrawExtendGraph(int x1, int y1, int x2, int y2, int handle, int useTransparency) {
    Record("DrawExtendGraph", {x1, y1, x2, y2, handle, useTransparency});
    return handle < 0 ? -1 : 0;
}
int DeleteAllGraph() {
    Record("DeleteAllGraph", {});
    return 0;
}
int DrawString(int x, int y, const char* text, int colour, int outlineColour) {
    Record("DrawString", {x, y, colour, outlineColour}, text);
    return 0;
}
int IsKeyDown(int code) {
    Record("IsKeyDown", {code});
    return testkit::Held(code) ? 1 : 0;
}
int WaitForKeyPress() {
    Record("WaitForKeyPress", {});
    // The lowest code held at this present count; a press of nothing counts as a pad button.
    for (int code = 1; code < 256; code++) {
        // Code 148 is passed over, so holding it alone gives the same 1 as holding nothing.
        if (code != 148 && testkit::Held(code)) return code;
    }
    return 1;
}
int WaitMilliseconds(int ms) {
    Record("WaitMilliseconds", {ms});
    Kit().clock += ms;
    return 0;
}
int RandomUpTo(int n) {
    Record("RandomUpTo", {n});
    const std::int64_t y = static_cast<std::uint32_t>(Kit().generator());
    // Scales a 32-bit draw to 0..n: for n = 9, a draw of 2^31 gives 2^31 * 10 >> 32 = 5. The
    // product needs 64 bits.
    return static_cast<int>((y * (static_cast<std::int64_t>(n) + 1)) >> 32);
}
int LoadSoundFile(const char* path) {
    Record("LoadSoundFile", {}, path);
    if (Kit().missing.count(path) != 0) return -1;
    return Kit().nextSound++;
}
int PlaySoundHandle(int handle, int type) {
    Record("PlaySoundHandle", {handle, type});
    return handle < 0 ? -1 : 0;
}
int PlayWaveFile(const char* path, int type) {
    Record("PlayWaveFile", {type}, path);
    return 0;
}
int PlayMusicFile(const char* path, int type) {
    Record("PlayMusicFile", {type}, path);
    return 0;
}
int DeleteAllSounds() {
    Record("DeleteAllSounds", {});
    return 0;
}
