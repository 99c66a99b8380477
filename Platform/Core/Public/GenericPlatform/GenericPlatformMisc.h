#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

// Environment and machine queries, as the engine's platform layer answers them on a POSIX system.
struct CORE_API FGenericPlatformMisc
{
	// The variable's value, or an empty string when it is not set.
	static FString GetEnvironmentVariable(const TCHAR* VariableName);
	// Sets the variable; an empty or null value removes it, as the engine's POSIX platforms do.
	static void SetEnvironmentVar(const TCHAR* VariableName, const TCHAR* Value);
	// An id stable for this user on this machine: a hash of the machine id and the user id. The
	// environment variable ORLIX_LOGIN_ID replaces it (tests use it to act as another login).
	static FString GetLoginId();
	static uint32 GetLastError();
	// Asks the host program to end: its loop stops at its next turn; a forced exit ends the process at once.
	static void RequestExit(bool Force, const TCHAR* CallSite = nullptr);
	// RequestExit, and the process then ends with ReturnCode.
	static void RequestExitWithStatus(bool Force, uint8 ReturnCode, const TCHAR* CallSite = nullptr);
	// "errno=<code> (<the system's text>)" for an error code (0: the last error) in OutBuffer, cut to BufferCount
	// characters; returns OutBuffer.
	static const TCHAR* GetSystemErrorMessage(TCHAR* OutBuffer, int32 BufferCount, int32 Error);
	static void NormalizePath(FString& InPath) {}
	static const TCHAR* GetDefaultPathSeparator() { return TEXT("/"); }
};
