/*
 * Answers questions about node spawners, graphs and pose pins before a node is placed in an
 * animation graph or wired there. The tests go by class, schema and function flags, so no node has
 * to be spawned for them. For asset players the checks come in two steps:
 * GetAnimAssetDataFromSpawner yields the asset, and CheckSkeletonCompatible then compares it with
 * the Animation Blueprint's target skeleton.
 */
#include "GraphTools/OrlixAIAnimSpawnerHelpers.h"

#include "Animation/AnimBlueprint.h"
#include "Animation/AnimationAsset.h"
#include "Animation/Skeleton.h"
#include "AnimGraphNode_Base.h"
#include "AnimationGraphSchema.h"
#include "BlueprintAssetNodeSpawner.h"
#include "BlueprintFunctionNodeSpawner.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "K2Node_VariableGet.h"

namespace
{
	// First means first in the order of the node's Pins array. Node is dereferenced at once and
	// must not be null.
	UEdGraphPin* FindFirstPosePin(const UEdGraphNode* Node, EEdGraphPinDirection Direction)
	{
		for (UEdGraphPin* Pin : Node->Pins)
		{
			if (Pin && Pin->Direction == Direction && UAnimationGraphSchema::IsPosePin(Pin->PinType))
			{
				return Pin;
			}
		}
		return nullptr;
	}
}

bool AnimSpawnerHelpers::IsAnimNodeGraph(const UEdGraph* Graph)
{
	const UEdGraphSchema* Schema = Graph->GetSchema();
	return Schema && Schema->GetClass()->IsChildOf(UAnimationGraphSchema::StaticClass());
}

bool AnimSpawnerHelpers::IsAnimNodeSpawner(const UBlueprintNodeSpawner* Spawner)
{
	// A spawner without a node class counts as no animation node.
	const UClass* NodeClass = Spawner->NodeClass.Get();
	return NodeClass && NodeClass->IsChildOf(UEdGraphNode::StaticClass()) && NodeClass->IsChildOf(UAnimGraphNode_Base::StaticClass());
}

bool AnimSpawnerHelpers::IsPureK2Spawner(const UBlueprintNodeSpawner* Spawner)
{
	// For a function spawner the function alone decides: an impure or missing function gives false
	// without a look at the node class. Other spawners pass only as variable getters.
	if (const UBlueprintFunctionNodeSpawner* FunctionSpawner = Cast<UBlueprintFunctionNodeSpawner>(Spawner))
	{
		const UFunction* Function = FunctionSpawner->GetFunction();
		return Function && Function->HasAnyFunctionFlags(FUNC_BlueprintPure);
	}
	const UClass* NodeClass = Spawner->NodeClass.Get();
	return NodeClass && NodeClass->IsChildOf(UK2Node_VariableGet::StaticClass());
}

FAssetData AnimSpawnerHelpers::GetAnimAssetDataFromSpawner(const UBlueprintNodeSpawner* Spawner, bool& bOutIsAnimAsset)
{
	// Set to true only together with real asset data, so callers can go by the flag alone.
	bOutIsAnimAsset = false;
	if (const UBlueprintAssetNodeSpawner* AssetSpawner = Cast<UBlueprintAssetNodeSpawner>(Spawner))
	{
		const FAssetData& AssetData = AssetSpawner->GetAssetData();
		// A class that cannot be resolved gives null, and the asset then counts as no animation
		// asset.
		const UClass* AssetClass = AssetData.IsValid() ? AssetData.GetClass() : nullptr;
		if (AssetClass && AssetClass->IsChildOf(UAnimationAsset::StaticClass()))
		{
			bOutIsAnimAsset = true;
			return AssetData;
		}
	}
	return FAssetData();
}

bool AnimSpawnerHelpers::CheckSkeletonCompatible(const UAnimBlueprint* AnimBlueprint, const FAssetData& AssetData, FString& OutError)
{
	// With no Blueprint, no valid asset or no target skeleton there is nothing to compare, and the
	// asset is accepted. OutError is written only on a refusal.
	const USkeleton* Target = AnimBlueprint && AssetData.IsValid() ? AnimBlueprint->TargetSkeleton.Get() : nullptr;
	if (!Target || Target->IsCompatibleForEditor(AssetData, TEXT("Skeleton")))
	{
		return true;
	}
	FString AssetSkeleton;
	// The tag serves only the message; the decision has already been made above.
	if (!AssetData.GetTagValue(TEXT("Skeleton"), AssetSkeleton) || AssetSkeleton.IsEmpty())
	{
		AssetSkeleton = TEXT("(unknown)");
	}
	OutError = FString::Printf(TEXT("Skeleton mismatch: asset '%s' uses skeleton '%s' but this Animation Blueprint targets '%s'. Pick an asset built for the compatible skeleton."),
		*AssetData.AssetName.ToString(), *AssetSkeleton, *Target->GetName());
	return false;
}

UEdGraphPin* AnimSpawnerHelpers::GetFirstPoseOutputPin(const UEdGraphNode* Node)
{
	return FindFirstPosePin(Node, EGPD_Output);
}

UEdGraphPin* AnimSpawnerHelpers::GetFirstPoseInputPin(const UEdGraphNode* Node)
{
	// A null node is caught here because FindFirstPosePin does not test for it.
	return Node ? FindFirstPosePin(Node, EGPD_Input) : nullptr;
}
