// A recording stand-in for the game kit, for tests of the game's logic.
//
// Every kit call is recorded (name, int arguments, text argument). Keys come from a script
// indexed by the number of PresentScreen calls so far, so a script says which keys are held in
// which frame or menu pass. RandomUpTo draws from an MT19937 with the kit's scaling, and
// WaitMilliseconds advances a virtual clock. Nothing is drawn, played or waited for.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testkit {

struct Call {
    std::string name;
    std::vector<int> args;
    std::string text;  // the path, caption or drawn text, when the call takes one
};

// Thrown by the PresentScreen call that reaches the limit set with StopAtPresent.
struct RunStopped {
    int presents;
};

// Back to a fresh kit: no calls, no keys, seed 5489, clock 0, handles from 0, no limits.
void Reset();

void SetSeed(std::uint32_t seed);

// Keys held while the present count p lies in [fromPresent, toPresent).
void HoldKeys(int fromPresent, int toPresent, const std::vector<int>& codes);
// A further source of held keys, asked after the held ranges.
using KeyScript = std::function<bool(int presents, int code)>;
void SetKeyScript(KeyScript script);

void MarkMissing(const std::string& path);  // LoadGraph, LoadDivGraph, LoadSoundFile fail
void FailInitialize();                      // InitializeKit returns -1

// The n-th PresentScreen (counted from 1) is recorded and then throws RunStopped.
void StopAtPresent(int n);

// Called after each recorded call with its number (counted from 1), e.g. to end a process
// at a chosen call.
using CallHook = std::function<void(long number, const Call& call)>;
void SetCallHook(CallHook hook);

// Off: calls are counted and hooked but not stored (for very long runs).
void SetRecording(bool on);

const std::vector<Call>& Calls();
long CallCount();
int Presents();
long long Clock();  // milliseconds waited so far

// Helpers for checks and messages.
std::vector<Call> CallsNamed(const std::string& name);
std::string Describe(const Call& call);                // e.g. DrawGraph(29, 29, 14, 1)
std::string Describe(const std::vector<Call>& calls);  // one call a line

}  // namespace testkit
