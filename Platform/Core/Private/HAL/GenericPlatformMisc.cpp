/*
 * Handles environment variables, program exit, system error texts and a login id on Unix.
 * RequestExitWithStatus stores an exit code in a shared atomic before it calls RequestExit, which
 * either ends the process at once with that code or requests an engine exit; in the second case
 * HasOverriddenReturnCode supplies the code later.
 */
#include "HAL/PlatformMisc.h"
#include "Containers/StringConv.h"
#include "Misc/FileHelper.h"
#include "Logging/LogMacros.h"
#include "CoreGlobals.h"
#include "Misc/AppHost.h"
#include "Misc/SecureHash.h"
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

FString FUnixPlatformMisc::GetEnvironmentVariable(const TCHAR* VariableName)
{
	const char* Value = std::getenv(TCHAR_TO_UTF8(VariableName));
	return Value ? FString(UTF8_TO_TCHAR(Value)) : FString();
}

void FUnixPlatformMisc::SetEnvironmentVar(const TCHAR* VariableName, const TCHAR* Value)
{
	const FTCHARToUTF8 Name(VariableName);
	// Null and empty values both remove the variable, and GetEnvironmentVariable returns an empty
	// string for a variable that is not set.
	if (Value == nullptr || *Value == 0)
	{
		unsetenv(Name.Get());
	}
	else
	{
		setenv(Name.Get(), TCHAR_TO_UTF8(Value), 1);
	}
}

namespace
{
	// Set once by RequestExitWithStatus; the host reads it when its loop ends.
	std::atomic<int32> OverriddenReturnCode{-1};
}

void FUnixPlatformMisc::RequestExit(bool Force, const TCHAR* CallSite)
{
	UE_LOG(LogCore, Log, TEXT("FPlatformMisc::RequestExit(%i, %s)"), Force, CallSite ? CallSite : TEXT("<NoCallSiteInfo>"));
	if (Force)
	{
		const int32 Code = OverriddenReturnCode;
		// _exit ends the process without running static destructors or atexit handlers.
		_exit(Code >= 0 ? Code : 0);
	}
	RequestEngineExit(TEXT("Platform RequestExit"));
}

void FUnixPlatformMisc::RequestExitWithStatus(bool Force, uint8 ReturnCode, const TCHAR* CallSite)
{
	// Has to be stored first, because a forced RequestExit does not return.
	OverriddenReturnCode = ReturnCode;
	RequestExit(Force, CallSite);
}

bool OrlixAppHost::HasOverriddenReturnCode(uint8* OutReturnCode)
{
	const int32 Code = OverriddenReturnCode;
	if (Code >= 0 && OutReturnCode != nullptr)
	{
		*OutReturnCode = static_cast<uint8>(Code);
	}
	return Code >= 0;
}

uint32 FGenericPlatformMisc::GetLastError()
{
	return static_cast<uint32>(errno);
}

const TCHAR* FUnixPlatformMisc::GetSystemErrorMessage(TCHAR* OutBuffer, int32 BufferCount, int32 Error)
{
	if (!OutBuffer || BufferCount <= 0)
	{
		return OutBuffer;
	}
	const int32 Code = Error == 0 ? errno : Error;
	const FString Text = FString::Printf(TEXT("errno=%d (%s)"), Code, UTF8_TO_TCHAR(std::strerror(Code)));
	// One place is kept for the terminator: with a BufferCount of 8, "errno=2 (...)" is cut to
	// "errno=2".
	const int32 Count = FMath::Min(Text.Len(), BufferCount - 1);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		OutBuffer[Index] = Text[Index];
	}
	OutBuffer[Count] = TEXT('\0');
	return OutBuffer;
}

FString FUnixPlatformMisc::GetLoginId()
{
	const FString Override = GetEnvironmentVariable(TEXT("ORLIX_LOGIN_ID"));
	if (!Override.IsEmpty())
	{
		return Override;
	}
	FString MachineId;
	if (!FFileHelper::LoadFileToString(MachineId, TEXT("/etc/machine-id")))
	{
		MachineId = TEXT("unknown-machine");
	}
	// Hashing machine id and user id together gives the same user on the same machine a stable id,
	// without showing either value directly.
	const FString Source = FString::Printf(TEXT("%s:%u"), *MachineId.TrimStartAndEnd(), static_cast<uint32>(getuid()));
	const FTCHARToUTF8 Utf8(*Source, Source.Len());
	uint8 Hash[FSHA1::DigestSize];
	FSHA1::HashBuffer(Utf8.Get(), Utf8.Length(), Hash);
	// Only the first 16 bytes of the digest are used, giving 32 hex digits.
	return BytesToHexLower(Hash, 16);
}
