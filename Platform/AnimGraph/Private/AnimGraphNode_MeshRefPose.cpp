/*
 * Editor graph node that outputs the mesh's reference pose in component space. It exposes the
 * runtime Node struct for editing and supplies its own output pin.
 */
#include "AnimGraphNode_MeshRefPose.h"
#include "EdGraphSchema_K2.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_MeshRefPose, UAnimGraphNode_Base, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_MeshRefPose::Node, CPF_Edit);
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Poses"));
})

FText UAnimGraphNode_MeshRefPose::GetTooltipText() const
{
	return FText::FromString(TEXT("Returns mesh space reference pose."));
}

FText UAnimGraphNode_MeshRefPose::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Mesh Space Ref Pose"));
}

void UAnimGraphNode_MeshRefPose::CreateOutputPins()
{
	// Typed as a component-space pose link, so the pin's type tells the graph which space the pose
	// is in.
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Struct, FComponentSpacePoseLink::StaticStruct(), TEXT("ComponentPose"));
}
