#pragma once

#include "HAL/Platform.h"

namespace UE::Assert
{
	// Reports a failed check and stops the process, as the engine does in non-shipping builds.
	[[noreturn]] CORE_API void CheckFailed(const char* Expr, const char* File, int Line, const char* Message = nullptr);
	// Reports a failed ensure once per call site; execution goes on.
	CORE_API bool EnsureFailed(const char* Expr, const char* File, int Line, bool& bAlreadyReported);
}

#define check(expr) do { if (!(expr)) { ::UE::Assert::CheckFailed(#expr, __FILE__, __LINE__); } } while (0)
#define checkf(expr, ...) do { if (!(expr)) { ::UE::Assert::CheckFailed(#expr, __FILE__, __LINE__); } } while (0)
#define checkSlow(expr) check(expr)
#define checkNoEntry() ::UE::Assert::CheckFailed("unreachable", __FILE__, __LINE__)
#define verify(expr) check(expr)
#define verifyf(expr, ...) check(expr)
#define ensure(expr) ((expr) || [] (const char* File, int Line) { static bool bReported = false; return ::UE::Assert::EnsureFailed(#expr, File, Line, bReported); }(__FILE__, __LINE__))
#define ensureMsgf(expr, ...) ensure(expr)
#define ensureAlways(expr) ensure(expr)
#define ensureAlwaysMsgf(expr, ...) ensure(expr)
