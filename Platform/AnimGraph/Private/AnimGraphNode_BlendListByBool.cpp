#include "AnimGraphNode_BlendListByBool.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_BlendListByBool, UAnimGraphNode_Base, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_BlendListByBool::Node, CPF_Edit);
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Blends"));
})

UAnimGraphNode_BlendListByBool::UAnimGraphNode_BlendListByBool()
{
	Node.AddPose();
	Node.AddPose();
}

FText UAnimGraphNode_BlendListByBool::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Blend Poses by bool"));
}
