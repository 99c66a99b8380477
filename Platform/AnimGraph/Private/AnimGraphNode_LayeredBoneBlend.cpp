/*
 * Registers a blend node whose Node member is editable and whose title ignores the requested title
 * type.
 */
#include "AnimGraphNode_LayeredBoneBlend.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_LayeredBoneBlend, UAnimGraphNode_Base, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_LayeredBoneBlend::Node, CPF_Edit);
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Blends"));
})

UAnimGraphNode_LayeredBoneBlend::UAnimGraphNode_LayeredBoneBlend()
{
	// A newly built node starts with one blend pose instead of none.
	Node.AddPose();
}

FText UAnimGraphNode_LayeredBoneBlend::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Layered blend per bone"));
}
