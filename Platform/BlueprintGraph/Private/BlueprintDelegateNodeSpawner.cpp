/*
 * Makes spawners for the nodes of a multicast delegate and binds the nodes they spawn. Create
 * stores the owner class and the property's name, and GetDelegateProperty looks the property up
 * again on each use. A delegate removed or renamed since then is thus found missing instead of
 * being reached through a stale pointer.
 */
#include "BlueprintDelegateNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "K2Node_BaseMCDelegate.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UnrealType.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UBlueprintDelegateNodeSpawner, UBlueprintNodeSpawner, {})

UBlueprintDelegateNodeSpawner* UBlueprintDelegateNodeSpawner::Create(TSubclassOf<UK2Node_BaseMCDelegate> NodeClass, const FMulticastDelegateProperty* Property,
	UObject* Outer)
{
	check(Property);
	UBlueprintDelegateNodeSpawner* Spawner = NewObject<UBlueprintDelegateNodeSpawner>(Outer ? Outer : GetTransientPackageAsObject());
	Spawner->NodeClass = NodeClass.Get();
	Spawner->OwnerClass = Property->GetOwnerClass();
	Spawner->PropertyName = Property->GetFName();
	const FString& Category = Property->GetMetaData(TEXT("Category"));
	FBlueprintActionUiSpec& MenuSignature = Spawner->DefaultMenuSignature;
	// A delegate in category "Combat" is listed under "Event Dispatchers|Combat", one without a
	// category under "Event Dispatchers|Default".
	MenuSignature.Category = FText::FromString(TEXT("Event Dispatchers|") + (Category.IsEmpty() ? FString(TEXT("Default")) : Category));
	MenuSignature.Tooltip = FText::FromString(Property->GetMetaData(TEXT("ToolTip")));
	return Spawner;
}

const FMulticastDelegateProperty* UBlueprintDelegateNodeSpawner::GetDelegateProperty() const
{
	const UClass* Owner = OwnerClass.Get();
	return Owner ? CastField<FMulticastDelegateProperty>(Owner->FindPropertyByName(PropertyName)) : nullptr;
}

UEdGraphNode* UBlueprintDelegateNodeSpawner::Invoke(UEdGraph* ParentGraph, const FBindingSet& Bindings, const FVector2D Location) const
{
	// Tested before spawning, because CustomizeNode would leave the new node without a delegate if
	// the property no longer exists.
	if (!GetDelegateProperty())
	{
		return nullptr;
	}
	return SpawnNode(NodeClass, ParentGraph, Location);
}

void UBlueprintDelegateNodeSpawner::CustomizeNode(UEdGraphNode* NewNode, bool bIsTemplateNode) const
{
	const FMulticastDelegateProperty* Property = GetDelegateProperty();
	if (OwnerClass.Get() && Property)
	{
		// The editor names a dispatcher by its class, even one of the Blueprint's own: its node shows the target pin.
		static_cast<UK2Node_BaseMCDelegate*>(NewNode)->SetFromProperty(Property, false, Property->GetOwnerClass());
	}
	Super::CustomizeNode(NewNode, bIsTemplateNode);
}
