#pragma once

#include "CoreMinimal.h"
#include "HttpServerResponse.h"

// The completion of one request: a handler calls it once with the response, before it returns or later on the game
// thread (a handler that returns true keeps a copy and answers when it is ready; the connection waits meanwhile).
using FHttpResultCallback = TFunction<void(TUniquePtr<FHttpServerResponse>&& Response)>;
