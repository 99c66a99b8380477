#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimLinkableElement.h"
#include "UObject/IntrinsicReflection.h"

class UAnimNotify;
class UAnimNotifyState;

/** Which way a notify at an edge of the animation (its start, its end, a montage section) is nudged to trigger. */
namespace EAnimEventTriggerOffsets
{
	enum Type
	{
		OffsetBefore,
		OffsetAfter,
		NoOffset
	};
}

/** The trigger time offset of each kind: a small step before or after, or none. */
ENGINE_API float GetTriggerTimeOffsetForType(EAnimEventTriggerOffsets::Type OffsetType);

/** One notify on an animation: a named (skeleton) notify, an instant notify object or a notify state with a duration. */
struct FAnimNotifyEvent : public FAnimLinkableElement
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FAnimNotifyEvent() {}

	/** Offset of the trigger time from the linked time (the engine nudges notifies at the very ends). */
	float TriggerTimeOffset = 0.f;
	float EndTriggerTimeOffset = 0.f;
	float TriggerWeightThreshold = 0.00001f;
	FName NotifyName;
	TObjectPtr<UAnimNotify> Notify;
	TObjectPtr<UAnimNotifyState> NotifyStateClass;
	float Duration = 0.f;
	FAnimLinkableElement EndLink;
	bool bConvertedFromBranchingPoint = false;
	float NotifyTriggerChance = 1.f;
	int32 TrackIndex = 0;

	ENGINE_API void SetTime(float NewTime, EAnimLinkMethod::Type ReferenceFrame = EAnimLinkMethod::Absolute) override;
	ENGINE_API float GetTriggerTime() const;
	ENGINE_API float GetEndTriggerTime() const;
	/** Length of a notify state (0 for other notifies). */
	ENGINE_API float GetDuration() const;
	ENGINE_API void SetDuration(float NewDuration);

	/** Earlier trigger first; at the same time, the lower track first. */
	ENGINE_API bool operator<(const FAnimNotifyEvent& Other) const;
	bool operator==(const FAnimNotifyEvent& Other) const
	{
		return FAnimLinkableElement::operator==(Other) && TriggerTimeOffset == Other.TriggerTimeOffset && EndTriggerTimeOffset == Other.EndTriggerTimeOffset
			&& NotifyName == Other.NotifyName && Notify == Other.Notify && NotifyStateClass == Other.NotifyStateClass && Duration == Other.Duration
			&& EndLink == Other.EndLink && TrackIndex == Other.TrackIndex && NotifyTriggerChance == Other.NotifyTriggerChance;
	}
};

/** A row of the notify panel: notifies name it by index. */
struct FAnimNotifyTrack
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FAnimNotifyTrack() {}
	FAnimNotifyTrack(FName InTrackName, FLinearColor InTrackColor) : TrackName(InTrackName), TrackColor(InTrackColor) {}

	FName TrackName;
	FLinearColor TrackColor = FLinearColor::White;
	/** The notifies on this track, rebuilt by RefreshCacheData (not saved). */
	TArray<FAnimNotifyEvent*> Notifies;

	bool operator==(const FAnimNotifyTrack& Other) const { return TrackName == Other.TrackName && TrackColor == Other.TrackColor; }
};

/** One bone's share of a layered blend: the pose it comes from and its weight. */
struct FPerBoneBlendWeight
{
	ENGINE_API static UScriptStruct* StaticStruct();

	int32 SourceIndex = 0;
	float BlendWeight = 0.f;

	bool operator==(const FPerBoneBlendWeight&) const = default;
};

/** How the curves of blended poses combine. */
namespace ECurveBlendOption
{
	enum Type : int
	{
		Override,
		DoNotOverride,
		NormalizeByWeight,
		BlendByWeight,
		UseBasePose,
		UseMaxValue,
		UseMinValue,
	};
}
DECLARE_INTRINSIC_ENUM(ECurveBlendOption::Type, ENGINE_API)

/** The reference frame a bone controller applies its values in. */
enum EBoneControlSpace : int
{
	BCS_WorldSpace,
	BCS_ComponentSpace,
	BCS_ParentBoneSpace,
	BCS_BoneSpace,
	BCS_MAX,
};
DECLARE_INTRINSIC_ENUM(EBoneControlSpace, ENGINE_API)

/** Where a bone a controller moves takes its rotation from. */
enum EBoneRotationSource : int
{
	BRS_KeepComponentSpaceRotation,
	BRS_KeepLocalSpaceRotation,
	BRS_CopyFromTarget,
};
DECLARE_INTRINSIC_ENUM(EBoneRotationSource, ENGINE_API)

/** An axis of a bone's frame. */
enum EBoneAxis : int
{
	BA_X,
	BA_Y,
	BA_Z,
};
DECLARE_INTRINSIC_ENUM(EBoneAxis, ENGINE_API)

/** The part of a bone's transform a controller reads or writes. */
namespace EComponentType
{
	enum Type : int
	{
		None = 0,
		TranslationX,
		TranslationY,
		TranslationZ,
		RotationX,
		RotationY,
		RotationZ,
		Scale,
		ScaleX,
		ScaleY,
		ScaleZ
	};
}
DECLARE_INTRINSIC_ENUM(EComponentType::Type, ENGINE_API)
