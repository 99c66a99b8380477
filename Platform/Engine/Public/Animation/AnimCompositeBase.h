#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimSequenceBase.h"

/** A piece of an animation laid on a track: which part of the animation plays, how fast and how often. */
struct FAnimSegment
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FAnimSegment() {}

	/** Where the segment starts on its track, in seconds. */
	float StartPos = 0.f;
	float AnimStartTime = 0.f;
	float AnimEndTime = 0.f;
	float AnimPlayRate = 1.f;
	int32 LoopingCount = 1;

	/** Sets the animation; with bInitialize the segment then plays it whole, once, at rate 1, from position 0. */
	ENGINE_API void SetAnimReference(UAnimSequenceBase* InAnimReference, bool bInitialize = false);
	const TObjectPtr<UAnimSequenceBase>& GetAnimReference() const { return AnimReference; }

	/** Play rate of the segment times the animation's rate scale; a rate of (nearly) zero counts as 1. */
	float GetValidPlayRate() const
	{
		const float SequenceRate = AnimReference ? AnimReference->RateScale : 1.f;
		const float FinalRate = SequenceRate * AnimPlayRate;
		return FMath::IsNearlyZero(FinalRate) ? 1.f : FinalRate;
	}
	/** Time the segment takes on its track. */
	float GetLength() const { return (float(LoopingCount) * (AnimEndTime - AnimStartTime)) / FMath::Abs(GetValidPlayRate()); }
	float GetEndPos() const { return StartPos + GetLength(); }

	bool operator==(const FAnimSegment&) const = default;

private:
	TObjectPtr<UAnimSequenceBase> AnimReference;
};

/** Segments played one after another. */
struct FAnimTrack
{
	ENGINE_API static UScriptStruct* StaticStruct();

	TArray<FAnimSegment> AnimSegments;

	/** End of the last segment. */
	ENGINE_API float GetLength() const;
	/** Index of the segment playing at the time, or INDEX_NONE. */
	ENGINE_API int32 GetSegmentIndexAtTime(float InTime) const;

	bool operator==(const FAnimTrack&) const = default;
};

/** Base of assets made of other animations (montages and composites). */
class UAnimCompositeBase : public UAnimSequenceBase
{
	DECLARE_CLASS_INTRINSIC(UAnimCompositeBase, UAnimSequenceBase, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UAnimCompositeBase() = default;

	/** Sets the play length; the tracks do not set it themselves (the montage editor does when they change). */
	virtual void SetCompositeLength(float InLength) { SequenceLength = InLength; }
};
