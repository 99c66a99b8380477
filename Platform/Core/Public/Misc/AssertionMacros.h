#pragma once

#include "HAL/Platform.h"
#include "String/FormatStringSan.h"

struct FDebug
{
	// Reports a failed check or verify (with its message, the format as written) and stops the process, as the engine
	// does in non-shipping builds when no debugger is attached; it returns whether to break into one, and code after
	// a failed check is not known to the compiler to be unreachable.
	static CORE_API bool CheckVerifyFailedImpl2(const ANSICHAR* Expr, const ANSICHAR* File, int32 Line, const TCHAR* Format, ...);
};

namespace UE::Assert
{
	// Reports a failed ensure once per call site; execution goes on.
	CORE_API bool EnsureFailed(const char* Expr, const char* File, int Line, bool& bAlreadyReported);
}

#define check(expr) \
	{ \
		if (!(expr)) \
		{ \
			FDebug::CheckVerifyFailedImpl2(#expr, __FILE__, __LINE__, TEXT("")); \
		} \
	}
#define checkf(expr, format, ...) \
	{ \
		if (!(expr)) \
		{ \
			UE_VALIDATE_FORMAT_STRING(format, ##__VA_ARGS__); \
			FDebug::CheckVerifyFailedImpl2(#expr, __FILE__, __LINE__, format, ##__VA_ARGS__); \
		} \
	}
#define checkSlow(expr) check(expr)
#define checkNoEntry() FDebug::CheckVerifyFailedImpl2("Enclosing block should never be called", __FILE__, __LINE__, TEXT(""))
#define verify(expr) check(expr)
#define verifyf(expr, ...) check(expr)
#define ensure(expr) ((expr) || [] (const char* File, int Line) { static bool bReported = false; return ::UE::Assert::EnsureFailed(#expr, File, Line, bReported); }(__FILE__, __LINE__))
#define ensureMsgf(expr, ...) ensure(expr)
#define ensureAlways(expr) ensure(expr)
#define ensureAlwaysMsgf(expr, ...) ensure(expr)
