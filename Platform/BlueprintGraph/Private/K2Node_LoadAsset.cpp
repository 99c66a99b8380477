/*
 * Blueprint nodes that load a soft object or soft class reference asynchronously and pass on the
 * result. UK2Node_LoadAsset defines the pin layout, the graph check and the menu entry, and asks
 * small getters for the pin categories and names. UK2Node_LoadAssetClass replaces those getters
 * and the texts, so a change to the layout in the base reaches both nodes.
 */
#include "K2Node_LoadAsset.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_LoadAsset, UK2Node, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_LoadAssetClass, UK2Node_LoadAsset, {})

bool UK2Node_LoadAsset::IsCompatibleWithGraph(const UEdGraph* TargetGraph) const
{
	// The load completes through an event, so the node belongs where events do (macros end up there too).
	const UEdGraphSchema* Schema = TargetGraph ? TargetGraph->GetSchema() : nullptr;
	// With no graph or no schema the type falls back to GT_Function, which the next line rejects,
	// so a null graph needs no test of its own.
	const EGraphType GraphType = Schema ? Schema->GetGraphType(TargetGraph) : GT_Function;
	return (GraphType == GT_Ubergraph || GraphType == GT_Macro) && Super::IsCompatibleWithGraph(TargetGraph);
}

void UK2Node_LoadAsset::AllocateDefaultPins()
{
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Execute);
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Then);
	// Execution goes on through Then without waiting for the load, so work that needs the loaded
	// object belongs on this separate output.
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Completed);
	// Both data pins start out as plain UObject; the getters decide whether they carry objects or
	// classes.
	CreatePin(EGPD_Input, GetInputCategory(), UObject::StaticClass(), GetInputPinName());
	CreatePin(EGPD_Output, GetOutputCategory(), UObject::StaticClass(), GetOutputPinName());
}

// Keeps the links of nodes saved with a Then output but no Completed output. The old Then pin is
// renamed, so that when old pins are matched to new ones by name its links move to Completed and
// still run after the load. A node that already has both pins is left alone.
void UK2Node_LoadAsset::ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins)
{
	Super::ReallocatePinsDuringReconstruction(OldPins);
	// The presence of an old Completed pin is what tells the two layouts apart; renaming Then
	// without this check would move the links of current nodes as well.
	const bool bHasOldCompleted = OldPins.ContainsByPredicate([](const UEdGraphPin* Pin) { return Pin->PinName == UEdGraphSchema_K2::PN_Completed; });
	UEdGraphPin* const* OldThen = OldPins.FindByPredicate([](const UEdGraphPin* Pin) { return Pin->PinName == UEdGraphSchema_K2::PN_Then; });
	if (OldThen && !bHasOldCompleted)
	{
		(*OldThen)->PinName = UEdGraphSchema_K2::PN_Completed;
	}
}

const FName& UK2Node_LoadAsset::GetInputCategory() const
{
	return UEdGraphSchema_K2::PC_SoftObject;
}

const FName& UK2Node_LoadAsset::GetOutputCategory() const
{
	return UEdGraphSchema_K2::PC_Object;
}

const FName& UK2Node_LoadAsset::GetInputPinName() const
{
	// The getter returns a reference, so the name needs static storage to outlive the call.
	static const FName PinName(TEXT("Asset"));
	return PinName;
}

const FName& UK2Node_LoadAsset::GetOutputPinName() const
{
	static const FName PinName(TEXT("Object"));
	return PinName;
}

FText UK2Node_LoadAsset::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Async Load Asset"));
}

FText UK2Node_LoadAsset::GetTooltipText() const
{
	return FText::FromString(TEXT("Asynchronously loads a Soft Object Reference and returns object of the correct type if the load succeeds"));
}

FText UK2Node_LoadAsset::GetMenuCategory() const
{
	return FText::FromString(TEXT("Utilities"));
}

void UK2Node_LoadAsset::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	// On the class variant this is the variant's own class, so the inherited method gives each of
	// the two nodes its own entry.
	UClass* ActionKey = GetClass();
	if (ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey));
	}
}

// Together with GetOutputCategory this turns the node into a class loader: a soft class goes in
// and a class comes out, through pins the base still creates.
const FName& UK2Node_LoadAssetClass::GetInputCategory() const
{
	return UEdGraphSchema_K2::PC_SoftClass;
}

const FName& UK2Node_LoadAssetClass::GetOutputCategory() const
{
	return UEdGraphSchema_K2::PC_Class;
}

const FName& UK2Node_LoadAssetClass::GetInputPinName() const
{
	// Pins are found by name on saved nodes, so changing this text would detach existing links and
	// defaults.
	static const FName PinName(TEXT("AssetClass"));
	return PinName;
}

const FName& UK2Node_LoadAssetClass::GetOutputPinName() const
{
	static const FName PinName(TEXT("Class"));
	return PinName;
}

FText UK2Node_LoadAssetClass::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Async Load Class Asset"));
}

FText UK2Node_LoadAssetClass::GetTooltipText() const
{
	return FText::FromString(TEXT("Asynchronously loads a Soft Class Reference and returns class of the correct type if the load succeeds"));
}
