#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/ObjectPtr.h"

class UAnimationAsset;

/** What a skeletal mesh component plays in single-node mode, and how. */
struct FSingleAnimationPlayData
{
	ENGINE_API static UScriptStruct* StaticStruct();

	TObjectPtr<UAnimationAsset> AnimToPlay;
	bool bSavedLooping = true;
	bool bSavedPlaying = true;
	float SavedPosition = 0.f;
	float SavedPlayRate = 1.f;
};
