/*
 * Editor node for the twist corrective skeletal control. It exposes the runtime struct as an
 * editable property and builds its titles from the curve name and the two bone names held in that
 * struct. During compilation it checks the curve name first and then hands over to the base class.
 */
#include "AnimGraphNode_TwistCorrectiveNode.h"
#include "Kismet2/CompilerResultsLog.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_TwistCorrectiveNode, UAnimGraphNode_SkeletalControlBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_TwistCorrectiveNode::Node, CPF_Edit);
	// The engine files every skeletal control under its base's node category.
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Skeletal Controls"));
})

FText UAnimGraphNode_TwistCorrectiveNode::GetTooltipText() const
{
	return FText::FromString(
		TEXT("Drives curve value (of usually morph target) using the transform of delta angle between base and twist frame to the direction of twist plane. "));
}

FText UAnimGraphNode_TwistCorrectiveNode::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	const FName BaseBone = Node.BaseFrame.Bone.BoneName;
	const FName TwistBone = Node.TwistFrame.Bone.BoneName;
	// The short description appears just in lists and menus, and just while both bones are unset.
	// On the graph, a node with nothing set reads "Twist None = None:None ".
	if (BaseBone.IsNone() && TwistBone.IsNone() && (TitleType == ENodeTitleType::ListView || TitleType == ENodeTitleType::MenuTitle))
	{
		return GetControllerDescription();
	}
	// Every title names the curve and both bones (the engine's ends with a space).
	return FText::FromString(FString::Printf(TEXT("Twist %s = %s:%s "), *Node.CurveName.ToString(), *BaseBone.ToString(), *TwistBone.ToString()));
}

FText UAnimGraphNode_TwistCorrectiveNode::GetControllerDescription() const
{
	return FText::FromString(TEXT("Twist Corrective Node"));
}

void UAnimGraphNode_TwistCorrectiveNode::ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog)
{
	if (Node.CurveName.IsNone())
	{
		// Reported as a warning, so an unset curve alone raises no error here, and the base checks
		// below still run.
		MessageLog.Warning(TEXT("@@ has missing Curve Name."), this);
	}
	Super::ValidateAnimNodeDuringCompilation(ForSkeleton, MessageLog);
}
