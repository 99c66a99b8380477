/*
 * Places nodes that get or set one variable, remembered as an owner class and a property name. The
 * property is looked up again by that name each time it is needed, so a variable that has been
 * removed yields no node instead of a dangling pointer. Invoke makes that check, and CustomizeNode
 * then binds the new node to the property, as a member of self or of another class.
 */
#include "BlueprintVariableNodeSpawner.h"
#include "AuthoritativeClass.h"
#include "EdGraph/EdGraph.h"
#include "Engine/Blueprint.h"
#include "K2Node_Variable.h"
#include "K2Node_VariableGet.h"
#include "Templates/Casts.h"
#include "UObject/UnrealType.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UBlueprintVariableNodeSpawner, UBlueprintNodeSpawner, {})

namespace
{
	/** A Blueprint's variables are listed by the names they were given; native members by their display names. */
	FString GetVariableMenuName(const FProperty* Property, const UClass* Owner)
	{
		return Owner->ClassGeneratedBy ? Property->GetName() : Property->GetDisplayNameText().ToString();
	}

	/** Whether nodes in the Blueprint's graphs reach a member of Owner through self. */
	bool IsSelfMemberOf(const UBlueprint* Blueprint, UClass* Owner)
	{
		if (!Blueprint)
		{
			return false;
		}
		// Covers the Blueprint's own skeleton class, which need not be an ancestor of its
		// generated class.
		if (Owner->ClassGeneratedBy == Blueprint)
		{
			return true;
		}
		const UClass* Authoritative = UE::BlueprintGraph::GetAuthoritativeClass(Owner);
		const UClass* SelfClass = Blueprint->GeneratedClass.Get();
		// A Blueprint whose class derives from Owner inherits the member and so reaches it through
		// self as well.
		return SelfClass && SelfClass->IsChildOf(Authoritative);
	}
}

UBlueprintVariableNodeSpawner* UBlueprintVariableNodeSpawner::CreateFromMemberOrParam(TSubclassOf<UK2Node_Variable> NodeClass, const FProperty* VarProperty,
	UEdGraph* VarContext, UClass* OwnerClass, UObject* Outer)
{
	check(VarProperty);
	// The caller's OwnerClass wins over the class that declares the property; one of them must be
	// non-null.
	UClass* Owner = OwnerClass ? OwnerClass : VarProperty->GetOwnerClass();
	check(Owner);
	UBlueprintVariableNodeSpawner* Spawner = NewObject<UBlueprintVariableNodeSpawner>(Outer ? Outer : GetTransientPackageAsObject());
	Spawner->NodeClass = NodeClass.Get();
	Spawner->OwnerClass = Owner;
	Spawner->VarName = VarProperty->GetFName();

	const bool bGetter = NodeClass.Get()->IsChildOf(UK2Node_VariableGet::StaticClass());
	const FString& VarCategory = VarProperty->GetMetaData(TEXT("Category"));
	FBlueprintActionUiSpec& MenuSignature = Spawner->DefaultMenuSignature;
	MenuSignature.MenuName = FText::FromString(FString::Printf(TEXT("%s %s"), bGetter ? TEXT("Get") : TEXT("Set"), *GetVariableMenuName(VarProperty, Owner)));
	// The bar separates menu levels: a variable in category Stats is listed under Variables|Stats,
	// one without a category under plain Variables.
	MenuSignature.Category = FText::FromString(VarCategory.IsEmpty() ? FString(TEXT("Variables")) : TEXT("Variables|") + VarCategory);
	MenuSignature.Tooltip = FText::FromString(VarProperty->GetMetaData(TEXT("ToolTip")));
	return Spawner;
}

const FProperty* UBlueprintVariableNodeSpawner::GetVarProperty() const
{
	const UClass* Owner = OwnerClass.Get();
	return Owner ? Owner->FindPropertyByName(VarName) : nullptr;
}

UEdGraphNode* UBlueprintVariableNodeSpawner::Invoke(UEdGraph* ParentGraph, const FBindingSet& Bindings, const FVector2D Location) const
{
	return GetVarProperty() ? SpawnNode(NodeClass, ParentGraph, Location) : nullptr;
}

void UBlueprintVariableNodeSpawner::CustomizeNode(UEdGraphNode* NewNode, bool bIsTemplateNode) const
{
	UClass* Owner = OwnerClass.Get();
	if (const FProperty* Property = GetVarProperty())
	{
		// A template has no Blueprint around it, so its property is bound as a member of another
		// class, never of self.
		static_cast<UK2Node_Variable*>(NewNode)->SetFromProperty(Property, IsSelfMemberOf(NewNode->GetTypedOuter<UBlueprint>(), Owner), Owner);
	}
	Super::CustomizeNode(NewNode, bIsTemplateNode);
}
