#pragma once

#include "CoreMinimal.h"
#include "HttpServerResponse.h"

// The completion of one request: a handler calls it once, before it returns, with the response.
using FHttpResultCallback = TUniqueFunction<void(TUniquePtr<FHttpServerResponse>&& Response)>;
