/*
 * Registers a node that reads curves from an object found by name and shows that name in its title
 * when it is known while editing.
 */
#include "AnimGraphNode_CurveSource.h"
#include "EdGraph/EdGraphPin.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_CurveSource, UAnimGraphNode_Base, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_CurveSource::Node, CPF_Edit)->SetMetaData(TEXT("Category"), TEXT("Settings"));
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Curves"));
})

FText UAnimGraphNode_CurveSource::GetTooltipText() const
{
	return FText::FromString(TEXT("A programmatic source for curves.\nBinds by name to an object that implements ICurveSourceInterface.\nFirst we check the actor that owns "
								  "this (if any), then we check each of its components to see if we should bind to the source that matches this name."));
}

FText UAnimGraphNode_CurveSource::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	// A binding on a pin is known only when the graph runs; the menu never names one.
	if (TitleType != ENodeTitleType::MenuTitle && !FindPin(TEXT("SourceBinding")) && Node.SourceBinding != NAME_None)
	{
		// Reached when SourceBinding is a plain setting on the node: a binding named Face gives
		// "Curve Source: Face".
		return FText::FromString(FString::Printf(TEXT("Curve Source: %s"), *Node.SourceBinding.ToString()));
	}
	// Used for the menu, for an exposed SourceBinding pin and for a binding of None.
	return FText::FromString(TEXT("Curve Source"));
}
