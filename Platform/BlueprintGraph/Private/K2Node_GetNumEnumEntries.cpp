/*
 * Blueprint node that returns the number of entries in one enum. The enum belongs to the node
 * rather than to an input pin: GetMenuActions registers an action per enum, and its callback
 * stores that enum in the spawned node.
 */
#include "K2Node_GetNumEnumEntries.h"
#include "EdGraphSchema_K2.h"
#include "EnumNodeActions.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_GetNumEnumEntries, UK2Node, {
	AddNativeProperty(Class, TEXT("Enum"), &UK2Node_GetNumEnumEntries::Enum);
})

void UK2Node_GetNumEnumEntries::AllocateDefaultPins()
{
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Int, UEdGraphSchema_K2::PN_ReturnValue);
}

FText UK2Node_GetNumEnumEntries::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	// The reference can resolve to null, for instance when the enum no longer exists, and the
	// title then ends in "(bad enum)" instead of a name.
	const UEnum* Target = Enum.Get();
	return FText::FromString(TEXT("Get number of entries in ") + (Target ? Target->GetName() : FString(TEXT("(bad enum)"))));
}

FText UK2Node_GetNumEnumEntries::GetTooltipText() const
{
	return FText::FromString(TEXT("Returns number of entries in enum"));
}

FText UK2Node_GetNumEnumEntries::GetMenuCategory() const
{
	return FText::FromString(TEXT("Utilities|Enum"));
}

void UK2Node_GetNumEnumEntries::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UE::BlueprintGraph::RegisterActionPerBlueprintEnum<UK2Node_GetNumEnumEntries>(ActionRegistrar, GetClass(), [](UK2Node_GetNumEnumEntries* Node, UEnum* InEnum)
	{
		Node->Enum = InEnum;
	});
}
