#pragma once

#include "CoreMinimal.h"
#include "AnimNodes/AnimNode_BlendListBase.h"

/** Plays the pose of the enum's active value: EnumToPoseIndex maps each value to a pose, 0 (the default pose) for those without one. */
struct FAnimNode_BlendListByEnum : public FAnimNode_BlendListBase
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	FAnimNode_BlendListByEnum() = default;

	ANIMGRAPHRUNTIME_API void SetEnumToPoseIndex(const TArray<int32>& InEnumToPoseIndex);
	ANIMGRAPHRUNTIME_API const TArray<int32>& GetEnumToPoseIndex() const;
	ANIMGRAPHRUNTIME_API uint8 GetActiveEnumValue() const;

	bool operator==(const FAnimNode_BlendListByEnum&) const = default;

private:
	/** Baked by the compile from the node's visible entries. */
	TArray<int32> EnumToPoseIndex;
	mutable uint8 ActiveEnumValue = 0;
};
