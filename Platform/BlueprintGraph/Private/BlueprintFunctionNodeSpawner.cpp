#include "BlueprintFunctionNodeSpawner.h"
#include "EdGraphSchema_K2.h"
#include "K2Node_CallArrayFunction.h"
#include "K2Node_CallDataTableFunction.h"
#include "K2Node_CallMaterialParameterCollectionFunction.h"
#include "K2Node_CallFunction.h"
#include "K2Node_CommutativeAssociativeBinaryOperator.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UBlueprintFunctionNodeSpawner, UBlueprintNodeSpawner, {})

namespace
{
	/** The name menus show for a function: "DisplayName", else the older "FriendlyName", else its name spelled out. */
	FText GetUserFacingFunctionName(const UFunction* Function)
	{
		if (const FString* FriendlyName = Function->HasMetaData(TEXT("DisplayName")) ? nullptr : Function->FindMetaData(TEXT("FriendlyName")))
		{
			return FText::FromString(*FriendlyName);
		}
		return Function->GetDisplayNameText();
	}

	/** The function's "Category"; one without a category is listed under "Call Function" rather than at the menu's root. */
	FText GetDefaultCategoryForFunction(const UFunction* Function)
	{
		const FString& Category = Function->GetMetaData(TEXT("Category"));
		return FText::FromString(Category.IsEmpty() ? FString(TEXT("Call Function")) : Category);
	}
}

UBlueprintFunctionNodeSpawner* UBlueprintFunctionNodeSpawner::Create(const UFunction* Function, UObject* Outer)
{
	check(Function);
	UBlueprintFunctionNodeSpawner* Spawner = NewObject<UBlueprintFunctionNodeSpawner>(Outer ? Outer : GetTransientPackageAsObject());
	// Pure operators whose inputs chain (add, multiply, and, append) get the node that takes added inputs.
	const bool bChainsInputs = Function->HasMetaData(TEXT("CommutativeAssociativeBinaryOperator")) && Function->HasAnyFunctionFlags(FUNC_BlueprintPure);
	// Array library functions get the node whose array and element pins follow their links.
	const bool bArrayFunction = Function->HasMetaData(TEXT("ArrayParm"));
	Spawner->NodeClass = UK2Node_CallFunction::StaticClass();
	if (bChainsInputs)
	{
		Spawner->NodeClass = UK2Node_CommutativeAssociativeBinaryOperator::StaticClass();
	}
	else if (Function->HasMetaData(TEXT("MaterialParameterCollectionFunction")))
	{
		Spawner->NodeClass = UK2Node_CallMaterialParameterCollectionFunction::StaticClass();
	}
	// A function that names its table parameter gets the node that offers the table's rows.
	else if (Function->HasMetaData(FBlueprintMetadata::MD_DataTablePin))
	{
		Spawner->NodeClass = UK2Node_CallDataTableFunction::StaticClass();
	}
	else if (bArrayFunction)
	{
		Spawner->NodeClass = UK2Node_CallArrayFunction::StaticClass();
	}
	Spawner->Function = const_cast<UFunction*>(Function);
	FBlueprintActionUiSpec& MenuSignature = Spawner->DefaultMenuSignature;
	MenuSignature.MenuName = GetUserFacingFunctionName(Function);
	MenuSignature.Category = GetDefaultCategoryForFunction(Function);
	MenuSignature.Tooltip = FText::FromString(Function->GetMetaData(TEXT("ToolTip")));
	MenuSignature.Keywords = FText::FromString(Function->GetMetaData(TEXT("Keywords")));
	return Spawner;
}

UBlueprintFunctionNodeSpawner* UBlueprintFunctionNodeSpawner::Create(TSubclassOf<UK2Node_CallFunction> NodeClass, const UFunction* Function, UObject* Outer)
{
	UBlueprintFunctionNodeSpawner* Spawner = Create(Function, Outer);
	Spawner->NodeClass = NodeClass.Get();
	return Spawner;
}

UEdGraphNode* UBlueprintFunctionNodeSpawner::Invoke(UEdGraph* ParentGraph, const FBindingSet& Bindings, const FVector2D Location) const
{
	return GetFunction() ? SpawnNode(NodeClass, ParentGraph, Location) : nullptr;
}

void UBlueprintFunctionNodeSpawner::CustomizeNode(UEdGraphNode* NewNode, bool bIsTemplateNode) const
{
	if (const UFunction* Target = GetFunction())
	{
		static_cast<UK2Node_CallFunction*>(NewNode)->SetFromFunction(Target);
	}
	Super::CustomizeNode(NewNode, bIsTemplateNode);
}
