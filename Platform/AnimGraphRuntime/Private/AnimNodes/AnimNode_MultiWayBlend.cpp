/*
 * Registers a node that blends a list of poses, with one array of desired alphas, a shared scale
 * and bias, and switches for additive output and normalised alphas.
 */
#include "AnimNodes/AnimNode_MultiWayBlend.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// DesiredAlphas is CPF_EditFixedSize, so its length cannot be changed in the details panel, while
// Poses carries no such limit.
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_MultiWayBlend, TEXT("/Script/AnimGraphRuntime"), {
	constexpr EPropertyFlags EditAndRead = CPF_Edit | CPF_BlueprintVisible;
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	AddNativeProperty(Struct, TEXT("Poses"), &FAnimNode_MultiWayBlend::Poses, EditAndRead);
	AddNativeProperty(Struct, TEXT("DesiredAlphas"), &FAnimNode_MultiWayBlend::DesiredAlphas, EditAndRead | CPF_EditFixedSize)
		->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("AlphaScaleBias"), &FAnimNode_MultiWayBlend::AlphaScaleBias, EditAndRead);
	AddNativeProperty(Struct, TEXT("bAdditiveNode"), &FAnimNode_MultiWayBlend::bAdditiveNode, EditAndRead);
	AddNativeProperty(Struct, TEXT("bNormalizeAlpha"), &FAnimNode_MultiWayBlend::bNormalizeAlpha, EditAndRead);
})
