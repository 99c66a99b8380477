/*
 * Supplies the engine's version and converts versions to and from text of the form
 * major.minor.patch-changelist+branch. Current takes the version from the ORLIX_ENGINE_VERSION
 * environment variable if it parses, and otherwise uses the built-in one. Parse and ToString use
 * the same separators, so a version printed with all its parts can be read back.
 */
#include "Misc/EngineVersion.h"
#include "CoreMinimal.h"
#include "HAL/PlatformMisc.h"
#include "Runtime/Launch/Resources/Version.h"

namespace
{
	// Reads a decimal number at Index; false when there is none or it does not fit.
	bool ReadNumber(const FString& Text, int32& Index, uint32 Max, uint32& OutValue)
	{
		const int32 Start = Index;
		uint64 Value = 0;
		for (; Index < Text.Len() && FChar::IsDigit(Text[Index]); ++Index)
		{
			Value = Value * 10 + (Text[Index] - '0');
			// Testing after each digit keeps the uint64 far from overflow. With a limit of 65535,
			// "65536" is refused at its last digit.
			if (Value > Max)
			{
				return false;
			}
		}
		OutValue = static_cast<uint32>(Value);
		return Index > Start;
	}

	FEngineVersion ReadCurrent()
	{
		const FEngineVersion BuiltIn(ENGINE_MAJOR_VERSION, ENGINE_MINOR_VERSION, ENGINE_PATCH_VERSION, 44394996, TEXT("++UE5+Release-5.6"));
		const FString Override = FPlatformMisc::GetEnvironmentVariable(TEXT("ORLIX_ENGINE_VERSION"));
		FEngineVersion Parsed;
		return !Override.IsEmpty() && FEngineVersion::Parse(Override, Parsed) ? Parsed : BuiltIn;
	}
}

FEngineVersion::FEngineVersion(uint16 InMajor, uint16 InMinor, uint16 InPatch, uint32 InChangelist, const FString& InBranch)
	: FEngineVersionBase(InMajor, InMinor, InPatch, InChangelist), Branch(InBranch)
{
}

const FEngineVersion& FEngineVersion::Current()
{
	// Set up once, on the first call; changing the environment variable later has no effect.
	static const FEngineVersion Version = ReadCurrent();
	return Version;
}

bool FEngineVersion::Parse(const FString& Text, FEngineVersion& OutVersion)
{
	int32 Index = 0;
	uint32 Parts[3] = {};
	for (int32 Part = 0; Part < 3; ++Part)
	{
		// Each part but the first needs a dot before it. The length is tested before the character
		// is read, so "5.6" fails at its end.
		if ((Part > 0 && (Index >= Text.Len() || Text[Index++] != '.')) || !ReadNumber(Text, Index, MAX_uint16, Parts[Part]))
		{
			return false;
		}
	}
	uint32 ParsedChangelist = 0;
	FString ParsedBranch;
	if (Index < Text.Len())
	{
		if (Text[Index++] != '-' || !ReadNumber(Text, Index, MAX_uint32, ParsedChangelist))
		{
			return false;
		}
		if (Index < Text.Len())
		{
			if (Text[Index++] != '+')
			{
				return false;
			}
			// The rest is taken whole, further plus signs included: "5.6.1-7+++UE5+Main" gives the
			// branch "++UE5+Main". Without a suffix the changelist is 0 and the branch empty.
			ParsedBranch = Text.Mid(Index);
		}
	}
	OutVersion = FEngineVersion(static_cast<uint16>(Parts[0]), static_cast<uint16>(Parts[1]), static_cast<uint16>(Parts[2]), ParsedChangelist, ParsedBranch);
	return true;
}

FString FEngineVersion::ToString(EVersionComponent LastComponent) const
{
	FString Result = FString::Printf(TEXT("%u"), static_cast<uint32>(Major));
	// The comparisons rely on the enumerators rising from major to branch, so asking for one
	// component prints those before it too.
	if (LastComponent >= EVersionComponent::Minor)
	{
		Result += FString::Printf(TEXT(".%u"), static_cast<uint32>(Minor));
	}
	if (LastComponent >= EVersionComponent::Patch)
	{
		Result += FString::Printf(TEXT(".%u"), static_cast<uint32>(Patch));
	}
	if (LastComponent >= EVersionComponent::Changelist)
	{
		Result += FString::Printf(TEXT("-%u"), Changelist);
	}
	if (LastComponent >= EVersionComponent::Branch && !Branch.IsEmpty())
	{
		Result += TEXT("+") + Branch;
	}
	return Result;
}
