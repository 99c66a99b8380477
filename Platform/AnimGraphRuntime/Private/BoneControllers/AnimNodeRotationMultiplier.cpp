/*
 * Registers the node's settings with reflection as a child of the skeletal control base, and
 * starts a new node with Multiplier 0, the X axis and non-additive mode.
 */
#include "BoneControllers/AnimNode_RotationMultiplier.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// Saved data finds a property by the text name given here, so renaming a C++ member should leave
// its text alone unless old assets are converted too.
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_RotationMultiplier, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_SkeletalControlBase::StaticStruct());
	AddNativeProperty(Struct, TEXT("TargetBone"), &FAnimNode_RotationMultiplier::TargetBone, CPF_Edit);
	AddNativeProperty(Struct, TEXT("SourceBone"), &FAnimNode_RotationMultiplier::SourceBone, CPF_Edit);
	AddNativeProperty(Struct, TEXT("Multiplier"), &FAnimNode_RotationMultiplier::Multiplier, CPF_Edit | CPF_BlueprintVisible)
		->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("RotationAxisToRefer"), &FAnimNode_RotationMultiplier::RotationAxisToRefer, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bIsAdditive"), &FAnimNode_RotationMultiplier::bIsAdditive, CPF_Edit);
})

FAnimNode_RotationMultiplier::FAnimNode_RotationMultiplier()
	: Multiplier(0.0f)
	, RotationAxisToRefer(BA_X)
	, bIsAdditive(false)
{
}
