#pragma once

#include "CoreMinimal.h"

// For tests of state the plug-in sets once per process (the server token, the telemetry acknowledgement): the test
// runs alone in a new process of its program, as CTest runs each test, whatever ran before it in this one.
//
// In the program's own process it runs the current test in a new process (filtered to that test alone), reports a
// failure with that process's output unless the test passed there, and returns false: the caller returns at once.
// In the new process it returns true and the test goes on.
bool RunsInFreshProcess();
