#include "AnimGraphNode_AssetPlayerBase.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimNode_AssetPlayerBase.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintAssetNodeSpawner.h"
#include "EdGraph/EdGraphPin.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_AssetPlayerBase, UAnimGraphNode_Base, {})

void UAnimGraphNode_AssetPlayerBase::SetupNewNode(UEdGraphNode* InNewNode, bool bInIsTemplateNode, const FAssetData InAssetData)
{
	// Template nodes only describe the entry: the asset is loaded when a real node is made.
	if (InAssetData.IsValid() && !bInIsTemplateNode)
	{
		CastChecked<UAnimGraphNode_AssetPlayerBase>(InNewNode)->SetAnimationAsset(CastChecked<UAnimationAsset>(InAssetData.GetAsset()));
	}
}

void UAnimGraphNode_AssetPlayerBase::GetMenuActionsHelper(FBlueprintActionDatabaseRegistrar& InActionRegistrar, TSubclassOf<UAnimGraphNode_Base> InNodeClass,
	const TArray<TSubclassOf<UObject>>& InAssetTypes, const TArray<TSubclassOf<UObject>>& InExcludedAssetTypes,
	const TFunctionRef<FText(const FAssetData&, UClass*)>& InMenuNameFunction, const TFunctionRef<FText(const FAssetData&, UClass*)>& InMenuTooltipFunction,
	const TFunction<void(UEdGraphNode*, bool, const FAssetData)>& InSetupNewNodeFromAssetFunction)
{
	UClass* NodeClass = InNodeClass.Get();
	if (!InActionRegistrar.IsOpenForRegistration(NodeClass))
	{
		return;
	}
	const auto AddAction = [&](const FAssetData& AssetData)
	{
		UBlueprintAssetNodeSpawner* Spawner = UBlueprintAssetNodeSpawner::Create(NodeClass, AssetData, nullptr,
			UBlueprintNodeSpawner::FCustomizeNodeDelegate::CreateLambda([InSetupNewNodeFromAssetFunction, AssetData](UEdGraphNode* NewNode, bool bIsTemplateNode)
			{
				InSetupNewNodeFromAssetFunction(NewNode, bIsTemplateNode, AssetData);
			}));
		// No category of its own: the entry takes the node's menu category.
		Spawner->DefaultMenuSignature.MenuName = InMenuNameFunction(AssetData, AssetData.GetClass());
		Spawner->DefaultMenuSignature.Tooltip = InMenuTooltipFunction(AssetData, AssetData.GetClass());
		InActionRegistrar.AddBlueprintAction(NodeClass, Spawner);
	};
	TArray<FAssetData> Assets;
	if (const IAssetRegistry* AssetRegistry = IAssetRegistry::Get())
	{
		for (const TSubclassOf<UObject>& AssetType : InAssetTypes)
		{
			AssetRegistry->GetAssetsByClass(AssetType.Get()->GetClassPathName(), Assets, true);
		}
	}
	for (const FAssetData& Asset : Assets)
	{
		const UClass* AssetClass = Asset.GetClass();
		if (!InExcludedAssetTypes.ContainsByPredicate([AssetClass](const TSubclassOf<UObject>& Excluded) { return AssetClass && AssetClass->IsChildOf(Excluded.Get()); }))
		{
			AddAction(Asset);
		}
	}
	// The bare node, for an asset chosen later.
	AddAction(FAssetData());
}

void UAnimGraphNode_AssetPlayerBase::ValidateAnimNodeDuringCompilationHelper(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog, UAnimationAsset* InAsset,
	TSubclassOf<UAnimationAsset> InAssetType, UEdGraphPin* InExposedPin, FName InPropertyName)
{
	UAnimationAsset* AssetToCheck = InAsset;
	if (InExposedPin && !AssetToCheck)
	{
		AssetToCheck = Cast<UAnimationAsset>(InExposedPin->DefaultObject);
	}
	const UAnimBlueprint* AnimBlueprint = GetAnimBlueprint();
	// A template Blueprint, a linked asset pin or an always-dynamic asset gets its asset at run time. (The stand-in's
	// nodes have no property bindings, which the engine also accepts in place of a link.)
	if (AssetToCheck || (AnimBlueprint && AnimBlueprint->bIsTemplate) || AlwaysDynamicProperties.Contains(InPropertyName)
		|| (InExposedPin && !InExposedPin->LinkedTo.IsEmpty()))
	{
		return;
	}
	MessageLog.Error(*FString::Printf(TEXT("@@ references an unknown %s"), *InAssetType->GetDisplayNameText().ToString()), this);
}

FText UAnimGraphNode_AssetPlayerBase::GetNodeTitleHelper(ENodeTitleType::Type InTitleType, UEdGraphPin* InAssetPin, const FText& InAssetDesc) const
{
	if (UAnimationAsset* Asset = GetAnimationAsset())
	{
		return GetNodeTitleForAsset(InTitleType, Asset, InAssetDesc);
	}
	if (InAssetPin && InAssetPin->LinkedTo.IsEmpty() && InAssetPin->DefaultObject)
	{
		return GetNodeTitleForAsset(InTitleType, CastChecked<UAnimationAsset>(InAssetPin->DefaultObject), InAssetDesc);
	}
	return InAssetDesc;
}

FText UAnimGraphNode_AssetPlayerBase::GetNodeTitleForAsset(ENodeTitleType::Type InTitleType, UAnimationAsset* InAsset, const FText& InAssetDesc) const
{
	// The engine names the asset the node plays (GetAnimationAsset), which already falls back on the pin's asset.
	const UAnimationAsset* Asset = GetAnimationAsset();
	check(Asset);
	if (InTitleType == ENodeTitleType::ListView || InTitleType == ENodeTitleType::MenuTitle)
	{
		return FText::FromString(FString::Printf(TEXT("%s '%s'"), *InAssetDesc.ToString(), *Asset->GetName()));
	}
	FText Title = FText::FromString(FString::Printf(TEXT("%s\n%s"), *Asset->GetName(), *InAssetDesc.ToString()));
	AddSyncGroupToNodeTitle(InTitleType, Title);
	return Title;
}

void UAnimGraphNode_AssetPlayerBase::AddSyncGroupToNodeTitle(ENodeTitleType::Type InTitleType, FText& InOutTitle) const
{
	const UScriptStruct* NodeType = GetFNodeType();
	if (InTitleType != ENodeTitleType::FullTitle || !NodeType || !NodeType->IsChildOf(FAnimNode_AssetPlayerBase::StaticStruct()))
	{
		return;
	}
	// The engine asks the runtime node (GetGroupMethod, GetGroupName); the stand-in's runtime nodes have no virtual
	// getters, so the members are read by the names the players declare them under.
	const FProperty* MethodProperty = NodeType->FindPropertyByName(TEXT("Method"));
	const FProperty* GroupNameProperty = NodeType->FindPropertyByName(TEXT("GroupName"));
	if (!MethodProperty || MethodProperty->GetSize() != sizeof(EAnimSyncMethod))
	{
		return;
	}
	const void* NodeMemory = GetFNodeMemory();
	const EAnimSyncMethod Method = *MethodProperty->ContainerPtrToValuePtr<EAnimSyncMethod>(NodeMemory);
	if (Method == EAnimSyncMethod::SyncGroup)
	{
		const FName GroupName = CastField<FNameProperty>(GroupNameProperty) ? *GroupNameProperty->ContainerPtrToValuePtr<FName>(NodeMemory) : NAME_None;
		InOutTitle = FText::FromString(FString::Printf(TEXT("%s\nSync group %s"), *InOutTitle.ToString(), *GroupName.ToString()));
	}
	else if (Method == EAnimSyncMethod::Graph)
	{
		// While debugging, the engine also names the group the player synced with on the frame shown.
		InOutTitle = FText::FromString(InOutTitle.ToString() + TEXT("\nGraph sync group"));
	}
}
