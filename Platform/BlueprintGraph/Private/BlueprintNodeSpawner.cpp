/*
 * Creates graph nodes of a recorded class and supplies the texts that menus show for them. Invoke
 * leads to SpawnNode, which tests a throwaway template against the graph before it builds the real
 * node. Both nodes pass through CustomizeNode, where derived spawners add their set-up and the
 * caller's delegate runs. Menu texts that were not given in advance are read from such a template
 * once and then cached.
 */
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "K2Node.h"
#include "Templates/Casts.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UBlueprintNodeSpawner, UObject, {})

UBlueprintNodeSpawner* UBlueprintNodeSpawner::Create(TSubclassOf<UEdGraphNode> NodeClass, UObject* Outer, FCustomizeNodeDelegate PostSpawnDelegate)
{
	UBlueprintNodeSpawner* Spawner = NewObject<UBlueprintNodeSpawner>(Outer ? Outer : GetTransientPackageAsObject());
	Spawner->NodeClass = NodeClass;
	Spawner->CustomizeNodeDelegate = MoveTemp(PostSpawnDelegate);
	return Spawner;
}

const FBlueprintActionUiSpec& UBlueprintNodeSpawner::PrimeDefaultUiSpec(UEdGraph* TargetGraph) const
{
	// The first call fixes the texts: later changes to DefaultMenuSignature have no effect once
	// this is set.
	if (PrimedUiSpec.IsSet())
	{
		return PrimedUiSpec.GetValue();
	}
	FBlueprintActionUiSpec Spec = DefaultMenuSignature;
	// Building a template is the costly part, so it is skipped when the signature already has all
	// four texts.
	const bool bNeedsNodeTexts = Spec.MenuName.IsEmpty() || Spec.Category.IsEmpty() || Spec.Tooltip.IsEmpty() || Spec.Keywords.IsEmpty();
	if (UEdGraphNode* Template = bNeedsNodeTexts ? MakeTemplateNode() : nullptr)
	{
		if (Spec.MenuName.IsEmpty())
		{
			Spec.MenuName = Template->GetNodeTitle(ENodeTitleType::MenuTitle);
		}
		if (Spec.Category.IsEmpty())
		{
			if (const UK2Node* K2Template = Cast<UK2Node>(Template))
			{
				Spec.Category = K2Template->GetMenuCategory();
			}
		}
		if (Spec.Tooltip.IsEmpty())
		{
			Spec.Tooltip = Template->GetTooltipText();
		}
		if (Spec.Keywords.IsEmpty())
		{
			Spec.Keywords = Template->GetKeywords();
		}
		Template->MarkAsGarbage();
	}
	PrimedUiSpec = MoveTemp(Spec);
	return PrimedUiSpec.GetValue();
}

UEdGraphNode* UBlueprintNodeSpawner::Invoke(UEdGraph* ParentGraph, const FBindingSet& Bindings, const FVector2D Location) const
{
	return SpawnNode(NodeClass, ParentGraph, Location);
}

UEdGraphNode* UBlueprintNodeSpawner::SpawnNode(TSubclassOf<UEdGraphNode> InNodeClass, UEdGraph* ParentGraph, const FVector2D Location) const
{
	UClass* Class = InNodeClass.Get();
	// NewObject cannot instantiate an abstract class, so such a class is refused here, as it is in
	// MakeTemplateNode.
	if (!ParentGraph || !Class || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	// Ask a set-up template first, so that a refused node never enters the graph (or the undo record).
	UEdGraphNode* Template = MakeTemplateNode();
	const bool bCompatible = Template && Template->IsCompatibleWithGraph(ParentGraph);
	if (Template)
	{
		Template->MarkAsGarbage();
	}
	if (!bCompatible)
	{
		return nullptr;
	}
	UEdGraphNode* NewNode = NewObject<UEdGraphNode>(ParentGraph, Class, NAME_None, RF_Transactional);
	NewNode->NodePosX = FMath::FloorToInt(Location.X);
	NewNode->NodePosY = FMath::FloorToInt(Location.Y);
	// Customizing comes before AllocateDefaultPins because a node's pins can depend on what is set
	// here, such as the function it calls.
	CustomizeNode(NewNode, false);
	ParentGraph->AddNode(NewNode, false, false);
	NewNode->CreateNewGuid();
	// As the editor's menus do: the pins first, then the node's own set-up, which may make them again.
	NewNode->AllocateDefaultPins();
	NewNode->PostPlacedNewNode();
	return NewNode;
}

void UBlueprintNodeSpawner::CustomizeNode(UEdGraphNode* NewNode, bool bIsTemplateNode) const
{
	CustomizeNodeDelegate.ExecuteIfBound(NewNode, bIsTemplateNode);
}

UEdGraphNode* UBlueprintNodeSpawner::MakeTemplateNode() const
{
	// The template is built from the spawner's own NodeClass, not from the class passed to
	// SpawnNode.
	UClass* Class = NodeClass.Get();
	if (!Class || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	UEdGraphNode* Template = NewObject<UEdGraphNode>(GetTransientPackageAsObject(), Class, NAME_None, RF_Transient);
	CustomizeNode(Template, true);
	return Template;
}
