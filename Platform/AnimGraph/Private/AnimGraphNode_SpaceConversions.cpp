// The nodes that move a pose between local and component space.

#include "AnimGraphNode_ComponentToLocalSpace.h"
#include "AnimGraphNode_LocalToComponentSpace.h"
#include "EdGraphSchema_K2.h"
#include "UObject/IntrinsicReflection.h"

// The two classes are registered alike and share one menu category, so both directions of the
// conversion are found together. Each exposes its own runtime Node struct.
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_LocalToComponentSpace, UAnimGraphNode_Base, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_LocalToComponentSpace::Node, CPF_Edit);
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Convert Spaces"));
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_ComponentToLocalSpace, UAnimGraphNode_Base, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_ComponentToLocalSpace::Node, CPF_Edit);
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Convert Spaces"));
})

FText UAnimGraphNode_LocalToComponentSpace::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Local To Component"));
}

void UAnimGraphNode_LocalToComponentSpace::CreateOutputPins()
{
	// The result is in component space, so this class makes its own output pin. The opposite
	// conversion has no such override and keeps the output pin of the base class.
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Struct, FComponentSpacePoseLink::StaticStruct(), TEXT("ComponentPose"));
}

FText UAnimGraphNode_ComponentToLocalSpace::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Component To Local"));
}
