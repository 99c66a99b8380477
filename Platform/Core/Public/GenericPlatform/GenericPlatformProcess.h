#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Templates/SharedPointer.h"

class FEvent;

namespace UE::Core::Private
{
	struct FProcState;
}

// A handle to a child process. Copies share the process; CloseProc releases this copy's hold on it.
struct FProcHandle
{
	FProcHandle() = default;
	bool IsValid() const { return State.IsValid(); }
	void Reset() { State.Reset(); }

private:
	explicit FProcHandle(TSharedPtr<UE::Core::Private::FProcState> InState) : State(MoveTemp(InState)) {}
	TSharedPtr<UE::Core::Private::FProcState> State;
	friend struct FGenericPlatformProcess;
};

// Processes, events and the folders the platform reports, as on the engine's POSIX platforms.
struct CORE_API FGenericPlatformProcess
{
	// The folder of the running executable, with a trailing "/".
	static const TCHAR* BaseDir();
	// The user's home folder (HOME, else the password database), without a trailing "/".
	static const TCHAR* UserHomeDir();
	static const TCHAR* ComputerName();
	static uint32 GetCurrentProcessId();
	static bool SupportsMultithreading() { return true; }

	static void Sleep(float Seconds);
	static void SleepNoStats(float Seconds);
	[[noreturn]] static void SleepInfinite();

	// Starts URL (a path, or a name looked up in PATH) with Parms split into arguments as a shell would
	// split them (whitespace separates; quotes group and are removed; a backslash escapes the next
	// character), without running a shell. PipeWriteChild receives the child's standard output, and its
	// standard error unless PipeStdErrChild is given; PipeReadChild feeds its standard input. A detached
	// child gets a session of its own. PriorityModifier: -2 (idle) .. 2 (highest).
	static FProcHandle CreateProc(const TCHAR* URL, const TCHAR* Parms, bool bLaunchDetached, bool bLaunchHidden, bool bLaunchReallyHidden,
		uint32* OutProcessID, int32 PriorityModifier, const TCHAR* OptionalWorkingDirectory, void* PipeWriteChild, void* PipeReadChild = nullptr,
		void* PipeStdErrChild = nullptr);
	static bool IsProcRunning(FProcHandle& ProcessHandle);
	static void WaitForProc(FProcHandle& ProcessHandle);
	// False while the process runs. A process ended by a signal reports minus the signal number.
	static bool GetProcReturnCode(FProcHandle& ProcHandle, int32* ReturnCode);
	// Sends SIGTERM to the process, and with KillTree to all of its descendants too.
	static void TerminateProc(FProcHandle& ProcessHandle, bool KillTree = false);
	static void CloseProc(FProcHandle& ProcessHandle);
	// Runs the program to its end, collecting its output; false when it could not be started.
	static bool ExecProcess(const TCHAR* URL, const TCHAR* Params, int32* OutReturnCode, FString* OutStdOut, FString* OutStdErr,
		const TCHAR* OptionalWorkingDirectory = nullptr, bool bShouldEndWithParentProcess = false);

	// A pipe whose read end does not block. bWritePipeLocal: the parent writes (the child's input).
	static bool CreatePipe(void*& ReadPipe, void*& WritePipe, bool bWritePipeLocal = false);
	static void ClosePipe(void* ReadPipe, void* WritePipe);
	// What the pipe holds now, as UTF-8 text; a character split across reads is kept for the next read.
	static FString ReadPipe(void* ReadPipe);
	// What the pipe holds now; false when it held nothing.
	static bool ReadPipeToArray(void* ReadPipe, TArray<uint8>& Output);
	// Writes the message as UTF-8 followed by a line break.
	static bool WritePipe(void* WritePipe, const FString& Message, FString* OutWritten = nullptr);
	static bool WritePipe(void* WritePipe, const uint8* Data, const int32 DataLength, int32* OutDataLength = nullptr);

	// Opens the address in the desktop's default application, without a shell: the program named by
	// ORLIX_URL_OPENER if set, else xdg-open. Without either the request is logged and refused.
	static void LaunchURL(const TCHAR* URL, const TCHAR* Parms, FString* Error);
	static void LaunchFileInDefaultExternalApplication(const TCHAR* FileName, const TCHAR* Parms = nullptr);

	// Test hook: every start of the program at exactly Program (CreateProc, ExecProcess) runs Substitute
	// instead, with the same arguments; an empty Substitute removes the mapping. Lets tests stand a fake in
	// for a program the machine lacks.
	static void SetProgramSubstituteForTesting(const FString& Program, const FString& Substitute);

	// Events come from a pool; return them with ReturnSynchEventToPool, never delete them.
	static FEvent* GetSynchEventFromPool(bool bIsManualReset = false);
	static void ReturnSynchEventToPool(FEvent* Event);
};
