#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/ObjectPtr.h"

class UAnimMontage;
class UAnimSequenceBase;

namespace EAnimLinkMethod
{
	/** How a linked element keeps its time when the animation it sits on changes. */
	enum Type
	{
		Absolute,
		Relative,
		Proportional,
	};
}

/**
 * An element placed at a time of an animation (a notify, a notify's end, a montage section). The stand-in keeps
 * the absolute time; relative and proportional times are worked out from the linked montage segment.
 */
struct FAnimLinkableElement
{
	ENGINE_API static UScriptStruct* StaticStruct();

	virtual ~FAnimLinkableElement() = default;

	/** Links the element to a montage at an absolute time, on the segment of the slot that plays at that time. */
	ENGINE_API void LinkMontage(UAnimMontage* Montage, float AbsTime, int32 InSlotIndex = 0);
	/** Links the element to a sequence at an absolute time. */
	ENGINE_API void LinkSequence(UAnimSequenceBase* Sequence, float AbsTime);
	/** Links to a montage when the object is one, else to the sequence. */
	ENGINE_API void Link(UAnimSequenceBase* AnimObject, float AbsTime, int32 InSlotIndex = 0);
	ENGINE_API void Clear();

	ENGINE_API virtual void SetTime(float NewTime, EAnimLinkMethod::Type ReferenceFrame = EAnimLinkMethod::Absolute);
	ENGINE_API float GetTime(EAnimLinkMethod::Type ReferenceFrame = EAnimLinkMethod::Absolute) const;

	int32 GetSlotIndex() const { return SlotIndex; }
	int32 GetSegmentIndex() const { return SegmentIndex; }
	UAnimMontage* GetLinkedMontage() const { return LinkedMontage; }
	UAnimSequenceBase* GetLinkedSequence() const { return LinkedSequence; }

	bool operator==(const FAnimLinkableElement& Other) const
	{
		return LinkedMontage == Other.LinkedMontage && LinkedSequence == Other.LinkedSequence && SlotIndex == Other.SlotIndex
			&& SegmentIndex == Other.SegmentIndex && SegmentBeginTime == Other.SegmentBeginTime && SegmentLength == Other.SegmentLength
			&& LinkValue == Other.LinkValue;
	}

protected:
	TObjectPtr<UAnimMontage> LinkedMontage;
	TObjectPtr<UAnimSequenceBase> LinkedSequence;
	int32 SlotIndex = 0;
	int32 SegmentIndex = INDEX_NONE;
	float SegmentBeginTime = 0.f;
	float SegmentLength = 0.f;
	/** The absolute time on the asset. */
	float LinkValue = 0.f;
};
