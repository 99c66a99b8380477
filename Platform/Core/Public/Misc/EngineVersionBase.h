#pragma once

#include "CoreTypes.h"

// The parts of a version's text form, in their order.
enum class EVersionComponent
{
	Major,
	Minor,
	Patch,
	Changelist,
	Branch,
};

// The numeric parts of an engine version.
class FEngineVersionBase
{
public:
	FEngineVersionBase() = default;
	FEngineVersionBase(uint16 InMajor, uint16 InMinor, uint16 InPatch = 0, uint32 InChangelist = 0)
		: Major(InMajor), Minor(InMinor), Patch(InPatch), Changelist(InChangelist)
	{
	}

	uint32 GetChangelist() const { return Changelist; }
	FORCEINLINE uint16 GetMajor() const { return Major; }
	FORCEINLINE uint16 GetMinor() const { return Minor; }
	FORCEINLINE uint16 GetPatch() const { return Patch; }
	bool IsEmpty() const { return Major == 0 && Minor == 0 && Patch == 0; }

protected:
	uint16 Major = 0;
	uint16 Minor = 0;
	uint16 Patch = 0;
	uint32 Changelist = 0;
};
