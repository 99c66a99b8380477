#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimCompositeBase.h"

/** A named part of a montage, starting at a time, optionally followed by another section. */
struct FCompositeSection : public FAnimLinkableElement
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FName SectionName;
	FName NextSectionName;

	bool operator==(const FCompositeSection& Other) const
	{
		return FAnimLinkableElement::operator==(Other) && SectionName == Other.SectionName && NextSectionName == Other.NextSectionName;
	}
};

/** A montage's track for one animation slot. */
struct FSlotAnimationTrack
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FName SlotName;
	FAnimTrack AnimTrack;

	bool operator==(const FSlotAnimationTrack&) const = default;
};

/** Animations on named slots, cut into sections that gameplay jumps between. */
class UAnimMontage : public UAnimCompositeBase
{
	DECLARE_CLASS_INTRINSIC(UAnimMontage, UAnimCompositeBase, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UAnimMontage() = default;

	TArray<FCompositeSection> CompositeSections;
	TArray<FSlotAnimationTrack> SlotAnimTracks;
	FName SyncGroup;
	int32 SyncSlotIndex = 0;

	/** Appends a track for the slot and returns it. */
	ENGINE_API FSlotAnimationTrack& AddSlot(FName SlotName);
	/**
	 * Adds a section at the time and returns its index (INDEX_NONE when the name is taken). An unnamed section is
	 * called "Section<N>"; the previous section, when it has no next section yet, gets this one as its next.
	 */
	ENGINE_API int32 AddAnimCompositeSection(FName InSectionName, float StartTime);
	ENGINE_API int32 GetSectionIndex(FName InSectionName) const;
	/** Longest slot track. */
	ENGINE_API float CalculateSequenceLength();
	/** As any animation's, and a notify at a section's start is nudged before it. */
	virtual EAnimEventTriggerOffsets::Type CalculateOffsetForNotify(float NotifyDisplayTime) const override;

private:
	EAnimEventTriggerOffsets::Type CalculateOffsetFromSections(float Time) const;
};
