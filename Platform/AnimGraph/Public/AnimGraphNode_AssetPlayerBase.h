#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "Animation/AnimationAsset.h"
#include "Templates/Function.h"
#include "Templates/SubclassOf.h"

class FBlueprintActionDatabaseRegistrar;
struct FAssetData;

/** Base of the nodes that play an animation asset: their titles name the asset, their menus offer one per asset. */
class ANIMGRAPH_API UAnimGraphNode_AssetPlayerBase : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_AssetPlayerBase, UAnimGraphNode_Base, CLASS_Abstract | CLASS_Native, TEXT("/Script/AnimGraph"))

public:
	UAnimGraphNode_AssetPlayerBase() = default;

	/** Points the node at the asset (a node made from an asset's menu entry). */
	virtual void SetAnimationAsset(UAnimationAsset* Asset) { check(false); }

	/**
	 * Offers InNodeClass once per asset of InAssetTypes the registry knows (loaded or not), named and explained by the
	 * functions given, and once bare. The stand-in's registrar keys every entry under the node class.
	 */
	static void GetMenuActionsHelper(FBlueprintActionDatabaseRegistrar& InActionRegistrar, TSubclassOf<UAnimGraphNode_Base> InNodeClass,
		const TArray<TSubclassOf<UObject>>& InAssetTypes, const TArray<TSubclassOf<UObject>>& InExcludedAssetTypes,
		const TFunctionRef<FText(const FAssetData&, UClass*)>& InMenuNameFunction, const TFunctionRef<FText(const FAssetData&, UClass*)>& InMenuTooltipFunction,
		const TFunction<void(UEdGraphNode*, bool, const FAssetData)>& InSetupNewNodeFromAssetFunction);

	/** The engine's "@@ references an unknown <asset type>" when the node has no asset and its asset pin is neither linked nor always dynamic. */
	void ValidateAnimNodeDuringCompilationHelper(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog, UAnimationAsset* InAsset,
		TSubclassOf<UAnimationAsset> InAssetType, UEdGraphPin* InExposedPin, FName InPropertyName);

protected:
	/** "<asset>\n<desc>" (full title) or "<desc> '<asset>'" (list and menu), or the description alone while the asset is unknown or comes in by a link. */
	FText GetNodeTitleHelper(ENodeTitleType::Type InTitleType, UEdGraphPin* InAssetPin, const FText& InAssetDesc) const;
	FText GetNodeTitleForAsset(ENodeTitleType::Type InTitleType, UAnimationAsset* InAsset, const FText& InAssetDesc) const;
	/** A full title names the sync group the player joins ("Sync group <name>", or "Graph sync group"). */
	void AddSyncGroupToNodeTitle(ENodeTitleType::Type InTitleType, FText& InOutTitle) const;

	/** Gives a new (not template) node the asset of its menu entry. */
	static void SetupNewNode(UEdGraphNode* InNewNode, bool bInIsTemplateNode, const FAssetData InAssetData);
};
