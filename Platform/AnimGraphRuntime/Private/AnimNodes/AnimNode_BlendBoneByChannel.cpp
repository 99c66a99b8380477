/*
 * Describes to the reflection system a node that takes two poses, A and B, and a list of per-bone
 * entries saying which channels to blend. An entry pairs a source bone with a target bone and has
 * separate switches for translation, rotation and scale. The entry struct is registered on its own
 * because the node's BoneDefinitions array refers to it.
 */
#include "AnimNodes/AnimNode_BlendBoneByChannel.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// Entry members carry CPF_Edit alone, so they can be set in the editor but are not visible to
// Blueprint graphs, as with BoneDefinitions and TransformsSpace on the node below. There,
// DisplayAfter sets the order shown, which differs from registration order: Alpha follows B, and
// BoneDefinitions follows AlphaScaleBias.
IMPLEMENT_INTRINSIC_STRUCT(FBlendBoneByChannelEntry, TEXT("/Script/AnimGraphRuntime"), {
	AddNativeProperty(Struct, TEXT("SourceBone"), &FBlendBoneByChannelEntry::SourceBone, CPF_Edit);
	AddNativeProperty(Struct, TEXT("TargetBone"), &FBlendBoneByChannelEntry::TargetBone, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bBlendTranslation"), &FBlendBoneByChannelEntry::bBlendTranslation, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bBlendRotation"), &FBlendBoneByChannelEntry::bBlendRotation, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bBlendScale"), &FBlendBoneByChannelEntry::bBlendScale, CPF_Edit);
})

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_BlendBoneByChannel, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	constexpr EPropertyFlags EditAndRead = CPF_Edit | CPF_BlueprintVisible;
	AddNativeProperty(Struct, TEXT("A"), &FAnimNode_BlendBoneByChannel::A, EditAndRead)->SetMetaData(TEXT("Category"), TEXT("Links"));
	AddNativeProperty(Struct, TEXT("B"), &FAnimNode_BlendBoneByChannel::B, EditAndRead)->SetMetaData(TEXT("Category"), TEXT("Links"));
	FProperty* BoneDefinitions = AddNativeProperty(Struct, TEXT("BoneDefinitions"), &FAnimNode_BlendBoneByChannel::BoneDefinitions, CPF_Edit);
	BoneDefinitions->SetMetaData(TEXT("Category"), TEXT("Blend"));
	BoneDefinitions->SetMetaData(TEXT("DisplayAfter"), TEXT("AlphaScaleBias"));
	FProperty* Alpha = AddNativeProperty(Struct, TEXT("Alpha"), &FAnimNode_BlendBoneByChannel::Alpha, EditAndRead);
	Alpha->SetMetaData(TEXT("Category"), TEXT("Settings"));
	Alpha->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	Alpha->SetMetaData(TEXT("DisplayAfter"), TEXT("B"));
	AddNativeProperty(Struct, TEXT("AlphaScaleBias"), &FAnimNode_BlendBoneByChannel::AlphaScaleBias, EditAndRead)->SetMetaData(TEXT("Category"), TEXT("Settings"));
	AddNativeProperty(Struct, TEXT("TransformsSpace"), &FAnimNode_BlendBoneByChannel::TransformsSpace, CPF_Edit)->SetMetaData(TEXT("Category"), TEXT("Blend"));
})
