/*
 * Animation graph node that stores a pose under a name so that it can be used elsewhere in the
 * Blueprint. CacheName is that name: placing a node picks a free one by scanning the Blueprint's
 * graphs, and the titles are built from it.
 */
#include "AnimGraphNode_SaveCachedPose.h"
#include "Animation/AnimBlueprint.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "Engine/Blueprint.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_SaveCachedPose, UAnimGraphNode_Base, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_SaveCachedPose::Node, CPF_Edit);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("CacheName"), &UAnimGraphNode_SaveCachedPose::CacheName, CPF_Edit);
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Cached Poses"));
})

FText UAnimGraphNode_SaveCachedPose::GetTooltipText() const
{
	return FText::FromString(TEXT("Denotes an animation tree that can be referenced elsewhere in the blueprint, which will be evaluated at most once per frame and then cached."));
}

FText UAnimGraphNode_SaveCachedPose::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	if (TitleType == ENodeTitleType::EditableTitle)
	{
		// Just the stored name, so that renaming does not start from the words around it.
		return FText::FromString(CacheName);
	}
	// The menu's node has no cache yet.
	if (TitleType == ENodeTitleType::MenuTitle && CacheName.IsEmpty())
	{
		return FText::FromString(TEXT("New Save cached pose..."));
	}
	return FText::FromString(FString::Printf(TEXT("Save cached pose '%s'"), *CacheName));
}

void UAnimGraphNode_SaveCachedPose::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	if (ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey));
	}
}

bool UAnimGraphNode_SaveCachedPose::IsCompatibleWithGraph(const UEdGraph* TargetGraph) const
{
	// The graph's outer must be the animation Blueprint itself, so a graph nested inside a node is
	// refused. The base class is asked only once that holds.
	return TargetGraph->GetOuter()->IsA(UAnimBlueprint::StaticClass()) && Super::IsCompatibleWithGraph(TargetGraph);
}

void UAnimGraphNode_SaveCachedPose::PostPlacedNewNode()
{
	UAnimGraphNode_Base::PostPlacedNewNode();
	// Cache names are looked up by name across the Blueprint, so a new cache takes one no other cache has.
	TSet<FString> TakenNames;
	TArray<UEdGraph*> Graphs;
	// Without a Blueprint the graph list stays empty and the first name tried is accepted.
	if (const UBlueprint* Blueprint = FBlueprintEditorUtils::FindBlueprintForNode(this))
	{
		Blueprint->GetAllGraphs(Graphs);
	}
	for (const UEdGraph* Graph : Graphs)
	{
		for (const UEdGraphNode* Each : Graph->Nodes)
		{
			// This node is skipped because its own name is about to be replaced and must not block
			// a candidate.
			if (const UAnimGraphNode_SaveCachedPose* Cache = Cast<UAnimGraphNode_SaveCachedPose>(Each); Cache && Cache != this)
			{
				// Lower case here and in the loop's test makes the comparison ignore case, so
				// "savedpose1" also blocks "SavedPose1".
				TakenNames.Add(Cache->CacheName.ToLower());
			}
		}
	}
	int32 Index = 1;
	// Takes the lowest free number from 1 up: with SavedPose1 and SavedPose3 taken, it rejects
	// SavedPose1 and settles on SavedPose2.
	do
	{
		CacheName = FString::Printf(TEXT("SavedPose%d"), Index++);
	} while (TakenNames.Contains(CacheName.ToLower()));
}
