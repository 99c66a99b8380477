#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimTypes.h"
#include "Animation/BoneReference.h"
#include "BoneControllers/AnimNode_SkeletalControlBase.h"

/** Whether a channel of a bone (translation, rotation or scale) is left, replaced or added to. */
enum EBoneModificationMode : int
{
	BMM_Ignore,
	BMM_Replace,
	BMM_Additive
};
DECLARE_INTRINSIC_ENUM(EBoneModificationMode, ANIMGRAPHRUNTIME_API)

/** Replaces or adds to the translation, rotation and scale of one bone. */
struct FAnimNode_ModifyBone : public FAnimNode_SkeletalControlBase
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	FBoneReference BoneToModify;
	FVector Translation = FVector::ZeroVector;
	FRotator Rotation = FRotator::ZeroRotator;
	FVector Scale = FVector(1.0f);
	TEnumAsByte<EBoneModificationMode> TranslationMode = BMM_Ignore;
	TEnumAsByte<EBoneModificationMode> RotationMode = BMM_Ignore;
	TEnumAsByte<EBoneModificationMode> ScaleMode = BMM_Ignore;
	TEnumAsByte<EBoneControlSpace> TranslationSpace = BCS_ComponentSpace;
	TEnumAsByte<EBoneControlSpace> RotationSpace = BCS_ComponentSpace;
	TEnumAsByte<EBoneControlSpace> ScaleSpace = BCS_ComponentSpace;

	bool operator==(const FAnimNode_ModifyBone&) const = default;
};
