#include "K2Node_LoadAsset.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_LoadAsset, UK2Node, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_LoadAssetClass, UK2Node_LoadAsset, {})

bool UK2Node_LoadAsset::IsCompatibleWithGraph(const UEdGraph* TargetGraph) const
{
	const UBlueprint* Blueprint = TargetGraph ? TargetGraph->GetTypedOuter<UBlueprint>() : nullptr;
	return UK2Node::IsCompatibleWithGraph(TargetGraph) && Blueprint && Blueprint->UbergraphPages.Contains(TargetGraph);
}

void UK2Node_LoadAsset::AllocateDefaultPins()
{
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Execute);
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Then);
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Completed);
	CreatePin(EGPD_Input, GetInputCategory(), UObject::StaticClass(), GetInputPinName());
	CreatePin(EGPD_Output, GetOutputCategory(), UObject::StaticClass(), GetOutputPinName());
}

FName UK2Node_LoadAsset::GetInputCategory() const
{
	return UEdGraphSchema_K2::PC_SoftObject;
}

FName UK2Node_LoadAsset::GetOutputCategory() const
{
	return UEdGraphSchema_K2::PC_Object;
}

FName UK2Node_LoadAsset::GetInputPinName() const
{
	return TEXT("Asset");
}

FName UK2Node_LoadAsset::GetOutputPinName() const
{
	return TEXT("Object");
}

FText UK2Node_LoadAsset::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Async Load Asset"));
}

FText UK2Node_LoadAsset::GetTooltipText() const
{
	return FText::FromString(TEXT("Asynchronously loads a Soft Object Reference and returns object of the correct type if the load succeeds"));
}

FText UK2Node_LoadAsset::GetKeywords() const
{
	return FText::FromString(TEXT("Async Load Asset"));
}

FText UK2Node_LoadAsset::GetMenuCategory() const
{
	return FText::FromString(TEXT("Utilities"));
}

void UK2Node_LoadAsset::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	if (ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey));
	}
}

FName UK2Node_LoadAssetClass::GetInputCategory() const
{
	return UEdGraphSchema_K2::PC_SoftClass;
}

FName UK2Node_LoadAssetClass::GetOutputCategory() const
{
	return UEdGraphSchema_K2::PC_Class;
}

FName UK2Node_LoadAssetClass::GetInputPinName() const
{
	return TEXT("AssetClass");
}

FName UK2Node_LoadAssetClass::GetOutputPinName() const
{
	return TEXT("Class");
}

FText UK2Node_LoadAssetClass::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Async Load Class Asset"));
}

FText UK2Node_LoadAssetClass::GetTooltipText() const
{
	return FText::FromString(TEXT("Asynchronously loads a Soft Class Reference and returns class of the correct type if the load succeeds"));
}

FText UK2Node_LoadAssetClass::GetKeywords() const
{
	return FText::FromString(TEXT("Async Load Class Asset"));
}
