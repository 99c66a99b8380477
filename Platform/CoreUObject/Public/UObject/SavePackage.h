#pragma once

#include "CoreTypes.h"
#include "Misc/DateTime.h"
#include "UObject/ObjectMacros.h"
#include "UObject/Package.h"

class FOutputDevice;
class ITargetPlatform;

/** How UPackage::SavePackage writes a package. */
struct FSavePackageArgs
{
	ITargetPlatform* TargetPlatform = nullptr;
	/** Flags an object directly inside the package needs to be saved as a top-level object. */
	EObjectFlags TopLevelFlags = RF_Standalone;
	uint32 SaveFlags = SAVE_None;
	bool bForceByteSwapping = false;
	bool bWarnOfLongFilename = true;
	bool bSlowTask = true;
	/** Time stamp given to the written file; the minimum value leaves the current time. */
	FDateTime FinalTimeStamp;
	/** Receives the reason when the save fails. */
	FOutputDevice* Error = nullptr;
};
