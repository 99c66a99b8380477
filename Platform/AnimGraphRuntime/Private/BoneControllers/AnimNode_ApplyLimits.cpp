/*
 * Registers an angular limit for a bone and the node that holds an array of such limits, with a
 * second array of offsets that RecalcLimits sizes to match.
 */
#include "BoneControllers/AnimNode_ApplyLimits.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_INTRINSIC_STRUCT(FAngularRangeLimit, TEXT("/Script/AnimGraphRuntime"), {
	AddNativeProperty(Struct, TEXT("LimitMin"), &FAngularRangeLimit::LimitMin, CPF_Edit);
	AddNativeProperty(Struct, TEXT("LimitMax"), &FAngularRangeLimit::LimitMax, CPF_Edit);
	AddNativeProperty(Struct, TEXT("Bone"), &FAngularRangeLimit::Bone, CPF_Edit);
})

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_ApplyLimits, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_SkeletalControlBase::StaticStruct());
	AddNativeProperty(Struct, TEXT("AngularRangeLimits"), &FAnimNode_ApplyLimits::AngularRangeLimits, CPF_Edit);
	AddNativeProperty(Struct, TEXT("AngularOffsets"), &FAnimNode_ApplyLimits::AngularOffsets, CPF_Edit | CPF_BlueprintVisible | CPF_EditFixedSize)
		->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
})

FAnimNode_ApplyLimits::FAnimNode_ApplyLimits() = default;

// Needs to run after AngularRangeLimits changes length, because CPF_EditFixedSize keeps the editor
// from adding or removing offsets by hand.
void FAnimNode_ApplyLimits::RecalcLimits()
{
	// Surviving offsets keep their values: with 3 limits and 1 offset, offset 0 stays and offsets
	// 1 and 2 start at zero.
	AngularOffsets.SetNumZeroed(AngularRangeLimits.Num());
}
