/*
 * Implements a reroute node with one wildcard input and one wildcard output, both shown without
 * names. The node's comment doubles as its editable title: renaming writes NodeComment and the
 * title reads it back. AllocateDefaultPins and MadePinNames share the same name constants, so the
 * names reported match the pins created.
 */
#include "MaterialGraphNode_Knot.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialGraphNode_Knot, UMaterialGraphNode, {})

namespace MaterialGraphNodeKnot
{
	const FName PC_Wildcard(TEXT("wildcard"));
	const FName InputPinName(TEXT("InputPin"));
	const FName OutputPinName(TEXT("OutputPin"));
}

UMaterialGraphNode_Knot::UMaterialGraphNode_Knot()
{
	bCanRenameNode = true;
}

// Creates both pins directly and calls no parent version, so CreateInputPins and CreateOutputPins
// are not run from here.
void UMaterialGraphNode_Knot::AllocateDefaultPins()
{
	// The input takes whatever is wired in and has no value of its own.
	UEdGraphPin* Input = CreatePin(EGPD_Input, MaterialGraphNodeKnot::PC_Wildcard, MaterialGraphNodeKnot::InputPinName);
	Input->bDefaultValueIsIgnored = true;
	CreatePin(EGPD_Output, MaterialGraphNodeKnot::PC_Wildcard, MaterialGraphNodeKnot::OutputPinName);
}

FText UMaterialGraphNode_Knot::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	switch (TitleType)
	{
	case ENodeTitleType::EditableTitle: return FText::FromString(NodeComment);
	// How the reroute expression offers itself in menus.
	case ENodeTitleType::MenuTitle: return NSLOCTEXT("MaterialExpression", "RerouteNodeCreationName", "Add Reroute Node...");
	default: return NSLOCTEXT("MaterialGraphNode_Knot", "KnotTitle", "Reroute Node");
	}
}

bool UMaterialGraphNode_Knot::ShouldOverridePinNames() const
{
	// Makes the empty text of GetPinNameOverride replace the internal pin names on display.
	return true;
}

FText UMaterialGraphNode_Knot::GetPinNameOverride(const UEdGraphPin& Pin) const
{
	// The pins stay tiny: no names.
	return FText::GetEmpty();
}

void UMaterialGraphNode_Knot::OnRenameNode(const FString& NewName)
{
	NodeComment = NewName;
}

TArray<FName> UMaterialGraphNode_Knot::MadePinNames(EEdGraphPinDirection Direction) const
{
	// Yields a single name; a direction other than EGPD_Input gets the output's.
	return {Direction == EGPD_Input ? MaterialGraphNodeKnot::InputPinName : MaterialGraphNodeKnot::OutputPinName};
}
