#pragma once

#include "CoreTypes.h"
#include "Misc/EngineVersionBase.h"
#include "Containers/UnrealString.h"

// An engine version: major.minor.patch, changelist and branch, written "5.6.1-44394996+++UE5+Release-5.6".
class FEngineVersion : public FEngineVersionBase
{
public:
	FEngineVersion() = default;
	CORE_API FEngineVersion(uint16 InMajor, uint16 InMinor, uint16 InPatch, uint32 InChangelist, const FString& InBranch);

	// The running engine's version. The stand-in reports 5.6.1; the environment variable
	// ORLIX_ENGINE_VERSION, in the text form above, replaces it (tests use it to act as another engine).
	CORE_API static const FEngineVersion& Current();
	CORE_API static bool Parse(const FString& Text, FEngineVersion& OutVersion);

	const FString& GetBranch() const { return Branch; }

	// The text form up to and including the component: "5.6", "5.6.1", "5.6.1-44394996" or the whole.
	CORE_API FString ToString(EVersionComponent LastComponent = EVersionComponent::Branch) const;

private:
	FString Branch;
};
