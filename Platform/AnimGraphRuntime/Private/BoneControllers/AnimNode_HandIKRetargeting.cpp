/*
 * Registers the FK and IK hand bones, the list of IK bones to move and the two weights of a hand
 * retargeting node, whose constructor starts at full alpha on the three axes and a HandFKWeight of
 * 0.5, halfway between 0 and 1.
 */
#include "BoneControllers/AnimNode_HandIKRetargeting.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// The bones are set in the details panel only, while both weights can be driven from the graph:
// HandFKWeight has its pin shown at first, and PerAxisAlpha has to be exposed by hand.
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_HandIKRetargeting, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_SkeletalControlBase::StaticStruct());
	AddNativeProperty(Struct, TEXT("RightHandFK"), &FAnimNode_HandIKRetargeting::RightHandFK, CPF_Edit);
	AddNativeProperty(Struct, TEXT("LeftHandFK"), &FAnimNode_HandIKRetargeting::LeftHandFK, CPF_Edit);
	AddNativeProperty(Struct, TEXT("RightHandIK"), &FAnimNode_HandIKRetargeting::RightHandIK, CPF_Edit);
	AddNativeProperty(Struct, TEXT("LeftHandIK"), &FAnimNode_HandIKRetargeting::LeftHandIK, CPF_Edit);
	AddNativeProperty(Struct, TEXT("IKBonesToMove"), &FAnimNode_HandIKRetargeting::IKBonesToMove, CPF_Edit);
	AddNativeProperty(Struct, TEXT("PerAxisAlpha"), &FAnimNode_HandIKRetargeting::PerAxisAlpha, CPF_Edit | CPF_BlueprintVisible)
		->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("HandFKWeight"), &FAnimNode_HandIKRetargeting::HandFKWeight, CPF_Edit | CPF_BlueprintVisible)
		->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
})

FAnimNode_HandIKRetargeting::FAnimNode_HandIKRetargeting()
	: PerAxisAlpha(1.f, 1.f, 1.f)
	, HandFKWeight(0.5f)
{
}
