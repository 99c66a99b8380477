#pragma once

#include "CoreTypes.h"
#include "GenericPlatform/GenericPlatformMisc.h"

// Environment and machine queries, as a POSIX system answers them.
struct FUnixPlatformMisc : public FGenericPlatformMisc
{
	// The variable's value, or an empty string when it is not set.
	static CORE_API FString GetEnvironmentVariable(const TCHAR* VariableName);
	// Sets the variable; an empty or null value removes it.
	static CORE_API void SetEnvironmentVar(const TCHAR* VariableName, const TCHAR* Value);
	// Asks the host program to end: its loop stops at its next turn; a forced exit ends the process at once.
	static CORE_API void RequestExit(bool Force, const TCHAR* CallSite = nullptr);
	// RequestExit, and the process then ends with ReturnCode.
	static CORE_API void RequestExitWithStatus(bool Force, uint8 ReturnCode, const TCHAR* CallSite = nullptr);
	// "errno=<code> (<the system's text>)" for an error code (0: the last error) in OutBuffer, cut to BufferCount
	// characters; returns OutBuffer.
	static CORE_API const TCHAR* GetSystemErrorMessage(TCHAR* OutBuffer, int32 BufferCount, int32 Error);
	// An id stable for this user on this machine: a hash of the machine id and the user id. The
	// environment variable ORLIX_LOGIN_ID replaces it (tests use it to act as another login).
	static CORE_API FString GetLoginId();
};
