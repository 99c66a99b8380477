#pragma once

#include "CoreGlobals.h"
#include "CoreTypes.h"
#include "Misc/DateTime.h"
#include "Misc/OutputDeviceError.h"
#include "UObject/ObjectMacros.h"
#include "UObject/Package.h"

class FOutputDevice;

/** How UPackage::SavePackage writes a package. */
struct FSavePackageArgs
{
	/**
	 * Which objects of the package are saved beside the asset passed to the save and what it references: those with
	 * any of these flags, at any depth, and what they reference. With none, the asset and what it references alone.
	 */
	EObjectFlags TopLevelFlags = RF_NoFlags;
	uint32 SaveFlags = SAVE_None;
	bool bWarnOfLongFilename = true;
	bool bSlowTask = true;
	/** Time stamp given to the written file; the minimum value leaves the current time. */
	FDateTime FinalTimeStamp;
	/** Receives the reason when the save fails; GError stops the process. */
	FOutputDevice* Error = GError;

	FSavePackageArgs() = default;
	FSavePackageArgs(const FSavePackageArgs&) = default;
	FSavePackageArgs(FSavePackageArgs&&) = default;
	FSavePackageArgs& operator=(const FSavePackageArgs&) = default;
	FSavePackageArgs& operator=(FSavePackageArgs&&) = default;
};
