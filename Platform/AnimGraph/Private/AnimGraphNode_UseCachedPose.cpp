/*
 * Editor node that reads a pose saved by a "Save cached pose" node of the same Blueprint. The link
 * is held twice, as a weak pointer and as a name: the menu entry sets the pointer, the title
 * copies the name from it, and early validation uses the name to find the cache again. Full
 * validation then reports a reader whose cache cannot be found.
 */
#include "AnimGraphNode_UseCachedPose.h"
#include "AnimGraphNode_SaveCachedPose.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphPin.h"
#include "Engine/Blueprint.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"

// None of the three properties is marked editable: a reader gets its cache from the menu entry
// that spawned it.
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_UseCachedPose, UAnimGraphNode_Base, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_UseCachedPose::Node);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("SaveCachedPoseNode"), &UAnimGraphNode_UseCachedPose::SaveCachedPoseNode);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("NameOfCache"), &UAnimGraphNode_UseCachedPose::NameOfCache);
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Cached Poses"));
})

namespace
{
	/** The Blueprint's "Save cached pose" nodes, in any of its graphs. */
	TArray<UAnimGraphNode_SaveCachedPose*> GetSaveCachedPoseNodes(const UBlueprint* Blueprint)
	{
		TArray<UAnimGraphNode_SaveCachedPose*> SaveNodes;
		TArray<UEdGraph*> Graphs;
		// A null Blueprint gives an empty list, so callers pass on the result of a lookup without
		// testing it.
		if (Blueprint)
		{
			Blueprint->GetAllGraphs(Graphs);
		}
		for (const UEdGraph* Graph : Graphs)
		{
			Graph->GetNodesOfClass(SaveNodes);
		}
		return SaveNodes;
	}
}

FText UAnimGraphNode_UseCachedPose::GetTooltipText() const
{
	return FText::FromString(TEXT("References an animation tree elsewhere in the blueprint, which will be evaluated at most once per frame.\nCannot reference poses in other layers."));
}

FText UAnimGraphNode_UseCachedPose::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	if (SaveCachedPoseNode.IsValid())
	{
		// Each title request refreshes the stored name, so it follows a renamed cache and keeps
		// the last known name once the pointer has expired.
		NameOfCache = SaveCachedPoseNode->CacheName;
	}
	return FText::FromString(FString::Printf(TEXT("Use cached pose '%s'"), *NameOfCache));
}

void UAnimGraphNode_UseCachedPose::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	// Offered only while one Blueprint's entries are listed: the caches are that Blueprint's.
	const UBlueprint* Blueprint = Cast<UBlueprint>(ActionRegistrar.GetActionKeyFilter());
	if (!Blueprint)
	{
		return;
	}
	for (UAnimGraphNode_SaveCachedPose* SaveNode : GetSaveCachedPoseNodes(Blueprint))
	{
		// Held weakly because the menu entry can outlive the cache node it was made for.
		const TWeakObjectPtr<UAnimGraphNode_SaveCachedPose> WeakSaveNode(SaveNode);
		ActionRegistrar.AddBlueprintAction(Blueprint, UBlueprintNodeSpawner::Create(GetClass(), nullptr,
			UBlueprintNodeSpawner::FCustomizeNodeDelegate::CreateLambda([WeakSaveNode](UEdGraphNode* NewNode, bool /*bIsTemplateNode*/)
			{
				CastChecked<UAnimGraphNode_UseCachedPose>(NewNode)->SaveCachedPoseNode = WeakSaveNode;
			})));
	}
}

void UAnimGraphNode_UseCachedPose::EarlyValidation(FCompilerResultsLog& MessageLog) const
{
	Super::EarlyValidation(MessageLog);
	// A deleted cache node has no links left: only a wired one is kept.
	if (SaveCachedPoseNode.IsValid() && !SaveCachedPoseNode->Pins.IsEmpty() && !SaveCachedPoseNode->Pins[0]->LinkedTo.IsEmpty())
	{
		return;
	}
	// Without a name there is nothing to search for, and the pointer stays as it is.
	if (NameOfCache.IsEmpty())
	{
		return;
	}
	for (UAnimGraphNode_SaveCachedPose* SaveNode : GetSaveCachedPoseNodes(FBlueprintEditorUtils::FindBlueprintForNode(this)))
	{
		if (SaveNode->CacheName == NameOfCache)
		{
			// The first cache of that name wins. Without a match the old pointer stays, and the
			// later validation decides whether that is an error.
			SaveCachedPoseNode = SaveNode;
			break;
		}
	}
}

void UAnimGraphNode_UseCachedPose::ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog)
{
	Super::ValidateAnimNodeDuringCompilation(ForSkeleton, MessageLog);
	// The compile knows the caches of the Blueprint it compiles, by name.
	const TArray<UAnimGraphNode_SaveCachedPose*> SaveNodes = GetSaveCachedPoseNodes(FBlueprintEditorUtils::FindBlueprintForNode(this));
	// The pointer is tested first because the predicate dereferences it. The match is by name, so
	// another cache node of the same name satisfies it too.
	const bool bHasCache = SaveCachedPoseNode.IsValid() && SaveNodes.ContainsByPredicate([this](const UAnimGraphNode_SaveCachedPose* SaveNode)
	{
		return SaveNode->CacheName == SaveCachedPoseNode->CacheName;
	});
	if (!bHasCache)
	{
		MessageLog.Error(TEXT("@@ does not have an associated Save Cached Pose node"), this);
	}
}
