#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimTypes.h"
#include "Animation/BoneReference.h"
#include "BoneControllers/AnimNode_SkeletalControlBase.h"

/** Copies the translation, rotation and scale (each by its switch) of SourceBone onto TargetBone, in ControlSpace. */
struct FAnimNode_CopyBone : public FAnimNode_SkeletalControlBase
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	FBoneReference SourceBone;
	FBoneReference TargetBone;
	bool bCopyTranslation = false;
	bool bCopyRotation = false;
	bool bCopyScale = false;
	TEnumAsByte<EBoneControlSpace> ControlSpace = BCS_ComponentSpace;

	bool operator==(const FAnimNode_CopyBone&) const = default;
};
