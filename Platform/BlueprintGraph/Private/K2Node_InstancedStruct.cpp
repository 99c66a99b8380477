#include "K2Node_InstancedStruct.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraphSchema_K2.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_InstancedStruct, UK2Node_CallFunction, {})

void UK2Node_InstancedStruct::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	Super::GetMenuActions(ActionRegistrar);
	UClass* Action = GetClass();
	const UClass* Library = FindObject<UClass>(nullptr, TEXT("/Script/Engine.BlueprintInstancedStructLibrary"));
	if (!Library || !ActionRegistrar.IsOpenForRegistration(Action))
	{
		return;
	}
	// The functions are for this node's use only, so the function entries of the palette leave them out.
	for (const TCHAR* FunctionName : {TEXT("MakeInstancedStruct"), TEXT("SetInstancedStructValue"), TEXT("GetInstancedStructValue")})
	{
		const UFunction* Function = Library->FindFunctionByName(FunctionName);
		check(Function);
		UBlueprintNodeSpawner* Spawner = UBlueprintNodeSpawner::Create(Action);
		Spawner->CustomizeNodeDelegate = UBlueprintNodeSpawner::FCustomizeNodeDelegate::CreateLambda(
			[Function](UEdGraphNode* NewNode, bool /*bIsTemplateNode*/) { CastChecked<UK2Node_InstancedStruct>(NewNode)->SetFromFunction(Function); });
		ActionRegistrar.AddBlueprintAction(Action, Spawner);
	}
}

bool UK2Node_InstancedStruct::IsConnectionDisallowed(const UEdGraphPin* MyPin, const UEdGraphPin* OtherPin, FString& OutReason) const
{
	// As in the engine, the call's own rules are not asked: only a wildcard Value is held to a structure.
	const UEdGraphPin* ValuePin = FindPinChecked(FName(TEXT("Value")));
	if (MyPin == ValuePin && MyPin->PinType.PinCategory == UEdGraphSchema_K2::PC_Wildcard && OtherPin->PinType.PinCategory != UEdGraphSchema_K2::PC_Struct)
	{
		OutReason = TEXT("Value must be a struct.");
		return true;
	}
	return false;
}
