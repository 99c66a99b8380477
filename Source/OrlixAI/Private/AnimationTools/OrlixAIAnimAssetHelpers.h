#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"

class UBlendSpace;
class UClass;
class UObject;

/** Reads and writes of animation assets shared by the animation asset tool's actions. Game thread. */
namespace AnimAssetHelpers
{
	/**
	 * The JSON picture of an animation asset: "asset", "class", the block of its kind (montage slots, segments,
	 * sections and sync group; composite segments; blend-space axes and samples; sequence data counts) and the
	 * notifies of a sequence-based asset. Indexes are the ones the editing actions take. Only reads.
	 */
	TSharedPtr<FJsonObject> DescribeAsset(UObject* Asset);

	/** The notify or notify-state class a reference names (script path, Blueprint path, short name, class path); else null. */
	UClass* ResolveNotifyClass(const FString& ClassReference);

	/**
	 * Writes one entry of the blend space's reflected "BlendParameters": the display name and limits always, the
	 * grid division count (at least 1), snap and wrap only when named in ExplicitFields. False when the property
	 * is missing or has no entry at AxisIndex.
	 */
	bool SetBlendAxis(UBlendSpace* BlendSpace, int32 AxisIndex, const FString& Name, float Min, float Max, int32 GridDivisions, bool bSnap, bool bWrap,
		const TSet<FString>& ExplicitFields);
}
