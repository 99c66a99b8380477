/*
 * Answers questions about the running process and its user, such as executable folder, home
 * folder, computer name and process id, and provides the sleep functions. The text functions
 * return pointers into static or thread-local strings, so callers must not free them, and a home
 * folder or computer name has to be copied if it is needed after the next such call on the same
 * thread.
 */
#include "HAL/PlatformProcess.h"
#include "CoreMinimal.h"
#include "HAL/PlatformMisc.h"
#include "Misc/Paths.h"
#include <chrono>
#include <climits>
#include <pwd.h>
#include <thread>
#include <unistd.h>

namespace
{
	FString ProcessDirWithTrailingSlash(FString Dir)
	{
		if (!Dir.EndsWith(TEXT("/"), ESearchCase::CaseSensitive))
		{
			Dir += TEXT("/");
		}
		return Dir;
	}

	FString ReadExecutablePath()
	{
		char Buffer[PATH_MAX];
		const ssize_t Length = readlink("/proc/self/exe", Buffer, sizeof(Buffer) - 1);
		if (Length <= 0)
		{
			return FString();
		}
		// readlink writes no terminator, so the length is passed on explicitly.
		const FUTF8ToTCHAR Path(Buffer, static_cast<int32>(Length));
		return FString(Path.Length(), Path.Get());
	}
}

const TCHAR* FLinuxPlatformProcess::BaseDir()
{
	static const FString Dir = ProcessDirWithTrailingSlash(FPaths::GetPath(ReadExecutablePath()));
	return *Dir;
}

const TCHAR* FUnixPlatformProcess::UserHomeDir()
{
	// Read on each call, so a test can point HOME elsewhere.
	thread_local FString Dir;
	FString Home = FPlatformMisc::GetEnvironmentVariable(TEXT("HOME"));
	if (Home.IsEmpty())
	{
		if (const passwd* Entry = getpwuid(getuid()); Entry && Entry->pw_dir)
		{
			Home = FString(UTF8_TO_TCHAR(Entry->pw_dir));
		}
	}
	Dir = MoveTemp(Home);
	return *Dir;
}

const TCHAR* FUnixPlatformProcess::ComputerName()
{
	thread_local FString Name;
	char Buffer[256] = {};
	// The buffer starts zeroed and its last byte is never offered to gethostname, so the name is
	// terminated even if it was cut.
	Name = gethostname(Buffer, sizeof(Buffer) - 1) == 0 ? FString(UTF8_TO_TCHAR(Buffer)) : FString();
	return *Name;
}

uint32 FUnixPlatformProcess::GetCurrentProcessId()
{
	return static_cast<uint32>(getpid());
}

void FGenericPlatformProcess::Sleep(float Seconds)
{
	SleepNoStats(Seconds);
}

void FGenericPlatformProcess::SleepNoStats(float Seconds)
{
	if (Seconds <= 0.0f)
	{
		// Zero or negative times only give up the rest of the time slice.
		std::this_thread::yield();
		return;
	}
	std::this_thread::sleep_for(std::chrono::duration<double>(Seconds));
}

void FGenericPlatformProcess::SleepInfinite()
{
	for (;;)
	{
		// pause returns after a signal handler has run, hence the loop.
		pause();
	}
}
