#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "GenericPlatform/GenericPlatformProcess.h"
#include "HAL/PlatformMisc.h"

// A started child process, as far as this process watches it (defined with the process functions).
struct FProcState;

// A handle to a child process; copies name the same process. CloseProc releases what CreateProc made, after which
// no copy of the handle may be used again.
struct FProcHandle
{
	FProcState* ProcInfo;

	FProcHandle() : ProcInfo(nullptr) {}
	FProcHandle(FProcState* InHandle) : ProcInfo(InHandle) {}

	FORCEINLINE void Reset() { ProcInfo = nullptr; }
	FORCEINLINE bool IsValid() const { return ProcInfo != nullptr; }
	FORCEINLINE FProcState* GetProcessInfo() const { return ProcInfo; }
};

// Processes, pipes and the folders the system reports, on a POSIX system.
struct FUnixPlatformProcess : public FGenericPlatformProcess
{
	static CORE_API const TCHAR* ComputerName();
	// The user's home folder (HOME, else the password database), without a trailing "/".
	static CORE_API const TCHAR* UserHomeDir();
	static CORE_API uint32 GetCurrentProcessId();

	// A pipe whose read end does not block. bWritePipeLocal: the parent writes (the child's input).
	static CORE_API bool CreatePipe(void*& ReadPipe, void*& WritePipe, bool bWritePipeLocal = false);
	static CORE_API void ClosePipe(void* ReadPipe, void* WritePipe);
	// What the pipe holds now, as UTF-8 text; a character split across reads is kept for the next read.
	static CORE_API FString ReadPipe(void* ReadPipe);
	// What the pipe holds now; false when it held nothing.
	static CORE_API bool ReadPipeToArray(void* ReadPipe, TArray<uint8>& Output);
	// Writes the message as UTF-8 followed by a line break.
	static CORE_API bool WritePipe(void* WritePipe, const FString& Message, FString* OutWritten = nullptr);
	static CORE_API bool WritePipe(void* WritePipe, const uint8* Data, const int32 DataLength, int32* OutDataLength = nullptr);

	// Opens the address in the desktop's default application, without a shell: the program named by
	// ORLIX_URL_OPENER if set, else xdg-open. Without either the request is logged and refused.
	static CORE_API void LaunchURL(const TCHAR* URL, const TCHAR* Parms, FString* Error);

	// Starts URL (a path, or a name looked up in PATH) with Parms split into arguments as a shell would
	// split them (whitespace separates; quotes group and are removed; a backslash escapes the next
	// character), without running a shell. PipeWriteChild receives the child's standard output, and its
	// standard error unless PipeStdErrChild is given; PipeReadChild feeds its standard input. A detached
	// child gets a session of its own. PriorityModifier: -2 (idle) .. 2 (highest).
	static CORE_API FProcHandle CreateProc(const TCHAR* URL, const TCHAR* Parms, bool bLaunchDetached, bool bLaunchHidden, bool bLaunchReallyHidden,
		uint32* OutProcessID, int32 PriorityModifier, const TCHAR* OptionalWorkingDirectory, void* PipeWriteChild, void* PipeReadChild = nullptr);
	static CORE_API FProcHandle CreateProc(const TCHAR* URL, const TCHAR* Parms, bool bLaunchDetached, bool bLaunchHidden, bool bLaunchReallyHidden,
		uint32* OutProcessID, int32 PriorityModifier, const TCHAR* OptionalWorkingDirectory, void* PipeWriteChild, void* PipeReadChild, void* PipeStdErrChild);
	static CORE_API bool IsProcRunning(FProcHandle& ProcessHandle);
	static CORE_API void WaitForProc(FProcHandle& ProcessHandle);
	static CORE_API void CloseProc(FProcHandle& ProcessHandle);
	// Sends SIGTERM to the process, and with KillTree to all of its descendants too.
	static CORE_API void TerminateProc(FProcHandle& ProcessHandle, bool KillTree = false);
	// False while the process runs. A process ended by a signal reports minus the signal number.
	static CORE_API bool GetProcReturnCode(FProcHandle& ProcHandle, int32* ReturnCode);
	// Runs the program to its end, collecting its output; false when it could not be started.
	static CORE_API bool ExecProcess(const TCHAR* URL, const TCHAR* Params, int32* OutReturnCode, FString* OutStdOut, FString* OutStdErr,
		const TCHAR* OptionalWorkingDirectory = nullptr, bool bShouldEndWithParentProcess = false);

	// Test hook: every start of the program at exactly Program (CreateProc, ExecProcess) runs Substitute
	// instead, with the same arguments; an empty Substitute removes the mapping. Lets tests stand a fake in
	// for a program the machine lacks.
	static ORLIX_STANDIN_API void SetProgramSubstituteForTesting(const FString& Program, const FString& Substitute);
};
