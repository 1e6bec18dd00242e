// Faults injected into the C library's file calls of the game (this test program is linked
// with --wrap for each of them): count the calls and kill the process at a chosen one.
#pragma once

#include <string>
#include <vector>

// From now on count fault points: every wrapped file call, and every FaultPoint() (the test
// calls it for each kit call). At point number `killAt` (counted from 1; 0 for never) the
// process sends itself SIGKILL, before a file call is made.
void ArmFaults(long killAt);
void FaultPoint(const char* name);
long FaultPointCount();
// Every point since ArmFaults, by name, with file calls marked "file:" (e.g. "file:rename").
const std::vector<std::string>& FaultPointTrace();
