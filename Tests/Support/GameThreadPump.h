#pragma once

#include "CoreMinimal.h"

// Runs the game thread's queued tasks and the core ticker, as the editor's main loop does, until
// Condition holds (true) or MaxIterations rounds have passed (false). Each round waits a millisecond. By default the
// rounds last a minute at least: a bound for a wait that never ends, far above what a busy machine takes.
// Call it from the test's main thread, which is the game thread.
bool PumpGameThreadUntil(TFunctionRef<bool()> Condition, int32 MaxIterations = 60000);

// One round: queued game-thread tasks, then one tick of the core ticker.
void PumpGameThreadOnce();
