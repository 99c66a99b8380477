#pragma once

#include "CoreMinimal.h"

class UObject;

/** What a package save tells the objects it saves: the file it writes. */
struct FObjectSaveContextData
{
	/** The file the package is written to (not the temporary file the save writes first). */
	FString TargetFilename;
	/** The object PreSave is being called on. */
	UObject* Object = nullptr;
};

/** Handed to UObject::PreSave by the save of the object's package, before anything of the package is written. */
class FObjectPreSaveContext
{
public:
	explicit FObjectPreSaveContext(FObjectSaveContextData& InData) : Data(InData) {}
	FObjectPreSaveContext(const FObjectPreSaveContext& Other) = default;

	/** The file the package is saved to; never null. */
	const TCHAR* GetTargetFilename() const { return *Data.TargetFilename; }
	/** The stand-in saves only editor packages, never a platform's cooked form. */
	bool IsCooking() const { return false; }

private:
	FObjectSaveContextData& Data;
};
