#pragma once

#include "CoreMinimal.h"
#include "Animation/BoneReference.h"
#include "BoneControllers/AnimNode_SkeletalControlBase.h"
#include "UObject/IntrinsicReflection.h"

/** Whether the source bone's change from its reference pose is added to the target bone or replaces the target's own. */
enum class CopyBoneDeltaMode : uint8
{
	Accumulate,
	Copy
};
DECLARE_INTRINSIC_ENUM(CopyBoneDeltaMode, ANIMGRAPHRUNTIME_API)

/** Copies how far SourceBone moved from its reference pose onto TargetBone (where Copy Bone copies the bone's whole transform). */
struct FAnimNode_CopyBoneDelta : public FAnimNode_SkeletalControlBase
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	ANIMGRAPHRUNTIME_API FAnimNode_CopyBoneDelta();

	FBoneReference SourceBone;
	FBoneReference TargetBone;
	bool bCopyTranslation;
	bool bCopyRotation;
	bool bCopyScale;
	CopyBoneDeltaMode CopyMode;
	float TranslationMultiplier;
	float RotationMultiplier;
	float ScaleMultiplier;

	bool operator==(const FAnimNode_CopyBoneDelta&) const = default;
};
